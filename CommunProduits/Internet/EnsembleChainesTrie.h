#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "CommunProduits/Base/String.h"

// A set of texts kept in ascending order of the root collation, case ignored and accents kept:
// every program sharing the HTTP-client configuration agrees on order and equality whatever its
// locale. No two entries compare equal; no entry is empty. Lookups are binary searches.
class TEnsembleChainesTrie {
 public:
  // Trims AValeur (characters up to U+0020) then adds it unless empty or already present.
  bool Ajouter(StringView AValeur);
  // Trims AValeur then removes its entry, if any.
  bool Supprimer(StringView AValeur);
  // AValeur as given, without trimming.
  bool Contient(StringView AValeur) const;
  // The entry equal to AValeur as given (found), or where it would be inserted.
  bool Chercher(StringView AValeur, size_t& AIndice) const;
  void InsererA(size_t AIndice, StringView AValeur);
  void SupprimerA(size_t AIndice);
  void Vider() { FElements.clear(); }

  const std::vector<String>& Elements() const { return FElements; }
  size_t Taille() const { return FElements.size(); }
  bool operator==(const TEnsembleChainesTrie&) const = default;

 private:
  std::vector<String> FElements;
};

// -1, 0 or 1 under the order of TEnsembleChainesTrie.
int ComparerClesConfigHttp(StringView A, StringView B);
// Equal under that order: case ignored, accents kept.
inline bool ClesConfigHttpEgales(StringView A, StringView B) {
  return ComparerClesConfigHttp(A, B) == 0;
}
