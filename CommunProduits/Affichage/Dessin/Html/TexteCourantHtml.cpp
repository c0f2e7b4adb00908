// Text runs: words placed on lines, broken, justified, shifted and shadowed.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "CommunProduits/Affichage/Dessin/Html/PasseMiseEnPageHtml.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"

namespace {

constexpr char16_t kRetourChariot = 13;

// These characters end a word and stay attached to it, so a line can break after them. Tab and
// no-break space (160) are not in the set: they stay inside a word and give no break.
bool EstSeparateur(char16_t AC) {
  switch (AC) {
    case 0: case kRetourChariot: case u' ': case u'!': case u')': case u',': case u'-':
    case u'.': case u':': case u'?': case u']': case u'}': case 161: case 187: case 191:
      return true;
    default:
      return false;
  }
}

// Differs from the separators above: tab and no-break space count as blank here, while carriage
// return and 0 do not.
bool EstBlancMot(char16_t AC) { return AC == u' ' || AC == u'\t' || AC == 160; }

// The next word and the separators after it; a carriage return ends the segment.
struct TSegment {
  StringView Mot;
  // Starts with Mot, so cutting off Mot's length leaves just the separators. Both views point into
  // the run's own text.
  StringView Texte;
  bool RetourChariot = false;
};

// Takes at least one character whenever APosition is inside the text, so the caller's loop ends.
// "un, deux\rtrois" gives "un, " (Mot "un"), then "deux" with RetourChariot set, then "trois"; the
// carriage return is in neither view. Leading separators give a segment with an empty Mot.
TSegment SegmentSuivant(StringView ATexte, size_t& APosition) {
  const size_t debut = APosition;
  size_t i = debut;
  while (i < ATexte.size() && !EstSeparateur(ATexte[i])) ++i;
  TSegment segment;
  segment.Mot = ATexte.substr(debut, i - debut);
  while (i < ATexte.size() && EstSeparateur(ATexte[i]) && ATexte[i] != kRetourChariot) ++i;
  segment.Texte = ATexte.substr(debut, i - debut);
  if (i < ATexte.size() && ATexte[i] == kRetourChariot) {
    segment.RetourChariot = true;
    ++i;
  }
  APosition = i;
  return segment;
}

// Only a no-wrap run whose overflow is not hidden skips both the word-break and the ellipsis
// formats. DT_NOPREFIX keeps "&" as a plain character.
uint32_t FormatMots(TypeWhiteSpace AEspaces, TypeOverflowAttribute ADebord,
                    TypeTxtOverflowAttr ADebordTexte) {
  const bool coupe = AEspaces != whsNoWrap || ADebord == oaHidden;
  if (coupe && ADebordTexte == toaClip) return DT_NOPREFIX | DT_WORDBREAK;
  if (coupe && ADebordTexte == toaEllipsis)
    return DT_NOPREFIX | DT_NOCLIP | DT_WORD_ELLIPSIS;
  return DT_NOPREFIX | DT_NOCLIP;
}

}  // namespace

// One run being placed.
struct TPasseMiseEnPageHtml::TPasseTexte {
  THtmlInLine& Run;
  const TRect& Rect;
  // Position and MaxX are references to the caller's variables, so moves made in DrawWord are seen
  // by NewLine in the loop of DrawTextRun.
  TPoint& P;
  int32_t& MaxX;
  uint32_t Format = 0;
  // Null unless the parent block is justified; DrawWord then neither counts nor stretches words.
  THtmlBlock* Justifie = nullptr;
  // Set by DrawWord and acted on only when another word follows, so a run that ends on a full line
  // does not open an empty one.
  bool LignePleine = false;
  bool Arret = false;
};

