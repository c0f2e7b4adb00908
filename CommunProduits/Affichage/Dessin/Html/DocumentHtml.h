#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Html/BlocHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/NoeudEnLigneHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Objets/Balisage/EntiteSgml.h"
#include "CommunProduits/Objets/Texte/OptionsComparaison.h"

class TCanvas;
class TGPGraphics;

// The root node of an HTML text and the one entry into the HTML engine: it owns the node tree,
// parses the source into it (AnalyseurHtml.cpp), holds the settings every node inherits and the
// colour services of the painting. Main thread, no locking.
class THtmlDocument : public THtmlBlock {
 public:
  enum TypeDrawOption : uint8_t {
    doCalcSize,
    doForceFontSize,
    doCompactMode,
    doPrintMode,
    doMultiPages,
    doViewerMode,
    doDoNotEraseBkg
  };
  using TypeDrawOptions = uint8_t;
  enum TypeDrawError : uint8_t { deNotFinished };
  using TypeDrawErrors = uint8_t;
  enum TypeLineSpacing : uint8_t { lsTiny, lsNormal, lsLarge, lsMemo };

  using TOnBackgroundReady =
      std::function<void(THtmlDocument& ASender, TCanvas& ACanvas, const TRect& ADrawingRect)>;
  using TOnDecodeClassProc = std::function<void(StringView AClassName, THtmlContent& AHC)>;
  using TOnDestroy = std::function<void(THtmlDocument& ASender)>;

  static constexpr TypeDrawOptions Option(TypeDrawOption AOption) {
    return static_cast<TypeDrawOptions>(1u << AOption);
  }

  THtmlDocument();
  ~THtmlDocument() override;

  String TypeToString() const override { return u"html"; }

  void Reset();
  void SetHTMLString(StringView AText);
  const String& GetHTMLString() const { return FHTMLString; }
  void SetDefaultFont(StringView AFontName, int32_t AFontSize, TFontStyles AFontStyles);
  void SetZoomFactor(float AValue);
  float GetZoomFactor() const { return FZoomFactor; }
  void SetCouleursAuto(bool AValue);
  bool GetCouleursAuto() const { return FCouleursAuto; }
  int32_t GetDocMargin() const;
  void SetDocMargin(int32_t AMargin) { FDocMargin = AMargin; }

  // Parses HTMLString into the tree; true when it holds a node. Never raises for any text.
  bool PrepareDocument();
  // A further text after the parsed ones; the result is its parse's.
  bool AppendDocument(StringView AHTML);

  static bool TestBlockType(const THtmlContent* AHC, TypeHtmlsBlock ATypes);
  static bool TestInLineType(const THtmlContent* AHC, TypeHtmlsInLine ATypes);
  static String GetNodeText(const THtmlContent* AHC);
  static THtmlInLine* GetAHrefParent(THtmlContent* AHC);
  // UTF-8 without byte-order mark; file errors to the caller.
  void SaveToFile(StringView AFileName) const;

  // A node's own colour as the theme shows it.
  TColor AutoColor(TColor AColor) const;
  TColor GetBackgroundColor() const;
  TColor GetDisabledFrameColor() const;
  TColor GetDisabledFontColor() const;
  TColor GetChipBackColor() const;
  TColor GetChipFrameColor() const;
  TColor GetSelectTextColor() const;

  bool GetVCLEnabled() const { return FVClEnabled; }
  void SetVCLEnabled(bool AEnabled) { FVClEnabled = AEnabled; }
  TColor GetOverrideFontColor() const { return FOverrideFtClr; }
  void SetOverrideFontColor(TColor AColor) { FOverrideFtClr = AColor; }
  TCanvas* GetCanvas() const { return FCanvas; }
  TypeLineSpacing GetLineSpacing() const { return FLineSpacing; }
  void SetLineSpacing(TypeLineSpacing ASpacing) { FLineSpacing = ASpacing; }
  int32_t GetLineSpacingPx() const { return FLineSpacingPx; }
  const std::vector<THtmlContent*>& FlatChildNodes() const { return FFlatChildNodes; }
  bool DocumentReady() const { return !FFlatChildNodes.empty(); }
  bool DocumentLoaded() const { return FLoaded; }
  bool WordsSelected() const { return FWordsSelected; }
  const std::vector<int32_t>& PagesHeights() const { return FPagesHeights; }
  int32_t PageIndex() const { return FPageIndex; }
  // In days.
  double PrepareTime() const { return FPrepareTime; }
  double LastDrawingTime() const { return FDrawingTime; }
  std::vector<int32_t> GetSuggestedCuts() const { return FSuggestedCuts; }
  TypeUrlType GetUrlType() const { return FUrlType; }
  void SetUrlType(TypeUrlType AType) { FUrlType = AType; }
  const TJeuxCouleurs& GetJeuCouleur() const { return FJeuCouleur; }
  void SetJeuCouleur(const TJeuxCouleurs& AJeu) { FJeuCouleur = AJeu; }
  float CnvsFontRatio() const { return FCnvsFontRatio; }
  // The options of the drawing in progress, set by Draw.
  TypeDrawOptions DrawOptions() const { return FDrawOptions; }
  void SetDrawOptions(TypeDrawOptions AOptions) { FDrawOptions = AOptions; }
  bool EnMesure() const { return (FDrawOptions & Option(doCalcSize)) != 0; }
  bool EnImpression() const { return (FDrawOptions & Option(doPrintMode)) != 0; }
  const TEntitesHtml& EntitesHtml() const { return FEntitesHtml; }

