/*
 * Places images and texts inside rectangles and tests points against polygons. AlignerRectDansRect
 * does the placement that the fitted images and the text on a background rely on, and
 * DrawTextDessin draws and measures for the flag-based text routines. The EcrireTexte helpers
 * shift the rectangle and hand over to DessinerTexteRect, which settles the flags and centres
 * several lines itself. The text helpers that may get a canvas without device test for it before
 * painting, since a background mode or a fill needs a device.
 */
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"

TRect AlignerRectDansRect(int32_t AWidth, int32_t AHeight, const TRect& AConteneur,
                          TAlignment AHorizontal, TVerticalAlignment AVertical) {
  TRect rect = AConteneur;
  switch (AHorizontal) {
    case taLeftJustify:
      rect.Right = rect.Left + AWidth;
      break;
    case taRightJustify:
      rect.Left = AConteneur.Right - AWidth;
      break;
    // Both sides move in by the same truncated half, so the width can differ from AWidth by one:
    // 10 in 15 gives a gap of 2 and a width of 11. A caller that needs the exact width sets Right
    // again, as AjusterRectImage does.
    case taCenter: {
      const int32_t ecart = (AConteneur.Width() - AWidth) / 2;
      rect.Left = AConteneur.Left + ecart;
      rect.Right = AConteneur.Right - ecart;
      break;
    }
  }
  switch (AVertical) {
    case taAlignTop:
      rect.Bottom = rect.Top + AHeight;
      break;
    case taAlignBottom:
      rect.Top = AConteneur.Bottom - AHeight;
      break;
    // Bottom is derived from Top, so the height stays exact: 10 in 15 starts 2 down and leaves 3
    // below.
    case taVerticalCenter:
      rect.Top = AConteneur.Top + (AConteneur.Height() - AHeight) / 2;
      rect.Bottom = rect.Top + AHeight;
      break;
  }
  return rect;
}

bool AjusterRectImage(const TRect& ARect, const TKzPngImage* AImage, TAlignment AHorizontal,
                      TVerticalAlignment AVertical, TRect& ASortie) {
  if (!AImage || AImage->GetEmpty() || ARect.Width() < 1 || ARect.Height() < 1) {
    ASortie = {ARect.Left, ARect.Top, ARect.Left, ARect.Bottom};
    return false;
  }
  const int32_t largeurImage = AImage->GetWidth(), hauteurImage = AImage->GetHeight();
  int32_t w = largeurImage, h = hauteurImage;
  // The width is limited first, then the height if it is still too large. The second step starts
  // again from the image's own size, so truncation does not build up. A 400 x 300 image in 200 x
  // 100 becomes 200 x 150, then 133 x 100. The products are taken in double, where they cannot
  // overflow an int32_t.
  if (ARect.Width() < w) {
    w = ARect.Width();
    h = static_cast<int32_t>(static_cast<double>(ARect.Width()) * hauteurImage / largeurImage);
  }
  if (ARect.Height() < h) {
    h = ARect.Height();
    w = static_cast<int32_t>(static_cast<double>(ARect.Height()) * largeurImage / hauteurImage);
  }
  ASortie = AlignerRectDansRect(w, h, ARect, AHorizontal, AVertical);
  // Takes back the extra pixel of a centred odd difference: 133 in 200 comes back 134 wide and is
  // cut to 133 here, so that the ratio holds.
  ASortie.Right = ASortie.Left + w;
  ASortie.Bottom = ASortie.Top + h;
  return true;
}

TRect DessinerPngDansRect(TCanvas& ACanvas, const TRect& ARect, TKzPngImage* AImage,
                          TAlignment AHorizontal, TVerticalAlignment AVertical) {
  TRect rect;
  // Without an image to draw, the caller still gets the zero-width rectangle at the left edge,
  // usable for placing what follows.
  if (!AjusterRectImage(ARect, AImage, AHorizontal, AVertical, rect)) return rect;
  if (rect.Width() >= AImage->GetWidth() && rect.Height() >= AImage->GetHeight())
    AImage->Draw(ACanvas, Bounds(rect.Left, rect.Top, AImage->GetWidth(), AImage->GetHeight()));
  else
    AImage->Draw(ACanvas, rect);
  return rect;
}

bool TexteVersCanevasEnregistreur(TCanvas& ACanvas, int32_t AX, int32_t AY, StringView ATexte) {
  if (ACanvas.HandleAllocated()) return false;
  ACanvas.TextOut(AX, AY, ATexte);
  return true;
}

void CentrerTexteVerticalement(TCanvas& ACanvas, TRect& ARect, StringView ATexte, uint32_t AFormat,
                               int32_t AMarge) {
  if (ATexte.empty()) return;
  TRect mesure = ARect;
  // DT_CALCRECT only measures: it changes the copy's size and draws nothing, so ARect keeps the
  // space available.
  DrawTextDessin(ACanvas, ATexte, mesure, AFormat | DT_CALCRECT);
  if (ARect.Height() < mesure.Height() - 2 * AMarge) {
    // Not even one line fits: ARect stays whole and the text is cut by the drawing instead.
    if (ARect.Height() < ACanvas.TextHeight(u"M")) return;
    const int32_t hauteur = ARect.Height() - 2 * AMarge;
    const int32_t ligne = ACanvas.TextHeight(ATexte);
    // Drops the part of a line left at the bottom. With a height of 50, no margin and lines of 16,
    // 50 % 16 = 2 goes and three lines fill 48. The test on ligne avoids a division by zero.
    mesure.Bottom = mesure.Top + hauteur - (ligne > 0 ? hauteur % ligne : 0);
  } else {
    // When the text fits, the margin passed in is replaced by half the free height: 16 in 40 gives
    // 12 above.
    AMarge = (ARect.Height() - mesure.Height()) / 2;
  }
  ARect = {ARect.Left, ARect.Top + AMarge, ARect.Right, ARect.Top + AMarge + mesure.Height()};
}

