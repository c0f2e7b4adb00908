#pragma once

#include <utility>
#include <vector>

#include "CommunProduits/Base/String.h"

// A small INI file read whole: "[Section]" lines, "Key=Value" lines (both sides trimmed) and ";"
// comment lines; lines before the first section are ignored. Section names compare exactly, key
// names ignoring ASCII case. UTF-8, with or without a byte-order mark.
class TFichierIni {
 public:
  static constexpr uint64_t kTailleMax = 1 << 20;

  // A missing or unreadable file, or one over kTailleMax, reads as empty.
  static TFichierIni Lire(StringView AChemin);
  static TFichierIni Analyser(StringView ATexte);

  // The section names in file order.
  std::vector<String> Sections() const;
  // The value of the first such key in the first section so named; empty when absent.
  String Valeur(StringView ASection, StringView ACle) const;
  // The same in the section at AIndice of Sections().
  String Valeur(size_t AIndice, StringView ACle) const;

 private:
  struct TSection {
    String Nom;
    std::vector<std::pair<String, String>> Valeurs;
  };
  std::vector<TSection> FSections;
};
