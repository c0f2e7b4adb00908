// The document's walk: Draw, lines, fonts, vertical room and pages.
#include "CommunProduits/Affichage/Dessin/Html/PasseMiseEnPageHtml.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Plateforme/Horloge.h"

KZ_CHAINE_RESSOURCE(KzDrawHTML, PagesInconnues,
                    u"Il faut d'abord faire appel à GetPagesHeights avant d'utiliser le mode "
                    u"multi-pages");
KZ_CHAINE_RESSOURCE(KzDrawHTML, IndexPage, u"Index page incorrect !");
// Thrown by BreakPage at the end of a painted page and caught in Dessiner: control flow rather
// than a failure.
KZ_CHAINE_RESSOURCE(KzDrawHTML, NouvellePage, u"new page !");
KZ_CHAINE_RESSOURCE(KzDrawHTML, DepassementImpression,
                    u"Dépassement de taille lors de l'impression !");
KZ_CHAINE_RESSOURCE(KzDrawHTML, ContenuNul, u"Null content !");

namespace {

// The height a measuring drawing may take.
constexpr int32_t kHauteurMesure = 0xFFFF;
// The highest LastY, the sum of the cuts painted so far, with which StartLayout still begins a
// page.
constexpr int32_t kDernierePageY = 0xFFFE;

// What Draw puts back on the canvas whatever happens in the walk.
class TRestaurationCanevas {
 public:
  explicit TRestaurationCanevas(TCanvas& ACanvas)
      : FCanvas(ACanvas),
        FTaille(ACanvas.GetFont()->GetSize()),
        FNom(ACanvas.GetFont()->GetName()),
        FStyle(ACanvas.GetFont()->GetStyle()),
        FCouleurTexte(ACanvas.GetFont()->GetColor()),
        FCouleurFond(ACanvas.GetBrush()->GetColor()),
        FStyleFond(ACanvas.GetBrush()->GetStyle()),
        FCouleurStylo(ACanvas.GetPen()->GetColor()),
        FStyleStylo(ACanvas.GetPen()->GetStyle()),
        FLargeurStylo(ACanvas.GetPen()->GetWidth()) {}
  // A copy would write the saved values back a second time, at its own end of life.
  TRestaurationCanevas(const TRestaurationCanevas&) = delete;
  TRestaurationCanevas& operator=(const TRestaurationCanevas&) = delete;
  ~TRestaurationCanevas() {
    TFont& police = *FCanvas.GetFont();
    police.SetColor(FCouleurTexte);
    police.SetSize(FTaille);
    police.SetName(FNom);
    police.SetStyle(FStyle);
    FCanvas.GetBrush()->SetColor(FCouleurFond);
    FCanvas.GetBrush()->SetStyle(FStyleFond);
    FCanvas.GetPen()->SetColor(FCouleurStylo);
    FCanvas.GetPen()->SetStyle(FStyleStylo);
    FCanvas.GetPen()->SetWidth(FLargeurStylo);
  }

 private:
  TCanvas& FCanvas;
  int32_t FTaille;
  String FNom;
  TFontStyles FStyle;
  TColor FCouleurTexte, FCouleurFond;
  TBrushStyle FStyleFond;
  TColor FCouleurStylo;
  TPenStyle FStyleStylo;
  int32_t FLargeurStylo;
};

// Accepts null because FCurrInline is null at the start of each block.
bool EstAligne(const THtmlContent* ANoeud) { return ANoeud != nullptr && ANoeud->IsHAligned(); }

}  // namespace

TRect THtmlDocument::Draw(TCanvas& ACanvas, const TRect& ARect, TypeDrawOptions AOptions,
                          TypeDrawErrors& AErrors) {
  const TRestaurationCanevas restauration(ACanvas);
  FCanvas = &ACanvas;
  // FCanvas stays set after the call without owning the canvas; this weak reference lets later
  // calls find out whether it still exists.
  FCanvasVivant = ACanvas.ReferenceFaible();
  FLastDrawRect = ARect;
  FDrawOptions = AOptions;
  AErrors = 0;
  const int64_t debut = Horloge().Tick();
  FStatistiques.Loaded = false;
  ++FStatistiques.Dessins;
  // Comes after the canvas and the options are stored, since the ratio is computed from both.
  UpdateCanvasFontRatio();
  if (!DocumentReady()) {
    try {
      PrepareDocument();
    } catch (const Exception&) {
      // A failed parse is reported as a bit, and the pass still runs: Dessiner paints the
      // background before it finds the document not ready.
      AErrors |= static_cast<TypeDrawErrors>(1u << deNotFinished);
    }
  }
  const TRect resultat = TPasseMiseEnPageHtml(*this, ACanvas, AOptions).Dessiner(ARect, AErrors);
  if (!DocumentReady()) return resultat;
  // Elapsed ticks are turned into a fraction of a day: 864 give 0.00001.
  constexpr double kMillisecondesJour = 86400000.0;
  FStatistiques.DrawingTime = static_cast<double>(Horloge().Tick() - debut) / kMillisecondesJour;
  FStatistiques.Loaded = (AOptions & Option(THtmlDocument::doCalcSize)) == 0;
  return resultat;
}

