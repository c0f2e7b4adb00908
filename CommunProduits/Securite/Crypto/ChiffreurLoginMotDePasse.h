#pragma once

#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Texte/OptionsComparaison.h"
#include "CommunProduits/Securite/Crypto/InterfaceChiffreur.h"
#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"

// The cipher of "$" + the login normalised with AOptions + "-" + the password + "$"
// (ChiffreurDepuisChaine). Stored data is ciphered this way: the text stays as it is.
IPtr<IChiffreur> ChiffreurDepuisLoginEtMotDePasse(const TypeLoginOffusque& ALogin,
                                                  TCompareOptions AOptions,
                                                  const TypeMotDePasseOffusque& AMotDePasse);
