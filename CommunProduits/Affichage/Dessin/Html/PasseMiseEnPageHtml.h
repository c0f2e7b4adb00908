#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"

class TCanvas;
class TGPGraphics;

// One layout of a document on one canvas, made by each Draw (measuring with doCalcSize, painting
// otherwise) and by ReDrawNode: the options, the line, page and list state, and the routines that
// place and paint each kind of node, chosen by the node's kind. It lives for the call; the
// document keeps the tree, the settings and what the walk leaves behind (rectangles, pages,
// cuts). Main thread.
class TPasseMiseEnPageHtml {
 public:
  using TypeDrawOptions = THtmlDocument::TypeDrawOptions;
  using TypeDrawErrors = THtmlDocument::TypeDrawErrors;

  TPasseMiseEnPageHtml(THtmlDocument& ADocument, TCanvas& ACanvas, TypeDrawOptions AOptions);
  ~TPasseMiseEnPageHtml();
  TPasseMiseEnPageHtml(const TPasseMiseEnPageHtml&) = delete;
  TPasseMiseEnPageHtml& operator=(const TPasseMiseEnPageHtml&) = delete;

  // The document's walk in ARect once its background is painted; what Draw returns.
  TRect Dessiner(const TRect& ARect, TypeDrawErrors& AErrors);
  // The node painted again with the layout state its last painting saved.
  void Redessiner(THtmlContent& ANode);

 private:
  friend class TTableManager;

  static constexpr TypeDrawOptions Option(THtmlDocument::TypeDrawOption AOption) {
    return THtmlDocument::Option(AOption);
  }
  bool EnMesure() const { return (FDrawOptions & Option(THtmlDocument::doCalcSize)) != 0; }
  bool IsPainting() const { return !EnMesure(); }
  bool EnPages() const { return (FDrawOptions & Option(THtmlDocument::doMultiPages)) != 0; }

