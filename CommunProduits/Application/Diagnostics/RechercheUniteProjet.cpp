/*
 * Finds a unit's files by climbing from a starting folder to the project root, then testing the
 * unit's name with ".h" and ".cpp" under it. On request the include lines of both files are read
 * and resolved against that root. The result then feeds FichierConstructeur, which searches the
 * listed files for a constructor. All of it is plain text matching, without preprocessing.
 */
#include "CommunProduits/Application/Diagnostics/RechercheUniteProjet.h"

#include <cstdint>
#include <optional>

#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Fichiers.h"

namespace {

constexpr StringView kProjetIntrouvable = u"Le dpr n'est pas à l'endroit attendu";
constexpr StringView kUniteIntrouvable =
    u"Cette unité n'est pas référencée dans le dpr de cet exécutable";
// Sources and CMake files are small; a larger file is not one of them.
constexpr uint64_t kTailleMaxSource = 4 * 1024 * 1024;
// The slashes on both sides make these match whole folder names only, at any depth.
constexpr StringView kDossiersLibrairies[] = {u"/Librairies/", u"/Plateforme/", u"/Noyau/"};

// No value means the file could not be read, which keeps it apart from an empty file.
std::optional<String> LireTexte(StringView AChemin) {
  std::vector<uint8_t> octets;
  if (LireFichierEntier(AChemin, octets, kTailleMaxSource) != 0) return std::nullopt;
  return DepuisUtf8(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
}

std::optional<std::vector<String>> LireLignes(StringView AChemin) {
  const std::optional<String> texte = LireTexte(AChemin);
  if (!texte) return std::nullopt;
  return DecouperChaine(*texte, u"\n", -1, true);
}

// The case is ignored, but the command must begin at the first column of its line.
bool DeclareLeProjet(StringView ADossier) {
  const std::optional<std::vector<String>> lignes =
      LireLignes(String(ADossier) + u"/CMakeLists.txt");
  if (!lignes) return false;
  for (const String& ligne : *lignes)
    if (MinusculesInvariantes(ligne).starts_with(u"project(")) return true;
  return false;
}

// Climbs one folder at a time: "/a/b", "/a", then "/", where it stops. An empty start finds
// nothing.
std::optional<String> TrouverDossierProjet(StringView ADossierDepart) {
  String dossier(ADossierDepart);
  while (dossier.size() > 1 && dossier.ends_with(u'/')) dossier.pop_back();
  while (!dossier.empty()) {
    if (DeclareLeProjet(dossier)) return dossier;
    const size_t barre = dossier.rfind(u'/');
    if (barre == String::npos || dossier == u"/") break;
    dossier = barre == 0 ? String(u"/") : dossier.substr(0, barre);
  }
  return std::nullopt;
}

// A path inside the project: relative, without a ".." part.
bool CheminInterne(StringView AChemin) {
  // Only a whole part equal to ".." is refused; a name such as "a..b" passes.
  if (AChemin.empty() || AChemin.front() == u'/') return false;
  for (const String& partie : DecouperChaine(AChemin, u"/", -1, false))
    if (partie == u"..") return false;
  return true;
}

// The included name of an "#include" line, between quotes or angle brackets.
std::optional<String> NomInclus(StringView ALigne) {
  if (!ALigne.starts_with(u"#include")) return std::nullopt;
  const size_t debut = ALigne.find_first_of(u"\"<");
  if (debut == StringView::npos) return std::nullopt;
  // The closing sign follows the opening one, so the line #include "A/B.h" gives A/B.h whatever
  // comes after the second quote.
  const size_t fin = ALigne.find(ALigne[debut] == u'"' ? u'"' : u'>', debut + 1);
  if (fin == StringView::npos) return std::nullopt;
  return String(ALigne.substr(debut + 1, fin - debut - 1));
}

// The project files the source includes, from its first include to its last, with the comment
// lines between them; includes outside the project (the system's, the libraries') are left out.
std::vector<String> Inclusions(StringView ARacine, StringView ASource) {
  std::vector<String> inclusions;
  const std::optional<std::vector<String>> lignes = LireLignes(ASource);
  if (!lignes) return inclusions;
  // Length of the list just after the last accepted include. Comments are added provisionally once
  // it is above zero, and the final resize cuts those after the last include. For comment,
  // include, comment, include, comment, the first is never added and the last is cut, leaving
  // three entries.
  size_t finInclusions = 0;
  for (const String& ligne : *lignes) {
    if (ligne.starts_with(u"//")) {
      if (finInclusions != 0) inclusions.push_back(ligne);
      continue;
    }
    const std::optional<String> nom = NomInclus(ligne);
    if (!nom || !CheminInterne(*nom)) continue;
    // Names are resolved from the project root only, not from the folder of the including file.
    const String chemin = String(ARacine) + u"/" + *nom;
    if (!FichierExiste(chemin)) continue;
    inclusions.push_back(chemin);
    finInclusions = inclusions.size();
  }
  inclusions.resize(finInclusions);
  return inclusions;
}

}  // namespace

bool RechercherUniteDepuis(StringView ADossierDepart, StringView ANomUnite,
                           TSearchPathUses& AResultat, bool AvecUses) {
  // Cleared first, so that a result object used again keeps nothing from an earlier search.
  AResultat = TSearchPathUses();
  const std::optional<String> racine = TrouverDossierProjet(ADossierDepart);
  if (!racine) {
    AResultat.ErrorNotFound = kProjetIntrouvable;
    return false;
  }
  const String base = *racine + u"/" + String(ANomUnite);
  const String entete = base + u".h", source = base + u".cpp";
  // CheminInterne is tested first, so no file outside the project is even looked up.
  const bool avecEntete = CheminInterne(ANomUnite) && FichierExiste(entete);
  const bool avecSource = CheminInterne(ANomUnite) && FichierExiste(source);
  if (!avecEntete && !avecSource) {
    AResultat.ErrorNotFound = kUniteIntrouvable;
    return false;
  }
  AResultat.DossierProjet = *racine;
  AResultat.FilePath = avecEntete ? entete : source;
  if (AvecUses) {
    if (avecEntete) AResultat.UsesInterfaces = Inclusions(*racine, entete);
    if (avecSource) AResultat.UsesImplementation = Inclusions(*racine, source);
  }
  return true;
}

bool RechercherUniteDansProjet(StringView ANomUnite, TSearchPathUses& AResultat, bool AvecUses) {
  const String executable = CheminExecutable();
  const size_t barre = executable.rfind(u'/');
  // A path without a slash gives an empty start, which ends in the error for a project not found.
  return RechercherUniteDepuis(barre == String::npos ? String() : executable.substr(0, barre),
                               ANomUnite, AResultat, AvecUses);
}

// Needs a result from a successful search. If it was made without AvecUses, both lists are empty
// and only the unit's own files are tried.
String FichierConstructeur(const TSearchPathUses& AUnite, StringView AClasse) {
  // For a class TX this is "TX::TX(", which the destructor's "TX::~TX(" does not match. Any
  // occurrence in the text counts, even in a comment.
  const String constructeur = String(AClasse) + u"::" + String(AClasse) + u"(";
  std::vector<String> fichiers{AUnite.FilePath};
  for (const auto* uses : {&AUnite.UsesInterfaces, &AUnite.UsesImplementation})
    fichiers.insert(fichiers.end(), uses->begin(), uses->end());
  for (const String& fichier : fichiers) {
    // The lists also hold the comment lines kept among the includes, which are not paths.
    if (fichier.starts_with(u"//") || !fichier.starts_with(AUnite.DossierProjet + u"/")) continue;
    // The part below the project folder keeps its leading slash, so "/Noyau/" matches a top folder
    // too, and a project that itself stands under such a folder is not skipped entirely.
    const String relatif = fichier.substr(AUnite.DossierProjet.size());
    bool librairie = false;
    for (const StringView dossier : kDossiersLibrairies)
      librairie = librairie || relatif.find(dossier) != String::npos;
    if (librairie) continue;
    // The header comes before its .cpp: "U.h" is tried, then "U.cpp". This is how the unit's own
    // .cpp is reached, as FilePath names the header when there is one.
    std::vector<String> candidats{fichier};
    if (fichier.ends_with(u".h"))
      candidats.push_back(fichier.substr(0, fichier.size() - 2) + u".cpp");
    for (const String& candidat : candidats) {
      const std::optional<String> texte = LireTexte(candidat);
      if (texte && texte->find(constructeur) != String::npos) return candidat;
    }
  }
  return String();
}
