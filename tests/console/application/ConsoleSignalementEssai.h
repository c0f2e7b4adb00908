#pragma once

// A console's start-signal receiver in a process of its own, as
// tests/Programmes/ConsoleSignalement.cpp runs it, and its lines read with bounded waits.

#include <optional>
#include <string>
#include <vector>

#include "CommunProduits/Systeme/Versions.h"
#include "tests/Support/ProgrammeEnfantEssai.h"

class TConsoleSignalementEssai {
 public:
  static constexpr int kDelaiMs = 30000;

  explicit TConsoleSignalementEssai(const TypeVersion& AVersion)
      : FProgramme(KZ_CONSOLE_SIGNALEMENT, Arguments(AVersion)) {}

  // True once ALigne came, within kDelaiMs; the lines before it are kept.
  bool Attendre(const std::string& ALigne) {
    for (;;) {
      const std::optional<std::string> ligne = FProgramme.LireLigne(kDelaiMs);
      if (!ligne) return false;
      FLignes.push_back(*ligne);
      if (*ligne == ALigne) return true;
    }
  }
  // What it wrote so far, hardly waiting: a few milliseconds a line (a wait shorter than one
  // millisecond reads nothing).
  const std::vector<std::string>& Lignes() {
    while (const std::optional<std::string> ligne = FProgramme.LireLigne(5))
      FLignes.push_back(*ligne);
    return FLignes;
  }
  size_t Compter(const std::string& ALigne) {
    size_t nombre = 0;
    for (const std::string& ligne : Lignes()) nombre += ligne == ALigne;
    return nombre;
  }
  TProgrammeEnfantEssai& Programme() { return FProgramme; }
  // Its standard input closed: it releases everything and ends; its exit status.
  std::optional<int> Terminer() {
    FProgramme.FermerEntree();
    const std::optional<int> statut = FProgramme.AttendreFin(kDelaiMs);
    for (const std::string& ligne : FProgramme.LireLignes(1000)) FLignes.push_back(ligne);
    return statut;
  }

 private:
  static std::vector<std::string> Arguments(const TypeVersion& AVersion) {
    std::vector<std::string> arguments;
    for (size_t i = 0; i < 3; ++i)
      arguments.push_back(std::to_string(i < AVersion.Numeros.size() ? AVersion.Numeros[i] : 0));
    return arguments;
  }

  TProgrammeEnfantEssai FProgramme;
  std::vector<std::string> FLignes;
};

// The lines, one a line, for a failure's message.
inline std::string TexteConsoleSignalement(const std::vector<std::string>& ALignes) {
  std::string texte;
  for (const std::string& ligne : ALignes) texte += ligne + "\n";
  return texte;
}
