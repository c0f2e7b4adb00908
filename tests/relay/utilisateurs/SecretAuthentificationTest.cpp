/*
 * Pins how credentials become stored digests and states: a login digest that ignores case and
 * accents, a salted password digest, and the status, initial password and comparison mode of a
 * freshly created secret. Expected digests are literals, so a change in normalisation or hashing
 * shows up even if the production functions still agree with each other. The creation test
 * replaces the clock to predict the modification date, but the salt is random there, so the
 * password digest is recomputed from the salt just drawn.
 */
#include "relay/utilisateurs/SecretAuthentification.h"

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/Empreintes.h"
#include "tests/Support/Support.h"

namespace {

std::string Hexa(const TBytes& AOctets) { return EnUtf8(OctetsEnHexa(AOctets, true)); }

TEST(SecretAuthentification, LoginDigestsFoldCaseAccentsAndTheTurkishI) {
  const struct {
    const char16_t* Login;
    const char* Attendu;
  } cas[] = {
      {u"Émile", "3846906889A781D3FEAA70C2A621417466AB64A5AC054BCFFE03C3C1E60EBAB3"},
      {u"EMILE", "3846906889A781D3FEAA70C2A621417466AB64A5AC054BCFFE03C3C1E60EBAB3"},
      {u"émile", "3846906889A781D3FEAA70C2A621417466AB64A5AC054BCFFE03C3C1E60EBAB3"},
      {u"İstanbul", "A77D38B11FBB8E3D078AE9C10F6A2E00454D8C7C2C5A5B1D4A2546A6E260A006"},
      {u"ıstanbul", "A77D38B11FBB8E3D078AE9C10F6A2E00454D8C7C2C5A5B1D4A2546A6E260A006"},
      {u"SPR", "BFE1E090BA81FBFA84D085E006D193013C768F8560F8FE99AE67F0B6BC0B6860"},
      {u"", ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Login));
    EXPECT_EQ(Hexa(EmpreinteEmpreinteLogin(c.Login)), c.Attendu);
    TypeSecretAuthentification secret;
    AffecterLogin(secret, TypeLoginOffusque::Create(c.Login));
    EXPECT_EQ(Hexa(secret.EmpreinteEmpreinteLogin), c.Attendu);
  }
}

TEST(SecretAuthentification, PasswordDigestIsTheSaltedSha256InUpperCaseHex) {
  TypeSecretAuthentification secret;
  // The salt is set by hand, since a random one would rule out a literal digest.
  secret.Alea_ = TypeMotDePasseOffusque::Create(u"A1B2");
  CalculerEmpreinteMotDePasse(secret, TypeMotDePasseOffusque::Create(u"Secret"), false);
  EXPECT_EQ(secret.EmpreinteMotDePasse_.GetMotDePasseEnClair(),
            u"08C317277320A6FC979F000943DB78277C2095152F6CE9CA2D504D890B0DC0A5");
  // Same password and salt, another digest: the flag used when checking a password must match the
  // one used when storing it.
  CalculerEmpreinteMotDePasse(secret, TypeMotDePasseOffusque::Create(u"Secret"), true);
  EXPECT_EQ(secret.EmpreinteMotDePasse_.GetMotDePasseEnClair(),
            u"E9BD200B626427C15C40A7626BA214785C2D3247FB806287679856BB90734EA6");
}

bool EstHexaMajuscule32(const String& ATexte) {
  if (ATexte.size() != 32) return false;
  for (char16_t c : ATexte)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) return false;
  return true;
}

