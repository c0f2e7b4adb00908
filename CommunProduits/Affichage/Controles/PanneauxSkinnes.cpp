/*
 * Gives a flow panel and a grid panel the same flat look, connects both to skin data, and lets the
 * grid frame the cells of its controls. Skin data arrive by two routes: SetParent looks for them
 * once a parent is set, and WndProc tries again at a background erasure while none are held. On
 * the grid, Paint asks RectCelluleControle for the rectangle of each control item, and that method
 * takes its size from TailleCellules.
 */
#include "CommunProduits/Affichage/Controles/PanneauxSkinnes.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/StyleControles.h"

namespace {

// What both panels set at creation.
template <class Panneau>
void PreparerPanneau(Panneau& APanneau) {
  InitialiserStyleControle(&APanneau, kStyleElementsAucun);
  InitialiserPoliceDefaut(APanneau.GetFont());
  APanneau.BevelOuter = bvNone;
  APanneau.BevelInner = bvNone;
  APanneau.BevelWidth = 1;
  APanneau.BorderStyle = bsNone;
  APanneau.SetBorderWidth(0);
  APanneau.SetParentFont(false);
  APanneau.ShowCaption = false;
  APanneau.SetParentColor(true);
}

}  // namespace

// --- Flow panel

TKzCustomFlowPanel::TKzCustomFlowPanel(TCleComposant ACle, TComponent* AOwner)
    : TAvecSkin(ACle, AOwner) {
  FSkin.SetOnInitialiseSkinData(TEventInitSkinData(this, &TKzCustomFlowPanel::ApresInitSkinData));
  PreparerPanneau(*this);
}

void TKzCustomFlowPanel::SetParent(TWinControl* AParent) {
  TAvecSkin::SetParent(AParent);
  // A non-zero state means the panel is being loaded, designed or destroyed, for instance; the
  // search is then left to WndProc. With a null parent the search finds nothing and the data held
  // stay.
  if (GetComponentState() == 0) FSkin.InitSiNecessaire();
}

void TKzCustomFlowPanel::WndProc(TMessage& AMessage) {
  // Runs before the inherited handling, so the data are in place when the background is erased.
  // While no parent has data, each erasure searches again.
  if (AMessage.Msg == WM_ERASEBKGND && !FSkin.IsInitialized()) FSkin.Init();
  TAvecSkin::WndProc(AMessage);
}

// --- Grid panel

TKzCustomGridPanel::TKzCustomGridPanel(TCleComposant ACle, TComponent* AOwner)
    : TAvecSkin(ACle, AOwner) {
  FSkin.SetOnInitialiseSkinData(TEventInitSkinData(this, &TKzCustomGridPanel::ApresInitSkinData));
  SetColor(GetCouleurFond());
  PreparerPanneau(*this);
}

void TKzCustomGridPanel::SetParent(TWinControl* AParent) {
  TAvecSkin::SetParent(AParent);
  if (GetComponentState() == 0) FSkin.InitSiNecessaire();
}

void TKzCustomGridPanel::WndProc(TMessage& AMessage) {
  if (AMessage.Msg == WM_ERASEBKGND && !FSkin.IsInitialized()) FSkin.Init();
  TAvecSkin::WndProc(AMessage);
}

void TKzCustomGridPanel::SetDrawBorders(bool AValeur) {
  FDrawBorders = AValeur;
  Invalidate();
}

TSize TKzCustomGridPanel::TailleCellules(const TControlItem* AItem) {
  if (!AItem) return {};
  const auto colonnes = static_cast<int32_t>(ColumnCollection.size());
  const auto lignes = static_cast<int32_t>(RowCollection.size());
  TSize taille;
  // Widths are read along the item's own row and heights down its own column. With 3 columns, an
  // item at column 1 spanning 3 adds up columns 1 and 2.
  for (int32_t c = AItem->Column; c < std::min(colonnes, AItem->Column + AItem->ColumnSpan); ++c)
    taille.cx += CellRect(c, AItem->Row).Width();
  for (int32_t l = AItem->Row; l < std::min(lignes, AItem->Row + AItem->RowSpan); ++l)
    taille.cy += CellRect(AItem->Column, l).Height();
  return taille;
}

TRect TKzCustomGridPanel::RectCelluleControle(const TControlItem* AItem) {
  // Checked before the collections are indexed. The test for value 0 covers the item's first
  // column and row, not the others it spans.
  if (!AItem || AItem->Column < 0 || AItem->Row < 0 ||
      AItem->Column >= static_cast<int32_t>(ColumnCollection.size()) ||
      AItem->Row >= static_cast<int32_t>(RowCollection.size()) ||
      ColumnCollection[AItem->Column].Value == 0 || RowCollection[AItem->Row].Value == 0)
    return {};
  HandleNeeded();
  const TPoint origine = CellRect(AItem->Column, AItem->Row).TopLeft();
  const TSize taille = TailleCellules(AItem);
  TRect rect{origine.X, origine.Y, origine.X + taille.cx, origine.Y + taille.cy};
  // The right edge is exclusive: a neighbour ending at 100 draws its last line at 99, so a cell
  // starting at 100 moves its left to 99 and both use that line. An empty rectangle is not
  // widened, or it would become one pixel wide and be framed.
  if (AItem->Column > 0 && rect.Width() > 0) --rect.Left;
  if (AItem->Row > 0 && rect.Height() > 0) --rect.Top;
  return rect;
}

void TKzCustomGridPanel::Paint() {
  TAvecSkin::Paint();
  if (!FDrawBorders) return;
  TCanvas* canvas = GetCanvas();
  canvas->GetBrush()->SetColor(GetCouleurTrait());
  for (const TControlItem& item : GetControlCollection()) {
    const TRect rect = RectCelluleControle(&item);
    if (!IsRectEmpty(rect)) canvas->FrameRect(rect);
  }
}