  TOnBackgroundReady OnBackgroundReady;
  TOnDecodeClassProc OnDecodeClass;
  TOnDestroy OnDestroy;
  // Tests: called at each search of the parser's open nodes with the last open block and the last
  // open container it found (nil for the document).
  std::function<void(const THtmlContent* ABlock, const THtmlContent* AContainer)> TemoinAnalyse;

  // Lays the tree out in ARect and paints it unless doCalcSize; the rectangle the text took, left
  // and top those of ARect. The canvas's font, pen and brush are put back whatever happens.
  TRect Draw(TCanvas& ACanvas, const TRect& ARect, TypeDrawOptions AOptions,
             TypeDrawErrors& AErrors);
  // One measuring drawing cut into pages of APageHeight: fills PagesHeights, one height a page,
  // so that painting page after page shows every line once.
  const std::vector<int32_t>& GetPagesHeights(TCanvas& ACanvas, const TRect& ARect,
                                              int32_t APageHeight, TypeDrawOptions AOptions);

  // What lies under a point of the last painting (ServicesHtml.cpp): controls first, then text
  // areas, inlines, blocks and the document; later nodes win.
  bool HitTest(int32_t AX, int32_t AY, THtmlContent*& AHtmlContent) const;
  bool HitTestBlock(int32_t AX, int32_t AY, TypeHtmlsBlock ABlockTypes,
                    THtmlBlock*& AHtmlBlock) const;
  bool HitTestInline(int32_t AX, int32_t AY, TypeHtmlsInLine AInlineTypes,
                     THtmlInLine*& AHtmlInLine) const;
  void GetContentsAt(const TPoint& APt, std::vector<THtmlBlock*>& ABlocks,
                     std::vector<THtmlInLine*>& AInlines) const;
  // Paints the node again where the last drawing put it; nothing once that canvas is gone.
  void ReDrawNode(THtmlContent& AHC);
  // The cached text once made, whatever the arguments.
  String ToPlainText(bool AForceDecode, bool AFiltrerIndentations);
  // The source parsed again, each match put in a highlighted span; the matched runs, not owned.
  std::vector<THtmlInLine*> SearchWords(const std::vector<String>& AWords,
                                        TypeSearchSensitives ASensitives);
  void ShowDebugBorders(TCanvas& ACanvas, bool ABlocks, bool AInlines) const;

  // Shapes of borders and markers, anti-aliased while drawing outside print mode.
  void Ellipse(const TRect& ARect, uint8_t AAlpha);
  void Line(const TPoint& APt1, const TPoint& APt2);
  void Rectangle(const TRect& ARect);
  void RoundRectangle(const TRect& ARect, int32_t ARadius);
  void SetBrushColor(TColor AColor);
  int32_t MaxBorderWidth() const;
  bool UseGdiPlus() const;

  // The routines that lay out and paint each kind; nil for the kinds laid out by their parent.
  THtmlInLine::TDrawHiNodeFunc RoutineEnLigne(TypeHtmlInLine AKind) const;
  THtmlBlock::TDrawHbNodeFunc RoutineBloc(TypeHtmlBlock AKind) const;

  // Measuring passes of aligned blocks since the document was made, for the tests.
  int64_t PassesAlignement() const { return FPassesAlignement; }
  // Characters the last parse visited, for the tests that keep it linear.
  int64_t PasAnalyse() const { return FPasAnalyse; }
  // Where the node stands in the flat list, for the nodes' own bookkeeping.
  void AjouterAuPlat(THtmlContent* ANoeud);
  // The node and its subtree out of the flat list.
  void RetirerSousArbreDuPlat(const THtmlContent* ANoeud);

 protected:
  // The parser's steps (AnalyseurHtml.cpp).
  class TAnalyseur;
  friend class TAnalyseur;
  friend class THtmlBlock;
  friend class TTableManager;
  // Stray nodes of tables and rows moved before their table, or freed, in one pass.
  void CleanTables();
  void UpdateCanvasFontRatio();

