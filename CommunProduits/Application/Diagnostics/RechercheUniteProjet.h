#pragma once

#include <vector>

#include "CommunProduits/Base/String.h"

// Where a source unit stands in its project, for the developer's structure spy. A unit is a
// header and the .cpp of the same name, named by its path in the source tree without extension
// (TClasse::Unite). Paths are the files' full paths.
struct TSearchPathUses {
  String DossierProjet;  // the folder holding the project's CMakeLists.txt
  String FilePath;       // the header, or the .cpp when the unit has no header
  // The project files that the header, then the .cpp, include, in order; the "//" lines among
  // the includes kept in place.
  std::vector<String> UsesInterfaces;
  std::vector<String> UsesImplementation;
  String ErrorNotFound;  // why the search failed; empty on success
};

// The project is the first folder, from the executable's upward, whose CMakeLists.txt declares
// the project (its "project(" command: the files of sub-folders have none). A unit name leaving
// that folder (absolute, or with a ".." part) is not one of its units.
bool RechercherUniteDansProjet(StringView ANomUnite, TSearchPathUses& AResultat, bool AvecUses);
// The same, walking up from ADossierDepart.
bool RechercherUniteDepuis(StringView ADossierDepart, StringView ANomUnite,
                           TSearchPathUses& AResultat, bool AvecUses);

// The first of the unit's files and of the files it includes, in that order, that defines the
// constructor of AClasse (a line holding "AClasse::AClasse("): each header tried with the .cpp
// beside it, the folders of code that is not the program's own ("Librairies", "Plateforme",
// "Noyau") skipped. Empty when none does.
String FichierConstructeur(const TSearchPathUses& AUnite, StringView AClasse);
