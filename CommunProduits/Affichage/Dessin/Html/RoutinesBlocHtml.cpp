// Paragraphs, headings, quotes, captions, lists and fieldsets.
#include <algorithm>

#include "CommunProduits/Affichage/Dessin/Html/PasseMiseEnPageHtml.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Nombres/Numerotations.h"
#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

bool EstBlocDe(const THtmlContent* ANoeud, TypeHtmlsBlock ATypes) {
  return TestBlockType(ANoeud, ATypes);
}

// Blocks inside which a paragraph adds no empty line of its own.
constexpr TypeHtmlsBlock kConteneursSerres{hbP, hbLi, hbBlockquote};

}  // namespace

// FRects[0] is the outer rectangle, as wide as ARect, and FRects[1] the border rectangle inside
// the margins. Both bottoms stay at the starting Y until CloseBlockRects sets them, so no height
// can be read from them before that.
void TPasseMiseEnPageHtml::OpenBlockRects(THtmlBlock& ABlock, const TRect& ARect,
                                          const TPoint& ACurrentPos) {
  const TRect exterieur{ARect.Left, ACurrentPos.Y, ARect.Right, ACurrentPos.Y};
  const TRect bordure{ARect.Left + ABlock.MarginLeft(ARect.Width()),
                      ACurrentPos.Y + ABlock.MarginTop(),
                      ARect.Right - ABlock.MarginRight(ARect.Width()), ACurrentPos.Y};
  ABlock.FRects = {exterieur, bordure};
  if (EnMesure()) ABlock.FCalcRects.assign(1, exterieur);
}

void TPasseMiseEnPageHtml::CloseBlockRects(THtmlBlock& ABlock, const TRect& ARect,
                                           const TRect& AInner, TPoint& ACurrentPos,
                                           int32_t& AMaxXPos) {
  // Has to run before the two references are taken, since opening the rectangles replaces the
  // content of FRects.
  if (ABlock.FRects.size() < 2) OpenBlockRects(ABlock, ARect, ACurrentPos);
  TRect& exterieur = ABlock.FRects[0];
  TRect& bordure = ABlock.FRects[1];
  const int32_t bord = ABlock.BorderWidth();
  if (ABlock.ClipsOverflow()) {
    exterieur.Bottom = AInner.Bottom;
    bordure.Bottom = AInner.Bottom;
  } else {
    // A fixed height wins over a percentage, which is taken of FRelativeHCHeight's FHeight: 50 per
    // cent of 400 is 200, then scaled by RealSize.
    int32_t minimum = 0;
    if (ABlock.FHeight > 0)
      minimum = ABlock.RealSize(ABlock.FHeight);
    else if (ABlock.FHeightPerCent > 0 && ABlock.FRelativeHCHeight != nullptr)
      minimum = ABlock.RealSize(ABlock.FHeightPerCent * ABlock.FRelativeHCHeight->FHeight / 100);
    // The declared height is a floor: with AInner.Top at 100 and a minimum of 50, content ending
    // at 130 gives 150, while content ending at 180 keeps 180.
    exterieur.Bottom = ACurrentPos.Y - AInner.Top < minimum ? AInner.Top + minimum : ACurrentPos.Y;
    if (FSizeOverflow && exterieur.Bottom <= exterieur.Top) exterieur.Bottom = AInner.Bottom;
    // The order matters: the border's bottom is derived from the content's bottom, before
    // LostBottom is added to the outer rectangle.
    bordure.Bottom = exterieur.Bottom + ABlock.PaddingBottom() + bord;
    exterieur.Bottom += ABlock.LostBottom();
  }
  bordure.Right = AInner.Right + ABlock.PaddingRight(ARect.Width()) + bord;
  // The pen is centred on the rectangle's edge, hence the inset by half its width: a border of 4
  // moves each side in by 2, a border of 1 by nothing.
  bordure.Left += bord / 2;
  bordure.Top += bord / 2;
  bordure.Right -= bord / 2;
  bordure.Bottom -= bord / 2;
  MoveX(ACurrentPos, ARect.Left, AMaxXPos);
  ACurrentPos.Y = exterieur.Bottom;
  if (EnMesure()) ABlock.FCalcRects.assign(1, exterieur);
}

