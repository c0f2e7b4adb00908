#include "CommunProduits/Plateforme/SocketsDatagrammes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

TEST(SocketsDatagrammes, ADatagramLongerThanTheBufferIsTakenAndReportedCut) {
  int reception = -1, envoi = -1;
  ASSERT_EQ(CreerSocketDatagrammes(kFamilleIPv4, reception), 0u);
  ASSERT_EQ(CreerSocketDatagrammes(kFamilleIPv4, envoi), 0u);
  TAdresseSocket boucle;
  ASSERT_EQ(ChaineEnAdresseSocket(u"127.0.0.1", kFamilleIPv4, boucle), 0u);
  ASSERT_EQ(LierSocketDatagrammes(reception, boucle), 0u);
  ASSERT_EQ(LierSocketDatagrammes(envoi, boucle), 0u);
  ASSERT_EQ(AutoriserDiffusionDatagrammes(envoi), 0u);
  TAdresseSocket destination, origine;
  ASSERT_EQ(AdresseLocaleDatagrammes(reception, destination), 0u);
  ASSERT_EQ(AdresseLocaleDatagrammes(envoi, origine), 0u);
  ASSERT_NE(destination.Port(), 0);

  std::vector<uint8_t> tampon(100);
  size_t lus = 0;
  TAdresseSocket source;
  EXPECT_EQ(RecevoirDatagramme(reception, tampon.data(), tampon.size(), lus, source),
            CodesErreur::WsaBloquant);
  const std::string long_(101, 'x'), court(100, 'y');
  ASSERT_EQ(EnvoyerDatagramme(envoi, long_.data(), long_.size(), destination), 0u);
  ASSERT_EQ(EnvoyerDatagramme(envoi, court.data(), court.size(), destination), 0u);
  EXPECT_EQ(RecevoirDatagramme(reception, tampon.data(), tampon.size(), lus, source),
            CodesErreur::WsaMessageTropLong);
  EXPECT_EQ(lus, 100u);
  EXPECT_EQ(source, origine);
  EXPECT_EQ(RecevoirDatagramme(reception, tampon.data(), tampon.size(), lus, source), 0u);
  EXPECT_EQ(std::string(tampon.begin(), tampon.end()), court);
  FermerSocketDatagrammes(reception);
  FermerSocketDatagrammes(envoi);
}

TEST(SocketsDatagrammes, AnUnknownFamilyIsRefused) {
  int descripteur = 0;
  EXPECT_EQ(CreerSocketDatagrammes(kFamilleNonSpecifiee, descripteur),
            CodesErreur::WsaFamilleNonSupportee);
  EXPECT_EQ(descripteur, -1);
}

}  // namespace