  // Layout and pages (MiseEnPageHtml.cpp).
  void StartLayout(TPoint& ACurrentPos);
  // The lengths of controls and lines, in the canvas's current font.
  void MeasureLengths();
  void ApplyNodeFont(THtmlContent& ANode);
  int32_t NodeFontSize(const THtmlContent& ANode);
  int32_t LineHeight();
  bool NewLine(const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool NewLineIfNotAtStart(const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool NewLineEndingBlock(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                          int32_t& AMaxXPos);
  // The next record of an aligned block, a new line starting.
  TypeLineInfo NextLineInfo(THtmlBlock& ABlock);
  void ResetLine();
  void GrowLineForInput(int32_t ATop, int32_t ABottom);
  static void MoveX(TPoint& ACurrentPos, int32_t AX, int32_t& AMaxXPos);
  static void GrowMaxX(const TRect& ARect, const TRect& AInner, int32_t AX, int32_t& AMaxXPos);
  bool CheckVerticalRoom(int32_t ATop, int32_t ABottom, const TRect& ARect);
  void BreakPage(int32_t ATop);
  void MarkNotFullyVisible(THtmlContent& ANode);
  bool DrawChildNodes(THtmlContent& ANode, const TRect& ARect, TPoint& ACurrentPos,
                      int32_t& AMaxXPos);
  bool DrawNode(THtmlContent& ANode, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos,
                bool AInAlignPass);
  using TRoutineBloc = bool (TPasseMiseEnPageHtml::*)(THtmlBlock&, const TRect&, TPoint&, int32_t&);
  // The routine of a block's kind; nil for the kinds laid out by their parent (rows, cells,
  // legends, head elements).
  static TRoutineBloc RoutineBloc(TypeHtmlBlock AKind);
  bool DrawInline(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  void MeasureAlignedBlock(THtmlBlock& ABlock, const TRect& ARect, const TPoint& ACurrentPos,
                           int32_t AMaxXPos);
  bool NeedsBackground(const THtmlContent& ANode);
  void PaintBackground(THtmlContent& ANode, const TRect& AInner, size_t AFirstChild);

  // Text runs (TexteCourantHtml.cpp).
  bool DrawTextRun(THtmlInLine& ARun, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawRotatedRun(THtmlInLine& ARun, const TRect& ARect, TPoint& ACurrentPos,
                      int32_t& AMaxXPos);
  struct TPasseTexte;
  bool DrawWord(TPasseTexte& APasse, StringView ASegment);

  // Tables (TableHtml.cpp).
  bool DrawTable(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);

  // Form controls (ControlesHtml.cpp).
  bool DrawInput(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawSelect(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawTextArea(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  TSize InputSize(THtmlInLine& ANode, const TRect& ARect, StringView AValue);
  void DrawControlText(const TRect& ARect, StringView AText);
  void PaintInput(THtmlInLine& ANode, const TRect& ARect, StringView AValue, TColor AFrame,
                  bool ADisabled);

  // Other inlines, borders and shapes (RoutinesEnLigneHtml.cpp).
  bool DrawLineBreak(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos,
                     int32_t& AMaxXPos);
  bool DrawRule(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawPicture(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawGlyph(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawInlineContainer(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos,
                           int32_t& AMaxXPos);
  // A line break unless the inline's opening or closing width fits on the line.
  bool MakeRoom(const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos, int32_t AWidth);
  void DrawBorders(THtmlContent& ANode);
  // Borders painted unless measuring, then 2 pixels of room; false without border.
  bool FinishBorders(THtmlContent& ANode, TPoint& ACurrentPos, int32_t& AMaxXPos);
  // Shapes of borders and markers, anti-aliased while drawing outside print mode.
  void Ellipse(const TRect& ARect, uint8_t AAlpha);
  void Line(const TPoint& APt1, const TPoint& APt2);
  void Rectangle(const TRect& ARect);
  void RoundRectangle(const TRect& ARect, int32_t ARadius);
  void SetBrushColor(TColor AColor);
  bool UseGdiPlus() const;

  // Blocks (RoutinesBlocHtml.cpp).
  void OpenBlockRects(THtmlBlock& ABlock, const TRect& ARect, const TPoint& ACurrentPos);
  void CloseBlockRects(THtmlBlock& ABlock, const TRect& ARect, const TRect& AInner,
                       TPoint& ACurrentPos, int32_t& AMaxXPos);
  // The rectangles closed, the background painted over the content, the borders drawn.
  bool CloseBlock(THtmlBlock& ABlock, const TRect& ARect, const TRect& AInner, TPoint& ACurrentPos,
                  int32_t& AMaxXPos, bool ABackground, bool AResult);
  bool ParagraphStart(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                      int32_t& AMaxXPos);
  bool ParagraphEnd(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawParagraph(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                     int32_t& AMaxXPos);
  bool DrawHeading(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawQuote(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawCaption(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawList(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawListItem(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  void DrawListMarker(THtmlBlock& AItem, const TRect& AContent, int32_t AMarkerRight);
  bool DrawFieldSet(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  int32_t BulletSize();

  THtmlDocument& FDocument;
  TCanvas* FCanvas;
  TypeDrawOptions FDrawOptions;
  std::unique_ptr<TGPGraphics> FGraphics;
  TRect FDestRect{};
  TColor FCurrentBrushColor = clNone;
  // Lengths of the canvas, set when the walk starts at the document.
  int32_t FLineSpacingPx = 0;
  int32_t FComponentSpace = 0, FButtonSpace = 0, FInputPadding = 0;
  int32_t FMinInputWidth = 0, FMinButtonWidth = 0;
  // The line.
  TSize FCurrTxtSize{};
  int32_t FLineSize = 0;
  int32_t FIncreaseLineInputTop = 0, FIncreaseLineInputBottom = 0;
  bool FFirstOfTheLine = false;
  bool FTextHappened = false;
  bool FIgnoreSpace = false;
  THtmlContent* FCurrContent = nullptr;
  THtmlInLine* FCurrInline = nullptr;
  THtmlBlock* FLastBlock = nullptr;
  // The page.
  int32_t FCurrentCut = 0;
  bool FSizeOverflow = false;
  bool FPageBreak = false;
  // The list.
  THtmlBlock* FCurrentUlOl = nullptr;
  int32_t FLiCounter = 0, FLiLeftSpace = 0, FLiIndent = 0;
  bool FOlSequence = false;
};
