// The grid's title paint procedures and its title buttons: a title cell shows a text, or a picture
// beside it, in a band its buttons left free.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"

namespace {

// The title colours of a grid without custom ones.
constexpr TColor kFondTitre = clBtnFace;
constexpr TColor kTexteTitre = clWindowText;

// The long title when it fits AMax, else the short one.
StringView TitreQuiTient(TCanvas& ACanvas, StringView ALong, StringView ACourt, int32_t AMax) {
  if (ACourt.empty() || ACanvas.TextWidth(ALong) <= AMax) return ALong;
  return ACourt;
}

// ATexte vertically centred in ARect, left at AX, cut at ARect's right; the rectangle it covers.
TRect TexteCentreVerticalement(TCanvas& ACanvas, const TRect& ARect, int32_t AX,
                               StringView ATexte) {
  const TSize taille = ACanvas.TextExtent(ATexte);
  const int32_t y = ARect.Top + (ARect.Height() - taille.cy) / 2;
  const TRect rect{std::max(AX, ARect.Left), y, std::min(AX + taille.cx, ARect.Right),
                   y + taille.cy};
  if (rect.Right > rect.Left) ACanvas.TextRect(rect, AX, y, ATexte);
  return rect;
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
  const int32_t largeur = std::min(canvas.TextWidth(titre), ABande.Width() - 2 * marge);
  const TRect texte =
      TexteCentreVerticalement(canvas, ABande, ABande.Left + (ABande.Width() - largeur) / 2, titre);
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
  const int32_t largeur = std::clamp(canvas.TextWidth(titre), 0, std::max(place.Width(), 0));
  int32_t x = place.Left + (place.Width() - largeur) / 2;
  if (APosition == ptpCenterPicRightTxt) x = place.Left;
  if (APosition == ptpCenterPicLeftTxt) x = place.Right - largeur;
  const TRect texte = TexteCentreVerticalement(canvas, place, x, titre);
  ADessiner(canvas, rectImage);
  return {texte, rectImage};
}