// Cuts the run into segments and hands each to DrawWord. False means that a word or a new line
// found no room; words placed before that keep their rectangles.
bool TPasseMiseEnPageHtml::DrawTextRun(THtmlInLine& ARun, const TRect& ARect, TPoint& ACurrentPos,
                                       int32_t& AMaxXPos) {
  if (!FCanvas->HandleAllocated()) {
    if (IsPainting()) FCanvas->TextOut(0, 0, ARun.FClearText);
    return true;
  }
  if (ARun.FTextAngle != 0) return DrawRotatedRun(ARun, ARect, ACurrentPos, AMaxXPos);
  ARun.FRects.clear();
  ARun.FCalcRects.clear();
  ARun.FTextArray.clear();
  TPasseTexte passe{ARun, ARect, ACurrentPos, AMaxXPos};
  if (ARun.FParent != nullptr) {
    ApplyNodeFont(*ARun.FParent);
    if (ARun.FCumulDeltaFtSize) FCanvas->GetFont()->SetSize(NodeFontSize(ARun));
    // With a solid brush, DrawWord would fill the word's background over the shadow it has just
    // drawn.
    if (ARun.FShadowText == SetOn) FCanvas->GetBrush()->SetStyle(bsClear);
    THtmlBlock* bloc = ARun.GetParentBlock();
    if (bloc != nullptr && bloc->GetHAlign() == haJustify) passe.Justifie = bloc;
  }
  passe.Format =
      FormatMots(ARun.FWhiteSpace, ARun.FOverflowAttribute, ARun.FTxtOverflowAttribute);
  const StringView texte = ARun.FClearText;
  size_t position = 0;
  while (position < texte.size() && !passe.Arret) {
    const TSegment segment = SegmentSuivant(texte, position);
    if (passe.LignePleine && !NewLine(ARect, ACurrentPos, AMaxXPos)) return false;
    // Preformatted runs keep their leading blanks.
    if (FIgnoreSpace && ARun.FPreStyle) FIgnoreSpace = false;
    bool place = true;
    if (!FIgnoreSpace) {
      place = DrawWord(passe, segment.Texte);
    } else {
      const StringView separateurs = segment.Texte.substr(segment.Mot.size());
      const bool blancs = std::all_of(separateurs.begin(), separateurs.end(), EstBlancMot);
      // Two or more leading spaces are dropped and the flag stays set for the next segment; a
      // single space is drawn and clears it. A lone carriage return gives an empty segment,
      // dropped too, but its line break below still happens.
      if (!(segment.Mot.empty() && blancs && separateurs != u" ")) {
        // Only tabs and no-break spaces can be skipped here, since a plain space is a separator
        // and cannot be in Mot.
        size_t debut = 0;
        while (debut < segment.Mot.size() && EstBlancMot(segment.Mot[debut])) ++debut;
        place = DrawWord(passe, segment.Texte.substr(debut));
        FIgnoreSpace = false;
      }
    }
    if (!place) return false;
    if (segment.RetourChariot && !NewLine(ARect, ACurrentPos, AMaxXPos)) return false;
  }
  return true;
}

