// Form controls painted inside the text: inputs, selects and text areas.
#include <algorithm>

#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/Html/PasseMiseEnPageHtml.h"
#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Dessin/TypesDessin.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"

namespace {

constexpr TColor kFondZoneInactive = 0xF5F5F5;

TColor CouleurCadreActif() {
  // The frame colour of the pressed states.
  return GetCouleurFondEtat(FBITI_Click) == GetCouleurFondEtat(FBITI_Down)
             ? GetCouleurFondEtat(FBITI_Click)
             : GetCouleurFondEtat(FBITI_Down);
}

}  // namespace

// Measures a control without its frame or margins. A preferred width wins over the size attribute,
// counted in widths of "M", which wins over the width of the value; the graphic, the side spaces
// and the minimum for the kind come after. It also stores FInputGraphicWidth in the node, which
// PaintInput reads, so it must run before the painting.
TSize TPasseMiseEnPageHtml::InputSize(THtmlInLine& ANode, const TRect& ARect, StringView AValue) {
  const TSize prefere = ANode.PreferredSize(ARect, false);
  const int32_t m = FCanvas->TextWidth(u"M");
  TSize taille;
  taille.cy = prefere.cy > 0 ? prefere.cy : FCanvas->TextHeight(u"M") + 2 * FInputPadding;
  if (prefere.cx > 0)
    taille.cx = prefere.cx;
  else if (ANode.FInputSize > 0)
    taille.cx = ANode.FInputSize * m;
  else
    taille.cx = AValue.empty() ? 0 : FCanvas->TextWidth(AValue);
  int32_t graphique = 0;
  const int32_t hauteurUtile = taille.cy - 2 * FInputPadding;
  if (ANode.FPng != nullptr && ANode.FPng->GetWidth() > 0 && ANode.FPng->GetHeight() > 0) {
    TRect ajuste;
    // The picture is fitted into a square as high as the control less its padding, and the fitted
    // width is kept. If the fitting fails, the full control height is reserved instead.
    graphique = AjusterRectImage(TRect{0, 0, hauteurUtile, hauteurUtile}, ANode.FPng, taLeftJustify,
                                 taVerticalCenter, ajuste)
                    ? ajuste.Width()
                    : taille.cy;
  } else if (ANode.FPlimCode != 0) {
    graphique = hauteurUtile;
  }
  ANode.FInputGraphicWidth = graphique;
  // The gap separates graphic and text, so a control with no text goes without it.
  if (graphique > 0) taille.cx += graphique + (AValue.empty() ? 0 : FComponentSpace);
  switch (ANode.FInputAttribute) {
    case iaText:
    case iaCheckbox:
    case iaRadio:
    case iaToggleSwitch:
      taille.cx = std::max(taille.cx + 2 * FComponentSpace, FMinInputWidth);
      break;
    case iaChips:
      // A chip is widened by its own height: a content 60 wide and 20 high asks for 80 before the
      // minimum applies.
      taille.cx = std::max(taille.cx + taille.cy, FMinButtonWidth);
      break;
    case iaSubmit:
    case iaButton:
    case iaFlat:
      // Without text, a button is at least as wide as it is high, and the minimum button width
      // does not apply.
      taille.cx = AValue.empty() ? std::max(taille.cx, taille.cy)
                                 : std::max(taille.cx + 2 * FComponentSpace, FMinButtonWidth);
      break;
    default:
      break;
  }
  return taille;
}