// Works by one measuring Draw with FPages.Size set, during which CheckVerticalRoom collects the
// cuts. The distances between cuts then become the page heights, and the page state is rewound for
// painting.
const std::vector<int32_t>& THtmlDocument::GetPagesHeights(TCanvas& ACanvas, const TRect& ARect,
                                                           int32_t APageHeight,
                                                           TypeDrawOptions AOptions) {
  // The cuts are where the first line of each next page starts: each page ends there.
  FPages.Size = APageHeight;
  TypeDrawErrors erreurs = 0;
  const TRect mesure =
      Draw(ACanvas, ARect,
           static_cast<TypeDrawOptions>(AOptions | Option(THtmlDocument::doCalcSize) |
                                        Option(doMultiPages)),
           erreurs);
  std::vector<int32_t> hauteurs;
  // With the content top at 10, cuts at 980 and 1950, a measured bottom of 2300 and pages of 1000,
  // the heights are 970, 970 and 1000.
  int32_t haut = ARect.Top + GetDocMargin();
  for (const int32_t coupe : FPages.SuggestedCuts) {
    hauteurs.push_back(coupe - haut);
    haut = coupe;
  }
  // The last page gets at least the full page height, and more if the measured rest needs it.
  hauteurs.push_back(std::max(APageHeight, mesure.Bottom - haut));
  FPages.Heights = std::move(hauteurs);
  // A LastY below 1 makes StartLayout treat the next painting as the first page.
  FPages.LastY = 0;
  FPages.Index = 0;
  FPages.SumTop = 0;
  FPages.Size = 0;
  return FPages.Heights;
}

TPasseMiseEnPageHtml::TPasseMiseEnPageHtml(THtmlDocument& ADocument, TCanvas& ACanvas,
                                           TypeDrawOptions AOptions)
    : FDocument(ADocument), FCanvas(&ACanvas), FDrawOptions(AOptions) {}

TPasseMiseEnPageHtml::~TPasseMiseEnPageHtml() = default;

// Paints the background, walks the tree inside the margins and returns the room taken. The right
// edge comes from the widest position reached and the bottom from the last line or cut, each with
// the margin added.
TRect TPasseMiseEnPageHtml::Dessiner(const TRect& ARect, TypeDrawErrors& AErrors) {
  TRect resultat = ARect;
  resultat.Bottom = resultat.Top;
  FDestRect = ARect;
  if (IsPainting()) {
    if ((FDrawOptions & Option(THtmlDocument::doDoNotEraseBkg)) == 0) {
      TBrush& pinceau = *FCanvas->GetBrush();
      // The palette's background serves when the document has no colour of its own or the canvas
      // brush is clear.
      const TColor fond =
          FDocument.GetColorBack() == clNone || pinceau.GetStyle() == bsClear
              ? FDocument.Palette().GetBackgroundColor()
              : FDocument.Palette().AutoColor(FDocument.GetColorBack(), FDocument.GetSelected());
      pinceau.SetStyle(bsSolid);
      pinceau.SetColor(fond);
      FCurrentBrushColor = fond;
      FCanvas->FillRect(ARect);
    }
    // Called after the fill and before any text, so what the handler draws lies under the text. It
    // is called even when doDoNotEraseBkg skips the fill.
    if (FDocument.OnBackgroundReady) FDocument.OnBackgroundReady(FDocument, *FCanvas, ARect);
    FCanvas->GetBrush()->SetStyle(bsClear);
  }
  if (!FDocument.DocumentReady()) return resultat;

  const int32_t marge = FDocument.GetDocMargin();
  FDestRect =
      TRect{ARect.Left + marge, ARect.Top + marge, ARect.Right - marge, ARect.Bottom - marge};
  FDocument.FPages.SuggestedCuts.clear();
  // The first rectangle will hold the full width, the second the extent of the text; both start
  // empty at the top left corner and are completed after the walk.
  FDocument.FRects.assign(2, TRect{FDestRect.Left, FDestRect.Top, FDestRect.Left, FDestRect.Top});
  FGraphics = CreerGraphicsAntiAlias(*FCanvas);

  int32_t maxX = 0;
  TPoint p{FDestRect.Left, FDestRect.Top};
  ResetLine();
  // Stands outside the try: painting pages before their heights are known raises to the caller,
  // whereas a page end met during the walk is caught below.
  StartLayout(p);
  try {
    if (!DrawChildNodes(FDocument, FDestRect, p, maxX))
      AErrors |= static_cast<TypeDrawErrors>(1u << THtmlDocument::deNotFinished);
  } catch (const EMultiPageException&) {
    AErrors |= static_cast<TypeDrawErrors>(1u << THtmlDocument::deNotFinished);
  }
  FGraphics.reset();

  // A cut may lie below the position the walk had reached; FCurrentCut is 0 when there was none.
  resultat.Bottom = std::max(p.Y, FCurrentCut) + marge;
  // A last line without a line break has not been added to p.Y yet, so its height is added here.
  if (!EnPages() && p.X > FDestRect.Left) resultat.Bottom += LineHeight();
  if (maxX == 0)
    maxX = p.X > FDestRect.Left && resultat.Bottom > FDestRect.Bottom ? p.X : FDestRect.Left;
  resultat.Right = maxX + marge;
  FDocument.FRects[0].Right = FDestRect.Right;
  FDocument.FRects[0].Bottom = resultat.Bottom;
  FDocument.FRects[1].Right = resultat.Right;
  FDocument.FRects[1].Bottom = p.Y;
  return resultat;
}

