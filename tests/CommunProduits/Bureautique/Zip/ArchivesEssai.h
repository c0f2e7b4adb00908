#pragma once

// Archives on disk for the zip tests: a fresh folder per test under the test program's root, the
// bytes of a file, and Debian's zip, unzip and Python's zipfile run on them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "tests/Support/RacineTests.h"

namespace ArchivesEssai {

inline std::filesystem::path DossierEssai() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dossier =
      RacineTests() / "zip" / (std::string(test->test_suite_name()) + "." + test->name());
  std::filesystem::remove_all(dossier);
  std::filesystem::create_directories(dossier);
  return dossier;
}

inline std::span<const uint8_t> Octets(const std::string& ATexte) {
  return {reinterpret_cast<const uint8_t*>(ATexte.data()), ATexte.size()};
}

inline std::string Contenu(const std::filesystem::path& AChemin) {
  std::ifstream fichier(AChemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(fichier), {});
}

inline void Ecrire(const std::filesystem::path& AChemin, const std::string& AContenu) {
  std::ofstream(AChemin, std::ios::binary) << AContenu;
}

// Runs a shell command line of the test's own (never outside input); its exit status.
inline int Executer(const std::string& ALigne) {
  const int statut = std::system((ALigne + " >/dev/null 2>&1").c_str());
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

// Runs a Python script (the zipfile module) with the archive's path as sys.argv[1].
inline int Python(const std::string& AScript, const std::filesystem::path& AArchive) {
  const std::filesystem::path script = AArchive.string() + ".py";
  Ecrire(script, "import sys, zipfile, struct, zlib\n" + AScript);
  return Executer("python3 '" + script.string() + "' '" + AArchive.string() + "'");
}

}  // namespace ArchivesEssai
