/*
 * Turns a typed search into words and locates them in a displayed text; both sides go through
 * FormeRecherche, so PlagesSurlignees needs words that MotsRecherches has already put in that
 * form.
 */
#include "CommunProduits/Affichage/Listes/SurlignageRecherche.h"

#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/Normalisation.h"

String FormeRecherche(StringView ATexte) { return SupprimerAccents(MajusculesInvariantes(ATexte)); }

std::vector<String> MotsRecherches(StringView ARecherche) {
  std::vector<String> mots;
  const String forme = FormeRecherche(ARecherche);
  size_t debut = 0;
  while (debut < forme.size()) {
    size_t fin = forme.find(u' ', debut);
    if (fin == String::npos) fin = forme.size();
    // Two blanks in a row give an empty piece, which is skipped.
    if (fin > debut) mots.push_back(forme.substr(debut, fin - debut));
    debut = fin + 1;
  }
  return mots;
}

// The ranges follow the order of the words, not of the text, and may overlap: AB and BC in ABC
// give [0,2) and [1,3).
std::vector<std::pair<size_t, size_t>> PlagesSurlignees(StringView ATexte,
                                                        const std::vector<String>& AMots) {
  std::vector<std::pair<size_t, size_t>> plages;
  const String forme = FormeRecherche(ATexte);
  if (forme.size() != ATexte.size()) return plages;
  for (const String& mot : AMots) {
    if (mot.empty()) continue;
    for (size_t position = forme.find(mot); position != String::npos;
         position = forme.find(mot, position + mot.size()))
      plages.emplace_back(position, position + mot.size());
  }
  return plages;
}