// Places one segment: picks the line, draws or measures, records the rectangle, then moves the
// position. It also returns true for a hidden word that it skips; LignePleine and Arret tell the
// loop what to do next.
bool TPasseMiseEnPageHtml::DrawWord(TPasseTexte& APasse, StringView ASegment) {
  THtmlInLine& run = APasse.Run;
  const TRect& zone = APasse.Rect;
  TPoint& p = APasse.P;
  TSize taille = FCanvas->TextExtent(ASegment);
  const int32_t hEspace = FCurrTxtSize.cy;
  const bool sansRetour = run.FWhiteSpace == whsNoWrap;
  const bool cache = run.FOverflowAttribute == oaHidden;
  APasse.LignePleine = false;
  const bool tropLarge = taille.cx > zone.Width();
  // In a zone from 0 to 100, a word of 30 at 80 would end at 110 and needs a new line. A word of
  // 120 fits no line, so it only asks for one when it is not already at the left edge.
  if ((tropLarge && p.X > zone.Left) || (!tropLarge && p.X + taille.cx > zone.Right)) {
    if (!CheckVerticalRoom(p.Y, p.Y + taille.cy, zone) &&
        CheckVerticalRoom(p.Y, p.Y + 2 * taille.cy, zone)) {
      // The room check answered false for one text height and true for two: the word stays on this
      // line, and the next one has to ask for the new line.
      APasse.LignePleine = true;
    } else if (!sansRetour && !NewLine(zone, p, APasse.MaxX) &&
               ((FDrawOptions & Option(THtmlDocument::doMultiPages)) != 0 || !cache)) {
      // Hidden overflow outside multi-page mode does not stop here: the word is still placed at
      // the current position.
      return false;
    }
  }
  if (sansRetour && cache && p.X > zone.Right) {
    MarkNotFullyVisible(run);
    return true;
  }
  if (zone.Bottom < p.Y + hEspace && CheckVerticalRoom(p.Y, p.Y + hEspace, zone)) return false;

  TRect rect{p.X, p.Y, 0, p.Y + hEspace};
  int32_t reserve = 0;
  if (sansRetour) {
    rect.Right = cache ? zone.Right : FDestRect.Right;
  } else {
    // The reserve widens the drawing rectangle only. At 10, with a word of 40, a reserve of 6 and
    // room to spare, drawing may reach 56 while the rectangle kept in FRects ends at 50.
    reserve = FCurrTxtSize.cx;
    rect.Right = std::min(p.X + taille.cx + reserve, zone.Right);
  }
  if (rect.Right < p.X + taille.cx) MarkNotFullyVisible(run);
  if (!FTextHappened &&
      std::any_of(ASegment.begin(), ASegment.end(), [](char16_t C) { return !EstBlancMot(C); }))
    FTextHappened = true;
  // The font height is negative when it gives the character height. With a text height of 16 and a
  // font height of -13 the gap is 3: top alignment moves the word up 1, bottom alignment moves it
  // down 3 and makes the line at least 19 high.
  const int32_t decalage = std::abs(hEspace + FCanvas->GetFont()->GetHeight());
  if (run.FVAlign == vaAlignTop) {
    rect = OffsetRect(rect, 0, -decalage / 2);
  } else if (run.FVAlign == vaAlignBottom) {
    rect = OffsetRect(rect, 0, decalage);
    FLineSize = std::max(taille.cy, decalage + hEspace);
  }

  TRect place = rect;
  place.Right -= reserve;
  if (!IsPainting()) {
    TRect calcul = rect;
    DrawTextW(FCanvas, ASegment, calcul, APasse.Format | DT_CALCRECT);
  } else {
    TFont& police = *FCanvas->GetFont();
    if (run.FShadowText == SetOn) {
      const TColor couleur = police.GetColor();
      police.SetColor(run.FShadowClr);
      TRect ombre = OffsetRect(rect, run.RealDPISize(run.FShadowSize.cx),
                               run.RealDPISize(run.FShadowSize.cy));
      DrawTextW(FCanvas, ASegment, ombre, APasse.Format);
      police.SetColor(couleur);
    }
    TBrush& pinceau = *FCanvas->GetBrush();
    if (pinceau.GetStyle() == bsClear) {
      DrawTextW(FCanvas, ASegment, rect, APasse.Format);
    } else {
      // DT_CALCRECT rewrites the copy to the text's real extent, so the fill covers the word and
      // not the whole drawing rectangle.
      TRect fond = rect;
      DrawTextW(FCanvas, ASegment, fond, APasse.Format | DT_CALCRECT);
      fond.Right = std::min(fond.Right, zone.Right);
      FCanvas->FillRect(fond);
      const TColor couleur = pinceau.GetColor();
      pinceau.SetStyle(bsClear);
      DrawTextW(FCanvas, ASegment, rect, APasse.Format);
      // Style and color are both put back, or the next word would take the clear branch and lose
      // its background.
      pinceau.SetStyle(bsSolid);
      pinceau.SetColor(couleur);
    }
  }
  // Measure and paint keep the same rectangle, the one the word was given.
  run.FRects.push_back(place);
  // Filled together with FRects, so in viewer mode the same index gives a word and its rectangle.
  if ((FDrawOptions & Option(THtmlDocument::doViewerMode)) != 0)
    run.FTextArray.emplace_back(ASegment);

  // While lines are being recorded, words are only counted. Afterwards each advance is stretched:
  // with WordSpacingX 3 and TmpLineModulo 2, the first two words move on 4 more and the following
  // ones 3. The rectangle is already stored, so only the position changes.
  if (APasse.Justifie != nullptr) {
    if (!APasse.Justifie->LinesRecording()) {
      if (TypeLineInfo* ligne = APasse.Justifie->CurrentLineInfo()) {
        taille.cx += ligne->WordSpacingX;
        if (ligne->TmpLineModulo > 0) {
          ++taille.cx;
          --ligne->TmpLineModulo;
        }
      }
    } else {
      ++APasse.Justifie->WordsCount();
    }
  }
  if (sansRetour && cache && p.X + taille.cx > zone.Right) {
    MoveX(p, zone.Right, APasse.MaxX);
    // Everything after this word would lie beyond the right edge, so the loop ends without
    // reporting a failure.
    APasse.Arret = true;
  } else if (tropLarge) {
    MoveX(p, zone.Right, APasse.MaxX);
    APasse.LignePleine = true;
  } else {
    MoveX(p, p.X + taille.cx, APasse.MaxX);
  }
  return true;
}