// Also runs after a failed child walk, so that the rectangles, background and borders cover what
// was placed; AResult goes back unchanged.
bool TPasseMiseEnPageHtml::CloseBlock(THtmlBlock& ABlock, const TRect& ARect, const TRect& AInner,
                                      TPoint& ACurrentPos, int32_t& AMaxXPos, bool ABackground,
                                      bool AResult) {
  CloseBlockRects(ABlock, ARect, AInner, ACurrentPos, AMaxXPos);
  if (ABackground) PaintBackground(ABlock, AInner, 0);
  FinishBorders(ABlock, ACurrentPos, AMaxXPos);
  return AResult;
}

// The rectangles open between the two line breaks, so the empty line above a paragraph lies inside
// its outer rectangle.
bool TPasseMiseEnPageHtml::ParagraphStart(THtmlBlock& ABlock, const TRect& ARect,
                                          TPoint& ACurrentPos, int32_t& AMaxXPos) {
  if (!NewLineIfNotAtStart(ARect, ACurrentPos, AMaxXPos)) return false;
  OpenBlockRects(ABlock, ARect, ACurrentPos);
  // A preceding paragraph or quote normally leaves its own empty line through ParagraphEnd;
  // another one here would double the gap.
  const bool serre = EstBlocDe(FLastBlock, TypeHtmlsBlock{hbP, hbBlockquote}) ||
                     EstBlocDe(ABlock.FParent, kConteneursSerres) ||
                     (FDrawOptions & Option(THtmlDocument::doCompactMode)) != 0;
  return serre || NewLine(ARect, ACurrentPos, AMaxXPos);
}

// The first break ends the current line and the second adds the empty line below; compact mode and
// the tight parents do without the second.
bool TPasseMiseEnPageHtml::ParagraphEnd(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                                        int32_t& AMaxXPos) {
  const bool compact = (FDrawOptions & Option(THtmlDocument::doCompactMode)) != 0;
  // In compact mode a paragraph without text takes no line: the cursor just goes back to the left.
  if (!FTextHappened && compact) {
    ACurrentPos.X = ARect.Left;
    return true;
  }
  ABlock.EndingBlock() = true;
  bool resultat = NewLineIfNotAtStart(ARect, ACurrentPos, AMaxXPos);
  if (resultat && !compact && !EstBlocDe(ABlock.FParent, kConteneursSerres))
    resultat = NewLine(ARect, ACurrentPos, AMaxXPos);
  ABlock.EndingBlock() = false;
  return resultat;
}

// Lays out hbP, the other blocks that share its steps, and the legend of DrawFieldSet. Only hbP
// gets empty lines around it; the others end their line when FTextHappened says that something was
// placed.
bool TPasseMiseEnPageHtml::DrawParagraph(THtmlBlock& ABlock, const TRect& ARect,
                                         TPoint& ACurrentPos, int32_t& AMaxXPos) {
  const bool paragraphe = ABlock.BlockType() == hbP;
  if (paragraphe) {
    if (!ParagraphStart(ABlock, ARect, ACurrentPos, AMaxXPos)) return false;
  } else {
    if (!NewLineIfNotAtStart(ARect, ACurrentPos, AMaxXPos)) return false;
    OpenBlockRects(ABlock, ARect, ACurrentPos);
  }
  FTextHappened = false;
  const TRect contenu = ABlock.ContentRect(ARect, ACurrentPos);
  ACurrentPos = TPoint{contenu.Left, contenu.Top};
  // A true answer stops the block. Only the declared height is asked for here; children such as
  // pictures check their own room as they are placed.
  if (CheckVerticalRoom(contenu.Top, contenu.Top + ABlock.FHeight + ABlock.LostBottom(), ARect))
    return false;
  const bool fond = NeedsBackground(ABlock);
  int32_t maxXEnfants = ARect.Left;
  bool resultat = DrawChildNodes(ABlock, contenu, ACurrentPos, maxXEnfants);
  if (resultat) {
    GrowMaxX(ARect, contenu, maxXEnfants, AMaxXPos);
    // A cursor at the content's left edge stands on an empty line. Moved to ARect.Left, it reads
    // as a line start for the closing calls, which work on ARect: with 10 of padding, X goes from
    // 10 to 0.
    if (ACurrentPos.X <= contenu.Left) ACurrentPos.X = ARect.Left;
    if (paragraphe)
      resultat = ParagraphEnd(ABlock, ARect, ACurrentPos, AMaxXPos);
    else if (FTextHappened)
      resultat = NewLineEndingBlock(ABlock, ARect, ACurrentPos, AMaxXPos);
  }
  return CloseBlock(ABlock, ARect, contenu, ACurrentPos, AMaxXPos, fond, resultat);
}

