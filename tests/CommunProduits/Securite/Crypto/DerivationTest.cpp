#include "CommunProduits/Securite/Crypto/ChiffreurLoginMotDePasse.h"
#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "tests/CommunProduits/Securite/Crypto/OutilsTestsCrypto.h"
#include "tests/Support/Support.h"

namespace {

TEST(Derivation, KeyAndVectorAreTheTwoPartsOfSha384) {
  const TBytes abc{0x61, 0x62, 0x63};
  EXPECT_EQ(EnHex(ChiffreurDepuisChaine(u"abc")->Chiffrer(abc)),
            u"69E27B2EBA561659D3812E5CAE077273");
  EXPECT_EQ(EnHex(ChiffreurDepuisSecret(abc)->Chiffrer(abc)), u"69E27B2EBA561659D3812E5CAE077273");
}

TEST(Derivation, LoginIsNormalisedWithTheGivenOptionsAndThePasswordKeptAsIs) {
  const IPtr<IChiffreur> chiffreur = ChiffreurDepuisLoginEtMotDePasse(
      TypeLoginOffusque::Create(u"Émile"), TCompareOptions{coIgnoreCase, coIgnoreNonSpace},
      TypeMotDePasseOffusque::Create(u"Secret"));
  EXPECT_EQ(EnHex(chiffreur->Chiffrer(TBytes{})), u"E15722C29981B9A42881FE5959D4F3D3");
  EXPECT_EQ(EnHex(ChiffreurDepuisChaine(u"$emile-Secret$")->Chiffrer(TBytes{})),
            u"E15722C29981B9A42881FE5959D4F3D3");
  // Without options the login is taken as typed.
  EXPECT_EQ(ChiffreurDepuisLoginEtMotDePasse(TypeLoginOffusque::Create(u"Émile"), {},
                                             TypeMotDePasseOffusque::Create(u"Secret"))
                ->Chiffrer(TBytes{}),
            ChiffreurDepuisChaine(u"$Émile-Secret$")->Chiffrer(TBytes{}));
}

TEST(Derivation, DamagedLoginRaises) {
  TypeLoginOffusque login = TypeLoginOffusque::Create(u"x");
  login.ValeurOffusquee.pop_back();
  EXPECT_RAISES_MESSAGE(
      ChiffreurDepuisLoginEtMotDePasse(login, {}, TypeMotDePasseOffusque::Create(u"y")), Exception,
      u"Erreur de déssoffuscation.");
}

}  // namespace
