#include "CommunProduits/Objets/Texte/FinsDeLigne.h"

#include <unicode/utf16.h>

namespace {

// Wraps a text that holds no break: each line too long is cut, the rest wrapped again.
void CouperSegment(StringView ASegment, StringView ACoupure, size_t ALargeur, String& AResultat) {
  while (ASegment.size() > ALargeur) {
    const size_t blanc = ASegment.substr(0, ALargeur).rfind(u' ');
    size_t longueur = blanc == StringView::npos ? ALargeur : blanc + 1;
    if (U16_IS_LEAD(ASegment[longueur - 1]) && U16_IS_TRAIL(ASegment[longueur])) {
      if (longueur > 1)
        --longueur;
      else
        ++longueur;
    }
    AResultat += ASegment.substr(0, longueur);
    ASegment.remove_prefix(longueur);
    if (ASegment.empty()) return;  // a pair wider than the width, alone on its line
    AResultat += ACoupure;
  }
  AResultat += ASegment;
}

}  // namespace

StringView FinDeLigne(TypeStyleFinDeLigne AStyle) {
  return AStyle == TypeStyleFinDeLigne::LF ? u"\n" : u"\r\n";
}

String AjusterFinsDeLigne(StringView ATexte, TypeStyleFinDeLigne AStyle) {
  const StringView fin = FinDeLigne(AStyle);
  String resultat;
  resultat.reserve(ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    if (c == u'\r') {
      if (i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
      resultat += fin;
    } else if (c == u'\n') {
      resultat += fin;
    } else {
      resultat.push_back(c);
    }
  }
  return resultat;
}

String AjusterFinsDeLigneParDefaut(StringView ATexte) {
  return AjusterFinsDeLigne(ATexte, StyleFinDeLigneParDefaut);
}

// A text within the width, or each part between two existing breaks, is wrapped on its own: this
// gives what wrapping the first part, keeping the break and wrapping the rest again would give.
String CouperLignes(StringView ATexte, StringView ACoupure, int ALargeur) {
  if (ALargeur <= 0 || ATexte.size() <= static_cast<size_t>(ALargeur)) return String(ATexte);
  const size_t largeur = static_cast<size_t>(ALargeur);
  String resultat;
  resultat.reserve(ATexte.size() + ATexte.size() / largeur * ACoupure.size());
  while (!ACoupure.empty()) {
    const size_t position = ATexte.find(ACoupure);
    if (position == StringView::npos) break;
    CouperSegment(ATexte.substr(0, position), ACoupure, largeur, resultat);
    resultat += ACoupure;
    ATexte.remove_prefix(position + ACoupure.size());
  }
  CouperSegment(ATexte, ACoupure, largeur, resultat);
  return resultat;
}

String CouperLignesStyle(StringView ATexte, TypeStyleFinDeLigne AStyle, int ALargeur) {
  return CouperLignes(ATexte, FinDeLigne(AStyle), ALargeur);
}

String CouperLignesParDefaut(StringView ATexte, int ALargeur) {
  return CouperLignesStyle(ATexte, StyleFinDeLigneParDefaut, ALargeur);
}