// The break before the heading precedes OpenBlockRects, so that space stays outside the
// rectangles; the break after it precedes CloseBlock and falls inside. Neither depends on the
// cursor being past the line start.
bool TPasseMiseEnPageHtml::DrawHeading(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                                       int32_t& AMaxXPos) {
  if (!NewLine(ARect, ACurrentPos, AMaxXPos)) return false;
  OpenBlockRects(ABlock, ARect, ACurrentPos);
  const TRect contenu = ABlock.ContentRect(ARect, ACurrentPos);
  ACurrentPos = TPoint{contenu.Left, contenu.Top};
  const bool fond = NeedsBackground(ABlock);
  const bool resultat = DrawChildNodes(ABlock, contenu, ACurrentPos, AMaxXPos) &&
                        NewLine(ARect, ACurrentPos, AMaxXPos);
  return CloseBlock(ABlock, ARect, contenu, ACurrentPos, AMaxXPos, fond, resultat);
}

// Indents by three line heights on both sides. With a line height of 16, ARect.Left at 0 and a
// preferred width of 600, the text runs from 48 to 552.
bool TPasseMiseEnPageHtml::DrawQuote(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                                     int32_t& AMaxXPos) {
  if (!ParagraphStart(ABlock, ARect, ACurrentPos, AMaxXPos)) return false;
  const int32_t retrait = 3 * LineHeight();
  ACurrentPos.X = ARect.Left + retrait;
  const TSize taille = ABlock.PreferredSize(ARect, true);
  const TRect citation{ACurrentPos.X, ACurrentPos.Y, ARect.Left + taille.cx - retrait,
                       ACurrentPos.Y + taille.cy};
  const bool fond = NeedsBackground(ABlock);
  int32_t maxXEnfants = ACurrentPos.X;
  const bool resultat = DrawChildNodes(ABlock, citation, ACurrentPos, maxXEnfants) &&
                        ParagraphEnd(ABlock, ARect, ACurrentPos, AMaxXPos);
  GrowMaxX(ARect, citation, maxXEnfants, AMaxXPos);
  return CloseBlock(ABlock, ARect, citation, ACurrentPos, AMaxXPos, fond, resultat);
}

// Uses ARect itself as content box, with no line break before it, no background and no borders;
// the rectangles are closed even when the children fail.
bool TPasseMiseEnPageHtml::DrawCaption(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                                       int32_t& AMaxXPos) {
  FTextHappened = false;
  OpenBlockRects(ABlock, ARect, ACurrentPos);
  bool resultat = DrawChildNodes(ABlock, ARect, ACurrentPos, AMaxXPos);
  if (resultat && FTextHappened)
    resultat = NewLineEndingBlock(ABlock, ARect, ACurrentPos, AMaxXPos);
  CloseBlockRects(ABlock, ARect, ARect, ACurrentPos, AMaxXPos);
  return resultat;
}

// A third of the height of an M, made odd so that the marker has a middle pixel: 18 gives 6, then
// 7; 16 gives 5.
int32_t TPasseMiseEnPageHtml::BulletSize() {
  const int32_t taille = FCanvas->TextHeight(u"M") / 3;
  return taille % 2 == 0 ? taille + 1 : taille;
}

