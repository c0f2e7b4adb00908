#pragma once

// A hosting installer's order, the "CIHB3" text: 11 fields, each followed by ";", a ";" or "\"
// inside a field preceded by "\":
//   "CIHB3"; action; context; label; account; password; secure (Boolean); empty; port; URL root;
//   ProgramData override.
// The account and password are read for the text's sake only: the unit runs as the service user
// and takes no password.

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

enum class TypeGenreActionInstallationHebergee : uint8_t {
  GAIH_Aucune,
  GAIH_Installation,
  GAIH_Desinstallation,
};
KZ_DECRIRE_ENUMERATION(TypeGenreActionInstallationHebergee, GAIH_Aucune, GAIH_Installation,
                       GAIH_Desinstallation)

struct TypeConfigInstallationServiceNT {
  TypeGenreActionInstallationHebergee Action = TypeGenreActionInstallationHebergee::GAIH_Aucune;
  String GUID;  // the execution context of the service
  String Libelle;
  String NomCompte;
  String MotDePasse;
};

struct TypeConfigAdministrationDistance {
  bool EstSecurise = false;
  uint16_t PortEcoute = 0;
  String RacineUrl;
};

struct TypeConfigDivers {
  String SurchargeProgramData;  // replaces ProgramData for this program; empty for none
};

struct TypeParamInstallationHebergee {
  TypeConfigInstallationServiceNT ConfigInstallationServiceNT;
  TypeConfigAdministrationDistance ConfigAdministrationDistance;
  TypeConfigDivers ConfigDivers;
};

// Raises "Chaîne de caractères tronquée" (text ending inside a field or after "\"), "Paramètre
// incorrect" (not 11 fields, another tag, an unknown action), or the conversion's error for a
// Boolean or a port that does not read.
TypeParamInstallationHebergee LireParamInstallationHebergee(StringView ATexte);
// Always 11 fields; the secure flag is written "-1" or "0", field 7 empty.
String TexteParamInstallationHebergee(const TypeParamInstallationHebergee& AParam);

// Raises "Paramètre incorrect", the order's refusal.
[[noreturn]] void RaiserParametreIncorrect();

// Overwrites the text's characters before clearing it.
void EffacerSecret(String& ATexte);
