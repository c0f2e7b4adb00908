/*
 * Draws two separate random strings, one for the login and one for the password, and returns the
 * login with a digest made from both.
 */
#include "relay/lien/CompteServiceRelais.h"

#include "CommunProduits/Securite/Crypto/Codage.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "relay/utilisateurs/SecretAuthentification.h"

namespace {

constexpr TypesPwdChar kClasses{tcNum, tcLet, tcMin, tcMaj, tcSpe};

String ChaineAleatoire() {
  return TCustomCodage::GetRandomString(kLongueurLoginService, true, kClasses, kClasses);
}

}  // namespace

TypeLoginService GenererLoginService() {
  TypeLoginService resultat;
  String clair = ChaineAleatoire();
  resultat.Login = TypeLoginOffusque::Create(clair);
  // Erased before clair is reused, as assigning a new string need not overwrite the old
  // characters.
  Effacer(clair);
  clair = ChaineAleatoire();
  const TypeMotDePasseOffusque motDePasse = TypeMotDePasseOffusque::Create(clair);
  Effacer(clair);
  TypeSecretAuthentification secret;
  CreerSecretAuthentification(secret, resultat.Login, motDePasse, true, 0);
  resultat.EmpreinteNumerique = GetEmpreinteMotDePasse(secret);
  return resultat;
}