// Wipes what the last drawing left on the nodes, then sets the vertical start. Outside paged
// painting the page state is cleared; in paged painting the start is shifted so that the current
// page's first line falls at the top.
void TPasseMiseEnPageHtml::StartLayout(TPoint& ACurrentPos) {
  FCurrentCut = 0;
  FDocument.FFullyVisible = true;
  for (THtmlContent* noeud : FDocument.FFlatChildNodes) {
    noeud->FRects.clear();
    noeud->FDrawBorderRect = TRect{};
    noeud->FFullyVisible = true;
  }
  // A document without a font name or size takes the canvas's, and keeps it for later drawings.
  if (FDocument.FftName.empty()) FDocument.FftName = FCanvas->GetFont()->GetName();
  if (FDocument.FftSize == 0) FDocument.FftSize = FCanvas->GetFont()->GetSize();
  THtmlDocument::TPages& pages = FDocument.FPages;
  if (!EnPages() || EnMesure()) {
    pages.Heights.clear();
    pages.LastY = 0;
    pages.Index = 0;
    pages.SumTop = 0;
    // Dessiner hands FDestRect to the walk after this call, so the walk sees the extended bottom,
    // 65535 below the top. FPages.Size is left alone when measuring because CheckVerticalRoom cuts
    // with it.
    if (EnMesure())
      FDestRect.Bottom = FDestRect.Top + kHauteurMesure;
    else
      pages.Size = 0;
    return;
  }
  if (pages.LastY < 1) {
    pages.LastY = 0;
    pages.Index = 0;
    pages.SumTop = FDestRect.Top;
    if (pages.Heights.empty())
      throw EMultiPageException(ChargerChaine(KzDrawHTML_RS_PagesInconnues));
  } else if (pages.LastY > kDernierePageY) {
    throw EContentException(ChargerChaine(KzDrawHTML_RS_DepassementImpression));
  } else {
    // Starts above the page by what was already painted. With a top of 10 and a first cut at 980,
    // page two starts at 10 + 10 - 980 = -960; the line that lay 970 below the start now falls at
    // 10. SumTop gains one top a page because each cut in LastY includes one.
    ACurrentPos.Y = FDestRect.Top + pages.SumTop - pages.LastY;
    pages.SumTop += FDestRect.Top;
  }
}

// Puts the node's colours and font on the canvas and raises the line height to fit. It must be
// called again after children are drawn, since they leave their own font behind.
void TPasseMiseEnPageHtml::ApplyNodeFont(THtmlContent& ANode) {
  FCurrContent = &ANode;
  ANode.ResolveStyles();
  TFont& police = *FCanvas->GetFont();
  police.SetColor(ANode.GetColorFont());
  // Saved before the node's own colour replaces it: this is the colour behind the node, with which
  // Redessiner erases.
  ANode.FBckUpBrushColor = FCurrentBrushColor;
  TBrush& pinceau = *FCanvas->GetBrush();
  if (&ANode == &FDocument) {
    pinceau.SetStyle(bsClear);
  } else if (ANode.GetColorBack() == clNone) {
    pinceau.SetStyle(bsClear);
    if (FDocument.GetColorBack() != clNone) FCurrentBrushColor = FDocument.GetColorBack();
  } else {
    pinceau.SetStyle(bsSolid);
    pinceau.SetColor(ANode.GetColorBack());
    FCurrentBrushColor = ANode.GetColorBack();
  }
  const int32_t taille = NodeFontSize(ANode);
  // The size of a space is measured again only when the font differs or FCurrTxtSize has been
  // zeroed, which is how Redessiner forces it.
  if (FCurrTxtSize.cy == 0 || police.GetSize() != taille ||
      police.GetStyle() != ANode.GetFontStyles() || police.GetName() != ANode.GetFontName()) {
    police.SetStyle(ANode.GetFontStyles());
    if (!ANode.GetFontName().empty()) police.SetName(ANode.GetFontName());
    police.SetSize(taille);
    FCurrTxtSize = FCanvas->TextExtent(u" ");
  }
  // The line takes the tallest font met on it: 16 then 24 gives 24, until ResetLine.
  FLineSize = std::max(FLineSize, FCurrTxtSize.cy);
}

