#pragma once

// The console's side of the administration login's challenge.

#include "CommunProduits/Securite/Crypto/ChiffreurLoginMotDePasse.h"
#include "CommunProduits/Securite/Crypto/Empreintes.h"
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"

// The console's key: from the login as typed, the password's salted digest, and the server's
// comparison modes.
inline IPtr<IChiffreur> CleConsole(const char16_t* ALogin, const char16_t* AMotDePasse,
                                   const TypeReponseIdentificationASUtilisateur& AIdentification) {
  const TypeMotDePasseOffusque empreinte = HacherMotDePasse(
      TypeMotDePasseOffusque::Create(AMotDePasse), AIdentification.AleaPourEmpreinteMotDePasse,
      !AIdentification.ModeComparaisonMotDePasse.EstVide());
  return ChiffreurDepuisLoginEtMotDePasse(TypeLoginOffusque::Create(ALogin),
                                          AIdentification.ModeComparaisonLogin, empreinte);
}
