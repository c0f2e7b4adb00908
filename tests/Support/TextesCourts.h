#pragma once

#include <cstddef>
#include <utility>

#include "CommunProduits/Base/String.h"

// Calls AFaire with every text of 1 to ALongueurMax characters taken from AAlphabet, shortest
// first: the exhaustive inputs of tests that outside texts (patterns, formats) cannot crash.
template <class F>
void PourChaqueTexteCourt(StringView AAlphabet, size_t ALongueurMax, F&& AFaire) {
  String texte;
  auto etendre = [&](auto&& ASoi, size_t ALongueur) -> void {
    if (ALongueur == 0) {
      AFaire(std::as_const(texte));
      return;
    }
    for (char16_t c : AAlphabet) {
      texte.push_back(c);
      ASoi(ASoi, ALongueur - 1);
      texte.pop_back();
    }
  };
  for (size_t longueur = 1; longueur <= ALongueurMax; ++longueur) etendre(etendre, longueur);
}
