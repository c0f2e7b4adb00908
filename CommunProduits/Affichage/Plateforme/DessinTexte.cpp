/*
 * Lays text out in lines, then either measures the result or paints it. The text is split into
 * paragraphs, stripped of its ampersand marks, wrapped and shortened with ellipses, in that order,
 * as the flags ask. The underlined character travels with its line as an index, and each step that
 * cuts or moves text must adjust it. One measurer supplies the widths for every step, so the
 * measured size agrees with what is drawn.
 */
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"

#include <algorithm>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"

namespace {

constexpr StringView kEllipse = u"...";

// A line to draw, and the index of its underlined character (-1: none).
struct TLigne {
  String Texte;
  int Souligne = -1;
};

// Widths with the canvas's font, tabs expanded to every 8 average character widths when asked.
class TMesureur {
 public:
  // Holds the font by reference, so a measurer must not outlive it.
  TMesureur(const TPoliceQt& APolice, bool ATabulations)
      : FPolice(APolice), FTabulations(ATabulations), FPas(8 * APolice.Metriques.tmAveCharWidth) {}

  int32_t Largeur(StringView ATexte) const {
    // A font reporting a zero average width would make the tab step a divisor of 0; tabs are then
    // measured as plain characters.
    if (!FTabulations || FPas <= 0) return LargeurTexte(FPolice, ATexte);
    int32_t x = 0;
    // Each segment overwrites x, which ends as the right edge of the last one.
    PourSegments(ATexte, [&x](int32_t AX, StringView, int32_t ALargeur) { x = AX + ALargeur; });
    return x;
  }
  // Each run between tabs with its start and width.
  template <class F>
  void PourSegments(StringView ATexte, F AFaire) const {
    int32_t x = 0;
    while (true) {
      const size_t tab = FTabulations && FPas > 0 ? ATexte.find(u'\t') : StringView::npos;
      const StringView segment = ATexte.substr(0, tab);
      const int32_t largeur = LargeurTexte(FPolice, segment);
      AFaire(x, segment, largeur);
      // Text without a tab, even empty text, gives one segment; a final tab gives an empty one at
      // the next stop, so its width counts.
      if (tab == StringView::npos) return;
      // Moves to the next stop strictly beyond the text: with a step of 48, a run ending at 50 or
      // exactly at 48 goes on at 96.
      x = ((x + largeur) / FPas + 1) * FPas;
      ATexte.remove_prefix(tab + 1);
    }
  }
  // The longest prefix of ATexte that fits in ALargeur followed by the ellipsis.
  size_t PrefixeAvecEllipse(StringView ATexte, int32_t ALargeur) const {
    // A binary search that relies on width growing with length. The result is 0 when nothing fits,
    // even if the ellipsis itself is too wide.
    size_t bas = 0, haut = ATexte.size();
    while (bas < haut) {
      // Rounded up so that the middle lies above bas; rounded down, two neighbouring bounds would
      // loop forever.
      const size_t milieu = (bas + haut + 1) / 2;
      if (Largeur(String(ATexte.substr(0, milieu)) + String(kEllipse)) <= ALargeur)
        bas = milieu;
      else
        haut = milieu - 1;
    }
    return bas;
  }

 private:
  const TPoliceQt& FPolice;
  bool FTabulations;
  int32_t FPas;
};

// "&x" marks x, "&&" is "&", a final "&" goes.
TLigne SansPrefixes(StringView ATexte) {
  // "Sa&ve && &Quit" becomes "Save & Quit" with index 2: the first mark counts, later ones just
  // lose their ampersand.
  TLigne ligne;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    if (ATexte[i] != u'&') {
      ligne.Texte += ATexte[i];
      continue;
    }
    if (++i == ATexte.size()) break;
    if (ATexte[i] != u'&' && ligne.Souligne < 0)
      ligne.Souligne = static_cast<int>(ligne.Texte.size());
    ligne.Texte += ATexte[i];
  }
  return ligne;
}

std::vector<StringView> Paragraphes(StringView ATexte, bool AUneLigne) {
  // Line breaks stay in the text as ordinary characters here.
  if (AUneLigne) return {ATexte};
  std::vector<StringView> paragraphes;
  size_t debut = 0;
  // Runs one step past the end to push the last piece, so empty text gives one empty paragraph and
  // a final line break adds one.
  for (size_t i = 0; i <= ATexte.size(); ++i) {
    if (i < ATexte.size() && ATexte[i] != u'\r' && ATexte[i] != u'\n') continue;
    paragraphes.push_back(ATexte.substr(debut, i - debut));
    // A CR LF pair counts as one break.
    if (i + 1 < ATexte.size() && ATexte[i] == u'\r' && ATexte[i + 1] == u'\n') ++i;
    debut = i + 1;
  }
  return paragraphes;
}