// Centres one line of text using the height in FCurrTxtSize, so that size must already match the
// current font. In a box 24 high, a text 16 high starts 4 lower; text too wide for the box ends in
// an ellipsis.
void TPasseMiseEnPageHtml::DrawControlText(const TRect& ARect, StringView AText) {
  if (AText.empty()) return;
  FCanvas->GetBrush()->SetStyle(bsClear);
  TRect zone = ARect;
  zone.Left += FComponentSpace;
  zone.Top += (ARect.Height() - FCurrTxtSize.cy) / 2;
  DrawTextW(FCanvas, AText, zone, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
}

// Places one input and, in a painting pass, draws it. Both passes go through the same steps, so
// the painted position matches the measured one. False tells the caller that the control did not
// fit and layout stops here; a hidden input succeeds without taking any room.
bool TPasseMiseEnPageHtml::DrawInput(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos,
                                     int32_t& AMaxXPos) {
  if (ANode.FInputAttribute == iaHidden) return true;
  // Saved before this control enlarges the line, so that the line can get its former height back
  // if the control moves to the next one.
  const auto ligne = std::tuple(FLineSize, FIncreaseLineInputTop, FIncreaseLineInputBottom);
  // The frame is one pixel scaled to the dpi, but no thicker than the line spacing. It can be 0,
  // while the pen keeps at least 1.
  const int32_t f = std::min(FLineSpacingPx, ANode.RealDPISize(1));
  FCanvas->GetPen()->SetWidth(std::max(1, f));
  const auto agrandirLigne = [&] {
    GrowLineForInput(ANode.PaddingTop() + f, ANode.PaddingBottom() + f);
  };
  agrandirLigne();
  if (CheckVerticalRoom(ACurrentPos.Y, ACurrentPos.Y + LineHeight(), ARect)) return false;
  // The control goes to the next line when AX does not fit on this one.
  const auto fitOrBreak = [&](int32_t AX) {
    if (AX <= ARect.Right) return true;
    // The line being left no longer holds the control, so its height is restored before NewLine
    // closes it; the new line is then enlarged instead.
    std::tie(FLineSize, FIncreaseLineInputTop, FIncreaseLineInputBottom) = ligne;
    // True here means only that a new line was started, not that the control fits on it: callers
    // must compute their rectangle again from the new position. A node with hidden overflow is
    // marked as not fully visible and stops the layout.
    if (NewLine(ARect, ACurrentPos, AMaxXPos) && ANode.FOverflowAttribute != oaHidden) {
      agrandirLigne();
      return true;
    }
    MarkNotFullyVisible(ANode);
    return false;
  };
  // No space is added before a control that opens a line at the left edge, so that it lines up
  // with the text above and below.
  const int32_t avance =
      ANode.MarginLeft(ARect.Width()) + (FFirstOfTheLine && ACurrentPos.X <= ARect.Left ? 0 : FComponentSpace);
  if (!fitOrBreak(ACurrentPos.X + avance)) return false;
  MoveX(ACurrentPos, ACurrentPos.X + avance, AMaxXPos);

  const bool inactif = ANode.GetDisabled();
  const TColor cadre = inactif
                           ? FDocument.Palette().GetDisabledFrameColor()
                           : (ANode.Over && ANode.FInputAttribute == iaText ? GetCouleurSelection()
                                                                            : CouleurCadreActif());
  TFont& police = *FCanvas->GetFont();
  police.SetColor(inactif ? FDocument.Palette().GetDisabledFontColor() : ANode.GetColorFont());
  const TypeEtatControle etat =
      TypeEtatControle::Creer(ANode.FChecked, !inactif, ANode.Over, ANode.FDown);
  TRect r;
  const TypeInputAttribute genre = ANode.FInputAttribute;
  if (genre == iaCheckbox || genre == iaRadio || genre == iaToggleSwitch) {
    const int32_t hauteurM = FCanvas->TextHeight(u"M");
    // Boxes and radio buttons have fixed sizes scaled to the dpi, while the switch follows the
    // font: twice as wide as its text height.
    const TSize taille = genre == iaCheckbox ? TSize{ANode.RealDPISize(11), ANode.RealDPISize(11)}
                         : genre == iaRadio  ? TSize{ANode.RealDPISize(13), ANode.RealDPISize(13)}
                                             : TSize{2 * hauteurM, hauteurM};
    if (!fitOrBreak(ACurrentPos.X + taille.cx)) return false;
    // Centred on the height of an "M", so the mark sits level with the text beside it: an 11 pixel
    // box next to a 17 pixel letter starts 3 lower.
    const int32_t haut = ACurrentPos.Y + (hauteurM - taille.cy) / 2;
    r = TRect{ACurrentPos.X, haut, ACurrentPos.X + taille.cx, haut + taille.cy};
    if (IsPainting()) {
      if (UseGdiPlus()) {
        if (genre == iaCheckbox)
          DessinerCaseACocher(*FGraphics, *FCanvas, r, etat);
        else if (genre == iaRadio)
          DessinerBoutonRadio(*FGraphics, *FCanvas, r, etat);
        else
          DessinerInterrupteur(*FGraphics, *FCanvas, r, etat, 1);
      } else if (genre == iaCheckbox) {
        DessinerCaseSimple(*FCanvas, r.Left, r.Top, taille.cx, etat);
      } else if (genre == iaRadio) {
        DessinerRadioSimple(*FCanvas, r.Left, r.Top, taille.cx, etat);
      }
    }
    FCanvas->GetBrush()->SetStyle(bsClear);
  } else {
    const String valeur = ANode.GetValue();
    const TSize taille = InputSize(ANode, ARect, valeur);
    // Builds the rectangle from the current position, and returns false when the height runs out.
    // It is called again after a line break, since the position has changed and the line has its
    // old height back.
    const auto placer = [&] {
      if (taille.cy > FLineSize) {
        FLineSize = taille.cy;
        if (CheckVerticalRoom(ACurrentPos.Y, ACurrentPos.Y + LineHeight(), ARect)) return false;
      }
      const int32_t pt = ANode.PaddingTop(), pb = ANode.PaddingBottom();
      r = TRect{ACurrentPos.X, ACurrentPos.Y, ACurrentPos.X + taille.cx,
                ACurrentPos.Y + taille.cy + pt + pb};
      // Shifts the control down by half of what the line gained beyond this control's own padding.
      // With line increases of 5 and 5 and paddings of 2 and 2, that is 3, which centres it among
      // controls with more padding.
      r = OffsetRect(r, 0, (FIncreaseLineInputTop + FIncreaseLineInputBottom - pt - pb) / 2);
      // The frame lies outside the measured size, so it never eats into the content.
      r = TRect{r.Left - f, r.Top - f, r.Right + f, r.Bottom + f};
      return true;
    };
    if (!placer()) return false;
    if (r.Right > ARect.Right) {
      // Breaking helps only when something precedes the control on its line. At the left edge, or
      // if it is still too wide after the break, the control is cut at the right edge instead.
      if (ACurrentPos.X > ARect.Left && (!fitOrBreak(r.Right) || !placer())) return false;
      r.Right = std::min(r.Right, ARect.Right);
    }
    FTextHappened = true;
    if (IsPainting()) PaintInput(ANode, r, valeur, cadre, inactif);
  }
  MoveX(ACurrentPos, r.Right, AMaxXPos);
  const int32_t bordV = FInputPadding + f;
  // The first rectangle is the whole control with its frame, the second the zone inside its spaces
  // and padding. They are stored in both passes.
  ANode.FRects = {r, TRect{r.Left + FComponentSpace, r.Top + bordV, r.Right - FComponentSpace,
                           r.Bottom - bordV}};
  const int32_t suite = ANode.MarginRight(ARect.Width()) + FComponentSpace;
  if (!fitOrBreak(ACurrentPos.X + suite)) return false;
  MoveX(ACurrentPos, ACurrentPos.X + suite, AMaxXPos);
  return true;
}

// Draws an input in the rectangle DrawInput settled, without moving the position or changing the
// layout. It leaves the brush clear, so that text drawn afterwards does not fill its background.
void TPasseMiseEnPageHtml::PaintInput(THtmlInLine& ANode, const TRect& ARect, StringView AValue,
                                      TColor AFrame, bool ADisabled) {
  TBrush& pinceau = *FCanvas->GetBrush();
  TPen& stylo = *FCanvas->GetPen();
  switch (ANode.FInputAttribute) {
    case iaText:
      pinceau.SetStyle(bsSolid);
      pinceau.SetColor(ANode.GetColorBack() != clNone ? ANode.GetColorBack()
                                                      : FDocument.Palette().GetBackgroundColor());
      stylo.SetColor(AFrame);
      stylo.SetStyle(psSolid);
      FCanvas->Rectangle(ARect);
      DrawControlText(ARect, AValue);
      break;
    case iaChips:
      pinceau.SetStyle(bsSolid);
      pinceau.SetColor(ANode.GetColorBack() != clNone ? ANode.GetColorBack()
                                                      : FDocument.Palette().GetChipBackColor());
      // A chip shows an outline only under the mouse.
      if (ANode.Over) {
        stylo.SetColor(FDocument.Palette().GetChipFrameColor());
        stylo.SetStyle(psSolid);
      } else {
        stylo.SetStyle(psClear);
      }
      if (UseGdiPlus())
        DessinerChip(*FGraphics, *FCanvas, ARect, AValue, ANode.FPng,
                     ANode.FHAlign == haRight ? 0 : 1);
      // Undoes the clear pen, which would leave the next shapes without an outline.
      stylo.SetStyle(psSolid);
      break;
    default: {
      // The order matters: disabled hides all other states, and a button both pressed and hovered
      // has its own look, tested before either state alone.
      const EnumFBITypeImage etat = ADisabled             ? FBITI_Disabled
                                    : ANode.FDown && ANode.Over ? FBITI_DownMouseOn
                                    : ANode.FDown              ? FBITI_Down
                                    : ANode.Over               ? FBITI_MouseOn
                                                               : FBITI_Normal;
      DessinerCadreEtat(*FCanvas, ARect, etat, ANode.HasBorder(), AValue.empty(), clNone, clNone,
                        clNone, clNone);
      TRect texte = ARect;
      TRect graphique{ARect.Left, ARect.Top + FInputPadding, ARect.Right,
                      ARect.Bottom - FInputPadding};
      const bool image = ANode.FPng != nullptr || ANode.FPlimCode != 0;
      if (image) {
        if (AValue.empty()) {
          // The vertical padding is already in the rectangle, so only the border is added there.
          // With a padding of 3 and a border, the graphic ends up 4 from all four sides.
          const int32_t retrait = FInputPadding + (ANode.HasBorder() ? 1 : 0);
          graphique = TRect{graphique.Left + retrait, graphique.Top + (retrait - FInputPadding),
                            graphique.Right - retrait, graphique.Bottom - (retrait - FInputPadding)};
        } else if (ANode.FHAlign == haRight) {
          // Right alignment puts the graphic on the left and the text after it; other alignments
          // do the reverse. The text zone shrinks to match, so the text is centred in what remains
          // rather than across the graphic.
          graphique.Left = ARect.Left + FComponentSpace;
          graphique.Right = graphique.Left + ANode.FInputGraphicWidth;
          texte.Left = graphique.Right;
        } else {
          graphique.Right = ARect.Right - FComponentSpace;
          graphique.Left = graphique.Right - ANode.FInputGraphicWidth;
          texte.Right = graphique.Left;
        }
      }
      pinceau.SetStyle(bsClear);
      // A picture takes precedence: the picto is drawn only for a node without one.
      if (ANode.FPng == nullptr && ANode.FPlimCode != 0) {
        const TypePlimFontState etatPicto = ADisabled                      ? efsDisabled
                                            : ANode.FDown || ANode.Over ? efsDown
                                                                        : efsNormal;
        DessinerPicto(*FCanvas, graphique, ANode.GetInfoChar(etatPicto), taCenter,
                      taVerticalCenter, ANode.GetColorBack());
      }
      if (ANode.FPng != nullptr) {
        const TAlignment alignement = AValue.empty()            ? taCenter
                                      : ANode.FHAlign == haRight ? taLeftJustify
                                                                 : taRightJustify;
        DessinerPngDansRect(*FCanvas, graphique, ANode.FPng, alignement, taVerticalCenter);
      }
      if (!AValue.empty())
        DessinerTexteCentreVerticalement(*FCanvas, image ? texte : ARect, AValue, taCenter,
                                         dtoSingleLine, clNone);
      break;
    }
  }
  pinceau.SetStyle(bsClear);
}

// Draws a closed list: a text zone and an arrow button, side by side in one frame. The width comes
// from the widest option rather than the chosen one, so it does not change with the selection.
// False means there was no room.
bool TPasseMiseEnPageHtml::DrawSelect(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos,
                                      int32_t& AMaxXPos) {
  const int32_t f = ANode.RealDPISize(1);
  MoveX(ACurrentPos, ACurrentPos.X + FComponentSpace, AMaxXPos);
  GrowLineForInput(ANode.PaddingTop() + f, ANode.PaddingBottom() + f);
  if (CheckVerticalRoom(ACurrentPos.Y, ACurrentPos.Y + LineHeight() + 2 * f, ARect)) return false;
  int32_t plusLarge = 0;
  for (const auto& enfant : ANode.FChildNodes)
    if (auto* option = dynamic_cast<THtmlInLine*>(enfant.get()))
      plusLarge = std::max(plusLarge, FCanvas->TextWidth(option->FClearText));
  const int32_t hEspace = FCurrTxtSize.cy;
  // The button is as wide as the text is high, plus the frame on both sides: 18 for a text height
  // of 16 and a frame of 1.
  const int32_t bouton = hEspace + 2 * f;
  const int32_t gauche = ANode.MarginLeft(ARect.Width()), droite = ANode.MarginRight(ARect.Width());
  // In a width of 300 with spaces of 4 and an 18 pixel button, a widest option of 100 without
  // margins gives 116, the text height being added as slack. A very wide option is held to 274, so
  // that text and button fit together.
  const int32_t texte = std::min(ARect.Width() - 2 * FComponentSpace - bouton,
                                 plusLarge + hEspace + gauche + droite) -
                        droite;
  TRect r;
  const auto placer = [&] {
    r = TRect{ACurrentPos.X + gauche - f, ACurrentPos.Y - f, 0, ACurrentPos.Y + hEspace + 2 * f};
    r.Right = r.Left + texte + bouton;
  };
  placer();
  if (r.Right > ARect.Right) {
    // Same rule as for inputs: go to the next line only if something precedes the list, then place
    // it again and cut what still sticks out.
    if (ACurrentPos.X > ARect.Left) {
      if (!NewLine(ARect, ACurrentPos, AMaxXPos)) return false;
      placer();
    }
    r.Right = std::min(r.Right, ARect.Right);
  }
  const TRect partieTexte{r.Left, r.Top, r.Right - bouton, r.Bottom};
  const TRect partieBouton{partieTexte.Right, r.Top, r.Right, r.Bottom};
  // Text zone first, arrow button second. A measuring pass needs these too, so they are stored
  // before it returns.
  ANode.FRects = {partieTexte, partieBouton};
  MoveX(ACurrentPos, partieBouton.Right + FComponentSpace + droite, AMaxXPos);
  FTextHappened = true;
  if (!IsPainting()) return true;
  TBrush& pinceau = *FCanvas->GetBrush();
  TPen& stylo = *FCanvas->GetPen();
  // Kept because the background and the hover bands change the brush colour; the last lines put it
  // back.
  const TColor couleurPinceau = pinceau.GetColor();
  stylo.SetWidth(f);
  stylo.SetStyle(psSolid);
  pinceau.SetStyle(bsSolid);
  pinceau.SetColor(FDocument.Palette().GetBackgroundColor());
  FCanvas->GetFont()->SetColor(ANode.GetDisabled() ? FDocument.Palette().GetDisabledFontColor()
                                                   : FDocument.Palette().GetSelectTextColor());
  stylo.SetColor(ANode.Over ? GetCouleurSelection() : CouleurCadreActif());
  FCanvas->Rectangle(r);
  pinceau.SetStyle(bsClear);
  if (!ANode.FClearText.empty() ||
      (!ANode.FChildNodes.empty() && dynamic_cast<THtmlInLine*>(ANode.FChildNodes.front().get())))
    DrawControlText(partieTexte, ANode.FClearText);
  const int32_t deux = ANode.RealDPISize(2);
  // Set in by 2 scaled pixels at the top, right and bottom, which keeps the hover bands off the
  // frame.
  const TRect b{partieBouton.Left, partieBouton.Top + deux, partieBouton.Right - deux,
                partieBouton.Bottom - deux};
  if (ANode.Over) {
    pinceau.SetStyle(bsSolid);
    pinceau.SetColor(GetCouleurFondEtat(FBITI_Normal));
    // Two flat bands imitate a gradient. The second starts where the first ends, so an odd height
    // leaves no gap: 17 splits into 8 and 9.
    FCanvas->FillRect(TRect{b.Left, b.Top, b.Right, b.Top + b.Height() / 2});
    pinceau.SetColor(GetCouleurFondEtat(FBITI_MouseOn));
    FCanvas->FillRect(TRect{b.Left, b.Top + b.Height() / 2, b.Right, b.Bottom});
    FCanvas->FrameRect(b);
  }
  const TColor fleche = GetCouleurFondEtat(FBITI_DownMouseOn);
  // The arrow follows the font at a third of the text height, and the minimum of 1 keeps it
  // visible with tiny text.
  const int32_t taille = std::max(1, hEspace / 3);
  const TSize triangle = TailleTriangle(taille, kDirectionBas);
  DessinerTriangle(*FCanvas, b.Left + (b.Width() - triangle.cx) / 2,
                   b.Top + (b.Height() - triangle.cy) / 2, taille, kDirectionBas, fleche, fleche);
  pinceau.SetStyle(bsClear);
  pinceau.SetColor(couleurPinceau);
  return true;
}

// Lays out a multi-line zone whose content is made of ordinary child nodes, drawn by
// DrawChildNodes inside the frame. The area never shares its line with what comes before it, and
// it returns false when its preferred height does not fit.
bool TPasseMiseEnPageHtml::DrawTextArea(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos,
                                        int32_t& AMaxXPos) {
  const bool inactif = ANode.GetDisabled();
  const TColor fond = inactif                          ? kFondZoneInactive
                      : ANode.GetColorBack() != clNone ? ANode.GetColorBack()
                                                       : FDocument.Palette().GetBackgroundColor();
  FCurrentBrushColor = fond;
  const TSize taille = ANode.PreferredSize(ARect, true);
  if (ACurrentPos.X > ARect.Left && !NewLine(ARect, ACurrentPos, AMaxXPos)) return false;
  if (CheckVerticalRoom(ACurrentPos.Y, ACurrentPos.Y + taille.cy, ARect)) return false;
  // Kept because ACurrentPos serves as the children's own position further down.
  const TPoint depart = ACurrentPos;
  const TRect boite = ANode.ContentRect(ARect, ACurrentPos);
  if (IsPainting()) {
    TBrush& pinceau = *FCanvas->GetBrush();
    TPen& stylo = *FCanvas->GetPen();
    pinceau.SetStyle(bsSolid);
    pinceau.SetColor(fond);
    stylo.SetStyle(psSolid);
    stylo.SetColor(inactif      ? FDocument.Palette().GetDisabledFrameColor()
                   : ANode.Over ? GetCouleurSelection()
                                : CouleurCadreActif());
    // Painted before the children, whose text would otherwise be covered by the fill.
    FCanvas->Rectangle(boite);
  }
  ANode.FRects.assign(1, boite);
  const int32_t dx = ANode.RealDPISize(6), dy = ANode.RealDPISize(3);
  const TRect interieur{boite.Left + dx, boite.Top + dy, boite.Right - dx, boite.Bottom - dy};
  // The runs inside take the area's colours.
  const TColor fondNoeud = ANode.FColors[fcsBkg], policeNoeud = ANode.FColors[fcsFont];
  // The node's colours are replaced only while its children are laid out, then put back below. An
  // early return added in between would leave the node with the wrong colours.
  ANode.FColors[fcsBkg] = fond;
  ANode.FColors[fcsFont] = inactif ? FDocument.Palette().GetDisabledFontColor()
                                   : FDocument.Palette().GetSelectTextColor();
  for (const auto& enfant : ANode.FChildNodes) {
    // Unlike the node's own colours, those of the children are not put back; each pass sets them
    // again.
    enfant->FColors[fcsFont] = ANode.FColors[fcsFont];
    enfant->FColors[fcsBkg] = clNone;
  }
  ACurrentPos = TPoint{interieur.Left, interieur.Top};
  // The width reached inside is collected apart, starting from the inner edge, and passed on to
  // the caller's maximum by GrowMaxX.
  int32_t maxX = interieur.Left;
  DrawChildNodes(ANode, interieur, ACurrentPos, maxX);
  ANode.FColors[fcsBkg] = fondNoeud;
  ANode.FColors[fcsFont] = policeNoeud;
  GrowMaxX(ARect, interieur, maxX, AMaxXPos);
  ACurrentPos.X = depart.X + taille.cx;
  // Text longer than the area pushes what follows down: from a top of 100 and a height of 60, the
  // next position is 160, or 190 if the text ended there.
  ACurrentPos.Y = std::max(depart.Y + taille.cy, ACurrentPos.Y);
  AMaxXPos = std::max(AMaxXPos, ACurrentPos.X);
  return true;
}