// Starts from the document's size, lets the node's own size replace it, adds the node's delta and
// scales the result last.
int32_t TPasseMiseEnPageHtml::NodeFontSize(const THtmlContent& ANode) {
  int32_t taille = FDocument.FftSize;
  // doForceFontSize keeps the document's size for every node except those with FOverrideFtSize.
  if (ANode.FOverrideFtSize || (FDrawOptions & Option(THtmlDocument::doForceFontSize)) == 0) {
    if (ANode.FFtUnit == puPx && ANode.FftSize != 0) {
      // A scratch font with the canvas font's settings converts a pixel height to a font size,
      // leaving the canvas untouched.
      TFont police;
      police.Assign(*FCanvas->GetFont());
      police.SetHeight(ANode.FftSize);
      taille = std::abs(police.GetSize());
    } else if (ANode.FFtUnit == puPt && ANode.FftSize != 0) {
      taille = ANode.FftSize;
    }
  }
  taille += ANode.FDeltaFtSize;
  if (taille == 0) taille = FDocument.FftSize;
  // A size of 8 with a delta of -10 gives -2, which is raised to 1 before scaling.
  return ANode.RealSize(std::max(1, taille));
}

// A zero FLineSize means that no font was applied since the last ResetLine, so the current node's
// font is applied to get one. Text of 16 with input growth of 2 above and 2 below gives 20.
int32_t TPasseMiseEnPageHtml::LineHeight() {
  if (FLineSize == 0) {
    if (FCurrContent == nullptr) throw EContentException(ChargerChaine(KzDrawHTML_RS_ContenuNul));
    ApplyNodeFont(*FCurrContent);
  }
  return FLineSize + FIncreaseLineInputTop + FIncreaseLineInputBottom;
}

// Ends the current line and moves to the start of the next; false when there is no room, with the
// height of the line not added to Y.
bool TPasseMiseEnPageHtml::NewLine(const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  // A line on which nothing was measured is as high as a space in the current font.
  if (FLineSize == 0) FLineSize = FCurrTxtSize.cy;
  const int32_t h = FCurrContent != nullptr
                        ? FCurrContent->LineHeightPx(LineHeight(), FLineSpacingPx)
                        : FLineSize + FLineSpacingPx;
  int32_t x = ARect.Left;
  THtmlBlock* bloc =
      FCurrInline != nullptr && FCurrInline->IsHAligned() ? FCurrInline->GetParentBlock() : nullptr;
  // While MeasureAlignedBlock records, the finished line is noted; otherwise the offset recorded
  // for the coming line is added to the left edge.
  if (bloc != nullptr) {
    if (bloc->LinesRecording())
      bloc->AddLineInfo(FCurrInline, ARect, ACurrentPos);
    else
      x += NextLineInfo(*bloc).LineOffsetX;
  }
  if (CheckVerticalRoom(ACurrentPos.Y, ACurrentPos.Y + h, ARect)) return false;
  MoveX(ACurrentPos, x, AMaxXPos);
  // With pages, CheckVerticalRoom never looks at ARect, so the rectangle's bottom is tested here.
  if (ARect.Bottom < ACurrentPos.Y + h) return false;
  ACurrentPos.Y += h;
  ResetLine();
  FIgnoreSpace = true;
  return true;
}

bool TPasseMiseEnPageHtml::NewLineIfNotAtStart(const TRect& ARect, TPoint& ACurrentPos,
                                               int32_t& AMaxXPos) {
  // At the left edge the line is still empty, and breaking it would add a blank one.
  if (ACurrentPos.X <= ARect.Left) return true;
  return NewLine(ARect, ACurrentPos, AMaxXPos);
}

bool TPasseMiseEnPageHtml::NewLineEndingBlock(THtmlBlock& ABlock, const TRect& ARect,
                                              TPoint& ACurrentPos, int32_t& AMaxXPos) {
  ABlock.EndingBlock() = true;
  const bool resultat = NewLineIfNotAtStart(ARect, ACurrentPos, AMaxXPos);
  ABlock.EndingBlock() = false;
  return resultat;
}