// Sets the state that DrawListItem and DrawListMarker read: the current list, its kind, the
// counter and the room for markers. All of it must be ready before the children are walked.
bool TPasseMiseEnPageHtml::DrawList(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                                    int32_t& AMaxXPos) {
  // Holds the nesting depth in FLiIndent and lowers it again on every way out, early returns and
  // exceptions included.
  struct TProfondeur {
    int32_t& Niveau;
    explicit TProfondeur(int32_t& ANiveau) : Niveau(++ANiveau) {}
    ~TProfondeur() { --Niveau; }
  } profondeur(FLiIndent);
  if (!NewLineIfNotAtStart(ARect, ACurrentPos, AMaxXPos)) return false;
  OpenBlockRects(ABlock, ARect, ACurrentPos);
  FCurrentUlOl = &ABlock;
  FOlSequence = ABlock.BlockType() == hbOl;
  FLiCounter = 0;
  if (FOlSequence) {
    const auto n = static_cast<int32_t>(std::count_if(
        ABlock.FChildNodes.begin(), ABlock.FChildNodes.end(),
        [](const auto& E) { return EstBlocDe(E.get(), TypeHtmlsBlock{hbLi}); }));
    int32_t largeur = 0;
    switch (ABlock.FOlAttribute) {
      case ABCUpper:
      case ABCLower:
        largeur = FCanvas->TextWidth(
            TNumerotation::IntToTypeNumerotation(n, TypeNumerotation::nABC));
        break;
      case RomanUpper:
      case RomanLower:
        // The last Roman numeral need not be the widest, VIII being wider than X, hence the
        // doubled width.
        largeur = 2 * FCanvas->TextWidth(
                          TNumerotation::IntToTypeNumerotation(n, TypeNumerotation::NRoman));
        break;
      default:
        largeur = FCanvas->TextWidth(Format(u"%d", {n}));
        break;
    }
    // Half as much again leaves room for the point after the number: a width of 14 gives 21.
    FLiLeftSpace = static_cast<int32_t>(1.5 * largeur);
  } else {
    FLiLeftSpace = BulletSize();
  }
  TRect contenu = ABlock.ContentRect(ARect, ACurrentPos);
  if (CheckVerticalRoom(contenu.Top,
                        contenu.Top + std::max(ABlock.FHeight, LineHeight()) + ABlock.LostBottom(),
                        ARect))
    return false;
  contenu.Left += FCanvas->TextHeight(u"M");
  ACurrentPos = TPoint{contenu.Left, contenu.Top};
  const bool fond = NeedsBackground(ABlock);
  const bool resultat = DrawChildNodes(ABlock, contenu, ACurrentPos, AMaxXPos);
  return CloseBlock(ABlock, ARect, contenu, ACurrentPos, AMaxXPos, fond, resultat);
}

bool TPasseMiseEnPageHtml::DrawListItem(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                                        int32_t& AMaxXPos) {
  const TRect contenu = ABlock.ContentRect(ARect, ACurrentPos);
  if (CheckVerticalRoom(contenu.Top, contenu.Top + LineHeight(), ARect)) return false;
  const int32_t puce = BulletSize();
  // This is the marker's right edge; the text starts one bullet further. With a content left of 20
  // and a bullet of 5, an unordered item gets 25 and 30; a numbered one with 21 of left space gets
  // 46 and 51.
  int32_t marque = contenu.Left + FLiLeftSpace;
  if (FOlSequence) {
    marque += puce;
    // Counted when measuring and when painting alike, as DrawList restarts from zero on each walk;
    // an item stopped by the check above takes no number.
    ++FLiCounter;
  }
  const int32_t texte = marque + puce;
  ACurrentPos = TPoint{texte, contenu.Top};
  ABlock.FRects.assign(1, TRect{texte, contenu.Top, contenu.Right, contenu.Top + LineHeight()});
  if (ABlock.LinesRecording()) ABlock.ResetLinesInfo(EnMesure());
  bool resultat = DrawChildNodes(ABlock, TRect{texte, contenu.Top, contenu.Right, contenu.Bottom},
                                 ACurrentPos, AMaxXPos);
  const auto& enfants = ABlock.FChildNodes;
  // The items of a nested list end their own lines, so a break after a closing list would leave an
  // empty line.
  const bool finParListe =
      !enfants.empty() && EstBlocDe(enfants.back().get(), TypeHtmlsBlock{hbUl, hbOl});
  // No break either when the cursor is already back at the text's left edge. An item without
  // children still gets one, so that its marker has a line.
  if (resultat && !finParListe && !(!enfants.empty() && ACurrentPos.X == texte))
    resultat = NewLine(ARect, ACurrentPos, AMaxXPos);
  if (!resultat) return false;
  ABlock.FRects[0].Bottom = ACurrentPos.Y;
  // Painted after the children because DrawListMarker reads the height just stored in the item's
  // rectangle.
  if (IsPainting()) DrawListMarker(ABlock, contenu, marque);
  const int32_t bas = ABlock.MarginBottom();
  if (CheckVerticalRoom(ACurrentPos.Y, ACurrentPos.Y + bas, ARect)) return false;
  ACurrentPos.Y += bas;
  ACurrentPos.X = ARect.Left;
  return true;
}

