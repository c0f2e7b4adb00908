/*
 * Computes the places of a panel's children, in lines that follow one another or in the cells of a
 * grid. A child that comes or goes sends CM_CONTROLCHANGE, which ends in Realign like the setters
 * do, and AlignControls then works out every place afresh. The grid also keeps FControlCollection,
 * which ties each child to its cells; a child without an entry there is not placed. Its columns,
 * rows and ExpandStyle are plain public fields, so changing them moves nothing until the next
 * placing.
 */
#include "CommunProduits/Affichage/Plateforme/PanneauxDisposition.h"

#include <algorithm>
#include <cmath>

TSize TailleAvecMarges(const TControl& AControle) {
  const TMargins& marges = AControle.GetMargins();
  if (!AControle.GetAlignWithMargins()) return {AControle.GetWidth(), AControle.GetHeight()};
  return {AControle.GetWidth() + marges.Left + marges.Right,
          AControle.GetHeight() + marges.Top + marges.Bottom};
}

namespace {

// Places the child so that its margin box has its corner at (AX, AY).
void PlacerAvecMarges(TControl& AControle, int32_t AX, int32_t AY) {
  const bool marges = AControle.GetAlignWithMargins();
  AControle.SetBounds(AX + (marges ? AControle.GetMargins().Left : 0),
                      AY + (marges ? AControle.GetMargins().Top : 0), AControle.GetWidth(),
                      AControle.GetHeight());
}

// Hidden children are left out, so they take no room in the flow.
std::vector<TControl*> EnfantsVisibles(const TWinControl& APanneau) {
  std::vector<TControl*> enfants;
  for (int32_t i = 0; i < APanneau.GetControlCount(); ++i)
    if (APanneau.GetControls(i)->GetVisible()) enfants.push_back(APanneau.GetControls(i));
  return enfants;
}

}  // namespace

// --- TFlowPanel

void TFlowPanel::SetFlowStyle(TFlowStyle AStyle) {
  FFlowStyle = AStyle;
  Realign();
}

void TFlowPanel::SetAutoWrap(bool AValeur) {
  FAutoWrap = AValeur;
  Realign();
}

void TFlowPanel::WndProc(TMessage& AMessage) {
  TPanel::WndProc(AMessage);
  if (AMessage.Msg == CM_CONTROLCHANGE) Realign();
}

void TFlowPanel::AlignControls(TControl* AControl, TRect& ARect) {
  (void)AControl;
  AdjustClientRect(ARect);
  // Relies on the order of TFlowStyle, whose first four values are the horizontal ones.
  const bool horizontal = FFlowStyle <= fsRightLeftBottomTop;
  // Whether the main direction runs backwards (right to left, bottom to top) and the lines too.
  const bool inverse = FFlowStyle == fsRightLeftTopBottom || FFlowStyle == fsRightLeftBottomTop ||
                       FFlowStyle == fsBottomTopLeftRight || FFlowStyle == fsBottomTopRightLeft;
  const bool lignesInverses =
      FFlowStyle == fsLeftRightBottomTop || FFlowStyle == fsRightLeftBottomTop ||
      FFlowStyle == fsTopBottomRightLeft || FFlowStyle == fsBottomTopRightLeft;
  const int32_t longueur = horizontal ? ARect.Width() : ARect.Height();
  int32_t position = 0;   // along the line
  int32_t ligne = 0;      // across, from the lines' start
  int32_t epaisseur = 0;  // of the current line
  for (TControl* enfant : EnfantsVisibles(*this)) {
    const TSize taille = TailleAvecMarges(*enfant);
    const int32_t le = horizontal ? taille.cx : taille.cy;
    const int32_t travers = horizontal ? taille.cy : taille.cx;
    // The test on position keeps a child longer than the whole line from leaving an empty line
    // before it. With a length of 100, children of 60 and 50 take two lines.
    if (FAutoWrap && position > 0 && position + le > longueur) {
      ligne += epaisseur;
      position = 0;
      epaisseur = 0;
    }
    // Backward flow mirrors the place within the line: length 100, position 30 and size 20 give
    // 50, so the child covers 50 to 70.
    const int32_t le0 = inverse ? longueur - position - le : position;
    int32_t x, y;
    if (horizontal) {
      x = ARect.Left + le0;
      y = lignesInverses ? ARect.Bottom - ligne - travers : ARect.Top + ligne;
    } else {
      y = ARect.Top + le0;
      x = lignesInverses ? ARect.Right - ligne - travers : ARect.Left + ligne;
    }
    PlacerAvecMarges(*enfant, x, y);
    position += le;
    // The largest child sets the line's thickness, and the next line starts just past it.
    epaisseur = std::max(epaisseur, travers);
  }
}