// Takes the next recorded line, so each call moves the replay on; call it once a line.
TypeLineInfo TPasseMiseEnPageHtml::NextLineInfo(THtmlBlock& ABlock) {
  const TypeLineInfo ligne = ABlock.NextLineInfo();
  if (ABlock.HasLinesInfo()) FFirstOfTheLine = true;
  return ligne;
}

// The zero height stands for "not measured yet", which LineHeight and NewLine test.
void TPasseMiseEnPageHtml::ResetLine() {
  FLineSize = 0;
  FIncreaseLineInputTop = 0;
  FIncreaseLineInputBottom = 0;
  FFirstOfTheLine = true;
}

// Keeps the largest growth of the line: inputs asking 2 and 4 above give 4, not 6.
void TPasseMiseEnPageHtml::GrowLineForInput(int32_t ATop, int32_t ABottom) {
  FIncreaseLineInputTop = std::max(FIncreaseLineInputTop, ATop);
  FIncreaseLineInputBottom = std::max(FIncreaseLineInputBottom, ABottom);
}

void TPasseMiseEnPageHtml::MoveX(TPoint& ACurrentPos, int32_t AX, int32_t& AMaxXPos) {
  ACurrentPos.X = AX;
  AMaxXPos = std::max(AMaxXPos, AX);
}

// Adds the inset between the inner and the outer right edge: X at 200 with edges at 290 and 300
// gives 210.
void TPasseMiseEnPageHtml::GrowMaxX(const TRect& ARect, const TRect& AInner, int32_t AX,
                                    int32_t& AMaxXPos) {
  AMaxXPos = std::max(AMaxXPos, AX + ARect.Right - AInner.Right);
}

// True means no room, and only without pages. With pages the result is false: an overflow is noted
// as a cut when measuring, and ends the page by an exception when painting.
bool TPasseMiseEnPageHtml::CheckVerticalRoom(int32_t ATop, int32_t ABottom, const TRect& ARect) {
  bool pasDePlace = false;
  if (EnPages()) {
    if (FPageBreak) return false;
    const THtmlDocument::TPages& pages = FDocument.FPages;
    // Measuring uses the one height asked for, painting the height kept for the current page, as
    // these may differ.
    int32_t hauteurPage = pages.Size;
    if (IsPainting()) {
      if (pages.Index < 0 || static_cast<size_t>(pages.Index) >= pages.Heights.size())
        throw EMultiPageException(ChargerChaine(KzDrawHTML_RS_IndexPage));
      hauteurPage = pages.Heights[static_cast<size_t>(pages.Index)];
    }
    if (ABottom - FDestRect.Top > hauteurPage) {
      std::vector<int32_t>& coupes = FDocument.FPages.SuggestedCuts;
      if (EnMesure()) {
        // Measuring runs on without going back to the top, so the next cut is due one page height
        // after the last. With pages of 1000 and a cut at 980, a bottom of 1500 passes and one of
        // 1990 cuts.
        if (!coupes.empty() && ABottom < hauteurPage + coupes.back()) return false;
        coupes.push_back(ATop);
      }
      BreakPage(ATop);
    }
  } else {
    pasDePlace = ARect.Bottom < ABottom;
  }
  FSizeOverflow = pasDePlace;
  return pasDePlace;
}

// Measuring only remembers the cut and goes on; painting prepares the next page's state and leaves
// the walk.
void TPasseMiseEnPageHtml::BreakPage(int32_t ATop) {
  if (!EnPages() || FPageBreak) return;
  FCurrentCut = ATop;
  if (EnMesure()) return;
  // ATop is in the coordinates of this page, top included; StartLayout makes up for that with
  // SumTop.
  FDocument.FPages.LastY += ATop;
  ++FDocument.FPages.Index;
  // Stays set for the rest of this pass, so later room checks cannot break the same page twice.
  // The next page is painted by a new pass.
  FPageBreak = true;
  throw EMultiPageException(ChargerChaine(KzDrawHTML_RS_NouvellePage));
}

void TPasseMiseEnPageHtml::MarkNotFullyVisible(THtmlContent& ANode) {
  if (&ANode == &FDocument) {
    FDocument.FFullyVisible = false;
    return;
  }
  // A node cut short makes its ancestors incomplete too; the document's own mark changes only when
  // it is the node passed.
  for (THtmlContent* noeud = &ANode; noeud != nullptr && noeud != &FDocument;
       noeud = noeud->FParent)
    noeud->FFullyVisible = false;
}

