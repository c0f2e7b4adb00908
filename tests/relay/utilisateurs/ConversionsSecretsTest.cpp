/*
 * Checks the conversions between the stored forms of users' secrets and the forms used in memory,
 * older stored forms included. The tests fill a stored structure, convert it and compare the
 * fields, deciphering the sensitive ones with the fixture's Base. Fields that an older form lacks
 * must come out as zero, false or empty.
 */
#include "relay/utilisateurs/ConversionsSecrets.h"

#include <gtest/gtest.h>

#include "tests/Support/Support.h"
#include "tests/relay/utilisateurs/BaseUTIEssai.h"

namespace {

class ConversionsSecrets : public TEssaiBaseUTI {
 protected:
  TypeChaineChiffreeSensible Sensible(StringView ATexte) {
    TypeChaineChiffreeSensible valeur;
    Base->Utilisateur->ChiffrerChaineSensible(valeur, ATexte);
    return valeur;
  }
  // An older record's value: ciphered as normal data.
  TypeNetChaineChiffreeSensible Ordinaire(StringView ATexte) {
    // Puts bytes ciphered in the ordinary way into the type meant for sensitive ones, so that the
    // conversion has something to cipher again.
    return {ChiffreeUTI(Base->Utilisateur, ATexte).FValeurChiffree};
  }
  // Deciphers as a sensitive value, so the comparisons that use it check the kind of ciphering as
  // well as the text.
  String EnClair(const TypeChaineChiffreeSensible& AValeur) {
    return Base->Utilisateur->DechiffrerChaineSensible(AValeur);
  }
};

TEST_F(ConversionsSecrets, StoredSecretsKeepTheirValuesAndGetTheirLoginDigest) {
  TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin stocke;
  stocke.StatutMDP = SMDP_ForcerModif;
  stocke.EmpreinteNumerique = TypeMotDePasseOffusque::Create(u"E");
  stocke.Alea = TypeMotDePasseOffusque::Create(u"A");
  stocke.DateModif = 45000;
  stocke.DateSignalementMDPExpire = 45001;
  stocke.MotDePasseInitial = TypeMotDePasseOffusque::Create(u"I");
  stocke.Login = TypeLoginOffusque::Create(u"Émile");
  const TypeSecretAuthentification secret =
      ConvertirSecretAuthentificationAvantEmpreinteEmpreinteLogin(stocke);
  EXPECT_EQ(secret.StatutMDP_, SMDP_ForcerModif);
  EXPECT_EQ(secret.EmpreinteMotDePasse_.GetMotDePasseEnClair(), u"E");
  EXPECT_EQ(secret.Alea_.GetMotDePasseEnClair(), u"A");
  EXPECT_EQ(secret.MotDePasseInitial_.GetMotDePasseEnClair(), u"I");
  EXPECT_EQ(secret.DateModif_.Valeur, 45000);
  EXPECT_EQ(secret.DateSignalementMDPExpire_.Valeur, 45001);
  // The stored login is "Émile" but the digest is that of "emile": accent and case are removed
  // before it is computed.
  EXPECT_EQ(secret.EmpreinteEmpreinteLogin, EmpreinteEmpreinteLogin(u"emile"));

  // Filled by position, so the order must follow the structure's fields. This form has no date of
  // the expiry notice, which must therefore become 0.
  const TypeNetSecretAuthentificationAvantExpirationMDP ancien{
      SMDP_Initial, stocke.EmpreinteNumerique, stocke.Alea,
      44000,        stocke.MotDePasseInitial,  TypeLoginOffusque::Create(u"")};
  const TypeSecretAuthentification sansLogin =
      ConvertirSecretAuthentificationAvantExpirationMDP(ancien);
  EXPECT_EQ(sansLogin.DateSignalementMDPExpire_.Valeur, 0);
  // An empty login gives an empty digest, not the digest of an empty text.
  EXPECT_TRUE(sansLogin.EmpreinteEmpreinteLogin.empty());
}

TEST_F(ConversionsSecrets, SecondFactorDataRoundTripsAndOlderFormsBecomeSensitive) {
  TypeGestionDoubleAuthentification gestion;
  gestion.Mode = MGDA_SaisieCodePIN;
  gestion.Alea_ = Sensible(u"alea");
  gestion.EmpreinteCodePIN = Sensible(u"pin");
  gestion.Secret_MFA_TOTP = Sensible(u"totp");
  gestion.DateModif_ = 45002;
  gestion.Temporaire_ = true;
  const TypeNetGestionDoubleAuthentification stocke = EcrireGestionDoubleAuthentification(gestion);
  // Compares ciphered bytes, not text: writing copies the value as it stands and does not cipher
  // it again.
  EXPECT_EQ(stocke.Secret_MFA_TOTP.FValeurChiffree, gestion.Secret_MFA_TOTP.FValeurChiffree);
  const TypeGestionDoubleAuthentification relue =
      LireGestionDoubleAuthentification(stocke, *Base->Chiffreur(), true);
  EXPECT_EQ(relue.Mode, MGDA_SaisieCodePIN);
  EXPECT_EQ(EnClair(relue.Alea_), u"alea");
  EXPECT_EQ(EnClair(relue.EmpreinteCodePIN), u"pin");
  EXPECT_EQ(EnClair(relue.Secret_MFA_TOTP), u"totp");
  EXPECT_EQ(relue.DateModif_.Valeur, 45002);
  EXPECT_TRUE(relue.Temporaire_);

  const TypeNetGestionDoubleAuthentificationAvantPINTemporaire avantPIN{
      MGDA_NotificationSeulement, Ordinaire(u"a"), Ordinaire(u"p"), 45003};
  // The source has neither a temporary mark nor a TOTP secret, so these come out false and empty,
  // while both ordinary values must now decipher as sensitive ones.
  const TypeGestionDoubleAuthentification pin =
      ConvertirGestionDoubleAuthentificationAvantPINTemporaire(avantPIN, *Base->Chiffreur());
  EXPECT_EQ(pin.Mode, MGDA_NotificationSeulement);
  EXPECT_EQ(EnClair(pin.Alea_), u"a");
  EXPECT_EQ(EnClair(pin.EmpreinteCodePIN), u"p");
  EXPECT_FALSE(pin.Temporaire_);
  EXPECT_TRUE(pin.Secret_MFA_TOTP.FValeurChiffree.empty());

  // Here the two values are already sensitive and the temporary mark exists. Only the TOTP secret
  // is absent, and it must stay empty.
  const TypeNetGestionDoubleAuthentificationAvantSecretMfaTotp avant14{
      MGDA_Inactive,
      {Sensible(u"b").FValeurChiffree},
      {Sensible(u"q").FValeurChiffree},
      45004,
      true};
  const TypeGestionDoubleAuthentification v14 =
      ConvertirGestionDoubleAuthentificationAvant14(avant14, *Base->Chiffreur(), true);
  EXPECT_EQ(EnClair(v14.Alea_), u"b");
  EXPECT_EQ(EnClair(v14.EmpreinteCodePIN), u"q");
  EXPECT_TRUE(v14.Temporaire_);
  EXPECT_TRUE(v14.Secret_MFA_TOTP.FValeurChiffree.empty());
}

TEST_F(ConversionsSecrets, AClearTelephoneIsCipheredAsSensitiveValues) {
  // The ciphers come from the same table that EnClair uses to decipher, so both parts of the
  // number can be read back. The leading zero shows that it is kept as text.
  const TypeTelephoneChiffre telephone = ChiffrerTelephone(
      TypeTelephone(u"33", u"0612345678"), *Base->Utilisateur->GetFournisseurChiffreurs());
  EXPECT_EQ(EnClair(telephone.FIndicatif), u"33");
  EXPECT_EQ(EnClair(telephone.FNumero), u"0612345678");
}

}  // namespace
