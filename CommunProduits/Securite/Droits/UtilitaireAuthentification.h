#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// The attributes by which users are looked up.
enum TypeAttributUtilisateur : uint8_t {
  auLogin,
  auCategories,
  auNom,
  auPrenom,
  auDateNaissance,
  auCodePostal,
  auIdProduit
};
KZ_DECRIRE_ENUMERATION(TypeAttributUtilisateur, auLogin, auCategories, auNom, auPrenom,
                       auDateNaissance, auCodePostal, auIdProduit)

enum TypeProfilUtilisateur : uint8_t {
  puInconnu,
  puProfesseurs,
  puEleves,
  puParents,
  puMaitresDeStage,
  puInspecteurs,
  puPersonnelsAdministratifs,
  puPersonnelsTechniques
};
KZ_DECRIRE_ENUMERATION(TypeProfilUtilisateur, puInconnu, puProfesseurs, puEleves, puParents,
                       puMaitresDeStage, puInspecteurs, puPersonnelsAdministratifs,
                       puPersonnelsTechniques)
using TypeProfilsUtilisateur = TEnsembleDe<TypeProfilUtilisateur>;

// How a user's first connection is handled.
enum TypeModePremiereConnexion : uint8_t {
  mpcChercherParIdentite,
  mpcChercherParIdProduit,
  mpcDoubleAuth,
  mpcRefuserAcces
};
KZ_DECRIRE_ENUMERATION(TypeModePremiereConnexion, mpcChercherParIdentite, mpcChercherParIdProduit,
                       mpcDoubleAuth, mpcRefuserAcces)

// The parts of ATexte between ";", without the spaces and control characters at their ends,
// empty ones dropped, once each, in the order of the string sets (TypeEnsemble<String>).
std::vector<String> DecouperListe(StringView ATexte);