bool Blanc(char16_t ACaractere) { return ACaractere == u' '; }

// The paragraph in lines no wider than ALargeur, at blanks; a word wider stays whole on its own
// line. The blanks where a line breaks go.
void Couper(const TLigne& AParagraphe, const TMesureur& AMesureur, int32_t ALargeur,
            std::vector<TLigne>& ALignes) {
  const String& texte = AParagraphe.Texte;
  const size_t n = texte.size();
  size_t debut = 0;
  do {
    size_t fin = debut;
    // The second condition admits an empty paragraph once, so it still yields a line and keeps its
    // height.
    while (fin < n || fin == debut) {
      size_t mot = fin;
      while (mot < n && Blanc(texte[mot])) ++mot;
      while (mot < n && !Blanc(texte[mot])) ++mot;
      const bool tient =
          AMesureur.Largeur(StringView(texte).substr(debut, mot - debut)) <= ALargeur;
      // In "aa bbb cc" with room for six equal characters, "aa" and then "aa bbb" fit and "cc"
      // does not, so the line ends after "bbb".
      if (!tient && fin > debut) break;
      fin = mot;
      if (!tient || mot == n) break;
    }
    TLigne ligne{texte.substr(debut, fin - debut), -1};
    // The mark goes to the line that contains it, counted from that line's start; if it falls on a
    // dropped blank it disappears.
    if (AParagraphe.Souligne >= static_cast<int>(debut) &&
        AParagraphe.Souligne < static_cast<int>(fin))
      ligne.Souligne = AParagraphe.Souligne - static_cast<int>(debut);
    ALignes.push_back(std::move(ligne));
    debut = fin;
    while (debut < n && Blanc(texte[debut])) ++debut;
  } while (debut < n);
}

// Too-wide words cut with an ellipsis, each on its own.
void EllipseMots(TLigne& ALigne, const TMesureur& AMesureur, int32_t ALargeur) {
  String resultat;
  int souligne = -1;
  const String& texte = ALigne.Texte;
  for (size_t i = 0; i < texte.size();) {
    // Takes a run made wholly of blanks or wholly of other characters, so the spacing between
    // words is copied unchanged.
    size_t fin = i;
    while (fin < texte.size() && Blanc(texte[fin]) == Blanc(texte[i])) ++fin;
    const StringView mot = StringView(texte).substr(i, fin - i);
    size_t garde = mot.size();
    if (!Blanc(texte[i]) && AMesureur.Largeur(mot) > ALargeur)
      garde = AMesureur.PrefixeAvecEllipse(mot, ALargeur);
    // Earlier words may have become shorter or longer, so the mark is placed from the length of
    // the result so far; one in the cut part is lost.
    if (ALigne.Souligne >= static_cast<int>(i) && ALigne.Souligne < static_cast<int>(i + garde))
      souligne = static_cast<int>(resultat.size()) + ALigne.Souligne - static_cast<int>(i);
    resultat += mot.substr(0, garde);
    if (garde < mot.size()) resultat += kEllipse;
    i = fin;
  }
  ALigne = {std::move(resultat), souligne};
}

void EllipseFin(TLigne& ALigne, const TMesureur& AMesureur, int32_t ALargeur) {
  if (AMesureur.Largeur(ALigne.Texte) <= ALargeur) return;
  const size_t garde = AMesureur.PrefixeAvecEllipse(ALigne.Texte, ALargeur);
  ALigne.Texte = ALigne.Texte.substr(0, garde) + String(kEllipse);
  // A mark in the removed part would otherwise underline one of the dots or point past the end.
  if (ALigne.Souligne >= static_cast<int>(garde)) ALigne.Souligne = -1;
}

}  // namespace

