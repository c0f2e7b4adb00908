#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Base/String.h"

// The task the console hands to its administration tool, which runs with root's rights, as one
// line of text ("CAW3" and 19 fields joined by ";" with "\" escapes).

enum TypeAffichageConfigAdminWindows : uint8_t { cawServeurHttp, cawServices };

enum TypeGenreActionServiceWindows : uint8_t {
  GASW_Aucune,
  GASW_Creation,
  GASW_CreationDemarrage,
  GASW_Suppression,
  GASW_SuppressionServicesWindowsVesk,
  GASW_Demarrage,
  GASW_Arret,
};

struct TypeParamGestionServiceWindows {
  TypeGenreActionServiceWindows Action = GASW_Aucune;
  String NomApplication;
  String Identifiant;
  String Titre;
  String Description;
  String Executable;
  String LigneDeCommande;
  String CritereTitre;
  std::vector<String> Dependances;

  bool operator==(const TypeParamGestionServiceWindows&) const = default;
};

struct TypeParamConfigAdminWindows {
  bool ModeSilencieux = false;
  bool SansMessageReussite = false;
  uint8_t Affichages = 0;  // set of TypeAffichageConfigAdminWindows: bit 1 << value
  String Titre;
  bool SignalementSvcMiseAJour = false;
  String DossierConfig;
  bool ChangerConfigHttpSysteme = false;
  String UrlAReserver;
  String FiltreReservations;
  String HotePourLiaisonSni;
  TypeParamGestionServiceWindows ServiceWindows;

  bool operator==(const TypeParamConfigAdminWindows&) const = default;
};

String ParamConfigAdminWindowsEnTexte(const TypeParamConfigAdminWindows& AParams);
// Raises Exception "Paramètre incorrect" unless there are exactly 20 elements, the first "CAW3",
// the set at most 3 and the action one of the enumeration's names; the Boolean and integer
// readers raise their own conversion errors.
TypeParamConfigAdminWindows TexteEnParamConfigAdminWindows(StringView ATexte);
