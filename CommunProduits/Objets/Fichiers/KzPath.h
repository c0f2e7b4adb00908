#pragma once

#include <optional>

#include "CommunProduits/Base/String.h"

// Paths of the programs (folders end with "/").

// ABase + "/" (when it does not end with one) + AChemin; AChemin alone when there is no base or
// when it is absolute. With ADevelopper the result is made absolute (from the current folder)
// and normalised ("." and ".." resolved without touching the disk).
String CombinerChemin(StringView ABase, StringView AChemin, bool ADevelopper);

// The longest folder leading both paths, ending with "/" (compared exactly: Linux paths are
// case-sensitive); empty when they share none.
String DossierCommun(StringView ACheminA, StringView ACheminB);

// "%NAME%" replaced by the environment variable NAME; unknown names stay as written.
String DevelopperVariablesEnvironnement(StringView ATexte);

// The folder of the program's binaries. In the development layout ".../bin/<Configuration>/
// linux64/", Nom is ".../bin/", Plateforme "linux64" and Configuration the build configuration;
// elsewhere Nom is the executable's folder and both are empty.
struct TypeNomEtPlateformeDossierBin {
  String Nom;
  String Plateforme;
  String Configuration;

  // From the program's own path (the module is the program: static libraries make one).
  void Init(bool AExePrincipal);
  // From an executable's full path.
  void InitDepuisChemin(StringView AExecutable);
};

// The record of the running program, filled on first use.
const TypeNomEtPlateformeDossierBin& GetNomEtPlateformeDossierBin(bool AExePrincipal);
String GetDossierBin(bool AExePrincipal);
// Nom, then ASousDossier + "/" when given, then Plateforme + "/" when not empty.
String GetDossierSousBin(StringView ASousDossier, bool AExePrincipal);
String DossierSousBin(const TypeNomEtPlateformeDossierBin& ADossier, StringView ASousDossier);

// What OuvrirUrl hands to the desktop: the address when its scheme is http, https or mailto,
// "http://" + the address when it has no scheme; nothing for any other scheme (file:, a
// settings or program handler...), which a link from a server or a document must not reach.
std::optional<String> AdresseAOuvrir(StringView AUrl);
// Opens the address with the desktop's browser or mail program; nothing is reported.
void OuvrirUrl(StringView AUrl);
