/*
 * Draws texts, frames and pictures on a canvas, and measures with that canvas's current font, so
 * the font must be selected before a call. Fitting lowers the font's height, breaking turns a text
 * into lines, and cutting shortens what is still too wide and adds a mark. The writing methods end
 * in EcrireTexte, which places one line in a rectangle. The multi-line one first breaks the text
 * by paragraph, then by width, and hands it one band per line. The class keeps no state: what
 * changes is the canvas's font, brush or stretch mode.
 */
#include "CommunProduits/Affichage/Impression/DessinImp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CommunProduits/Affichage/Impression/ConvertisseurUnites.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

namespace {

constexpr char16_t kFinParagraphe[] = u"\r\n";

int32_t Largeur(TCanvas* ACanvas, StringView ATexte) { return ACanvas->TextWidth(ATexte); }

// The 1-based position of the last of ASeparateurs in ATexte's first ALongueur characters; 0
// when there is none.
size_t DernierSeparateur(StringView ATexte, size_t ALongueur, StringView ASeparateurs) {
  for (size_t i = ALongueur; i > 0; --i)
    if (ASeparateurs.find(ATexte[i - 1]) != StringView::npos) return i;
  return 0;
}

// Puts one blank between two parts, and none beside an empty part, so that joining a first piece
// to an empty rest adds no stray blank.
String Joindre(StringView AAvant, StringView AApres) {
  if (AAvant.empty()) return String(AApres);
  if (AApres.empty()) return String(AAvant);
  return String(AAvant) + u" " + String(AApres);
}

}  // namespace

bool TDessinImp::AdapterResolutionFont(int32_t APixelsPerInch, TFont* AFont) {
  if (AFont->GetPixelsPerInch() == APixelsPerInch) return false;
  // The size in points is worked out from the height and the resolution, so it is read before the
  // resolution changes. Setting it again afterwards recomputes the height in pixels for the new
  // resolution.
  const int32_t taille = AFont->GetSize();
  AFont->SetPixelsPerInch(APixelsPerInch);
  AFont->SetSize(taille);
  return true;
}

void TDessinImp::EncadrerRect(TCanvas* ACanvas, const TRect& ARect, TypeTraitsCellule ATraits) {
  const TRect& r = ARect;
  // The frame flag wins over the side flags: the outline is drawn in one go and the sides are not
  // drawn a second time.
  if (ATraits & Trait(impTraitCadre)) {
    ACanvas->MoveTo(r.Left, r.Top);
    ACanvas->LineTo(r.Right, r.Top);
    ACanvas->LineTo(r.Right, r.Bottom);
    ACanvas->LineTo(r.Left, r.Bottom);
    ACanvas->LineTo(r.Left, r.Top);
    return;
  }
  // The sides run clockwise, so each starts at the corner where the one before it ends.
  if (ATraits & Trait(impTraitHaut)) TracerTrait(ACanvas, r.Left, r.Top, r.Right, r.Top);
  if (ATraits & Trait(impTraitDroite)) TracerTrait(ACanvas, r.Right, r.Top, r.Right, r.Bottom);
  if (ATraits & Trait(impTraitBas)) TracerTrait(ACanvas, r.Right, r.Bottom, r.Left, r.Bottom);
  if (ATraits & Trait(impTraitGauche)) TracerTrait(ACanvas, r.Left, r.Bottom, r.Left, r.Top);
}

void TDessinImp::TracerTrait(TCanvas* ACanvas, int32_t AX1, int32_t AY1, int32_t AX2, int32_t AY2) {
  ACanvas->MoveTo(AX1, AY1);
  ACanvas->LineTo(AX2, AY2);
}

std::unique_ptr<TFont> TDessinImp::CreerPoliceInclinee(const TFont& AModele, int32_t AAngle) {
  auto police = std::make_unique<TFont>();
  police->Assign(AModele);
  // Does nothing when Assign already brought the model's resolution across. Otherwise it keeps the
  // size in points the same at that resolution.
  AdapterResolutionFont(AModele.GetPixelsPerInch(), police.get());
  police->SetOrientation(AAngle);
  police->SetColor(AModele.GetColor());
  return police;
}

