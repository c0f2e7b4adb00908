#include "CommunProduits/Securite/Crypto/HachageFlux.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "tests/CommunProduits/Securite/Crypto/OutilsTestsCrypto.h"
#include "tests/Support/FluxFichierLecture.h"
#include "tests/Support/Support.h"

namespace {

class HachageFlux : public ::testing::Test {
 protected:
  void SetUp() override {
    FContenu.resize(100000);
    for (size_t i = 0; i < FContenu.size(); ++i)
      FContenu[i] = static_cast<uint8_t>(i * 7 + i / 300);
    FChemin = std::filesystem::temp_directory_path() /
              ("kz-hachage-" + std::to_string(::getpid()) + ".bin");
    std::ofstream(FChemin, std::ios::binary)
        .write(reinterpret_cast<const char*>(FContenu.data()), FContenu.size());
  }
  void TearDown() override { std::filesystem::remove(FChemin); }

  TBytes FContenu;
  std::filesystem::path FChemin;
};

TEST_F(HachageFlux, FileStreamIsHashedWholeAndKeepsItsPosition) {
  TFluxFichierLecture flux(FChemin);
  flux.SetPosition(50001);
  EXPECT_EQ(HacherFlux(ALGO_SHA256, flux), Sha256Octets(FContenu));
  EXPECT_EQ(flux.Position(), 50001u);
  EXPECT_EQ(Md5Flux(flux), HacherOctets(ALGO_MD5, FContenu));
  EXPECT_EQ(flux.Position(), 50001u);
}

TEST_F(HachageFlux, FailedReadRaisesAndStillRestoresThePosition) {
  TFluxFichierLecture flux(FChemin);
  flux.SetPosition(123);
  flux.EchouerApres(40000);
  EXPECT_RAISES_MESSAGE(HacherFlux(ALGO_SHA1, flux), Exception, u"Erreur de lecture du flux");
  EXPECT_EQ(flux.Position(), 123u);
  EXPECT_RAISES_MESSAGE(HacherFlux(0x61, flux), Exception,
                        u"Le pseudo-handle cryptographique 61 n'est pas géré sur ce système");
  EXPECT_EQ(flux.Position(), 123u);
}

TEST_F(HachageFlux, MemoryStreamIsHashedWholeWhateverItsPosition) {
  TFluxMemoire flux(FContenu);
  flux.SetPosition(777);
  EXPECT_EQ(HacherFlux(ALGO_SHA384, flux), HacherOctets(ALGO_SHA384, FContenu));
  EXPECT_EQ(flux.Position(), 777u);
  TFluxMemoire vide;
  EXPECT_EQ(Md5Flux(vide), Md5Chaine(u""));
}

}  // namespace
