/*
 * Measures the children of a grid panel, writes the results into its row and column collections as
 * absolute sizes, then sizes the panel from their sums. Children within one cell set the minimum
 * of their row and column, while spanning children are set aside as TypeSpanAjust. The spans are
 * applied after those minimums are written, because AjusterSur reads the sizes from the
 * collections and stretches the last one.
 */
#include "CommunProduits/Affichage/Widgets/AjustementGridPanel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

int32_t SommeTailles(const std::vector<TCellItem>& AItems) {
  double somme = 0;
  for (const TCellItem& item : AItems) somme += item.Value;
  return static_cast<int32_t>(std::lround(somme));
}

void RendreAbsolues(std::vector<TCellItem>& AItems, const std::vector<int32_t>& ATailles,
                    size_t ANombre) {
  for (size_t i = 0; i < ANombre; ++i) AItems[i] = {ssAbsolute, static_cast<double>(ATailles[i])};
}

}  // namespace

// For a span of 50 over rows of 20, 10 and 5, the remainder falls to 30, then 20, and the last row
// grows from 5 to 20. Nothing changes if an earlier row already covers the remainder, or if the
// index range is invalid.
void TypeSpanAjust::AjusterSur(TKzGridPanel& AGridPanel, bool ASurColonnes) const {
  std::vector<TCellItem>& items =
      ASurColonnes ? AGridPanel.ColumnCollection : AGridPanel.RowCollection;
  if (FIndexSpanDebut < 0 || FIndexSpanFin < FIndexSpanDebut ||
      FIndexSpanFin >= static_cast<int32_t>(items.size()))
    return;
  double reste = FDimSpan;
  for (int32_t i = FIndexSpanDebut; i < FIndexSpanFin; ++i) {
    if (items[i].Value >= reste) return;
    reste = std::round(reste - items[i].Value);
  }
  items[FIndexSpanFin].Value = std::max(items[FIndexSpanFin].Value, reste);
}

void AjusterGridPanel(TKzGridPanel* APanel) {
  if (!APanel || !APanel->GetVisible()) return;
  const TAlign alignement = APanel->GetAlign();
  const bool largeurImposee =
      alignement == alTop || alignement == alBottom || alignement == alClient;
  const auto nbLignes = static_cast<int32_t>(APanel->RowCollection.size());
  const auto nbColonnes = static_cast<int32_t>(APanel->ColumnCollection.size());
  const int32_t derniereColonne = nbColonnes - 1;
  std::vector<int32_t> lignes(nbLignes, 0);
  std::vector<int32_t> colonnes(nbColonnes, 0);
  std::vector<TypeSpanAjust> spansLignes;
  std::vector<TypeSpanAjust> spansColonnes;

  // Copied, since setting a child's alignment may realign the panel; column by column, each
  // column row by row, so that spans apply in that order.
  std::vector<TControlItem> items = APanel->GetControlCollection();
  std::stable_sort(items.begin(), items.end(), [](const TControlItem& A, const TControlItem& B) {
    return A.Column != B.Column ? A.Column < B.Column : A.Row < B.Row;
  });
  for (const TControlItem& item : items) {
    if (!item.Control || item.Column < 0 || item.Column >= nbColonnes || item.Row < 0 ||
        item.Row >= nbLignes)
      continue;
    const TAlign sien = item.Control->GetAlign();
    // The alignment is lifted only for the measurement and restored straight after.
    item.Control->SetAlign(alNone);
    const TSize taille = TailleAvecMarges(*item.Control);
    item.Control->SetAlign(sien);

    // Clipped to the grid: row 1 with a span of 3 in a grid of 3 rows ends at row 2. A span of 0
    // or 1 counts as a single cell.
    const int32_t finLigne = std::min(item.Row + item.RowSpan - 1, nbLignes - 1);
    if (finLigne <= item.Row)
      lignes[item.Row] = std::max(lignes[item.Row], taille.cy);
    else
      spansLignes.push_back(TypeSpanAjust::Create(item.Row, finLigne, taille.cy));

    // Under an imposed width, a child that starts in or reaches the last column sets no width, but
    // its height has already been counted above.
    if (largeurImposee && item.Column == derniereColonne) continue;
    const int32_t finColonne = std::min(item.Column + item.ColumnSpan - 1, derniereColonne);
    if (finColonne <= item.Column)
      colonnes[item.Column] = std::max(colonnes[item.Column], taille.cx);
    else if (!(largeurImposee && finColonne == derniereColonne))
      spansColonnes.push_back(TypeSpanAjust::Create(item.Column, finColonne, taille.cx));
  }

  RendreAbsolues(APanel->RowCollection, lignes, lignes.size());
  for (const TypeSpanAjust& span : spansLignes) span.AjusterSur(*APanel, false);
  // The last column is left out when the width is imposed. The test on nbColonnes keeps size() - 1
  // from wrapping around on a panel without columns.
  RendreAbsolues(APanel->ColumnCollection, colonnes,
                 largeurImposee && nbColonnes > 0 ? colonnes.size() - 1 : colonnes.size());
  for (const TypeSpanAjust& span : spansColonnes) span.AjusterSur(*APanel, true);

  // Summed once the spans have stretched their last rows, so that every row shows whole.
  APanel->Realign();
  APanel->SetClientHeight(SommeTailles(APanel->RowCollection));
  if (!largeurImposee) APanel->SetClientWidth(SommeTailles(APanel->ColumnCollection));
}
