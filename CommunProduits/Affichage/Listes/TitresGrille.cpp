// The grid's title paint procedures and its title buttons: a title cell shows a text, or a picture
// beside it, in a band its buttons left free.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"

namespace {

// The title colours of a grid without custom ones.
constexpr TColor kFondTitre = clBtnFace;
constexpr TColor kTexteTitre = clWindowText;

// A title's lines: split at each line break, a CR before it dropped.
std::vector<StringView> LignesTitre(StringView ATexte) {
  std::vector<StringView> lignes;
  for (;;) {
    const size_t fin = ATexte.find(u'\n');
    StringView ligne = ATexte.substr(0, fin);
    if (!ligne.empty() && ligne.back() == u'\r') ligne.remove_suffix(1);
    lignes.push_back(ligne);
    if (fin == StringView::npos) return lignes;
    ATexte.remove_prefix(fin + 1);
  }
}

// The width of ATexte's widest line.
int32_t LargeurTitre(TCanvas& ACanvas, StringView ATexte) {
  int32_t largeur = 0;
  for (const StringView ligne : LignesTitre(ATexte))
    largeur = std::max(largeur, ACanvas.TextWidth(ligne));
  return largeur;
}

// The long title when it fits AMax, else the short one.
StringView TitreQuiTient(TCanvas& ACanvas, StringView ALong, StringView ACourt, int32_t AMax) {
  if (ACourt.empty() || LargeurTitre(ACanvas, ALong) <= AMax) return ALong;
  return ACourt;
}

enum class TypeAlignementLignes { Gauche, Centre, Droite };

// ATexte's lines as a block vertically centred in ARect, the block left at AX and ALargeur wide,
// each line placed in it by AAlignement and cut at ARect; the rectangle the lines cover.
TRect TexteCentreVerticalement(TCanvas& ACanvas, const TRect& ARect, int32_t AX, int32_t ALargeur,
                               StringView ATexte, TypeAlignementLignes AAlignement) {
  const std::vector<StringView> lignes = LignesTitre(ATexte);
  std::vector<TSize> tailles;
  int32_t hauteur = 0;
  for (const StringView ligne : lignes) {
    tailles.push_back(ACanvas.TextExtent(ligne));
    hauteur += tailles.back().cy;
  }
  int32_t y = ARect.Top + (ARect.Height() - hauteur) / 2;
  TRect couvert{};
  for (size_t i = 0; i < lignes.size(); ++i) {
    const TSize taille = tailles[i];
    const int32_t reste = std::max(ALargeur - taille.cx, 0);
    const int32_t x = AX + (AAlignement == TypeAlignementLignes::Centre   ? reste / 2
                            : AAlignement == TypeAlignementLignes::Droite ? reste
                                                                          : 0);
    TRect rect{std::max(x, ARect.Left), y, std::min(x + taille.cx, ARect.Right), y + taille.cy};
    // Lines beyond a short cell are cut at its edges; a single line keeps its own height.
    if (lignes.size() > 1) {
      rect.Top = std::max(rect.Top, ARect.Top);
      rect.Bottom = std::min(rect.Bottom, ARect.Bottom);
    }
    if (rect.Right > rect.Left && rect.Bottom > rect.Top) {
      ACanvas.TextRect(rect, x, y, lignes[i]);
      couvert = IsRectEmpty(couvert) ? rect : UnionRect(couvert, rect);
    }
    y += taille.cy;
  }
  if (IsRectEmpty(couvert) && lignes.size() == 1) {
    // A line cut away altogether still answers where it would have stood.
    const TSize taille = tailles.front();
    const int32_t y0 = ARect.Top + (ARect.Height() - taille.cy) / 2;
    return {std::max(AX, ARect.Left), y0, std::min(AX + taille.cx, ARect.Right), y0 + taille.cy};
  }
  return couvert;
}

}  // namespace

void TVeskListe::SetRatiosZoom(double ARatioV, double ARatio) {
  FRatioZoomV = ARatioV;
  FRatioZoom = ARatio;
  Invalidate();
}

int32_t TVeskListe::ValeurZoomee(int32_t AValeur) const {
  return static_cast<int32_t>(std::lround(ValeurSelonDPI(AValeur, GetDPI()) * FRatioZoomV));
}