void DessinerTexteRect(TCanvas& ACanvas, TRect ARect, StringView ATexte, uint32_t AFormat) {
  if (ATexte.empty() || TexteVersCanevasEnregistreur(ACanvas, ARect.Left, ARect.Top, ATexte))
    return;
  const int modeFond = SetBkMode(&ACanvas, TRANSPARENT);
  // True when the rectangle is less than 3 pixels wider than the text: for a text of 100, a width
  // of 102 is too narrow and 103 is not. ARect is a copy, so the caller's rectangle does not move.
  // Wrapped text keeps DT_CENTER, since its lines may each be shorter than the rectangle.
  if (AFormat & DT_CENTER && ARect.Width() + 1 < ACanvas.TextWidth(ATexte) + 4) {
    ARect.Left += 3;
    ARect.Right -= 3;
    if (!(AFormat & DT_WORDBREAK)) AFormat &= ~DT_CENTER;
  }
  if (!(AFormat & DT_WORDBREAK)) AFormat |= DT_SINGLELINE;
  AFormat |= DT_NOPREFIX;
  // DrawTextW honours DT_VCENTER for a single line only, so wrapped text needs its rectangle
  // centred beforehand. This comes after the flags are final because the measure must use the same
  // ones as the drawing.
  if (AFormat & DT_VCENTER) CentrerTexteVerticalement(ACanvas, ARect, ATexte, AFormat, 0);
  DrawTextDessin(ACanvas, ATexte, ARect, AFormat);
  SetBkMode(&ACanvas, modeFond);
}

void EcrireTexteDecale(TCanvas& ACanvas, const TRect& ARect, int32_t ADx, int32_t ADy,
                       StringView ATexte, uint32_t AFormat) {
  if (TexteVersCanevasEnregistreur(ACanvas, ARect.Left + ADx, ARect.Top + ADy, ATexte)) return;
  // Bottom is left as it is, so vertical centring happens in the height that remains under ADy.
  DessinerTexteRect(ACanvas, {ARect.Left + ADx, ARect.Top + ADy, ARect.Right - ADx, ARect.Bottom},
                    ATexte, AFormat);
}

void EcrireTexteDansRect(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, uint32_t AFormat,
                         int32_t ADx, int32_t ADy) {
  if (ACanvas.HandleAllocated()) ACanvas.FillRect(ARect);
  EcrireTexteDecale(ACanvas, ARect, ADx, ADy, ATexte, AFormat);
}

void InitialiserPoliceSelonGenre(TCanvas& ACanvas, int32_t AGenre) {
  if (AGenre == 0) InitialiserPoliceDefaut(ACanvas.GetFont());
  if (AGenre == 1) InitialiserPolice(ACanvas.GetFont(), fsBold, 8, clWindowText);
}

void DessinerTexteSurFond(TCanvas& ACanvas, TColor AFond, const TRect& ARect, StringView ATexte,
                          TAlignment AHorizontal, TVerticalAlignment AVertical, int32_t AGenre,
                          TRect& ASortie) {
  // Cleared before the early return: an empty text gives an empty rectangle, and the background is
  // not painted either.
  ASortie = {};
  if (ATexte.empty()) return;
  InitialiserPoliceSelonGenre(ACanvas, AGenre);
  ACanvas.GetBrush()->SetColor(AFond);
  ACanvas.FillRect(ARect);
  const int32_t marge = ValeurSelonDPICourant(2);
  const TRect interieur{ARect.Left + marge, ARect.Top, ARect.Right - marge, ARect.Bottom};
  // Read after the font has been set for AGenre, so that measuring and drawing share one style;
  // otherwise the text could outgrow the rectangle computed for it.
  const TFontStyles style = ACanvas.GetFont()->GetStyle();
  const TRect besoin = CalculerRectTexte(ACanvas, 0, 0, interieur.Width(), ATexte,
                                         AlignementTexte(AHorizontal), style, 0);
  ASortie = AlignerRectDansRect(besoin.Width(), besoin.Height(), interieur, AHorizontal, AVertical);
  DessinerTexteDansRect(ACanvas, ASortie, ATexte, AlignementTexte(AHorizontal), style, 0, clNone);
}

bool PointDansPolygone(int32_t AX, int32_t AY, std::span<const TPoint> APoints) {
  bool dedans = false;
  // j trails i and starts at the last vertex, which closes the polygon. With no points the size
  // minus one wraps round, but the loop does not run and the answer is false. Horizontal edges
  // fail the first test, which also keeps the division away from zero. In a square from 0 to 10, a
  // point at X = 0 counts as inside and one at X = 10 as outside.
  for (size_t i = 0, j = APoints.size() - 1; i < APoints.size(); j = i++) {
    const TPoint& a = APoints[i];
    const TPoint& b = APoints[j];
    // Each edge counts its lower end and not its upper one, so that a vertex on the line counts
    // once.
    if ((a.Y > AY) != (b.Y > AY) &&
        AX < a.X + static_cast<double>(b.X - a.X) * (AY - a.Y) / (b.Y - a.Y))
      dedans = !dedans;
  }
  return dedans;
}
