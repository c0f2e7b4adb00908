#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"

// Panels that place their children themselves: in a flow, or in the cells of a grid. Children
// keep their own size (their margins around them with AlignWithMargins); the placing runs when a
// child comes or goes and when the panel's size changes. Thread: main thread.

// A child's size with its margins when it aligns with them: what it asks of its place.
TSize TailleAvecMarges(const TControl& AControle);

enum TFlowStyle : uint8_t {
  fsLeftRightTopBottom,
  fsRightLeftTopBottom,
  fsLeftRightBottomTop,
  fsRightLeftBottomTop,
  fsTopBottomLeftRight,
  fsBottomTopLeftRight,
  fsTopBottomRightLeft,
  fsBottomTopRightLeft
};

// Children one after the other in creation order, along the first direction of FlowStyle,
// starting a new line (or column) when the next does not fit and AutoWrap is on.
class TFlowPanel : public TPanel {
 public:
  KZ_CLASSE(TFlowPanel, TPanel)
  using TPanel::TPanel;

  TFlowStyle GetFlowStyle() const { return FFlowStyle; }
  void SetFlowStyle(TFlowStyle AStyle);
  bool GetAutoWrap() const { return FAutoWrap; }
  void SetAutoWrap(bool AValeur);

 protected:
  void AlignControls(TControl* AControl, TRect& ARect) override;
  void WndProc(TMessage& AMessage) override;
  bool PlaceSesEnfants() const override { return true; }

 private:
  TFlowStyle FFlowStyle = fsLeftRightTopBottom;
  bool FAutoWrap = true;
};

enum TSizeStyle : uint8_t { ssAbsolute, ssPercent, ssAuto };
enum TExpandStyle : uint8_t { emAddRows, emAddColumns, emFixedSize };

// A column or a row: a size in pixels, a share of what the absolute and automatic ones leave (in
// percent of the percent ones' total), or the size of its largest single-cell control.
struct TCellItem {
  TSizeStyle SizeStyle = ssPercent;
  double Value = 50;
};

struct TControlItem {
  TControl* Control = nullptr;  // not owned
  int32_t Column = 0;
  int32_t Row = 0;
  int32_t ColumnSpan = 1;
  int32_t RowSpan = 1;
};

// Children in cells: a new child takes the first free cell (row by row), the grid growing by
// ExpandStyle when none is free. In its cells a child keeps its size at the top left; both
// horizontal (vertical) anchors stretch it, none centres it, alClient fills the cells.
class TGridPanel : public TPanel {
 public:
  KZ_CLASSE(TGridPanel, TPanel)
  TGridPanel(TCleComposant ACle, TComponent* AOwner);

  std::vector<TCellItem> ColumnCollection;
  std::vector<TCellItem> RowCollection;
  TExpandStyle ExpandStyle = emAddRows;
  const std::vector<TControlItem>& GetControlCollection() const { return FControlCollection; }
  // Places AControl (one of the panel's children) in a cell and realigns.
  void SetControlCell(TControl* AControl, int32_t AColumn, int32_t ARow, int32_t AColumnSpan = 1,
                      int32_t ARowSpan = 1);
  // The cell rectangle in client coordinates; empty out of the grid.
  TRect CellRect(int32_t AColumn, int32_t ARow);

 protected:
  void AlignControls(TControl* AControl, TRect& ARect) override;
  void WndProc(TMessage& AMessage) override;
  bool PlaceSesEnfants() const override { return true; }

 private:
  bool CelluleLibre(int32_t AColumn, int32_t ARow) const;
  // The columns' (rows') positions, one more than their count, over ALongueur from ADebut.
  std::vector<int32_t> Positions(const std::vector<TCellItem>& AItems, bool AColonnes,
                                 int32_t ADebut, int32_t ALongueur) const;

  std::vector<TControlItem> FControlCollection;
  TRect FZone;  // the area the last placing shared out
};