// --- TGridPanel

TGridPanel::TGridPanel(TCleComposant ACle, TComponent* AOwner) : TPanel(ACle, AOwner) {
  // Default items are 50 percent each, so the grid starts as two by two equal cells.
  ColumnCollection = {TCellItem{}, TCellItem{}};
  RowCollection = {TCellItem{}, TCellItem{}};
}

bool TGridPanel::CelluleLibre(int32_t AColumn, int32_t ARow) const {
  return std::none_of(
      FControlCollection.begin(), FControlCollection.end(), [&](const TControlItem& AItem) {
        return AColumn >= AItem.Column && AColumn < AItem.Column + AItem.ColumnSpan &&
               ARow >= AItem.Row && ARow < AItem.Row + AItem.RowSpan;
      });
}

void TGridPanel::WndProc(TMessage& AMessage) {
  TPanel::WndProc(AMessage);
  if (AMessage.Msg != CM_CONTROLCHANGE) return;
  auto* controle = reinterpret_cast<TControl*>(AMessage.WParam);
  // A zero LParam means the child is leaving. Only its own entry goes; the others keep their cells
  // and the grid does not shrink.
  if (AMessage.LParam == 0) {
    std::erase_if(FControlCollection,
                  [controle](const TControlItem& AItem) { return AItem.Control == controle; });
    return Realign();
  }
  for (int32_t ligne = 0;; ++ligne) {
    if (ligne >= static_cast<int32_t>(RowCollection.size())) {
      if (ExpandStyle == emAddRows) {
        // An automatic size lets the added row take the height of the child about to be put in it.
        RowCollection.push_back(TCellItem{ssAuto, 0});
      } else if (ExpandStyle == emAddColumns) {
        ColumnCollection.push_back(TCellItem{ssAuto, 0});
        // The search goes on at once in row 0, where the new column offers a free cell unless a
        // span already reaches it.
        ligne = 0;
      } else {
        break;  // emFixedSize: no room, the child stays out of the grid
      }
    }
    for (int32_t colonne = 0; colonne < static_cast<int32_t>(ColumnCollection.size()); ++colonne)
      if (CelluleLibre(colonne, ligne)) {
        FControlCollection.push_back({controle, colonne, ligne, 1, 1});
        return Realign();
      }
  }
}

// A control without an entry is not added. Cells may overlap another child's or reach past the
// grid; AlignControls cuts spans at the last column and row.
void TGridPanel::SetControlCell(TControl* AControl, int32_t AColumn, int32_t ARow,
                                int32_t AColumnSpan, int32_t ARowSpan) {
  for (TControlItem& item : FControlCollection)
    if (item.Control == AControl) item = {AControl, AColumn, ARow, AColumnSpan, ARowSpan};
  Realign();
}