void TPasseMiseEnPageHtml::DrawListMarker(THtmlBlock& AItem, const TRect& AContent,
                                          int32_t AMarkerRight) {
  TBrush& pinceau = *FCanvas->GetBrush();
  // Restored at the end, because the brush is coloured here without SetBrushColor, which would
  // also have updated FCurrentBrushColor.
  const TColor couleurPinceau = pinceau.GetColor();
  const int32_t hauteurLigne = AItem.FRects[0].Height();
  if (FOlSequence) {
    String numero;
    switch (AItem.FOlAttribute) {
      case ABCUpper:
      case ABCLower:
        numero = TNumerotation::IntToTypeNumerotation(FLiCounter, TypeNumerotation::nABC);
        break;
      case RomanUpper:
      case RomanLower:
        numero = TNumerotation::IntToTypeNumerotation(FLiCounter, TypeNumerotation::NRoman);
        break;
      default:
        numero = Format(u"%d", {FLiCounter});
        break;
    }
    numero += u".";
    // The case is applied to the finished text: item 4 in RomanLower goes from "IV." to "iv.",
    // while digits stay as they are.
    if (AItem.FOlAttribute == ABCLower || AItem.FOlAttribute == RomanLower)
      numero = MinusculesInvariantes(numero);
    else
      numero = MajusculesInvariantes(numero);
    const TSize taille = FCanvas->TextExtent(numero);
    TRect boite{AMarkerRight - taille.cx, AContent.Top, AMarkerRight, AContent.Top + taille.cy};
    DrawTextW(FCanvas, numero, boite, DT_NOPREFIX | DT_RIGHT | DT_SINGLELINE);
    return;
  }
  const TColor couleur =
      AItem.GetColorFont() != clNone ? AItem.GetColorFont() : GetCouleurFondEtat(FBITI_DownMouseOn);
  TPen& stylo = *FCanvas->GetPen();
  stylo.SetStyle(psSolid);
  stylo.SetWidth(AItem.RealDPISize(1));
  stylo.SetColor(couleur);
  pinceau.SetStyle(bsSolid);
  pinceau.SetColor(couleur);
  TypeUlAttribute forme = FCurrentUlOl != nullptr ? FCurrentUlOl->FUlAttribute : ulNone;
  // A list without a shape of its own takes one by depth, repeating every five levels: depths 1
  // and 6 both give the value 0. DrawList has raised FLiIndent to at least 1 by then.
  if (forme == ulNone) forme = static_cast<TypeUlAttribute>((FLiIndent - 1) % 5);
  const int32_t s = BulletSize();
  // The marker is centred in the first line, not in the whole item: for an item 80 high with lines
  // of 16, a bullet of 5 sits 5 below the top.
  const int32_t hauteur = std::min(hauteurLigne, LineHeight());
  const int32_t y0 = AContent.Top + (hauteur - s) / 2;
  const TRect boite{AMarkerRight - s, y0, AMarkerRight, y0 + s};
  switch (forme) {
    case Disc:
      Ellipse(boite, 0);
      break;
    case Square:
      Rectangle(boite);
      break;
    case Circle:
      pinceau.SetStyle(bsClear);
      Ellipse(boite, 0);
      break;
    case Dash:
      DrawTick(*FCanvas, AMarkerRight - s, AContent.Top + hauteur / 2, s, tkLine, clBlack,
               clWhite);
      break;
    default:
      DrawTick(*FCanvas, AMarkerRight - FCanvas->TextHeight(u"M") / 2,
               AContent.Top + hauteur / 4, hauteur / 2, tkArrow, clBlack, clWhite);
      break;
  }
  pinceau.SetStyle(bsClear);
  pinceau.SetColor(couleurPinceau);
}

