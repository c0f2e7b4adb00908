#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/Support/RacineTests.h"

// A stand-in for the desktop's opener while it lives: an "xdg-open" first in PATH that writes what
// its descriptors 0 to 2 lead to, one a line, to Descripteurs(), then its arguments, one a line,
// to Sortie().
class TBureauEssai {
 public:
  TBureauEssai() : FPath(std::getenv("PATH")) {
    const std::filesystem::path dossier = RacineTests() / "bureau";
    std::filesystem::create_directories(dossier);
    const std::filesystem::path script = dossier / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nd=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)\n"
                          << "printf '%s\\n' \"$d\" > '" << Descripteurs().string()
                          << "'\nprintf '%s\\n' \"$@\" > '" << Sortie().string() << "'\n";
    chmod(script.c_str(), 0700);
    setenv("PATH", (dossier.string() + ":" + FPath).c_str(), 1);
  }
  ~TBureauEssai() { setenv("PATH", FPath.c_str(), 1); }
  TBureauEssai(const TBureauEssai&) = delete;
  TBureauEssai& operator=(const TBureauEssai&) = delete;

  static std::filesystem::path Sortie() { return RacineTests() / "bureau.txt"; }
  static std::filesystem::path Descripteurs() { return RacineTests() / "bureau-descripteurs.txt"; }
  // The arguments of the last opening once the stub has written them (it runs on its own, so
  // this waits for its file, within a bound); the file goes.
  static std::vector<std::string> ArgumentsRecus() {
    for (int essai = 0; essai < 500; ++essai) {
      std::error_code erreur;
      const auto taille = std::filesystem::file_size(Sortie(), erreur);
      if (!erreur && taille > 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<std::string> lignes;
    std::ifstream fichier(Sortie());
    for (std::string ligne; std::getline(fichier, ligne);) lignes.push_back(ligne);
    std::filesystem::remove(Sortie());
    return lignes;
  }

 private:
  std::string FPath;
};
