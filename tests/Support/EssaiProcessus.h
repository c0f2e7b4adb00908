#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Plateforme/Processus.h"

// The program tests/Programmes/EssaiProcessus.cpp, which the build puts beside the tests; its
// first argument chooses what it does.
inline String CheminEssaiProcessus() { return DepuisUtf8(KZ_ESSAI_PROCESSUS); }

// A copy of it in ADossier (another file for the kernel), executable.
inline std::filesystem::path CopierEssaiProcessus(const std::filesystem::path& ADossier) {
  std::filesystem::create_directories(ADossier);
  const std::filesystem::path copie = ADossier / "essai_processus";
  std::filesystem::copy_file(KZ_ESSAI_PROCESSUS, copie,
                             std::filesystem::copy_options::overwrite_existing);
  return copie;
}

inline std::vector<std::string> LignesFichier(const std::filesystem::path& AFichier) {
  std::vector<std::string> lignes;
  std::ifstream fichier(AFichier);
  for (std::string ligne; std::getline(fichier, ligne);) lignes.push_back(ligne);
  return lignes;
}

// Waits for the end of a child (a guard of 30 s against a test that would hang) and reaps it.
inline TFinProcessus FinEssai(int APidfd) {
  EXPECT_TRUE(AttendreFinProcessus(APidfd, 30000));
  TFinProcessus fin;
  EXPECT_EQ(RecolterProcessus(APidfd, true, fin), 0);
  return fin;
}
