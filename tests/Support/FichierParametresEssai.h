#pragma once

// A settings file of version "2026.2.6" at a path of the test root, for the tests of what a node
// stores: written whole, read back without its indentation, opened as the program opens it.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "tests/Support/EnvironnementApplication.h"

class TFichierParametresEssai : public TEnvironnementApplication {
 protected:
  explicit TFichierParametresEssai(std::filesystem::path AChemin) : FChemin(std::move(AChemin)) {
    std::filesystem::create_directories(FChemin.parent_path());
    std::filesystem::remove(FChemin);
  }

  void EcrireFichier(const std::string& ANoeuds) const {
    std::ofstream(FChemin, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.2.6\">" << ANoeuds
        << "</ROOT>";
  }
  // The file without its indentation.
  std::string Contenu() const {
    std::ifstream f(FChemin, std::ios::binary);
    std::string contenu(std::istreambuf_iterator<char>(f), {});
    std::erase_if(contenu, [](char c) { return c == '\n' || c == '\r' || c == '\t'; });
    return contenu;
  }
  IPtr<IPersistanceParametresApplicatif> Persistance() const {
    return IPtr<IPersistanceParametresApplicatif>(
        TPersistanceParametresApplicatif::CreateAvecVersion(DepuisUtf8(FChemin.string()), nullptr,
                                                            u"2026.2.6"));
  }

  const std::filesystem::path FChemin;
};
