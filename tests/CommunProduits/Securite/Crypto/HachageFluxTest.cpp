#include "CommunProduits/Securite/Crypto/HachageFlux.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "tests/CommunProduits/Securite/Crypto/OutilsTestsCrypto.h"
#include "tests/Support/Support.h"

namespace {

// A read-only stream over a real file, whose reads can be made to fail past a given offset.
class TFluxFichierTest final : public TFlux {
 public:
  explicit TFluxFichierTest(const std::filesystem::path& AChemin)
      : FFichier(std::fopen(AChemin.c_str(), "rb")) {
    if (!FFichier) throw std::runtime_error("fopen");
  }
  ~TFluxFichierTest() override { std::fclose(FFichier); }

  size_t Lire(void* ATampon, size_t ATaille) override {
    if (Position() + ATaille > FEchecApres) return 0;
    return std::fread(ATampon, 1, ATaille, FFichier);
  }
  size_t Ecrire(const void*, size_t) override { return 0; }
  uint64_t Position() const override { return static_cast<uint64_t>(std::ftell(FFichier)); }
  void SetPosition(uint64_t APosition) override {
    std::fseek(FFichier, static_cast<long>(APosition), SEEK_SET);
  }
  uint64_t Taille() const override {
    const long position = std::ftell(FFichier);
    std::fseek(FFichier, 0, SEEK_END);
    const long taille = std::ftell(FFichier);
    std::fseek(FFichier, position, SEEK_SET);
    return static_cast<uint64_t>(taille);
  }
  void EchouerApres(uint64_t AOctets) { FEchecApres = AOctets; }

 private:
  std::FILE* FFichier;
  uint64_t FEchecApres = UINT64_MAX;
};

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
  TFluxFichierTest flux(FChemin);
  flux.SetPosition(50001);
  EXPECT_EQ(HacherFlux(ALGO_SHA256, flux), Sha256Octets(FContenu));
  EXPECT_EQ(flux.Position(), 50001u);
  EXPECT_EQ(Md5Flux(flux), HacherOctets(ALGO_MD5, FContenu));
  EXPECT_EQ(flux.Position(), 50001u);
}

TEST_F(HachageFlux, FailedReadRaisesAndStillRestoresThePosition) {
  TFluxFichierTest flux(FChemin);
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
