// Line breaks, rules, pictures, glyphs and inline containers; the shapes borders and markers use.
#include <algorithm>

#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/Html/PasseMiseEnPageHtml.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Noyau/Couleurs.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"

bool TPasseMiseEnPageHtml::UseGdiPlus() const {
  return FGraphics != nullptr && (FDrawOptions & Option(THtmlDocument::doPrintMode)) == 0;
}

// With GDI+ the fill and the outline are two calls, each left out when the brush or pen is clear;
// the canvas does both in one. AAlpha affects the GDI+ fill only.
void TPasseMiseEnPageHtml::Ellipse(const TRect& ARect, uint8_t AAlpha) {
  if (!UseGdiPlus()) {
    FCanvas->Ellipse(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
    return;
  }
  if (FCanvas->GetBrush()->GetStyle() != bsClear)
    GPRemplirEllipse(*FGraphics, *FCanvas, ARect, AAlpha, kSansHachure);
  if (FCanvas->GetPen()->GetStyle() != psClear) GPEllipse(*FGraphics, *FCanvas, ARect);
}

void TPasseMiseEnPageHtml::Line(const TPoint& APt1, const TPoint& APt2) {
  if (!UseGdiPlus()) {
    FCanvas->MoveTo(APt1.X, APt1.Y);
    FCanvas->LineTo(APt2.X, APt2.Y);
    return;
  }
  // Put back after the line, because the same FGraphics serves the other shapes.
  const PixelOffsetMode decalage = FGraphics->GetPixelOffsetMode();
  FGraphics->SetPixelOffsetMode(PixelOffsetModeDefault);
  FGraphics->DrawLine(CreerStyloGP(*FCanvas->GetPen()), static_cast<float>(APt1.X),
                      static_cast<float>(APt1.Y), static_cast<float>(APt2.X),
                      static_cast<float>(APt2.Y));
  FGraphics->SetPixelOffsetMode(decalage);
}

void TPasseMiseEnPageHtml::Rectangle(const TRect& ARect) { FCanvas->Rectangle(ARect); }

void TPasseMiseEnPageHtml::RoundRectangle(const TRect& ARect, int32_t ARadius) {
  if (UseGdiPlus())
    DessinerRectangleArrondi(*FCanvas, ARect, 0, 10);
  else
    FCanvas->RoundRect(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom, ARadius, ARadius);
}

// Keeps the brush and FCurrentBrushColor in step; code that colours the brush directly has to
// restore it, as DrawListMarker does.
void TPasseMiseEnPageHtml::SetBrushColor(TColor AColor) {
  FCanvas->GetBrush()->SetColor(AColor);
  FCurrentBrushColor = AColor;
}

// Draws the borders and then the outline on the rectangles GetBorderRects gives. Once there is a
// rectangle, the brush is left clear and the pen keeps the last settings used.
void TPasseMiseEnPageHtml::DrawBorders(THtmlContent& ANode) {
  std::vector<TRect> rects;
  ANode.GetBorderRects(rects);
  if (rects.empty()) return;
  TPen& stylo = *FCanvas->GetPen();
  FCanvas->GetBrush()->SetStyle(bsClear);
  const auto prendreStylo = [&](int32_t ACote, const TBorderPixels& ALargeurs,
                                const TBorderStyles& AStyles, const TBorderColors& ACouleurs) {
    stylo.SetColor(ACouleurs[ACote]);
    stylo.SetStyle(AStyles[ACote]);
    stylo.SetWidth(ANode.RealSize(ALargeurs[ACote]));
  };
  const TBorderPixels& largeurs = ANode.FBorderPixels;
  const TBorderColors& couleurs = ANode.FBorderColors;
  const TBorderStyles& styles = ANode.FBorderStyles;
  // Four sides equal in width, colour and style are drawn as one shape, the only case in which
  // FBorderRadius rounds the corners.
  const bool uniforme = std::all_of(largeurs.begin(), largeurs.end(),
                                    [&largeurs](int32_t L) { return L == largeurs[bTop]; }) &&
                        std::all_of(couleurs.begin(), couleurs.end(),
                                    [&couleurs](TColor C) { return C == couleurs[bTop]; }) &&
                        std::all_of(styles.begin(), styles.end(),
                                    [&styles](TPenStyle S) { return S == styles[bTop]; });
  for (const TRect& rect : rects) {
    // Skips the borders but not the outline below, which has its own widths.
    if (std::all_of(largeurs.begin(), largeurs.end(), [](int32_t L) { return L == 0; })) continue;
    if (uniforme) {
      prendreStylo(bTop, largeurs, styles, couleurs);
      if (ANode.FBorderRadius != 0)
        RoundRectangle(rect, ANode.FBorderRadius);
      else
        Rectangle(rect);
      continue;
    }
    // Right and Bottom lie one past the last pixel, so a rectangle from 0 to 100 has its right
    // side at 99.
    const TPoint hg{rect.Left, rect.Top}, hd{rect.Right - 1, rect.Top};
    const TPoint bg{rect.Left, rect.Bottom - 1}, bd{rect.Right - 1, rect.Bottom - 1};
    const struct {
      int32_t Cote;
      TPoint De, A;
    } cotes[]{{bLeft, hg, bg}, {bTop, hg, hd}, {bRight, bd, hd}, {bBottom, bd, bg}};
    for (const auto& cote : cotes) {
      // A GDI pen of width 0 still draws one pixel, so a side without width has to be skipped.
      if (largeurs[cote.Cote] == 0) continue;
      prendreStylo(cote.Cote, largeurs, styles, couleurs);
      Line(cote.De, cote.A);
    }
  }
  // The outline takes its style, width and colour from the top side alone and lies outside the
  // border: a width of 4 moves each side out by 2.
  if (ANode.FOutlineStyles[bTop] != psClear && ANode.FOutlinePixels[bTop] != 0 &&
      ANode.FOutlineColors[bTop] != clNone) {
    prendreStylo(bTop, ANode.FOutlinePixels, ANode.FOutlineStyles, ANode.FOutlineColors);
    const int32_t marge = ANode.FOutlinePixels[bTop] / 2;
    for (const TRect& rect : rects)
      Rectangle(
          TRect{rect.Left - marge, rect.Top - marge, rect.Right + marge, rect.Bottom + marge});
  }
}

bool TPasseMiseEnPageHtml::FinishBorders(THtmlContent& ANode, TPoint& ACurrentPos,
                                         int32_t& AMaxXPos) {
  if (!ANode.HasBorder()) return false;
  if (!EnMesure()) DrawBorders(ANode);
  // Done in both modes, so that measuring and painting reach the same X.
  ACurrentPos.X += 2;
  AMaxXPos = std::max(AMaxXPos, ACurrentPos.X);
  return true;
}

// There is no break at the start of a line, where a new one would give no more room. In an area
// from 0 to 200, a width of 30 fits at 170 but breaks at 180; false comes only from a failed
// NewLine.
bool TPasseMiseEnPageHtml::MakeRoom(const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos,
                                    int32_t AWidth) {
  return !(ACurrentPos.X > ARect.Left && ACurrentPos.X + AWidth > ARect.Right &&
           !NewLine(ARect, ACurrentPos, AMaxXPos));
}

bool TPasseMiseEnPageHtml::DrawLineBreak(THtmlInLine& ANode, const TRect& ARect,
                                         TPoint& ACurrentPos, int32_t& AMaxXPos) {
  const bool resultat = NewLine(ARect, ACurrentPos, AMaxXPos);
  // The rectangle is that of the line begun by the break, stored even when NewLine fails.
  ANode.FRects.assign(
      1, TRect{ARect.Left, ACurrentPos.Y, ARect.Right, ACurrentPos.Y + FLineSpacingPx});
  return resultat;
}

bool TPasseMiseEnPageHtml::DrawRule(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos,
                                    int32_t& AMaxXPos) {
  // The first call ends a line already begun and the second adds an empty one. The rule is drawn
  // in that empty line, so its box starts one line height above the cursor.
  if (!NewLineIfNotAtStart(ARect, ACurrentPos, AMaxXPos) ||
      !NewLine(ARect, ACurrentPos, AMaxXPos))
    return false;
  TRect boite = ARect;
  boite.Top = ACurrentPos.Y - LineHeight();
  const int32_t haut = ANode.MarginTop(), bas = ANode.MarginBottom();
  if (CheckVerticalRoom(ACurrentPos.Y, ACurrentPos.Y + haut + bas, ARect)) return false;
  const TSize taille = ANode.PreferredSize(ARect, false);
  const int32_t h = taille.cy == 0 ? FLineSize : taille.cy;
  // With the cursor at 100, a line height of 16, margins of 4 and a height of 10, the box runs
  // from 84 to 102 and the rule lies at 93.
  boite.Bottom = boite.Top + haut + h + bas;
  // Measured as painted.
  ANode.FRects.assign(1, boite);
  if (IsPainting()) {
    const int32_t gauche = ANode.MarginLeft(ARect.Width());
    const int32_t droite = ANode.MarginRight(ARect.Width());
    const int32_t w = taille.cx;
    int32_t x1 = ARect.Left, x2 = ARect.Right;
    // A width with a left margin starts from the left; with just a right margin it ends at the
    // right. Without a width the margins bound the rule. A width alone is centred: 200 in 600 runs
    // from 200 to 400.
    if (gauche != 0 || droite != 0) {
      if (w != 0 && gauche != 0) {
        x1 = ARect.Left + gauche;
        x2 = x1 + w;
      } else if (w != 0) {
        x2 = ARect.Right - droite;
        x1 = x2 - w;
      } else {
        x1 = ARect.Left + gauche;
        x2 = ARect.Right - droite;
      }
    } else if (w != 0) {
      x1 = ARect.Left + (ARect.Width() - w) / 2;
      x2 = x1 + w;
    }
    TPen& stylo = *FCanvas->GetPen();
    const TColor couleurStylo = stylo.GetColor();
    const int32_t largeur = ANode.RealDPISize(1);
    stylo.SetWidth(largeur);
    stylo.SetStyle(psSolid);
    const TColor cadre =
        ANode.FColors[fcsFrame] != clNone ? ANode.GetColorFrame() : cl3DDkShadow;
    // A frame-coloured line with a light one beneath, shifted right by one pixel, looks engraved;
    // the single pixel closes its left end.
    const int32_t y = boite.Top + boite.Height() / 2;
    stylo.SetColor(cadre);
    Line(TPoint{x1, y}, TPoint{x2, y});
    FCanvas->SetPixel(x1, y + largeur, cadre);
    stylo.SetColor(cl3DLight);
    Line(TPoint{x1 + 1, y + largeur}, TPoint{x2, y + largeur});
    stylo.SetColor(couleurStylo);
  }
  ACurrentPos.Y = boite.Bottom;
  return true;
}

bool TPasseMiseEnPageHtml::DrawPicture(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos,
                                       int32_t& AMaxXPos) {
  TGraphic* image = ANode.FPng;
  if (image == nullptr) image = ANode.FJpg.get();
  if (image == nullptr) image = ANode.FBmp.get();
  if (image == nullptr) image = ANode.FWicImg.get();
  // A node without a usable image takes no room and is no failure. The test also keeps zero out of
  // the divisions below.
  if (image == nullptr || image->GetWidth() <= 0 || image->GetHeight() <= 0) return true;
  const int32_t largeurImage = image->GetWidth(), hauteurImage = image->GetHeight();
  int32_t w = 0, h = 0;
  // One given side keeps the proportions: an image of 400 by 200 with a scaled width of 100
  // becomes 50 high. The product is taken in 64 bits so that it does not overflow.
  if (ANode.FWidth > 0 && ANode.FHeight > 0) {
    w = ANode.RealSize(ANode.FWidth);
    h = ANode.RealSize(ANode.FHeight);
  } else if (ANode.FWidth > 0) {
    w = ANode.RealSize(ANode.FWidth);
    h = static_cast<int32_t>(static_cast<int64_t>(hauteurImage) * w / largeurImage);
  } else if (ANode.FHeight > 0) {
    h = ANode.RealSize(ANode.FHeight);
    w = static_cast<int32_t>(static_cast<int64_t>(largeurImage) * h / hauteurImage);
  } else if (ANode.FPng != nullptr && ANode.FPng->GetUpscaled()) {
    w = ANode.RealSize(largeurImage);
    h = ANode.RealSize(hauteurImage);
  } else {
    w = ANode.RealDPISize(largeurImage);
    h = ANode.RealDPISize(hauteurImage);
  }
  const int32_t gauche = ANode.MarginLeft(ARect.Width()), haut = ANode.MarginTop();
  const int32_t largeur = gauche + w + ANode.MarginRight(ARect.Width());
  const int32_t hauteur = haut + h + ANode.MarginBottom();
  // A picture larger than the whole area would fit on no line, so no break is tried.
  if (ARect.Width() < largeur || ARect.Height() < hauteur) return false;
  // MakeRoom comes first because a line break changes the Y that CheckVerticalRoom tests.
  if (!MakeRoom(ARect, ACurrentPos, AMaxXPos, largeur)) return false;
  if (CheckVerticalRoom(ACurrentPos.Y, ACurrentPos.Y + hauteur, ARect)) return false;
  if (IsPainting()) {
    const TRect place{ACurrentPos.X + gauche, ACurrentPos.Y + haut, ACurrentPos.X + gauche + w,
                      ACurrentPos.Y + haut + h};
    ANode.FRects.assign(1, place);
    // A drawing error is swallowed: the picture's room is still taken and the walk goes on as it
    // was measured.
    try {
      if (w == largeurImage && h == hauteurImage)
        FCanvas->Draw(place.Left, place.Top, image);
      else
        FCanvas->StretchDraw(place, image);
    } catch (const Exception&) {
    }
  }
  MoveX(ACurrentPos, ACurrentPos.X + largeur, AMaxXPos);
  // The line grows to the picture's height, so that the next one starts below it.
  FLineSize = std::max(FLineSize, hauteur);
  // A picture counts as text, so that DrawParagraph ends its line.
  FTextHappened = true;
  return true;
}

bool TPasseMiseEnPageHtml::DrawGlyph(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos,
                                     int32_t& AMaxXPos) {
  if (!FCanvas->HandleAllocated()) return true;
  // The glyph is a square as high as the current text. With 16 here and a margin of 2, padding of
  // 3 and border of 1 on both sides, avant is 6 and largeur 28.
  const int32_t s = FCurrTxtSize.cy;
  const int32_t bord = ANode.BorderWidth();
  const int32_t avant = ANode.MarginLeft(ARect.Width()) + ANode.PaddingLeft(ARect.Width()) + bord;
  const int32_t largeur =
      avant + s + ANode.MarginRight(ARect.Width()) + ANode.PaddingRight(ARect.Width()) + bord;
  if (ARect.Width() < largeur) return false;
  if (!MakeRoom(ARect, ACurrentPos, AMaxXPos, largeur)) return false;
  if (CheckVerticalRoom(ACurrentPos.Y, ACurrentPos.Y + s, ARect)) return false;
  FTextHappened = true;
  ANode.FRects.assign(1, TRect{ACurrentPos.X + avant, ACurrentPos.Y, ACurrentPos.X + avant + s,
                               ACurrentPos.Y + s});
  if (IsPainting())
    DessinerPicto(*FCanvas, ANode.FRects[0], ANode.GetInfoChar(efsNormal), taCenter,
                  taVerticalCenter, ANode.GetColorBack());
  MoveX(ACurrentPos, ACurrentPos.X + largeur, AMaxXPos);
  return true;
}

bool TPasseMiseEnPageHtml::DrawInlineContainer(THtmlInLine& ANode, const TRect& ARect,
                                               TPoint& ACurrentPos, int32_t& AMaxXPos) {
  const int32_t bord = ANode.BorderWidth();
  const int32_t ouverture = ANode.MarginLeft(ARect.Width()) + ANode.PaddingLeft(ARect.Width()) + bord;
  if (!MakeRoom(ARect, ACurrentPos, AMaxXPos, ouverture)) return false;
  MoveX(ACurrentPos, ACurrentPos.X + ouverture, AMaxXPos);
  // The rectangle starts with no width, after the opening space and before the children move the
  // cursor.
  if (ANode.HasBorder())
    ANode.FDrawBorderRect =
        TRect{ACurrentPos.X, ACurrentPos.Y, ACurrentPos.X, ACurrentPos.Y + LineHeight()};
  const bool resultat = DrawChildNodes(ANode, ARect, ACurrentPos, AMaxXPos);
  // The closing width is placed even after a failed child, whose result is returned last; if it
  // does not fit, it goes to the next line.
  const int32_t fermeture =
      ANode.MarginRight(ARect.Width()) + ANode.PaddingRight(ARect.Width()) + bord;
  if (!MakeRoom(ARect, ACurrentPos, AMaxXPos, fermeture)) return false;
  MoveX(ACurrentPos, ACurrentPos.X + fermeture, AMaxXPos);
  return resultat;
}