void TDessinImp::EcrireTexte(TCanvas* ACanvas, const TRect& ARect, StringView ATexte,
                             TypeAlignementHorizontal AAlignHoriz,
                             TypeAlignementVertical AAlignVert, bool ACouperSiDepasse,
                             StringView AMarqueCoupure) {
  // Cut before it is measured, so that right and centred alignment use the width of what is really
  // drawn, mark included. Without cutting, a long text may run past the rectangle.
  const String texte = ACouperSiDepasse
                           ? CouperTexte(ACanvas, ARect.Right - ARect.Left, ATexte, AMarqueCoupure)
                           : String(ATexte);
  const TSize etendue = ACanvas->TextExtent(texte);
  // A quarter turn: the text goes up from its start, its height across.
  const bool tourne = ACanvas->GetFont()->GetOrientation() == 900;
  // The point given to TextOut is the text's start. Upright text is centred by taking its extent
  // off. Turned text climbs from its start, so its length is added: between 0 and 100, a length of
  // 40 starts at 70 and ends at 30. Across the rectangle, the turned text takes up its height,
  // hence cy in place of cx.
  int32_t y = ARect.Top;
  if (AAlignVert == avBas)
    y = ARect.Bottom - etendue.cy;
  else if (AAlignVert == avCentre)
    y = tourne ? (ARect.Top + ARect.Bottom + etendue.cx) / 2
               : (ARect.Top + ARect.Bottom - etendue.cy) / 2;
  int32_t x = ARect.Left;
  if (AAlignHoriz == ahDroite)
    x = ARect.Right - etendue.cx;
  else if (AAlignHoriz == ahCentre)
    x = tourne ? (ARect.Left + ARect.Right - etendue.cy) / 2
               : (ARect.Left + ARect.Right - etendue.cx) / 2;
  TBrush* pinceau = ACanvas->GetBrush();
  const TBrushStyle style = pinceau->GetStyle();
  // A clear brush keeps TextOut from filling the box behind the text, so what is already drawn
  // there stays visible. The caller's style comes back on both ways out, exception included.
  pinceau->SetStyle(bsClear);
  try {
    ACanvas->TextOut(x, y, texte);
  } catch (...) {
    pinceau->SetStyle(style);
    throw;
  }
  pinceau->SetStyle(style);
}

void TDessinImp::EcrireTexteAjuste(TCanvas* ACanvas, const TRect& ARect, StringView ATexte,
                                   int32_t AHauteurMin, TypeAlignementHorizontal AAlignHoriz,
                                   TypeAlignementVertical AAlignVert, bool ACouperSiDepasse,
                                   StringView AMarqueCoupure) {
  TFont* police = ACanvas->GetFont();
  const int32_t hauteur = police->GetHeight();
  // A minimum of 0 or less turns the fitting off. With a minimum of 6, a fitting height of 9 gives
  // 9, while one of 4 gives 6 and leaves the overflow to the cut. The height is negative because
  // the platform then reads it as the characters' height, not the cell's.
  if (AHauteurMin > 0)
    police->SetHeight(-std::max(AHauteurMin, CalculerTaillePolice(ACanvas, ARect, ATexte)));
  EcrireTexte(ACanvas, ARect, ATexte, AAlignHoriz, AAlignVert, ACouperSiDepasse, AMarqueCoupure);
  police->SetHeight(hauteur);
}

void TDessinImp::EcrireTextesDroiteEtGaucheAjustes(TCanvas* ACanvas, const TRect& ARect,
                                                   StringView ATexteDroite, StringView ATexteGauche,
                                                   int32_t AHauteurMin,
                                                   TypeAlignementVertical AAlignVert) {
  TFont* police = ACanvas->GetFont();
  const double ratio =
      static_cast<double>(Largeur(ACanvas, ATexteGauche) + Largeur(ACanvas, ATexteDroite) +
                          Largeur(ACanvas, u" ")) /
      (ARect.Right - ARect.Left);
  // Both texts and a blank between them must share the width. For 120 pixels in 100 the ratio is
  // 1.2, and a height of 12 becomes 10. Rounding down keeps the estimate from exceeding the width,
  // and the minimum counts whatever its sign.
  if (ratio > 0.999)
    police->SetHeight(
        -std::max(std::abs(AHauteurMin),
                  static_cast<int32_t>(std::floor(std::abs(police->GetHeight()) / ratio))));
  if (!ATexteGauche.empty()) {
    TRect gauche = ARect;
    // Measured again, since the height may just have changed. The right text is served first: the
    // left one gets what remains, is cut there if need be, and is not drawn when nothing remains.
    gauche.Right = ARect.Right - Largeur(ACanvas, ATexteDroite) - Largeur(ACanvas, u" ");
    if (!IsRectEmpty(gauche))
      EcrireTexte(ACanvas, gauche, ATexteGauche, ahGauche, AAlignVert, true, u".");
  }
  if (!ATexteDroite.empty())
    EcrireTexte(ACanvas, ARect, ATexteDroite, ahDroite, AAlignVert, true, u".");
}