// Works in two passes: absolute and automatic sizes first, then the percent items share what is
// left. The running sum of the sizes gives the positions, so item i lies between entries i and i +
// 1.
std::vector<int32_t> TGridPanel::Positions(const std::vector<TCellItem>& AItems, bool AColonnes,
                                           int32_t ADebut, int32_t ALongueur) const {
  const auto n = static_cast<int32_t>(AItems.size());
  std::vector<int32_t> tailles(n, 0);
  int32_t fixe = 0;
  double pourcents = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (AItems[i].SizeStyle == ssAbsolute) tailles[i] = static_cast<int32_t>(AItems[i].Value);
    // Only visible children that span a single column (or row) count here; an automatic item
    // without one gets size 0.
    if (AItems[i].SizeStyle == ssAuto)
      for (const TControlItem& item : FControlCollection)
        if ((AColonnes ? item.Column : item.Row) == i &&
            (AColonnes ? item.ColumnSpan : item.RowSpan) == 1 && item.Control->GetVisible()) {
          const TSize taille = TailleAvecMarges(*item.Control);
          tailles[i] = std::max(tailles[i], AColonnes ? taille.cx : taille.cy);
        }
    if (AItems[i].SizeStyle == ssPercent)
      pourcents += AItems[i].Value;
    else
      fixe += tailles[i];
  }
  // When the fixed sizes already exceed the length, the percent items get 0 and the grid runs past
  // its area.
  const int32_t reste = std::max(0, ALongueur - fixe);
  // The percent sizes rounded so that they fill the rest exactly.
  double cumul = 0;
  int32_t donne = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (AItems[i].SizeStyle != ssPercent || pourcents <= 0) continue;
    cumul += AItems[i].Value;
    // Rounds the running total, not each share, so no pixel is lost: 100 pixels over three items
    // of 50 end at 33, 67 and 100, giving sizes 33, 34 and 33.
    const auto fin = static_cast<int32_t>(std::lround(reste * cumul / pourcents));
    tailles[i] = fin - donne;
    donne = fin;
  }
  std::vector<int32_t> positions{ADebut};
  for (const int32_t taille : tailles) positions.push_back(positions.back() + taille);
  return positions;
}

TRect TGridPanel::CellRect(int32_t AColumn, int32_t ARow) {
  const std::vector<int32_t> x = Positions(ColumnCollection, true, FZone.Left, FZone.Width());
  const std::vector<int32_t> y = Positions(RowCollection, false, FZone.Top, FZone.Height());
  if (AColumn < 0 || ARow < 0 || AColumn + 1 >= static_cast<int32_t>(x.size()) ||
      ARow + 1 >= static_cast<int32_t>(y.size()))
    return {};
  return {x[AColumn], y[ARow], x[AColumn + 1], y[ARow + 1]};
}

void TGridPanel::AlignControls(TControl* AControl, TRect& ARect) {
  (void)AControl;
  AdjustClientRect(ARect);
  // Kept for CellRect, which computes the cells again from it and the current collections.
  FZone = ARect;
  const std::vector<int32_t> x = Positions(ColumnCollection, true, ARect.Left, ARect.Width());
  const std::vector<int32_t> y = Positions(RowCollection, false, ARect.Top, ARect.Height());
  for (const TControlItem& item : FControlCollection) {
    TControl& controle = *item.Control;
    if (!controle.GetVisible()) continue;
    const int32_t c2 = std::min<int32_t>(item.Column + item.ColumnSpan, x.size() - 1);
    const int32_t r2 = std::min<int32_t>(item.Row + item.RowSpan, y.size() - 1);
    // A child whose first cell lies outside the grid keeps its present bounds.
    if (item.Column >= c2 || item.Row >= r2) continue;
    TRect cellule{x[item.Column], y[item.Row], x[c2], y[r2]};
    if (controle.GetAlignWithMargins()) {
      const TMargins& m = controle.GetMargins();
      cellule = {cellule.Left + m.Left, cellule.Top + m.Top, cellule.Right - m.Right,
                 cellule.Bottom - m.Bottom};
    }
    const TAnchors ancres = controle.GetAlign() == alClient ? akLeft | akTop | akRight | akBottom
                                                            : controle.GetAnchors();
    // Works on one axis at a time. In a cell from 10 to 110, a child of 40 starts at 10 with the
    // near anchor, at 70 with the far one and at 40 with neither; with both it becomes 100 long.
    const auto placer = [](bool ADebut, bool AFin, int32_t ADe, int32_t AA, int32_t ATaille,
                           int32_t& APosition, int32_t& ALongueur) {
      ALongueur = ADebut && AFin ? AA - ADe : ATaille;
      APosition = ADebut ? ADe : AFin ? AA - ATaille : ADe + (AA - ADe - ATaille) / 2;
    };
    int32_t gauche, largeur, haut, hauteur;
    placer(ancres & akLeft, ancres & akRight, cellule.Left, cellule.Right, controle.GetWidth(),
           gauche, largeur);
    placer(ancres & akTop, ancres & akBottom, cellule.Top, cellule.Bottom, controle.GetHeight(),
           haut, hauteur);
    controle.SetBounds(gauche, haut, largeur, hauteur);
  }
}