TEST(SecretAuthentification, CreatedSecretsTakeTheirStatusFromMaskingAndOptions) {
  THorlogeManuelle horloge(1000, 13'000'000'000'000);
  // Must be in place before the secrets are created, as DateModif_ is compared with this clock.
  TSubstitutionHorloge substitution(horloge);
  TypeMotDePasseOffusque sansCasse = TypeMotDePasseOffusque::Create(u"Secret");
  // The mode travels with the password value; creation has no separate argument for it.
  sansCasse.ModeComparaison = {coIgnoreCase, coIgnoreNonSpace};
  const TypeMotDePasseOffusque exact = TypeMotDePasseOffusque::Create(u"Secret");
  const TypeMotDePasseOffusque vide = TypeMotDePasseOffusque::Create(u"");
  const String masque = String(kMotDePasseMasque);
  // Masking replaces a non-empty password by the mask and makes the status personalised, in the
  // Projete form when case is ignored. An empty password stays SMDP_Initial even when masking is
  // asked.
  const struct {
    const char* Nom;
    TypeMotDePasseOffusque MotDePasse;
    bool Masquer;
    TypeStatutMotDePasse Statut;
    String Initial;
    bool Normalise;
    TCompareOptions Mode;
  } cas[] = {
      {"masked, exact", exact, true, SMDP_Personnalise, masque, false, {}},
      {"masked, without case",
       sansCasse,
       true,
       SMDP_PersonnaliseProjete,
       masque,
       true,
       {coIgnoreCase, coIgnoreNonSpace}},
      {"masked, empty", vide, true, SMDP_Initial, u"", false, {}},
      {"given, exact", exact, false, SMDP_Initial, u"Secret", false, {}},
      {"given, without case",
       sansCasse,
       false,
       SMDP_Initial,
       u"Secret",
       true,
       {coIgnoreCase, coIgnoreNonSpace}},
  };
  String aleaPrecedent;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    TypeSecretAuthentification secret;
    CreerSecretAuthentification(secret, TypeLoginOffusque::Create(u"Émile"), c.MotDePasse,
                                c.Masquer, 7);
    EXPECT_EQ(secret.StatutMDP_, c.Statut);
    EXPECT_EQ(secret.MotDePasseInitial_.GetMotDePasseEnClair(), c.Initial);
    EXPECT_EQ(ModeComparaisonMotDePasse(secret), c.Mode);
    // False only for "masked, empty": its status is initial and its text empty.
    EXPECT_EQ(MotDePasseDefini(secret), c.Statut != SMDP_Initial || !c.Initial.empty());
    EXPECT_EQ(Hexa(secret.EmpreinteEmpreinteLogin),
              "3846906889A781D3FEAA70C2A621417466AB64A5AC054BCFFE03C3C1E60EBAB3");
    EXPECT_EQ(secret.DateModif_.Valeur, UTCMsEnDateTime(horloge.UTCMs(), false).Valeur);
    // A random salt: 16 bytes in hexadecimal, never the same twice.
    const String alea = secret.Alea_.GetMotDePasseEnClair();
    EXPECT_TRUE(EstHexaMajuscule32(alea)) << EnUtf8(alea);
    EXPECT_NE(alea, aleaPrecedent);
    aleaPrecedent = alea;
    EXPECT_TRUE(secret.EmpreinteMotDePasse_.MemeValeurQue(
        HacherMotDePasse(c.MotDePasse, secret.Alea_, c.Normalise)));
  }
}

TEST(SecretAuthentification, AnInitialisedSecretHoldsEmptyObfuscatedValues) {
  TypeSecretAuthentification secret;
  // Dirtied first, so the values read below can only come from the initialisation.
  secret.StatutMDP_ = SMDP_ForcerModif;
  secret.DateSignalementMDPExpire_ = 5;
  InitialiserSecretAuthentification(secret);
  EXPECT_EQ(secret.StatutMDP_, SMDP_Initial);
  EXPECT_EQ(secret.DateSignalementMDPExpire_.Valeur, 0);
  EXPECT_EQ(secret.Login.GetLoginEnClair(), u"");
  // An empty login still has stored bytes, so emptiness has to be tested on the clear text.
  EXPECT_FALSE(secret.Login.ValeurOffusquee.empty());
  EXPECT_EQ(secret.Alea_.GetMotDePasseEnClair(), u"");
  EXPECT_TRUE(SansMotDePasse(secret));
  EXPECT_FALSE(StatutPersonnalise(secret));
  secret.StatutMDP_ = SMDP_PersonnaliseProjete;
  EXPECT_EQ(ModeComparaisonMotDePasse(secret), (TCompareOptions{coIgnoreCase, coIgnoreNonSpace}));
  secret.StatutMDP_ = SMDP_ForcerModif;
  // The status alone makes the password count as defined here, although its text is empty.
  EXPECT_TRUE(MotDePasseDefini(secret));
  EXPECT_TRUE(ModeComparaisonMotDePasse(secret).EstVide());
}

}  // namespace
