/*
 * Keeps a vector of texts sorted under one locale-independent comparison, so that membership,
 * insertion point and removal come from the same binary search. Adding and removing trim the text
 * first, then pass the index found to the raw insert or erase.
 */
#include "CommunProduits/Internet/EnsembleChainesTrie.h"

#include <algorithm>

#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

int ComparerClesConfigHttp(StringView A, StringView B) {
  // The comparison gives 1, 2 or 3 and CSTR_EQUAL is 2, so the difference is -1, 0 or 1.
  return ComparerChainesLocale(LOCALE_INVARIANT, NORM_IGNORECASE, A, B) - CSTR_EQUAL;
}

bool TEnsembleChainesTrie::Chercher(StringView AValeur, size_t& AIndice) const {
  const auto position = std::lower_bound(FElements.begin(), FElements.end(), AValeur,
                                         [](const String& AElement, StringView ACle) {
                                           return ComparerClesConfigHttp(AElement, ACle) < 0;
                                         });
  AIndice = static_cast<size_t>(position - FElements.begin());
  // The search stops at the first entry not below the value; that may be a greater one or the end.
  return position != FElements.end() && ComparerClesConfigHttp(*position, AValeur) == 0;
}

bool TEnsembleChainesTrie::Contient(StringView AValeur) const {
  size_t indice = 0;
  return Chercher(AValeur, indice);
}

bool TEnsembleChainesTrie::Ajouter(StringView AValeur) {
  const StringView valeur = Rogner(AValeur);
  size_t indice = 0;
  if (valeur.empty() || Chercher(valeur, indice)) return false;
  // The failed search left the index that keeps the order.
  InsererA(indice, valeur);
  return true;
}

bool TEnsembleChainesTrie::Supprimer(StringView AValeur) {
  size_t indice = 0;
  if (!Chercher(Rogner(AValeur), indice)) return false;
  SupprimerA(indice);
  return true;
}

void TEnsembleChainesTrie::InsererA(size_t AIndice, StringView AValeur) {
  FElements.insert(FElements.begin() + static_cast<std::ptrdiff_t>(AIndice), String(AValeur));
}

void TEnsembleChainesTrie::SupprimerA(size_t AIndice) {
  FElements.erase(FElements.begin() + static_cast<std::ptrdiff_t>(AIndice));
}