int DrawTextW(HDC ADc, StringView ATexte, TRect& ARect, uint32_t AFormat) {
  if (!ADc) return 0;
  const TPoliceQt& police = ADc->GetFont()->Police();
  const TMesureur mesureur(police, (AFormat & DT_EXPANDTABS) != 0);
  const bool uneLigne = (AFormat & DT_SINGLELINE) != 0;
  // Also the wrapping width when measuring, so a caller using DT_CALCRECT with DT_WORDBREAK must
  // set it beforehand.
  const int32_t largeur = ARect.Width();

  std::vector<TLigne> lignes;
  for (const StringView paragraphe : Paragraphes(ATexte, uneLigne)) {
    const TLigne ligne =
        AFormat & DT_NOPREFIX ? TLigne{String(paragraphe), -1} : SansPrefixes(paragraphe);
    // DT_SINGLELINE overrides word wrapping.
    if (AFormat & DT_WORDBREAK && !uneLigne)
      Couper(ligne, mesureur, largeur, lignes);
    else
      lignes.push_back(ligne);
  }
  for (TLigne& ligne : lignes) {
    if (AFormat & DT_WORD_ELLIPSIS) EllipseMots(ligne, mesureur, largeur);
    if (AFormat & DT_END_ELLIPSIS) EllipseFin(ligne, mesureur, largeur);
  }

  const int32_t hauteurLigne = police.Metriques.tmHeight;
  const int32_t hauteur = hauteurLigne * static_cast<int32_t>(lignes.size());
  // Placed after wrapping and shortening, so the rectangle fits the final lines. Its top left
  // corner stays and nothing is drawn.
  if (AFormat & DT_CALCRECT) {
    int32_t plusLarge = 0;
    for (const TLigne& ligne : lignes)
      plusLarge = std::max(plusLarge, mesureur.Largeur(ligne.Texte));
    ARect.Right = ARect.Left + plusLarge;
    ARect.Bottom = ARect.Top + hauteur;
    return hauteur;
  }

  int32_t y = ARect.Top;
  // Vertical placement applies to single-line text alone: a 14-pixel line in a rectangle 20 high
  // starts 3 below the top. With both flags, DT_BOTTOM wins because it comes later.
  if (uneLigne && AFormat & DT_VCENTER) y = ARect.Top + (ARect.Height() - hauteurLigne) / 2;
  if (uneLigne && AFormat & DT_BOTTOM) y = ARect.Bottom - hauteurLigne;
  const int32_t haut = y;
  // Without an allocated handle nothing is painted, yet the height is still returned.
  if (ADc->HandleAllocated()) {
    const QRegion clip(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
    const QRegion* decoupe = AFormat & DT_NOCLIP ? nullptr : &clip;
    for (const TLigne& ligne : lignes) {
      const int32_t largeurLigne = mesureur.Largeur(ligne.Texte);
      int32_t x = ARect.Left;
      // A line wider than the rectangle gets a negative offset and overflows on both sides.
      if (AFormat & DT_CENTER) x = ARect.Left + (largeur - largeurLigne) / 2;
      if (AFormat & DT_RIGHT) x = ARect.Right - largeurLigne;
      // Offsets count from the line's own start, so tab stops shift along with centred or
      // right-aligned text.
      mesureur.PourSegments(ligne.Texte, [&](int32_t AX, StringView ASegment, int32_t) {
        DessinerTexte(*ADc, x + AX, y, ASegment, decoupe);
      });
      if (ligne.Souligne >= 0) {
        const StringView texte(ligne.Texte);
        // The underline runs from the width before the marked character to the width including it,
        // measured with the same tab stops as the text.
        const int32_t debut = mesureur.Largeur(texte.substr(0, ligne.Souligne));
        const int32_t fin = mesureur.Largeur(texte.substr(0, ligne.Souligne + 1));
        TPeintre peintre(*ADc);
        // Intersecting preserves the clip already set on the painter.
        if (decoupe) peintre->setClipRegion(*decoupe, Qt::IntersectClip);
        // Rounded to whole pixels and at least one: 0.4 gives 1, 1.6 gives 2.
        const int32_t epaisseur = std::max(1, static_cast<int>(police.Avances.lineWidth() + 0.5));
        // One pixel below the baseline, where the descent leaves room at every size.
        peintre->fillRect(
            QRect(x + debut, y + police.Metriques.tmAscent + 1, fin - debut, epaisseur),
            EnQColor(ADc->Etat().CouleurTexte));
      }
      y += hauteurLigne;
    }
  }
  // For aligned single-line text the result is the distance from the rectangle's top to the text's
  // bottom: 3 + 14 = 17 in the case above.
  return AFormat & (DT_VCENTER | DT_BOTTOM) && uneLigne ? haut - ARect.Top + hauteur : hauteur;
}