bool TPasseMiseEnPageHtml::DrawChildNodes(THtmlContent& ANode, const TRect& ARect,
                                          TPoint& ACurrentPos, int32_t& AMaxXPos) {
  // Nothing can be placed in such a width, which counts as success only for a node that clips its
  // overflow.
  if (ARect.Width() < 1) return ANode.ClipsOverflow();
  ApplyNodeFont(ANode);
  FIgnoreSpace = true;
  // The lengths are taken in the document's font, which ApplyNodeFont has just put on the canvas.
  if (&ANode == &FDocument) MeasureLengths();
  bool resultat = true;
  for (const auto& enfant : ANode.FChildNodes) {
    resultat = DrawNode(*enfant, ARect, ACurrentPos, AMaxXPos, false);
    AMaxXPos = std::max(AMaxXPos, ACurrentPos.X);
    // The overflow of a child that clips is expected, so its siblings are still drawn.
    if (!resultat && enfant->ClipsOverflow()) {
      resultat = true;
    } else if (!resultat) {
      MarkNotFullyVisible(ANode);
      break;
    }
  }
  return resultat;
}

// Lays out one node and its content; false stops the siblings unless the node clips. AInAlignPass
// leaves the recorded line offsets alone, as Redessiner needs for a node painted again at its kept
// place.
bool TPasseMiseEnPageHtml::DrawNode(THtmlContent& ANode, const TRect& ARect, TPoint& ACurrentPos,
                                    int32_t& AMaxXPos, bool AInAlignPass) {
  // This is the state Redessiner puts back to paint the node alone.
  if (IsPainting()) {
    ANode.FBckUpTopLeftPos = ACurrentPos;
    ANode.FBckUpDrawingRect = ARect;
    ANode.FBckUpLineSize = FLineSize;
    ANode.FBckUpIncreaseLineInputTop = FIncreaseLineInputTop;
    ANode.FBckUpIncreaseLineInputBottom = FIncreaseLineInputBottom;
    ANode.FBckUpBrushColor = FCurrentBrushColor;
    ANode.FBckUpFirstOfTheLine = FFirstOfTheLine;
  }
  if (ANode.FHidden) return true;
  if (auto* bloc = dynamic_cast<THtmlBlock*>(&ANode)) {
    // A page break thrown out of NewLineEndingBlock leaves this flag up, so it is lowered on each
    // visit.
    bloc->EndingBlock() = false;
    FIgnoreSpace = true;
    ApplyNodeFont(*bloc);
    // With equal top and bottom, this only asks whether the start position is already past the
    // end.
    if (CheckVerticalRoom(ACurrentPos.Y, ACurrentPos.Y, ARect)) return false;
    bool resultat = true;
    // A kind without a routine draws nothing here and counts as done.
    if (const TRoutineBloc routine = RoutineBloc(bloc->BlockType())) {
      if (!AInAlignPass) {
        // The block interrupts a line of aligned text, whose owner must hear of it below.
        THtmlBlock* parent = EstAligne(FCurrInline) ? FCurrInline->GetParentBlock() : nullptr;
        if (bloc->IsHAligned()) {
          // The lines are measured again only when those kept were made for another rectangle;
          // they are then rewound so that drawing reads them from the first.
          if (!bloc->LinesMadeFor(ARect)) MeasureAlignedBlock(*bloc, ARect, ACurrentPos, AMaxXPos);
          bloc->RestoreLineModulos();
          bloc->RewindLines();
          bloc->OffsetNextInline() = true;
        }
        if (parent != nullptr) {
          // While recording, the interrupted line is noted here, as no NewLine may do it. In
          // replay the text after the block starts a line and needs that line's offset.
          if (parent->LinesRecording())
            parent->AddLineInfo(FCurrInline, ARect, ACurrentPos);
          else
            parent->OffsetNextInline() = true;
        }
      }
      // NewLine finds the aligned block through FCurrInline; left set, the inner lines would count
      // for the outer block.
      FCurrInline = nullptr;
      resultat = (this->*routine)(*bloc, ARect, ACurrentPos, AMaxXPos);
    }
    FLastBlock = bloc;
    ApplyNodeFont(*bloc);
    ResetLine();
    return resultat;
  }
  auto& enLigne = static_cast<THtmlInLine&>(ANode);
  FCurrInline = &enLigne;
  const bool trait = enLigne.InLineType() == hiBr || enLigne.InLineType() == hiHr;
  // Applying a font can raise the line height, so a break or rule gets none before it is drawn.
  if (!trait) ApplyNodeFont(enLigne);
  if (!AInAlignPass && enLigne.IsHAligned()) {
    THtmlBlock* parent = enLigne.GetParentBlock();
    // The offset is applied to the first inline of a line, then the flag is lowered so that the
    // following ones are not shifted again.
    if (parent != nullptr && parent->HasLinesInfo() && !parent->LinesRecording() &&
        parent->OffsetNextInline()) {
      const TypeLineInfo ligne = NextLineInfo(*parent);
      // A rule uses up its line's record but is not moved by it.
      if (enLigne.InLineType() != hiHr) ACurrentPos.X += ligne.LineOffsetX;
      parent->OffsetNextInline() = false;
    }
  }
  if (CheckVerticalRoom(ACurrentPos.Y, ACurrentPos.Y, ARect)) return false;
  // Saved again because the offset may have moved the position since the first save.
  if (IsPainting()) enLigne.FBckUpTopLeftPos = ACurrentPos;
  const bool resultat = DrawInline(enLigne, ARect, ACurrentPos, AMaxXPos);
  FinishBorders(enLigne, ACurrentPos, AMaxXPos);
  ApplyNodeFont(enLigne);
  if (ACurrentPos.X > ARect.Left) FFirstOfTheLine = false;
  return resultat;
}

