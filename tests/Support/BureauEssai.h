#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/Support/RacineTests.h"

// A stand-in for the desktop's opener while it lives: an "xdg-open" first in PATH that writes its
// arguments, one a line, to Sortie().
class TBureauEssai {
 public:
  TBureauEssai() : FPath(std::getenv("PATH")) {
    const std::filesystem::path dossier = RacineTests() / "bureau";
    std::filesystem::create_directories(dossier);
    const std::filesystem::path script = dossier / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << Sortie().string() << "'\n";
    chmod(script.c_str(), 0700);
    setenv("PATH", (dossier.string() + ":" + FPath).c_str(), 1);
  }
  ~TBureauEssai() { setenv("PATH", FPath.c_str(), 1); }
  TBureauEssai(const TBureauEssai&) = delete;
  TBureauEssai& operator=(const TBureauEssai&) = delete;

  static std::filesystem::path Sortie() { return RacineTests() / "bureau.txt"; }

 private:
  std::string FPath;
};
