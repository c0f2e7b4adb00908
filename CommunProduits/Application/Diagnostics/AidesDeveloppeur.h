#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Serialisation/Resultats.h"

// Where a source unit stands in its project, for the developer's structure spy.
struct TSearchPathUses {
  String FilePath;
  std::vector<String> UsesInterfaces;
  std::vector<String> UsesImplementation;
  String ErrorNotFound;  // why the search failed; empty on success
};

// There is no project file beside a C++ program: always false, with "Le dpr n'est pas à
// l'endroit attendu", so that the spy goes on without the project's paths.
bool RechercherUniteDansProjet(StringView ANomUnite, TSearchPathUses& AResultat, bool AvecUses);

// The option of TexteErreurAvecDetail that keeps the text on one line.
inline constexpr uint32_t kDetailSurUneLigne = 0x1;

// The result's message, followed by "Détail :" and the messages of all its sub-results (depth
// first): on one line " (Détail : a - b)", else on lines of their own. The message alone without
// sub-results.
String TexteErreurAvecDetail(IResultat& AResultat, uint32_t AOptions);