// Null for kinds DrawNode skips. MeasureAlignedBlock calls the result unchecked, which holds
// because DrawNode reaches it only after finding a routine.
TPasseMiseEnPageHtml::TRoutineBloc TPasseMiseEnPageHtml::RoutineBloc(TypeHtmlBlock AKind) {
  switch (AKind) {
    case hbDiv:
    case hbP:
      return &TPasseMiseEnPageHtml::DrawParagraph;
    case hbH1:
    case hbH2:
    case hbH3:
    case hbH4:
    case hbH5:
    case hbH6:
      return &TPasseMiseEnPageHtml::DrawHeading;
    case hbUl:
    case hbOl:
      return &TPasseMiseEnPageHtml::DrawList;
    case hbLi:
      return &TPasseMiseEnPageHtml::DrawListItem;
    case hbBlockquote:
      return &TPasseMiseEnPageHtml::DrawQuote;
    case hbFieldSet:
      return &TPasseMiseEnPageHtml::DrawFieldSet;
    case hbCaption:
      return &TPasseMiseEnPageHtml::DrawCaption;
    case hbTable:
      return &TPasseMiseEnPageHtml::DrawTable;
    default:
      return nullptr;
  }
}

bool TPasseMiseEnPageHtml::DrawInline(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos,
                                      int32_t& AMaxXPos) {
  switch (ANode.InLineType()) {
    case hiText:
      return DrawTextRun(ANode, ARect, ACurrentPos, AMaxXPos);
    case hiBr:
      return DrawLineBreak(ANode, ARect, ACurrentPos, AMaxXPos);
    case hiHr:
      return DrawRule(ANode, ARect, ACurrentPos, AMaxXPos);
    case hiImg:
      return DrawPicture(ANode, ARect, ACurrentPos, AMaxXPos);
    case hiPlimFont:
      return DrawGlyph(ANode, ARect, ACurrentPos, AMaxXPos);
    case hiInput:
      return DrawInput(ANode, ARect, ACurrentPos, AMaxXPos);
    case hiSelect:
      return DrawSelect(ANode, ARect, ACurrentPos, AMaxXPos);
    case hiTextArea:
      return DrawTextArea(ANode, ARect, ACurrentPos, AMaxXPos);
    default:
      return DrawInlineContainer(ANode, ARect, ACurrentPos, AMaxXPos);
  }
}

// Runs the block's routine once without painting, to record its lines. The position is copied and
// AMaxXPos is passed by value, so the caller's values do not move.
void TPasseMiseEnPageHtml::MeasureAlignedBlock(THtmlBlock& ABlock, const TRect& ARect,
                                               const TPoint& ACurrentPos, int32_t AMaxXPos) {
  // Measuring and painting both replay what this pass records, so that they place the same.
  const TypeDrawOptions options = FDrawOptions;
  FDrawOptions = static_cast<TypeDrawOptions>(FDrawOptions | Option(THtmlDocument::doCalcSize));
  ABlock.ResetLinesInfo(true);
  ABlock.SetLinesRect(ARect);
  // From here NewLine and DrawNode add lines to the block instead of reading offsets from it.
  ABlock.LinesRecording() = true;
  TPoint p = ACurrentPos;
  // A walk field that the trial run changes must be saved here, or the real drawing would start
  // from the trial's end. The font and brush are put back by ApplyNodeFont below.
  const auto etat = std::tuple(FCurrInline, FLineSize, FIncreaseLineInputTop,
                               FIncreaseLineInputBottom, FFirstOfTheLine, FIgnoreSpace,
                               FTextHappened, FLastBlock, FSizeOverflow, FCurrentCut);
  FCurrInline = nullptr;
  // An exception ends the recording early, keeps the lines noted so far and still lets the state
  // be restored.
  try {
    (this->*RoutineBloc(ABlock.BlockType()))(ABlock, ARect, p, AMaxXPos);
  } catch (const Exception&) {
  }
  std::tie(FCurrInline, FLineSize, FIncreaseLineInputTop, FIncreaseLineInputBottom, FFirstOfTheLine,
           FIgnoreSpace, FTextHappened, FLastBlock, FSizeOverflow, FCurrentCut) = etat;
  ABlock.LinesRecording() = false;
  FDrawOptions = options;
  ++FDocument.FStatistiques.PassesAlignement;
  ApplyNodeFont(ABlock);
}