void TVeskListe::RemplirFondTitre(const TRect& ARect, const TCtrlColors* ACouleurs) {
  TCanvas& canvas = *GetCanvasDessin();
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(ACouleurs ? ACouleurs->FBackgroundColor : kFondTitre);
  canvas.FillRect(ARect);
}

TypeDispositionImageTexte TVeskListe::DessinerTexteTitre(const TRect& ABande, StringView ALong,
                                                         StringView ACourt,
                                                         const TCtrlColors* ACouleurs,
                                                         TFontStyles AStyle) {
  TCanvas& canvas = *GetCanvasDessin();
  canvas.GetFont()->Assign(*GetFont());
  canvas.GetFont()->SetStyle(AStyle);
  canvas.GetFont()->SetColor(ACouleurs ? ACouleurs->FFontColor : kTexteTitre);
  RemplirFondTitre(ABande, ACouleurs);
  if (ACouleurs) {
    canvas.GetBrush()->SetColor(ACouleurs->FBorderColor);
    canvas.FrameRect(ABande);
  }
  canvas.GetBrush()->SetStyle(bsClear);
  const int32_t marge = MargeCelluleZoomee();
  const StringView titre = TitreQuiTient(canvas, ALong, ACourt, ABande.Width() - 2 * marge);
  const int32_t largeur = std::min(LargeurTitre(canvas, titre), ABande.Width() - 2 * marge);
  const TRect texte =
      TexteCentreVerticalement(canvas, ABande, ABande.Left + (ABande.Width() - largeur) / 2,
                               largeur, titre, TypeAlignementLignes::Centre);
  return {texte, texte};
}

TypeDispositionImageTexte TVeskListe::DessinerImageTitre(
    const TRect& ABande, TSize ATaille,
    const std::function<void(TCanvas&, const TRect&)>& ADessiner, StringView ALong,
    StringView ACourt, TPicTextPosition APosition) {
  TCanvas& canvas = *GetCanvasDessin();
  canvas.GetFont()->Assign(*GetFont());
  canvas.GetFont()->SetColor(kTexteTitre);
  RemplirFondTitre(ABande, nullptr);
  const int32_t marge = MargeCelluleZoomee();
  const int32_t haut = ABande.Top + (ABande.Height() - ATaille.cy) / 2;
  const auto image = [&](int32_t AGauche) {
    return TRect{AGauche, haut, AGauche + ATaille.cx, haut + ATaille.cy};
  };
  TRect rectImage;
  switch (APosition) {
    case ptpLeftPicCenterTxt:
      rectImage = image(ABande.Left + marge);
      break;
    case ptpRightPicCenterTxt:
      rectImage = image(ABande.Right - marge - ATaille.cx);
      break;
    default:
      rectImage = image(ABande.Left + (ABande.Width() - ATaille.cx) / 2);
  }
  // The text's room beside the picture: between it and the band's other side.
  TRect place = ABande;
  if (APosition == ptpLeftPicCenterTxt || APosition == ptpCenterPicRightTxt)
    place.Left = rectImage.Right + marge;
  else
    place.Right = rectImage.Left - marge;
  if (APosition == ptpCenterPicRightTxt) place.Right -= marge;
  if (APosition == ptpCenterPicLeftTxt) place.Left += marge;
  canvas.GetBrush()->SetStyle(bsClear);
  const StringView titre = TitreQuiTient(canvas, ALong, ACourt, place.Width());
  const int32_t largeur = std::clamp(LargeurTitre(canvas, titre), 0, std::max(place.Width(), 0));
  int32_t x = place.Left + (place.Width() - largeur) / 2;
  TypeAlignementLignes alignement = TypeAlignementLignes::Centre;
  if (APosition == ptpCenterPicRightTxt) {
    x = place.Left;
    alignement = TypeAlignementLignes::Gauche;
  }
  if (APosition == ptpCenterPicLeftTxt) {
    x = place.Right - largeur;
    alignement = TypeAlignementLignes::Droite;
  }
  const TRect texte = TexteCentreVerticalement(canvas, place, x, largeur, titre, alignement);
  ADessiner(canvas, rectImage);
  return {texte, rectImage};
}
