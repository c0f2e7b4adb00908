#pragma once

#include "CommunProduits/Affichage/Controles/Skinnable.h"
#include "CommunProduits/Affichage/Plateforme/PanneauxDisposition.h"

// The layout panels made flat and skinnable: no bevel, no border, no caption, the parent's colour
// and the program's default font. Each takes the skin data of its parents when it is given one in
// code, else at its first background erasure. Main thread.

class TKzCustomFlowPanel : public TAvecSkin<TFlowPanel> {
 public:
  KZ_CLASSE(TKzCustomFlowPanel, TFlowPanel)
  TKzCustomFlowPanel(TCleComposant ACle, TComponent* AOwner);

  void SetParent(TWinControl* AParent) override;

 protected:
  // Each time skin data are given; nothing here.
  virtual void ApresInitSkinData(TKzSkinData* ASkinData) { (void)ASkinData; }
  void WndProc(TMessage& AMessage) override;
};

class TKzFlowPanel : public TKzCustomFlowPanel {
 public:
  KZ_CLASSE(TKzFlowPanel, TKzCustomFlowPanel)
  using TKzCustomFlowPanel::TKzCustomFlowPanel;
};

class TKzCustomGridPanel : public TAvecSkin<TGridPanel> {
 public:
  KZ_CLASSE(TKzCustomGridPanel, TGridPanel)
  TKzCustomGridPanel(TCleComposant ACle, TComponent* AOwner);

  void SetParent(TWinControl* AParent) override;
  bool GetDrawBorders() const { return FDrawBorders; }
  void SetDrawBorders(bool AValeur);

  // The pixel size of the item's cells, its spans cut at the last column and row; (0, 0) for null.
  TSize TailleCellules(const TControlItem* AItem);
  // The item's cells in client coordinates, one pixel wider to the left and up unless in the first
  // column or row, so that neighbours' frames share a line; empty for null or in a column or row
  // of value 0.
  TRect RectCelluleControle(const TControlItem* AItem);

 protected:
  virtual void ApresInitSkinData(TKzSkinData* ASkinData) { (void)ASkinData; }
  void WndProc(TMessage& AMessage) override;
  void Paint() override;

 private:
  bool FDrawBorders = false;
};

class TKzGridPanel : public TKzCustomGridPanel {
 public:
  KZ_CLASSE(TKzGridPanel, TKzCustomGridPanel)
  using TKzCustomGridPanel::TKzCustomGridPanel;
};
