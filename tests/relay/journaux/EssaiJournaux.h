#pragma once

// A journals folder of its own for each test, and the blocking clock that drives the writer
// threads: the writer's sleeps are recorded before they wait, so a test waits for a sleep, then
// moves time.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/Support/InstantsCalendrier.h"
#include "tests/Support/RacineTests.h"

class EssaiJournaux : public ::testing::Test {
 protected:
  // 2025-03-07T14:05:09.123Z.
  static constexpr int64_t kTickDepart = 1000000;

  EssaiJournaux() { std::filesystem::create_directories(FDossier); }

  String Dossier() const { return DepuisUtf8(FDossier.string()); }
  String Chemin(const std::string& ARelatif) const {
    return DepuisUtf8((FDossier / ARelatif).string());
  }

  // The file's lines without their CR LF; a last line without one is kept whole, with a marker.
  std::vector<std::string> Lignes(const std::string& ARelatif) const {
    std::ifstream f(FDossier / ARelatif, std::ios::binary);
    const std::string texte(std::istreambuf_iterator<char>(f), {});
    std::vector<std::string> lignes;
    size_t debut = 0;
    for (size_t fin; (fin = texte.find("\r\n", debut)) != std::string::npos; debut = fin + 2)
      lignes.push_back(texte.substr(debut, fin - debut));
    if (debut < texte.size()) lignes.push_back("<sans fin de ligne>" + texte.substr(debut));
    return lignes;
  }
  bool Existe(const std::string& ARelatif) const {
    return std::filesystem::exists(FDossier / ARelatif);
  }

  // Waits, in real time (at most 30 s), until the clock has recorded ANombre sleeps.
  void AttendreSommeils(size_t ANombre) const {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (FHorloge.Sommeils().size() < ANombre) {
      ASSERT_LT(std::chrono::steady_clock::now(), limite) << "the writer never slept again";
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  // Waits until the writer has recorded at least ANombre sleeps, the last one without limit: it is
  // idle, after a pass when ANombre > 1.
  void AttendreRepos(size_t ANombre) const {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      const std::vector<int64_t> sommeils = FHorloge.Sommeils();
      if (sommeils.size() >= ANombre && sommeils.back() == 0) return;
      ASSERT_LT(std::chrono::steady_clock::now(), limite) << "the writer never went idle";
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  THorlogeManuelle FHorloge{kTickDepart, MsCalendrier(2025, 3, 7, 14, 5, 9, 123),
                            TypeSommeilHorlogeManuelle::Bloquant};
  TSubstitutionHorloge FSubstitution{FHorloge};
  std::filesystem::path FDossier = RacineTests() / ("journaux-" + std::to_string(++FNumero));
  static inline int FNumero = 0;
};