// The legend is measured first, as its height decides where the frame and the content start, and
// laid out for good after the background, which would otherwise cover it.
bool TPasseMiseEnPageHtml::DrawFieldSet(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                                        int32_t& AMaxXPos) {
  if (!NewLineIfNotAtStart(ARect, ACurrentPos, AMaxXPos)) return false;
  OpenBlockRects(ABlock, ARect, ACurrentPos);
  TRect contenu = ABlock.ContentRect(ARect, ACurrentPos);
  auto& enfants = ABlock.FChildNodes;
  THtmlBlock* legende = !enfants.empty() && EstBlocDe(enfants.front().get(), TypeHtmlsBlock{hbLegend})
                            ? static_cast<THtmlBlock*>(enfants.front().get())
                            : nullptr;
  TRect boiteLegende{};
  int32_t largeurLegende = 0;
  int32_t y = ACurrentPos.Y;
  if (legende != nullptr) {
    boiteLegende = TRect{contenu.Left + FButtonSpace, ABlock.FRects[0].Top,
                         contenu.Right - FButtonSpace, ARect.Bottom};
    const TypeDrawOptions options = FDrawOptions;
    // DrawParagraph takes its mode from FDrawOptions, so measuring is forced and page cutting
    // turned off for this one call; the options come back even after an exception.
    FDrawOptions = static_cast<TypeDrawOptions>((FDrawOptions | Option(THtmlDocument::doCalcSize)) &
                                                ~Option(THtmlDocument::doMultiPages));
    TPoint p{boiteLegende.Left, boiteLegende.Top};
    int32_t maxX = boiteLegende.Left;
    bool mesuree = false;
    try {
      mesuree = DrawParagraph(*legende, boiteLegende, p, maxX);
    } catch (...) {
      FDrawOptions = options;
      throw;
    }
    FDrawOptions = options;
    if (!mesuree) {
      BreakPage(ACurrentPos.Y);
      return false;
    }
    boiteLegende.Bottom = p.Y;
    // An X position rather than a width: the rightmost one the legend reached.
    largeurLegende = maxX;
    // The frame's top passes at mid-height of the legend: for a legend from 100 to 120, it lies at
    // 110.
    ABlock.FRects[1].Top = boiteLegende.Top + boiteLegende.Height() / 2;
    contenu = OffsetRect(contenu, 0, boiteLegende.Height());
    contenu.Bottom = ARect.Bottom;
    y = boiteLegende.Bottom;
  }
  if (CheckVerticalRoom(y, y + ABlock.FHeight + ABlock.LostBottom(), ARect)) return false;
  ACurrentPos = TPoint{contenu.Left, contenu.Top};
  const size_t premier = legende != nullptr ? 1 : 0;
  const bool fond = NeedsBackground(ABlock);
  bool resultat = true;
  // A failed child does not stop the loop, but its false result is kept.
  for (size_t i = premier; i < enfants.size(); ++i) {
    int32_t maxXEnfant = contenu.Left;
    if (!DrawNode(*enfants[i], contenu, ACurrentPos, maxXEnfant, false)) resultat = false;
    GrowMaxX(ARect, contenu, maxXEnfant, AMaxXPos);
  }
  if (resultat) {
    if (ACurrentPos.X <= contenu.Left) ACurrentPos.X = ARect.Left;
    resultat = NewLineEndingBlock(ABlock, ARect, ACurrentPos, AMaxXPos);
  }
  // CloseBlock is not used here, because the legend has to come between the background and the
  // borders.
  CloseBlockRects(ABlock, ARect, contenu, ACurrentPos, AMaxXPos);
  if (fond) PaintBackground(ABlock, contenu, premier);
  if (legende != nullptr) {
    // Laid out again in both modes, so that its text has the same rectangles.
    TPoint p{boiteLegende.Left, boiteLegende.Top};
    int32_t maxX = boiteLegende.Left;
    DrawParagraph(*legende, boiteLegende, p, maxX);
    // The full-width rectangles left by DrawParagraph give way to a single box that ends where the
    // measured text did.
    legende->FRects.assign(1, TRect{boiteLegende.Left + legende->MarginLeft(ARect.Width()),
                                    boiteLegende.Top,
                                    largeurLegende - legende->MarginRight(ARect.Width()), p.Y});
    legende->FCalcRects.clear();
  }
  if (IsPainting()) DrawBorders(ABlock);
  return resultat;
}