  // Layout and pages (MiseEnPageHtml.cpp).
  bool IsPainting() const { return !EnMesure(); }
  void StartLayout(TPoint& ACurrentPos);
  void ApplyNodeFont(THtmlContent& ANode);
  int32_t NodeFontSize(const THtmlContent& ANode);
  int32_t LineHeight();
  bool NewLine(const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool NewLineIfNotAtStart(const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool NewLineEndingBlock(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                          int32_t& AMaxXPos);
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
  void MeasureAlignedBlock(THtmlBlock& ABlock, const TRect& ARect, const TPoint& ACurrentPos,
                           int32_t AMaxXPos);
  bool NeedsBackground(const THtmlContent& ANode);
  void PaintBackground(THtmlContent& ANode, const TRect& AInner, size_t AFirstChild);
  int32_t SpaceHeight() const { return FCurrTxtSize.cy; }
  int32_t SpaceWidth() const { return FCurrTxtSize.cx; }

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
  bool DrawTextArea(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos,
                    int32_t& AMaxXPos);
  TSize InputSize(THtmlInLine& ANode, const TRect& ARect, StringView AValue);
  void DrawControlText(const TRect& ARect, StringView AText);
  void PaintInput(THtmlInLine& ANode, const TRect& ARect, StringView AValue, TColor AFrame,
                  bool ADisabled);

  // Other inlines (RoutinesEnLigneHtml.cpp).
  bool DrawLineBreak(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos,
                     int32_t& AMaxXPos);
  bool DrawRule(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawPicture(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos,
                   int32_t& AMaxXPos);
  bool DrawGlyph(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawInlineContainer(THtmlInLine& ANode, const TRect& ARect, TPoint& ACurrentPos,
                           int32_t& AMaxXPos);
  // Blocks (RoutinesBlocHtml.cpp).
  void OpenBlockRects(THtmlBlock& ABlock, const TRect& ARect, const TPoint& ACurrentPos);
  void CloseBlockRects(THtmlBlock& ABlock, const TRect& ARect, const TRect& AInner,
                       TPoint& ACurrentPos, int32_t& AMaxXPos);
  // The rectangles closed, the background painted over the content, the borders drawn.
  bool CloseBlock(THtmlBlock& ABlock, const TRect& ARect, const TRect& AInner, TPoint& ACurrentPos,
                  int32_t& AMaxXPos, bool ABackground, bool AResult);
  bool ParagraphStart(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                      int32_t& AMaxXPos);
  bool ParagraphEnd(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                    int32_t& AMaxXPos);
  bool DrawParagraph(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                     int32_t& AMaxXPos);
  bool DrawHeading(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                   int32_t& AMaxXPos);
  bool DrawQuote(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawCaption(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                   int32_t& AMaxXPos);
  bool DrawList(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawListItem(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                    int32_t& AMaxXPos);
  void DrawListMarker(THtmlBlock& AItem, const TRect& AContent, int32_t AMarkerRight);
  bool DrawFieldSet(THtmlBlock& ABlock, const TRect& ARect, TPoint& ACurrentPos,
                    int32_t& AMaxXPos);
  int32_t BulletSize();

  // A line break unless the inline's opening or closing width fits on the line.
  bool MakeRoom(const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos, int32_t AWidth);

  int32_t FDocMargin = -1;
  // Layout state, the layout's (zero until it exists).
  TSize FCurrTxtSize{};
  int32_t FLineSize = 0;
  int32_t FIncreaseLineInputTop = 0, FIncreaseLineInputBottom = 0;
  bool FFirstOfTheLine = false;
  int32_t FCurrentCut = 0;
  bool FTextHappened = false;
  bool FIgnoreSpace = false;
  bool FLoaded = false;
  bool FVClEnabled = true;
  TColor FOverrideFtClr = 0;
  bool FWordsSelected = false;
  bool FSizeOverflow = false;
  bool FPageBreak = false;
  int32_t FLastPageY = 0;
  int32_t FPageIndex = 0;
  int32_t FPageSize = 0;
  int32_t FSumTopPages = 0;
  std::vector<int32_t> FPagesHeights;
  TypeDrawOptions FMPOptions = 0;
  THtmlContent* FCurrContent = nullptr;
  THtmlInLine* FCurrInline = nullptr;
  THtmlBlock* FCurrentUlOl = nullptr;
  THtmlBlock* FLastBlock = nullptr;
  int32_t FLiCounter = 0, FLiLeftSpace = 0, FLiIndent = 0;
  bool FOlSequence = false;
  String FHTMLString;
  String FPlainText;
  TypeLineSpacing FLineSpacing = lsTiny;
  int32_t FLineSpacingPx = 0;
  double FPrepareTime = 0, FDrawingTime = 0;
  TRect FDestRect{};
  std::vector<int32_t> FSuggestedCuts;
  float FZoomFactor = 1.0f;
  TJeuxCouleurs FJeuCouleur;
  bool FCouleursAuto = true;
  TypeUrlType FUrlType = utDefault;
  int32_t FDefaultCharHeight = 0;
  float FCnvsFontRatio = 1.0f;
  int32_t FComponentSpace = 0, FButtonSpace = 0, FInputPadding = 0;
  int32_t FMinInputWidth = 0, FMinButtonWidth = 0;
  TypeDrawOptions FDrawOptions = 0;
  std::vector<THtmlContent*> FFlatChildNodes;
  const TEntitesHtml& FEntitesHtml;
  TCanvas* FCanvas = nullptr;
  std::unique_ptr<TGPGraphics> FGraphics;
  // The last drawing's canvas, which may be freed before the document.
  std::weak_ptr<const bool> FCanvasVivant;
  TRect FLastDrawRect{};
  TypeDrawOptions FLastDrawOptions = 0;
  TColor FCurrentBrushColor = clNone;
  int64_t FPasAnalyse = 0;
  int64_t FPassesAlignement = 0;
};
