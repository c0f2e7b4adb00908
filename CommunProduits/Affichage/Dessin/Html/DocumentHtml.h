#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Html/BlocHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/ContexteHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/NoeudEnLigneHtml.h"
#include "CommunProduits/Objets/Balisage/EntiteSgml.h"
#include "CommunProduits/Objets/Texte/OptionsComparaison.h"

class TCanvas;

// The root node of an HTML text and the one entry into the HTML engine: it owns the node tree,
// parses the source into it (AnalyseurHtml.cpp), holds the settings every node inherits, and
// answers about what its last drawing left (hit tests, text, word search). Each drawing is a
// layout pass of its own (PasseMiseEnPageHtml.h). Main thread, no locking.
class THtmlDocument : public THtmlBlock, public TContexteHtml {
 public:
  enum TypeDrawError : uint8_t { deNotFinished };
  using TypeDrawErrors = uint8_t;

  using TOnBackgroundReady =
      std::function<void(THtmlDocument& ASender, TCanvas& ACanvas, const TRect& ADrawingRect)>;
  using TOnDestroy = std::function<void(THtmlDocument& ASender)>;

  // What the last parse and drawings measured.
  struct TStatistiques {
    // In days.
    double PrepareTime = 0, DrawingTime = 0;
    // The last Draw painted.
    bool Loaded = false;
    bool WordsSelected = false;
    // Characters the last parse visited, for the tests that keep it linear.
    int64_t PasAnalyse = 0;
    // Measuring passes of aligned blocks since the document was made, for the tests.
    int64_t PassesAlignement = 0;
    // Draw calls, measuring ones included, since the document was made, for the tests.
    int64_t Dessins = 0;
  };
  // The pages GetPagesHeights cut and the page the multi-page painting reached.
  struct TPages {
    std::vector<int32_t> Heights;
    std::vector<int32_t> SuggestedCuts;
    int32_t Index = 0;
    int32_t LastY = 0;
    int32_t SumTop = 0;
    // The page height GetPagesHeights measures with, 0 otherwise.
    int32_t Size = 0;
  };

  THtmlDocument();
  ~THtmlDocument() override;

  String TypeToString() const override { return u"html"; }

  void Reset();
  void SetHTMLString(StringView AText);
  const String& GetHTMLString() const { return FHTMLString; }
  void SetDefaultFont(StringView AFontName, int32_t AFontSize, TFontStyles AFontStyles);
  void SetZoomFactor(float AValue);
  // The colours change with the theme unless false; the tree is emptied.
  void SetCouleursAuto(bool AValue);
  const TStatistiques& Statistiques() const { return FStatistiques; }
  const TPages& Pages() const { return FPages; }
  // In device pixels.
  int32_t GetDocMargin() const;
  int32_t GetLineSpacingPx() const;

  // Parses HTMLString into the tree; true when it holds a node. Never raises for any text.
  bool PrepareDocument();
  // A further text after the parsed ones; the result is its parse's.
  bool AppendDocument(StringView AHTML);
  // UTF-8 without byte-order mark; file errors to the caller.
  void SaveToFile(StringView AFileName) const;

  TOnBackgroundReady OnBackgroundReady;
  TOnDestroy OnDestroy;
  // Tests: called at each search of the parser's open nodes with the last open block and the last
  // open container it found (nil for the document).
  std::function<void(const THtmlContent* ABlock, const THtmlContent* AContainer)> TemoinAnalyse;

  // Lays the tree out in ARect and paints it unless doCalcSize (PasseMiseEnPageHtml.h); the
  // rectangle the text took, left and top those of ARect. The canvas's font, pen and brush are put
  // back whatever happens.
  TRect Draw(TCanvas& ACanvas, const TRect& ARect, TypeDrawOptions AOptions,
             TypeDrawErrors& AErrors);
  // One measuring drawing cut into pages of APageHeight: fills Pages().Heights, one height a
  // page, so that painting page after page shows every line once.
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

 protected:
  // The parser's steps (AnalyseurHtml.cpp).
  class TAnalyseur;
  friend class TAnalyseur;
  friend class TPasseMiseEnPageHtml;
  // From the last drawing's canvas and options.
  void UpdateCanvasFontRatio();

  String FHTMLString;
  String FPlainText;
  TStatistiques FStatistiques;
  TPages FPages;
  const TEntitesHtml& FEntitesHtml;
  std::weak_ptr<const bool> FCanvasVivant;
  TRect FLastDrawRect{};
};
