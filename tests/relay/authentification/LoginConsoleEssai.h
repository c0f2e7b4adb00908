#pragma once

// A console's whole login to a relay's administration endpoint, as the console runs it: the
// challenge, its answer under the console's key, the channel keyed with the secret it deciphers,
// then SeLoguer.

#include "CommunProduits/Communication/Connecteurs/ClesCanaux.h"
#include "tests/relay/authentification/CleConsoleEssai.h"

struct TypeResultatLoginConsole {
  bool Authentifie = false;  // the challenge's answer deciphered under the console's key
  bool Ok = false;           // SeLoguer's result
  uint32_t Ident = 0;
  TBytes SecretChiffrement;  // the channel's key
  TypeJetonLogin Jeton;
  String Message;
};

// AImage: the relay's image, whose channel the deciphered secret keys.
inline TypeResultatLoginConsole LoguerConsole(IServiceASAuthentification& AService,
                                              const IPtr<IInterlocuteur>& AImage,
                                              const String& ALogin, const String& AMotDePasse) {
  TypeResultatLoginConsole resultat;
  TBytes donnees = AService.InitialiserLogin();
  const TypeReponseIdentificationASUtilisateur identification = AService.IdentifierUtilisateur(
      donnees, HacherLoginOffusque(TypeLoginOffusque::Create(ALogin)));
  const IPtr<IChiffreur> cle = CleConsole(ALogin.c_str(), AMotDePasse.c_str(), identification);
  TBytes clair;
  TypeReponseAuthentificationASUtilisateur reponse;
  if (!cle->EssayerDechiffrer(AService.AuthentifierUtilisateur(donnees, cle->Chiffrer(donnees)),
                              clair) ||
      !LireReponseAuthentification(clair, reponse))
    return resultat;
  resultat.Authentifie = true;
  resultat.Ident = reponse.IdentUtilisateur;
  resultat.SecretChiffrement = reponse.SecretChiffrement;
  DefinirCleCanalOuErreur(AImage, reponse.SecretChiffrement);
  resultat.Ok = AService.SeLoguer(donnees, resultat.Jeton, resultat.Message);
  return resultat;
}
