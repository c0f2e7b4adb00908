#pragma once

// The console's settings file as its start opens it: the program's name with ".xcfg", in the
// application folder of the console's identity, under the test root.

#include <filesystem>
#include <string>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "tests/Support/FichiersEssai.h"

inline std::filesystem::path FichierParametresConsoleEssai(
    const IPtr<IInformationApplication>& AInformation) {
  const auto dossier = CreerReference<IDossierSpecial, TDossierSpecial>(AInformation);
  return std::filesystem::path(EnUtf8(dossier->GetDossierApplication())) /
         (std::filesystem::path(EnUtf8(CheminExecutable())).stem().string() + ".xcfg");
}

// The file with these nodes under its root; none when ANoeuds is empty.
inline void EcrireParametresConsoleEssai(const std::filesystem::path& AFichier,
                                         const std::string& ANoeuds) {
  std::filesystem::remove(AFichier);
  if (ANoeuds.empty()) return;
  std::filesystem::create_directories(AFichier.parent_path());
  EcrireFichierEssai(
      AFichier, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.2.6\">" + ANoeuds +
                    "</ROOT>");
}

// The element ANom under the root as the file holds it, without indentation; empty when none.
inline std::string NoeudParametresConsoleEssai(const std::filesystem::path& AFichier,
                                               const std::string& ANom) {
  std::string contenu = std::filesystem::exists(AFichier) ? LireFichierEssai(AFichier) : "";
  std::erase_if(contenu, [](char c) { return c == '\n' || c == '\r' || c == '\t'; });
  const size_t debut = contenu.find("<" + ANom);
  if (debut == std::string::npos) return "";
  const std::string fin = "</" + ANom + ">";
  const size_t position = contenu.find(fin, debut);
  return position == std::string::npos ? contenu.substr(debut)
                                       : contenu.substr(debut, position + fin.size() - debut);
}