bool TDessinImp::EcrireTexteMultiligne(TCanvas* ACanvas, const TRect& ARect, StringView ATexte,
                                       TypeAlignementHorizontal AAlignHoriz,
                                       TypeAlignementVertical AAlignVert, int32_t AMargeVertical,
                                       StringView ASeparateurs, StringView AMarqueCoupure,
                                       bool ACouperChaineSansSeparateur) {
  // A line takes the font's height plus the margin, and only whole lines count: height 12 and
  // margin 3 give 3 lines in 50 pixels. The test on the line height avoids a division by zero when
  // a negative margin cancels it.
  const int32_t hauteurLigne = std::abs(ACanvas->GetFont()->GetHeight()) + AMargeVertical;
  const int32_t place = hauteurLigne > 0 ? (ARect.Bottom - ARect.Top) / hauteurLigne : 0;
  if (place <= 0 || Rogner(ATexte).empty()) return false;
  std::vector<String> lignes;
  if (!DecomposerTexteAvecRetourChariot(ACanvas, ATexte, ARect.Right - ARect.Left, ASeparateurs,
                                        &lignes, ACouperChaineSansSeparateur)) {
    // The text could not be broken at this width. It is drawn as one cut line, in a band at the
    // top or bottom, or in the whole rectangle when centred, and the result is false although
    // something was drawn.
    TRect ligne = ARect;
    if (AAlignVert == avHaut)
      ligne.Bottom = std::min(ligne.Bottom, ligne.Top + hauteurLigne);
    else if (AAlignVert == avBas)
      ligne.Top = std::max(ligne.Top, ligne.Bottom - hauteurLigne);
    EcrireTexte(ACanvas, ligne, ATexte, AAlignHoriz, avCentre, true, AMarqueCoupure);
    return false;
  }
  // The last line with room takes the next one, so that its cut shows the mark.
  if (static_cast<int32_t>(lignes.size()) > place)
    lignes[place - 1] += String(ASeparateurs) + lignes[place];
  const int32_t n = std::min(static_cast<int32_t>(lignes.size()), place);
  TRect zone = ARect;
  if (AAlignVert == avCentre) {
    // The block of lines is centred by narrowing the zone around the middle: two lines of 15 in 0
    // to 50 give a zone from 10 to 40.
    const int32_t moitie = (ARect.Bottom - ARect.Top) / 2;
    zone.Top = ARect.Top + moitie - (n * hauteurLigne) / 2;
    zone.Bottom = ARect.Bottom - moitie + (n * hauteurLigne) / 2;
  }
  for (int32_t i = 0; i < n; ++i) {
    TRect bande = zone;
    if (AAlignVert == avBas) {
      // Counted back from the bottom, so the last line ends on the zone's edge: two lines of 15 in
      // 0 to 50 take 20 to 35, then 35 to 50.
      bande.Top = std::max(zone.Top, zone.Bottom - (n - i) * hauteurLigne);
      bande.Bottom = zone.Bottom - (n - i - 1) * hauteurLigne;
    } else {
      bande.Top = zone.Top + i * hauteurLigne;
      bande.Bottom = std::min(zone.Top + (i + 1) * hauteurLigne, zone.Bottom);
    }
    // Cutting stays on because a line may be wider than its band on purpose: a shortened word, or
    // the last line with the next one added.
    EcrireTexte(ACanvas, bande, lignes[i], AAlignHoriz, avCentre, true, AMarqueCoupure);
  }
  return true;
}

String TDessinImp::CouperTexte(TCanvas* ACanvas, int32_t ALargeur, StringView ATexte,
                               StringView AMarqueCoupure) {
  String texte(ATexte);
  if (Largeur(ACanvas, texte) <= ALargeur) return texte;
  // The mark is measured with the text at each step, as it takes room too. With characters one
  // unit wide, "Bonjour" in 5 units with the mark "." becomes "Bonj.". When no character fits, the
  // mark is returned alone, even if it is itself too wide.
  while (!texte.empty()) {
    texte.pop_back();
    if (Largeur(ACanvas, texte + String(AMarqueCoupure)) <= ALargeur)
      return texte + String(AMarqueCoupure);
  }
  return String(AMarqueCoupure);
}

