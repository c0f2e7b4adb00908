#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Html/CouleursHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"

class TCanvas;
class THtmlContent;

// What the nodes of a document read from it and tell it: the owner's settings, the palette, the
// zoom and the canvas's font ratio, the last drawing's canvas and options, and the flat list of
// the nodes. The document is one (DocumentHtml.h); nodes know their document through this side
// only. Main thread.
class TContexteHtml {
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
  enum TypeLineSpacing : uint8_t { lsTiny, lsNormal, lsLarge, lsMemo };
  using TOnDecodeClassProc = std::function<void(StringView AClassName, THtmlContent& AHC)>;

  static constexpr TypeDrawOptions Option(TypeDrawOption AOption) {
    return static_cast<TypeDrawOptions>(1u << AOption);
  }
  // In 96 dpi pixels.
  static constexpr int32_t Interligne(TypeLineSpacing ASpacing) {
    constexpr int32_t kInterlignes[]{3, 6, 12, 0};
    return kInterlignes[ASpacing];
  }

  // What the document's owner sets; the nodes and the layout read it.
  struct TReglages {
    // False paints every node disabled.
    bool VCLEnabled = true;
    // 0 for none.
    TColor OverrideFontColor = 0;
    TypeLineSpacing LineSpacing = lsTiny;
    TypeUrlType UrlType = utDefault;
    TJeuxCouleurs JeuCouleur;
    // 96 dpi pixels around the text, -1 for the default.
    int32_t DocMargin = -1;
  };

  explicit TContexteHtml(THtmlContent& ARacine) : FRacine(ARacine) {}
  TContexteHtml(const TContexteHtml&) = delete;
  TContexteHtml& operator=(const TContexteHtml&) = delete;

  // The document as a node: the block above the top-level nodes, whose colours and selection
  // every node falls back on.
  THtmlContent& Racine() const { return FRacine; }
  float GetZoomFactor() const { return FZoomFactor; }
  const TPaletteHtml& Palette() const { return FPalette; }
  TReglages& Reglages() { return FReglages; }
  // The canvas's font ratio at the last drawing: the printer's, or the screen's.
  float CnvsFontRatio() const { return FCnvsFontRatio; }
  // The options of the last Draw, which the parse (pictures for print) and the nodes read.
  void SetDrawOptions(TypeDrawOptions AOptions) { FDrawOptions = AOptions; }
  bool EnImpression() const { return (FDrawOptions & Option(doPrintMode)) != 0; }
  // The last drawing's canvas, nil before the first.
  TCanvas* GetCanvas() const { return FCanvas; }
  const std::vector<THtmlContent*>& FlatChildNodes() const { return FFlatChildNodes; }
  bool DocumentReady() const { return !FFlatChildNodes.empty(); }
  // Where the node stands in the flat list, for the nodes' own bookkeeping.
  void AjouterAuPlat(THtmlContent* ANoeud) { FFlatChildNodes.push_back(ANoeud); }
  // The node and its subtree out of the flat list (NoeudHtml.cpp, beside the tree it walks).
  void RetirerSousArbreDuPlat(const THtmlContent* ANoeud);

  TOnDecodeClassProc OnDecodeClass;

 protected:
  ~TContexteHtml() = default;

  THtmlContent& FRacine;
  float FZoomFactor = 1.0f;
  TPaletteHtml FPalette;
  TReglages FReglages;
  float FCnvsFontRatio = 1.0f;
  TypeDrawOptions FDrawOptions = 0;
  std::vector<THtmlContent*> FFlatChildNodes;
  // The last drawing's, which may be freed before the document.
  TCanvas* FCanvas = nullptr;
};
