#pragma once

#include <optional>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Securite/Crypto/AppelsCrypto.h"
#include "CommunProduits/Securite/Crypto/InterfaceChiffreur.h"

// The cipher on OpenSSL, whatever the arguments (see TChiffreurSymetriqueCng).
IPtr<IChiffreur> CreerChiffreurSymetrique(TypeAlgorithmeCrypto AAlgorithme, const TBytes& ACle,
                                          const std::optional<TBytes>& AVecteurInitial,
                                          int ATailleBloc, int ATailleNonce, int ATailleTag);

// AES-RUZ (AES-CBC, PKCS#7) with a key of 16, 24 or 32 bytes; no vector means all zero.
IPtr<IChiffreur> CreerChiffreurAES(const TBytes& ACle,
                                   const std::optional<TBytes>& AVecteurInitial);

// Key = SHA-384 of the secret, bytes 0-31; vector = bytes 32-47. Unsalted: ciphers of stored data
// and peers are derived this way, so it stays as it is.
IPtr<IChiffreur> ChiffreurDepuisSecret(const TBytes& ASecret);
// Of the text's UTF-8 bytes.
IPtr<IChiffreur> ChiffreurDepuisChaine(StringView ATexte);

// AES-256 with a random key and vector.
IPtr<IChiffreur> ChiffreurAESAleatoire();