int32_t TDessinImp::CalculerTaillePolice(TCanvas* ACanvas, const TRect& ARect, StringView ATexte) {
  // An empty rectangle gives 0, which the caller's minimum then replaces.
  if (ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top) return 0;
  TFont* police = ACanvas->GetFont();
  const int32_t hauteur = police->GetHeight();
  // The height is limited first, then the width is measured at that height. In 100 by 12, a font
  // of 16 drops to 12; a text then 200 wide gives 100 / 200 * 12 = 6.
  if (ARect.Bottom - ARect.Top < std::abs(hauteur)) police->SetHeight(-(ARect.Bottom - ARect.Top));
  const int32_t largeur = ARect.Right - ARect.Left;
  const int32_t etendue = Largeur(ACanvas, ATexte);
  int32_t resultat = std::abs(police->GetHeight());
  if (etendue > largeur) {
    police->SetHeight(
        -std::max(1, static_cast<int32_t>(std::floor(static_cast<double>(largeur) / etendue *
                                                     std::abs(police->GetHeight())))));
    resultat = std::abs(police->GetHeight());
    // Widths do not shrink exactly in proportion to the height, so one more pixel is taken off if
    // the text is still too wide. That last step is not measured again.
    if (Largeur(ACanvas, ATexte) > largeur) resultat = std::max(1, resultat - 1);
  }
  // The font was only borrowed for measuring; the caller decides whether to apply the result.
  police->SetHeight(hauteur);
  return resultat;
}

// Appends lines to the table without emptying it, which lets paragraphs follow one another. Words
// are moved from the end of the text to the rest until the beginning fits; that becomes a line,
// and the rest is treated the same way. At 7 units, "un deux trois" first gives "un deux", then
// "trois".
bool TDessinImp::DecomposerTexte(TCanvas* ACanvas, StringView AChaineADecouper, int32_t ALargeurMax,
                                 StringView ASeparateurs, std::vector<String>* ATableauChaine,
                                 bool ACouperChaineSansSeparateur) {
  if (!ATableauChaine) return false;
  bool resultat = true;
  String texte(Rogner(AChaineADecouper));
  if (texte.empty()) {
    // An empty paragraph still takes up one line.
    ATableauChaine->emplace_back();
    return true;
  }
  const auto tient = [&](StringView ATexte) { return Largeur(ACanvas, ATexte) <= ALargeurMax; };
  String reste;
  while (!texte.empty()) {
    if (tient(texte)) {
      ATableauChaine->push_back(texte);
      break;
    }
    size_t p = DernierSeparateur(texte, texte.size(), ASeparateurs);
    // A separator at the very end would leave nothing on the right, so the one before it is
    // sought: "un-deux-" splits into "un-" and "deux-". The separator stays with the left part.
    if (p == texte.size() && texte.size() > 1)
      p = DernierSeparateur(texte, texte.size() - 1, ASeparateurs);
    String droite(Rogner(StringView(texte).substr(p)));
    if (droite.empty()) return false;
    String gauche(Rogner(StringView(texte).substr(0, p)));
    bool coupe = false;
    if (!tient(droite) && tient(gauche)) {
      // A word longer than the line.
      gauche = texte;
      droite.clear();
      // Halved first, what is dropped lost, to bound the measures.
      while (Largeur(ACanvas, gauche) > 4 * ALargeurMax) gauche.resize(gauche.size() / 2);
      while (!tient(gauche)) {
        const size_t blanc = gauche.rfind(u' ');
        // Whole words go first. Only when no blank is left is the word itself shortened, character
        // by character.
        if (blanc != String::npos && blanc + 1 < gauche.size()) {
          droite = Joindre(StringView(gauche).substr(blanc + 1), droite);
          gauche.resize(blanc);
        } else {
          droite.insert(droite.begin(), gauche.back());
          gauche.pop_back();
          coupe = true;
        }
      }
      resultat = false;
    }
    // When words may not be split, the end of a shortened word is not carried to the next line.
    if (!coupe || ACouperChaineSansSeparateur) reste = Joindre(droite, reste);
    texte = gauche;
    if (!texte.empty() && tient(texte)) {
      // One character too wide: the drawing's cut shows the mark.
      if (coupe && !ACouperChaineSansSeparateur && !droite.empty())
        ATableauChaine->push_back(texte + droite.front());
      else
        ATableauChaine->push_back(texte);
      // The rest becomes the text to place. It is cleared explicitly because a moved-from string
      // has no guaranteed content.
      texte = std::move(reste);
      reste.clear();
      // A placed line cancels the earlier failure. False remains when not even one character fits
      // the width.
      resultat = true;
    }
  }
  return resultat;
}