// More than a question: on true it has switched the pass to measuring, so the caller must go on to
// PaintBackground, or the rest would not be painted.
bool TPasseMiseEnPageHtml::NeedsBackground(const THtmlContent& ANode) {
  if (!IsPainting() || ANode.GetColorBack() == clNone) return false;
  FDrawOptions = static_cast<TypeDrawOptions>(FDrawOptions | Option(THtmlDocument::doCalcSize));
  return true;
}

// The measuring run has left the node's extent in FRects[1]. It is filled first, then the children
// from AFirstChild on are drawn again, over the colour.
void TPasseMiseEnPageHtml::PaintBackground(THtmlContent& ANode, const TRect& AInner,
                                           size_t AFirstChild) {
  // Cleared before the early return, so painting resumes even when there is nothing to fill.
  FDrawOptions = static_cast<TypeDrawOptions>(FDrawOptions & ~Option(THtmlDocument::doCalcSize));
  if (ANode.FRects.size() < 2) return;
  TBrush& pinceau = *FCanvas->GetBrush();
  const TBrushStyle style = pinceau.GetStyle();
  pinceau.SetStyle(bsSolid);
  pinceau.SetColor(ANode.GetColorBack());
  FCanvas->FillRect(ANode.FRects[1]);
  pinceau.SetStyle(style);
  TPoint p{AInner.Left, AInner.Top};
  int32_t maxX = AInner.Left;
  try {
    for (size_t i = AFirstChild; i < ANode.FChildNodes.size(); ++i)
      if (!DrawNode(*ANode.FChildNodes[i], AInner, p, maxX, false)) break;
  } catch (const Exception&) {
  }
}

// Depends on the font on the canvas at the call. With an M 10 wide, an input is at least 50 wide
// and a button 20.
void TPasseMiseEnPageHtml::MeasureLengths() {
  FLineSpacingPx = FDocument.GetLineSpacingPx();
  FComponentSpace = FDocument.RealDPISize(3);
  FInputPadding = FDocument.RealDPISize(1);
  FButtonSpace = FCanvas->TextHeight(u"M");
  const int32_t m = FCanvas->TextWidth(u"M");
  FMinInputWidth = 5 * m;
  FMinButtonWidth = 2 * m;
}

// Paints one node again outside a full walk: restores the state DrawNode saved, erases the node's
// rectangles and draws it at its saved position.
void TPasseMiseEnPageHtml::Redessiner(THtmlContent& ANode) {
  // The lengths as the walk measured them at its start, in the document's font.
  const TColor fondDocument = FDocument.FBckUpBrushColor;
  ApplyNodeFont(FDocument);
  FDocument.FBckUpBrushColor = fondDocument;
  MeasureLengths();
  // Forces ApplyNodeFont to measure the space in the node's font again.
  FCurrTxtSize = TSize{};
  FLineSize = ANode.FBckUpLineSize;
  FIncreaseLineInputTop = ANode.FBckUpIncreaseLineInputTop;
  FIncreaseLineInputBottom = ANode.FBckUpIncreaseLineInputBottom;
  FFirstOfTheLine = ANode.FBckUpFirstOfTheLine;
  // Must precede ApplyNodeFont, which copies this colour into the node's saved one; the erasing
  // below reads that.
  FCurrentBrushColor = ANode.FBckUpBrushColor;
  ApplyNodeFont(ANode);
  TBrush& pinceau = *FCanvas->GetBrush();
  pinceau.SetStyle(bsSolid);
  pinceau.SetColor(ANode.FBckUpBrushColor != clNone ? ANode.FBckUpBrushColor
                                                    : FDocument.Palette().GetBackgroundColor());
  const auto* enLigne = ANode.EnLigne();
  // A radio button is erased one pixel beyond its rectangle on each side; other nodes exactly over
  // theirs.
  if (enLigne != nullptr && enLigne->FInLineType == hiInput &&
      enLigne->FInputAttribute == iaRadio) {
    const TRect& r = ANode.FRects[0];
    FCanvas->FillRect(TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1});
  } else {
    for (const TRect& r : ANode.FRects) FCanvas->FillRect(r);
  }
  pinceau.SetStyle(bsClear);
  FGraphics = CreerGraphicsAntiAlias(*FCanvas);
  TPoint p = ANode.FBckUpTopLeftPos;
  int32_t maxX = 0;
  // The saved position already holds the alignment offset, so true keeps DrawNode from adding it
  // twice.
  DrawNode(ANode, ANode.FBckUpDrawingRect, p, maxX, true);
}
