/*
 * Converts users' secrets and second-factor data between their stored records and their form in
 * memory. Two templates copy the fields that the successive stored forms share, and each public
 * function then adds what its own form has in addition. A field that a form lacks keeps the
 * default of the memory type. Reading second-factor strings needs the database's cipher object,
 * while writing them does not.
 */
#include "relay/utilisateurs/ConversionsSecrets.h"

namespace {

// Works for any stored form that has these six fields under these names. Renaming a field in one
// of the records breaks the build here rather than the data.
template <class TStocke>
TypeSecretAuthentification SecretDepuisNet(const TStocke& AStocke) {
  TypeSecretAuthentification secret;
  secret.StatutMDP_ = AStocke.StatutMDP;
  secret.EmpreinteMotDePasse_ = AStocke.EmpreinteNumerique;
  secret.Alea_ = AStocke.Alea;
  secret.DateModif_ = AStocke.DateModif;
  secret.MotDePasseInitial_ = AStocke.MotDePasseInitial;
  // The login goes through AffecterLogin instead of a plain assignment, because the secret also
  // holds a digest that must match the login.
  AffecterLogin(secret, AStocke.Login);
  return secret;
}

// Leaves Secret_MFA_TOTP and Temporaire_ at their defaults, since not every form has them. The
// caller fills in those its form contains.
template <class TStocke>
TypeGestionDoubleAuthentification GestionSansSecretDepuisNet(const TStocke& AStocke,
                                                             IChiffreurBase& ABase,
                                                             bool ASourceSensible) {
  TypeGestionDoubleAuthentification gestion;
  gestion.Mode = AStocke.Mode;
  gestion.Alea_ = ConvertirChaineChiffreeSensibleNet(AStocke.Alea, ABase, ASourceSensible);
  gestion.EmpreinteCodePIN =
      ConvertirChaineChiffreeSensibleNet(AStocke.EmpreinteCodePIN, ABase, ASourceSensible);
  gestion.DateModif_ = AStocke.DateModif;
  return gestion;
}

}  // namespace

TypeSecretAuthentification ConvertirSecretAuthentificationAvantExpirationMDP(
    const TypeNetSecretAuthentificationAvantExpirationMDP& AStocke) {
  return SecretDepuisNet(AStocke);
}

TypeSecretAuthentification ConvertirSecretAuthentificationAvantEmpreinteEmpreinteLogin(
    const TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin& AStocke) {
  TypeSecretAuthentification secret = SecretDepuisNet(AStocke);
  secret.DateSignalementMDPExpire_ = AStocke.DateSignalementMDPExpire;
  return secret;
}

TypeGestionDoubleAuthentification LireGestionDoubleAuthentification(
    const TypeNetGestionDoubleAuthentification& AStocke, IChiffreurBase& ABase,
    bool ASourceSensible) {
  TypeGestionDoubleAuthentification gestion =
      GestionSansSecretDepuisNet(AStocke, ABase, ASourceSensible);
  gestion.Secret_MFA_TOTP =
      ConvertirChaineChiffreeSensibleNet(AStocke.Secret_MFA_TOTP, ABase, ASourceSensible);
  gestion.Temporaire_ = AStocke.Temporaire;
  return gestion;
}

// Must stay the mirror of LireGestionDoubleAuthentification: a field added to one and not to the
// other would be lost after a write and a read.
TypeNetGestionDoubleAuthentification EcrireGestionDoubleAuthentification(
    const TypeGestionDoubleAuthentification& AGestion) {
  TypeNetGestionDoubleAuthentification stocke;
  stocke.Mode = AGestion.Mode;
  stocke.Alea = CopierChaineChiffreeSensibleNet(AGestion.Alea_);
  stocke.EmpreinteCodePIN = CopierChaineChiffreeSensibleNet(AGestion.EmpreinteCodePIN);
  stocke.Secret_MFA_TOTP = CopierChaineChiffreeSensibleNet(AGestion.Secret_MFA_TOTP);
  stocke.DateModif = AGestion.DateModif_;
  stocke.Temporaire = AGestion.Temporaire_;
  return stocke;
}

TypeGestionDoubleAuthentification ConvertirGestionDoubleAuthentificationAvantPINTemporaire(
    const TypeNetGestionDoubleAuthentificationAvantPINTemporaire& AStocke, IChiffreurBase& ABase) {
  // This form has no sensitive-source choice, so the flag is fixed at false for both strings.
  return GestionSansSecretDepuisNet(AStocke, ABase, false);
}

TypeGestionDoubleAuthentification ConvertirGestionDoubleAuthentificationAvant14(
    const TypeNetGestionDoubleAuthentificationAvantSecretMfaTotp& AStocke, IChiffreurBase& ABase,
    bool ASourceSensible) {
  TypeGestionDoubleAuthentification gestion =
      GestionSansSecretDepuisNet(AStocke, ABase, ASourceSensible);
  // Temporaire exists in this form and has to be copied here, as the shared template does not
  // touch it.
  gestion.Temporaire_ = AStocke.Temporaire;
  return gestion;
}

TypeTelephoneChiffre ChiffrerTelephone(const TypeTelephone& ATelephone,
                                       IFournisseurChiffreurs& ABase) {
  TypeTelephoneChiffre chiffre;
  // Nothing is tested first, so an empty indicatif or number takes the same path as a filled one.
  chiffre.FIndicatif.DepuisTexte(ATelephone.GetIndicatif(), ABase, false);
  chiffre.FNumero.DepuisTexte(ATelephone.GetNumero(), ABase, false);
  return chiffre;
}