bool TDessinImp::DecomposerTexteAvecRetourChariot(TCanvas* ACanvas, StringView AChaineADecouper,
                                                  int32_t ALargeurMax, StringView ASeparateurs,
                                                  std::vector<String>* ATableauChaine,
                                                  bool ACouperChaineSansSeparateur) {
  const StringView texte = Rogner(AChaineADecouper);
  std::vector<String> paragraphes = DecouperChaine(texte, kFinParagraphe, -1, false);
  if (paragraphes.empty()) paragraphes.emplace_back();
  bool resultat = true;
  // The call stands before the && so that the paragraphs after a failed one are still broken up.
  for (const String& paragraphe : paragraphes)
    resultat = DecomposerTexte(ACanvas, paragraphe, ALargeurMax, ASeparateurs, ATableauChaine,
                               ACouperChaineSansSeparateur) &&
               resultat;
  return resultat;
}

void TDessinImp::FixerPolice(TFont* AFont, StringView ANomPolice, int32_t AHauteur) {
  AFont->SetName(ANomPolice);
  // The same number is read in the converter's picas when there is one, and as a size in points
  // otherwise.
  if (const TConvertisseurUnitesImp* convertisseur = ConvertisseurCourant())
    AFont->SetHeight(-convertisseur->PicasEnPixelsY(AHauteur));
  else
    AFont->SetSize(AHauteur);
}

TRect TDessinImp::ReduireRect(const TRect& ARect, double ATaux) {
  // Half of what is taken off goes to each side, keeping the centre: 100 at a rate of 0.8 loses 10
  // on both sides. The max calls below keep rounding from turning the rectangle inside out.
  const int32_t dh = ArrondiPair((ARect.Bottom - ARect.Top) * (1 - ATaux) / 2);
  const int32_t dw = ArrondiPair((ARect.Right - ARect.Left) * (1 - ATaux) / 2);
  TRect reduit;
  reduit.Left = ARect.Left + dw;
  reduit.Right = std::max(reduit.Left, ARect.Right - dw);
  reduit.Top = ARect.Top + dh;
  reduit.Bottom = std::max(reduit.Top, ARect.Bottom - dh);
  return reduit;
}

void TDessinImp::DessinerImageSurCanvas(TCanvas* ACanvas, const TRect& ARect, TGraphic* AImage,
                                        bool ANiveauxGris, TColor AColorFondImage) {
  if (!AImage || AImage->GetEmpty()) return;
  const TColor fond =
      AColorFondImage == kCouleurFondParDefaut ? ACanvas->GetBrush()->GetColor() : AColorFondImage;
  // Rows of B, G, R and a fourth byte that the stretch ignores, as the device's does.
  TBitmap travail;
  // The work is done on a copy at the picture's own size, so the source is not changed by the grey
  // conversion. The background is filled first and shows through where the picture paints nothing.
  travail.SetSize(AImage->GetWidth(), AImage->GetHeight());
  travail.GetCanvas()->GetBrush()->SetColor(fond);
  travail.GetCanvas()->FillRect({0, 0, travail.GetWidth(), travail.GetHeight()});
  travail.GetCanvas()->Draw(0, 0, AImage);
  if (ANiveauxGris)
    for (int32_t y = 0; y < travail.GetHeight(); ++y) {
      uint8_t* pixel = travail.ScanLine(y);
      for (int32_t x = 0; x < travail.GetWidth(); ++x, pixel += 4) {
        // The weights add up to 1, so the result stays within a byte: a green of 200 alone gives
        // 118.
        const auto gris =
            static_cast<uint8_t>(ArrondiPair(0.3 * pixel[2] + 0.59 * pixel[1] + 0.11 * pixel[0]));
        pixel[0] = pixel[1] = pixel[2] = gris;
      }
    }
  ACanvas->Lock();
  // The stretch mode belongs to the device context and would affect later drawing, so the old one
  // is put back. COLORONCOLOR drops surplus rows and columns without blending them.
  const int ancien = SetStretchBltMode(ACanvas->GetHandle(), COLORONCOLOR);
  ACanvas->StretchDraw(ARect, &travail);
  SetStretchBltMode(ACanvas->GetHandle(), ancien);
  ACanvas->Unlock();
}
