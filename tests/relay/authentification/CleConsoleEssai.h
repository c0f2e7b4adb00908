/*
 * Gives the cipher with which a console answers the login challenge, built from the typed login,
 * the password and the server's identification answer, which must come from the same login
 * exchange.
 */
#pragma once

// The console's side of the administration login's challenge.

#include "CommunProduits/Securite/Crypto/ChiffreurLoginMotDePasse.h"
#include "CommunProduits/Securite/Crypto/Empreintes.h"
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"

inline IPtr<IChiffreur> CleConsole(const char16_t* ALogin, const char16_t* AMotDePasse,
                                   const TypeReponseIdentificationASUtilisateur& AIdentification) {
  return ChiffreurDefiAuthentification(TypeLoginOffusque::Create(ALogin),
                                       TypeMotDePasseOffusque::Create(AMotDePasse),
                                       AIdentification);
}