// Places the whole run as one box, without breaking it into words. For a width of 100, a height of
// 20 and an angle of 60, the box is 70 wide and 107 high.
bool TPasseMiseEnPageHtml::DrawRotatedRun(THtmlInLine& ARun, const TRect& ARect,
                                          TPoint& ACurrentPos, int32_t& AMaxXPos) {
  const int32_t a = ARun.FTextAngle;
  const TSize taille = FCanvas->TextExtent(ARun.FClearText);
  const double radians = a * std::numbers::pi / 180.0;
  const int32_t w = taille.cx, h = taille.cy;
  int32_t largeur = static_cast<int32_t>(std::lround(std::abs(std::cos(radians)) * w + h));
  int32_t hauteur = static_cast<int32_t>(std::lround(std::abs(std::sin(radians)) * w + h));
  if (ACurrentPos.X + largeur > ARect.Right && ACurrentPos.X > ARect.Left &&
      !NewLine(ARect, ACurrentPos, AMaxXPos))
    return false;
  int32_t x0 = ACurrentPos.X, y0 = ACurrentPos.Y;
  // TextOut needs the point where the turned text starts, which moves round the box with the
  // angle: top right at 90, bottom right at 180, bottom left at 270. At these right angles the
  // extra h is also taken off the long side, so 100 by 20 at 90 gives a box 20 wide and 100 high.
  if (a < 45) {
    x0 += h / 2;
  } else if (a == 45) {
    x0 += h / 2;
    largeur -= h / 2;
  } else if (a < 90) {
    x0 += h;
  } else if (a == 90) {
    x0 += h;
    hauteur -= h;
  } else if (a < 180) {
    x0 += largeur;
    y0 += h;
  } else if (a == 180) {
    x0 += largeur - h;
    y0 += h;
    largeur -= h;
  } else if (a < 270) {
    x0 += largeur - h;
    y0 += hauteur;
  } else if (a == 270) {
    x0 += largeur - h;
    y0 += hauteur - h;
    hauteur -= h;
  } else {
    y0 += hauteur - h;
  }
  FTextHappened = true;
  const TRect boite{ACurrentPos.X, ACurrentPos.Y, ACurrentPos.X + largeur,
                    ACurrentPos.Y + hauteur};
  // The position advances by one text height only, while the maximum takes in the full width of
  // the box.
  MoveX(ACurrentPos, boite.Left + h, AMaxXPos);
  AMaxXPos = std::max(AMaxXPos, boite.Left + largeur);
  FLineSize = std::max(FLineSize, hauteur);
  ARun.FRects.assign(1, boite);
  if (IsPainting()) {
    TFont& police = *FCanvas->GetFont();
    // In tenths of a degree, so an angle of 90 sets -900. The font belongs to the canvas: without
    // the restore, also after an exception, later text would be drawn turned.
    const int32_t orientation = police.GetOrientation();
    // Negated on a left-to-right canvas: the run turns clockwise, reading downwards at 90.
    police.SetOrientation(-10 * a);
    try {
      FCanvas->TextOut(x0, y0, ARun.FClearText);
    } catch (...) {
      police.SetOrientation(orientation);
      throw;
    }
    police.SetOrientation(orientation);
  }
  return true;
}
