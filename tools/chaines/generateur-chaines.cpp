// Scans a program's sources for its resource strings and writes, for the build:
//   <sortie>/<programme>.drc              the DRC text
//   <sortie>/ChainesProgramme.cpp         the unit that registers it with the identifier table
//   <bin>/<programme>.ressources          the language module (CHAINES from <traductions>/<LANGID>.chaines)
//   <bin>/<programme>.lng                 the language switching's file
// It fails on a malformed declaration or a key declared twice.
//
//   generateur-chaines --programme NOM --version 1.2.3.4 --sortie DIR --bin DIR
//                      [--traductions DIR] --source DIR... [--exclure DIR...]

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CommunProduits/Application/Traduction/ModuleLangue.h"
#include "tools/chaines/ExtractionChaines.h"

namespace fs = std::filesystem;

namespace {

struct TArguments {
  std::string Programme;
  TypeVersionModule Version{1, 0, 0, 0};
  fs::path Sortie, Bin, Traductions;
  std::vector<fs::path> Sources, Exclus;
};

TArguments LireArguments(int AArgc, char** AArgv) {
  TArguments a;
  // The list that bare arguments go to, set by the last --source or --exclure. After --source a b
  // --exclure c, Sources holds a and b and Exclus holds c. A bare argument before either option is
  // refused.
  std::vector<fs::path>* liste = nullptr;
  for (int i = 1; i < AArgc; ++i) {
    const std::string argument = AArgv[i];
    // An option that needs a value but stands last matches none of its branches and falls through
    // to the unknown-argument error.
    const bool valeur = i + 1 < AArgc;
    if (argument == "--source") {
      liste = &a.Sources;
    } else if (argument == "--exclure") {
      liste = &a.Exclus;
    } else if (argument == "--programme" && valeur) {
      a.Programme = AArgv[++i];
    } else if (argument == "--version" && valeur) {
      // Components that are not given keep their defaults: 2.5 gives 2.5.0.0.
      std::sscanf(AArgv[++i], "%u.%u.%u.%u", &a.Version[0], &a.Version[1], &a.Version[2],
                  &a.Version[3]);
    } else if (argument == "--sortie" && valeur) {
      a.Sortie = AArgv[++i];
    } else if (argument == "--bin" && valeur) {
      a.Bin = AArgv[++i];
    } else if (argument == "--traductions" && valeur) {
      a.Traductions = AArgv[++i];
    } else if (liste && !argument.starts_with("--")) {
      liste->push_back(argument);
    } else {
      throw EDeclarationChaine("argument inconnu : " + argument);
    }
  }
  if (a.Programme.empty() || a.Sortie.empty() || a.Bin.empty() || a.Sources.empty())
    throw EDeclarationChaine("--programme, --sortie, --bin et --source sont requis");
  return a;
}

std::string Lire(const fs::path& AChemin) {
  // Binary mode keeps the bytes as they are, which the comparison in Ecrire relies on.
  std::ifstream fichier(AChemin, std::ios::binary);
  std::ostringstream texte;
  texte << fichier.rdbuf();
  return texte.str();
}

// Rewritten only when it changes, so that what depends on it is not rebuilt for nothing.
void Ecrire(const fs::path& AChemin, const std::string& AContenu) {
  if (fs::exists(AChemin) && Lire(AChemin) == AContenu) return;
  fs::create_directories(AChemin.parent_path());
  std::ofstream(AChemin, std::ios::binary) << AContenu;
}

bool Exclu(const fs::path& AChemin, const std::vector<fs::path>& AExclus) {
  for (const fs::path& exclu : AExclus) {
    // The final slash limits the match to whole folder names: excluding src/gen drops
    // src/gen/a.cpp but keeps src/general/a.cpp. Both paths are made canonical first, so relative
    // forms and symbolic links compare alike.
    const std::string dossier = fs::weakly_canonical(exclu).string() + "/";
    if (fs::weakly_canonical(AChemin).string().starts_with(dossier)) return true;
  }
  return false;
}

std::vector<fs::path> Fichiers(const TArguments& AArguments) {
  std::vector<fs::path> fichiers;
  for (const fs::path& source : AArguments.Sources) {
    // A file named directly is taken as it is, without the extension and exclusion tests applied
    // to folder contents.
    if (fs::is_regular_file(source)) {
      fichiers.push_back(source);
      continue;
    }
    for (const auto& entree : fs::recursive_directory_iterator(source)) {
      const std::string extension = entree.path().extension().string();
      if (entree.is_regular_file() && (extension == ".h" || extension == ".cpp") &&
          !Exclu(entree.path(), AArguments.Exclus))
        fichiers.push_back(entree.path());
    }
  }
  // Directory iteration has no defined order; sorting makes the order of the declarations
  // repeatable, and with it which of two duplicates is reported as the first.
  std::sort(fichiers.begin(), fichiers.end());
  return fichiers;
}

TContenuModuleLangue ContenuModule(const TArguments& AArguments) {
  TContenuModuleLangue contenu;
  contenu.Version = AArguments.Version;
  // Without translations the module is still produced, with its version and no language texts.
  if (AArguments.Traductions.empty() || !fs::is_directory(AArguments.Traductions)) return contenu;
  std::vector<fs::path> fichiers;
  for (const auto& entree : fs::directory_iterator(AArguments.Traductions))
    if (entree.path().extension() == ".chaines") fichiers.push_back(entree.path());
  // The file's stem is its language number, so 1036.chaines is stored under language 1036. A stem
  // that does not start with a number makes stoi throw, which ends the run through main's handler.
  // Sorting keeps the module's bytes stable from one run to the next.
  std::sort(fichiers.begin(), fichiers.end());
  for (const fs::path& fichier : fichiers)
    contenu.Chaines.emplace_back(static_cast<TypeLangue>(std::stoi(fichier.stem().string())),
                                 Lire(fichier));
  return contenu;
}

}  // namespace

int main(int AArgc, char** AArgv) {
  try {
    // All sources are parsed and merged before the first Ecrire, so a malformed or duplicate
    // declaration leaves the earlier outputs untouched. The key check has to see every file at
    // once, since two files may declare the same key.
    const TArguments arguments = LireArguments(AArgc, AArgv);
    std::vector<TDeclarationChaine> declarations;
    for (const fs::path& fichier : Fichiers(arguments)) {
      std::vector<TDeclarationChaine> du = ExtraireDeclarations(Lire(fichier), fichier.string());
      declarations.insert(declarations.end(), du.begin(), du.end());
    }
    const auto chaines = TrierDeclarations(declarations);
    const std::string drc = EcrireDrc(chaines, arguments.Programme);
    Ecrire(arguments.Sortie / (arguments.Programme + ".drc"), drc);
    Ecrire(arguments.Sortie / "ChainesProgramme.cpp", EcrireUniteGeneree(chaines, drc));
    const std::vector<uint8_t> module = EcrireModuleLangue(ContenuModule(arguments));
    Ecrire(arguments.Bin / (arguments.Programme + ".ressources"),
           std::string(module.begin(), module.end()));
    // This file names the module written just above by its bare file name, in the same folder.
    Ecrire(arguments.Bin / (arguments.Programme + ".lng"),
           "[Configuration]\nCheminMiseAJour=\n\n[Module_Defaut]\nFichier=" + arguments.Programme +
               ".ressources\nLangues=12\nLangueParDefaut=\n");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "generateur-chaines: %s\n", e.what());
    return 1;
  }
}
