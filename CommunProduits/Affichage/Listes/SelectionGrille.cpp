// The grid's selection: whole data rows or single cells, the click rules with Shift and Ctrl, and
// the selection carried across a re-sort or a deployment by article number.
#include <algorithm>
#include <unordered_set>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Xi/RangsIndex.h"

namespace {

// One number for a cell, X in the high half and Y in the low one: {2, 5} gives 0x0000000200000005.
// The casts to 32 bits come first so that a negative Y cannot spread its sign over X.
uint64_t CleCellule(TListCoord ACell) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(ACell.X)) << 32) |
         static_cast<uint32_t>(ACell.Y);
}

// A binary search: ALignes must be in ascending order, as FSelection is kept.
bool Contient(const std::vector<uint32_t>& ALignes, uint32_t ALigne) {
  return std::binary_search(ALignes.begin(), ALignes.end(), ALigne);
}

// The cells already listed, for adding many without a search of the list each time.
std::unordered_set<uint64_t> IndexCellules(const std::vector<TListCoord>& ACellules) {
  std::unordered_set<uint64_t> index;
  for (const TListCoord& cellule : ACellules) index.insert(CleCellule(cellule));
  return index;
}

}  // namespace

// Sorts and removes duplicates, so {5, 2, 5} becomes {2, 5}. It neither asks whether the rows can
// be selected nor tells the host.
void TVeskListe::SetSelection(const std::vector<uint32_t>& ARangs) {
  std::vector<uint32_t> lignes = ARangs;
  std::sort(lignes.begin(), lignes.end());
  lignes.erase(std::unique(lignes.begin(), lignes.end()), lignes.end());
  AffecterLignes(std::move(lignes));
}

// The list must arrive sorted and without duplicates, since the lookups in FSelection are binary
// searches. Telling the host and the data interface is left to the callers.
void TVeskListe::AffecterLignes(std::vector<uint32_t> ALignes) {
  FSelection = std::move(ALignes);
  // The articles shown are kept so that a change of the counts selects them again.
  FArticlesSelection.clear();
  for (const uint32_t rang : FSelection) {
    uint32_t article = 0;
    // FSelection holds data rows, numbered from 1, while FArticlesSelection is keyed by grid row.
    // LigneGrille goes from the first to the second.
    const int32_t ligne = LigneGrille(rang);
    if (GetNumeroArticle(ligne, article, false)) FArticlesSelection[ligne] = article;
  }
  Invalidate();
}

void TVeskListe::SetCellulesSelectionnees(std::vector<TListCoord> ACellules) {
  FCellulesSelection = std::move(ACellules);
  Invalidate();
}

bool TVeskListe::SelectionParReference() {
  return FInterfaceur && FInterfaceur->AvecSelectionParReference();
}

std::vector<TypeInfosCell> TVeskListe::GetInfosCellsSelection(TypeInfoCellExport AKind) {
  // The drawing layout is computed once and shared by the selected cells.
  TListQovDrawInfo drawInfo;
  CalcDrawInfo(drawInfo);
  std::vector<TypeInfosCell> infos(FCellulesSelection.size());
  for (size_t i = 0; i < infos.size(); ++i)
    GetInfosCellExport(infos[i], drawInfo, FCellulesSelection[i], AKind);
  return infos;
}

// Answers in order of precedence. A host that makes all rows selectable settles it for a row of
// the grid that has a height; then the grid's own rule can refuse; then a total row follows its
// own option without the host being asked; the host decides the rest.
bool TVeskListe::PeutSelectionner(TListCoord ACell, bool AHorsColonnesFixes) {
  const bool dansGrille = ACell.Y >= 0 && ACell.Y < FRowCount;
  if (dansGrille && FListeHote->ToutesLignesSelectionnables() && GetHauteurLigne(ACell.Y) > 0)
    return true;
  if (!LigneSelectionnable(ACell, AHorsColonnesFixes)) return false;
  TypeInfoCumul cumul;
  if (GetInfoCumul(ACell.Y, cumul)) return cumul.OptionsCumul.Contient(ocSelectionnable);
  return FListeHote->SurRequeteSelection(ACell);
}

void TVeskListe::ViderColonnesSelectionnees() {
  for (TAbstractInfoColonne* colonne : FColonnesAffichees) colonne->Selected = false;
}

// Called before selecting cells, so that rows and columns do not stay selected beside them. The
// cell list itself is left to the caller.
void TVeskListe::ViderLignesPourCellules() {
  if (!FSelection.empty()) AffecterLignes({});
  ViderColonnesSelectionnees();
}

// Replaces the selection by these rows, leaving out those of no height, and drops selected cells
// and columns. The host is told even when the rows are the same, since cells or columns may have
// gone.
void TVeskListe::SetLignesSelectionnees(const std::vector<uint32_t>& ALignes) {
  std::vector<uint32_t> lignes;
  for (const uint32_t ligne : ALignes)
    if (GetHauteurLigne(LigneGrille(ligne)) > 0) lignes.push_back(ligne);
  std::sort(lignes.begin(), lignes.end());
  lignes.erase(std::unique(lignes.begin(), lignes.end()), lignes.end());
  if (lignes != FSelection) {
    // Must come before AffecterLignes, which takes the list over by move and leaves nothing to
    // pass on.
    if (SelectionParReference()) FInterfaceur->RemplacerSelection(lignes);
    AffecterLignes(std::move(lignes));
  }
  ViderColonnesSelectionnees();
  FCellulesSelection.clear();
  FListeHote->SelectionChangee();
  Invalidate();
}

void TVeskListe::SelectionnerLigneUnique(TListCoord ACell) {
  if (ACell.Y < FFixedRows || ACell.Y >= FRowCount || !PeutSelectionner(ACell, false)) return;
  SetLignesSelectionnees({LigneDonnees(ACell.Y)});
  SetCelluleCourante(ACell);
}

int32_t TVeskListe::PremiereColonneSelectionnable() const {
  return FQovOptions.Contient(AvecSelectionFixedCol) ? 0 : FFixedCols;
}

// A merged cell is selected through its first cell, so a click anywhere in the span gives the same
// entry. Row and column selection is cleared even when the cell is then refused.
void TVeskListe::SelectionnerCelluleUnique(TListCoord ACell) {
  ViderLignesPourCellules();
  const TListCoord debut = DebutSpan(ACell);
  if (debut.X < PremiereColonneSelectionnable() || debut.X >= FColCount || debut.Y < FFixedRows ||
      !PeutSelectionner(debut, true))
    return;
  // The host is told only of a real change, not of a second click on the same cell.
  if (FCellulesSelection.size() != 1 || FCellulesSelection[0] != debut) {
    FCellulesSelection = {debut};
    FListeHote->SelectionChangee();
  }
  SetCelluleCourante(debut);
  Invalidate();
}

// The Shift rule for rows: the selection becomes the selectable rows between the anchor and ACell,
// whatever was selected before.
void TVeskListe::SelectionnerPlageLignes(TListCoord ACell) {
  if (FSelection.empty() || FRowCount <= FFixedRows) return;
  // 0 means no anchor. An anchor that is no longer selected is replaced by the first selected row.
  if (FLigneAncre == 0 || !Contient(FSelection, FLigneAncre)) FLigneAncre = FSelection.front();
  // Rows outside the grid are never selectable: the walk stays inside it.
  const int32_t ancre = std::clamp(LigneGrille(FLigneAncre), FFixedRows, FRowCount - 1);
  ACell.Y = std::clamp(ACell.Y, FFixedRows, FRowCount - 1);
  const int32_t pas = ACell.Y >= ancre ? 1 : -1;
  std::vector<uint32_t> lignes;
  // Walks from the anchor to the target, both included: anchor 5 and target 3 visit 5, 4, 3. The
  // exit test comes after the row is handled, so an equal anchor and target still give one row.
  for (int32_t ligne = ancre;; ligne += pas) {
    if (PeutSelectionner({ACell.X, ligne}, true)) lignes.push_back(LigneDonnees(ligne));
    if (ligne == ACell.Y) break;
  }
  // An upward walk collects the rows in descending order; they are sorted to be comparable with
  // FSelection.
  std::sort(lignes.begin(), lignes.end());
  if (lignes == FSelection) return;
  SetLignesSelectionnees(lignes);
  FListeHote->SelectionBlocChangee();
}

void TVeskListe::SelectionnerPlageCellules(TListCoord ADe, TListCoord AA) {
  // -1 stands for no cell, and is refused before the clamping below would turn it into cell 0.
  if (ADe.X == -1 || ADe.Y == -1 || AA.X == -1 || AA.Y == -1) return;
  ViderLignesPourCellules();
  // Cells outside the grid are never selected: the walk stays inside it.
  const auto borner = [this](TListCoord A) {
    // The inner max keeps the upper bound at 0 or more in a grid without rows or columns, since
    // clamp requires ordered bounds.
    return TListCoord{std::clamp(A.X, 0, std::max(FColCount - 1, 0)),
                      std::clamp(A.Y, 0, std::max(FRowCount - 1, 0))};
  };
  ADe = borner(ADe);
  AA = borner(AA);
  const int32_t pasX = AA.X < ADe.X ? -1 : 1;
  const int32_t pasY = AA.Y < ADe.Y ? -1 : 1;
  std::vector<TListCoord> cellules;
  // Several cells of the rectangle can lead to the same span start; it is tested and added only
  // the first time.
  std::unordered_set<uint64_t> vues;
  for (int32_t x = ADe.X;; x += pasX) {
    for (int32_t y = ADe.Y;; y += pasY) {
      const TListCoord debut = DebutSpan({x, y});
      if (vues.insert(CleCellule(debut)).second && PeutSelectionner(debut, true))
        cellules.push_back(debut);
      if (y == AA.Y) break;
    }
    if (x == AA.X) break;
  }
  if (cellules == FCellulesSelection) return;
  FCellulesSelection = std::move(cellules);
  FListeHote->SelectionChangee();
  FListeHote->SelectionBlocChangee();
  Invalidate();
}

void TVeskListe::SelectionnerColonne(int32_t ACol, bool ASelectionner) {
  if (ACol < 0 || ACol >= FColonnesAffichees.Count()) return;
  TAbstractInfoColonne* colonne = FColonnesAffichees[ACol];
  if (colonne->Selected == ASelectionner) return;
  if (ASelectionner) {
    // Cells selected one by one earlier may lie in this column; the index keeps them from being
    // listed twice.
    std::unordered_set<uint64_t> presentes = IndexCellules(FCellulesSelection);
    for (int32_t y = FFixedRows; y < FRowCount; ++y)
      if (presentes.insert(CleCellule({ACol, y})).second) FCellulesSelection.push_back({ACol, y});
  } else {
    std::erase_if(FCellulesSelection, [ACol](const TListCoord& A) { return A.X == ACol; });
  }
  colonne->Selected = ASelectionner;
  Invalidate();
}

// Clearing the Selected flags first matters: SelectionnerColonne returns at once for a column
// already marked, and its cells, just removed, would not come back.
void TVeskListe::SelectionnerColonneUnique(int32_t ACol) {
  FCellulesSelection.clear();
  ViderLignesPourCellules();
  SelectionnerColonne(ACol, true);
  FListeHote->SelectionChangee();
}

void TVeskListe::SelectionnerPlageColonnes(int32_t APremiere, int32_t ADerniere) {
  if (!FSelection.empty()) AffecterLignes({});
  // The ends may come in either order: 5 and 2 select columns 2 to 5, and columns outside that
  // range are unmarked.
  const auto [bas, haut] = std::minmax(APremiere, ADerniere);
  for (int32_t i = 0; i < FColonnesAffichees.Count(); ++i)
    FColonnesAffichees[i]->Selected = i >= bas && i <= haut;
  FListeHote->SelectionChangee();
  Invalidate();
}

// The result says whether the click fell in the selectable area, not whether the selection
// changed. A click there moves the current cell even if the row or cell is then refused.
bool TVeskListe::SelectionnerParClic(TListCoord ACell, TShiftState AShift) {
  if (ACell.X < PremiereColonneSelectionnable() || ACell.Y < FFixedRows || ACell.X >= FColCount ||
      ACell.Y >= FRowCount)
    return false;
  SetCelluleCourante(ACell);
  const bool multi = FQovOptions.Contient(AvecMultiSelec);
  const bool shift = (AShift & ssShift) != 0;
  const bool ctrl = (AShift & ssCtrl) != 0;
  if (!FOptions.Contient(goCellSelect)) {
    const uint32_t ligne = LigneDonnees(ACell.Y);
    const bool selectionnee = EstLigneSelectionnee(ligne);
    if (shift && multi) {
      SelectionnerPlageLignes(ACell);
    } else if (ctrl) {
      // Without multiple selection Ctrl can only deselect.
      if (!multi && !selectionnee) return true;
      std::vector<uint32_t> lignes = FSelection;
      if (selectionnee) {
        std::erase(lignes, ligne);
      } else if (PeutSelectionner(ACell, true)) {
        lignes.push_back(ligne);
        // A row added with Ctrl becomes the anchor of the next Shift click.
        FLigneAncre = ligne;
      }
      // The added row sits at the end of the list here; SetLignesSelectionnees sorts it into
      // place.
      SetLignesSelectionnees(lignes);
    } else if (!(FQovOptions.Contient(AvecDragMulti) && selectionnee)) {
      SelectionnerLigneUnique(ACell);
    }
    return true;
  }
  const TListCoord debut = DebutSpan(ACell);
  const bool selectionnee = EstCelluleSelectionnee(debut);
  // Without multiple selection, Ctrl in cell mode empties the selection, wherever the click fell.
  if (!multi) {
    if (!ctrl) {
      SelectionnerCelluleUnique(ACell);
      return true;
    }
    ViderLignesPourCellules();
    FCellulesSelection.clear();
    FListeHote->SelectionChangee();
  } else if (shift) {
    // The first listed cell acts as the anchor. SelectionnerPlageCellules walks from it, so it
    // stays first if selectable, and repeated Shift clicks turn around the same cell.
    if (FCellulesSelection.empty())
      SelectionnerCelluleUnique(ACell);
    else
      SelectionnerPlageCellules(FCellulesSelection.front(), ACell);
  } else if (ctrl) {
    ViderLignesPourCellules();
    if (selectionnee)
      std::erase(FCellulesSelection, debut);
    else if (PeutSelectionner(debut, true))
      FCellulesSelection.push_back(debut);
    else
      return true;
    FListeHote->SelectionChangee();
  } else if (!(FQovOptions.Contient(AvecDragMulti) && selectionnee)) {
    SelectionnerCelluleUnique(ACell);
  }
  Invalidate();
  return true;
}

// Adds one row at its sorted place, keeping FSelection in order. True only if the row was not yet
// selected; the current cell moves to it in both cases. The host is not told, so the caller does
// it if needed.
bool TVeskListe::SelectionnerLigne(uint32_t ALigne) {
  const int32_t ligne = LigneGrille(ALigne);
  // Data rows start at 1, so 0 names none.
  if (ALigne == 0 || !PeutSelectionner({0, ligne}, false)) return false;
  const auto position = std::lower_bound(FSelection.begin(), FSelection.end(), ALigne);
  const bool nouvelle = position == FSelection.end() || *position != ALigne;
  if (nouvelle) {
    FSelection.insert(position, ALigne);
    if (uint32_t article = 0; GetNumeroArticle(ligne, article, false))
      FArticlesSelection[ligne] = article;
    if (SelectionParReference()) FInterfaceur->AjouterSelection(ALigne);
    Invalidate();
  }
  SetCelluleCourante({FCelluleCourante.X, ligne});
  return nouvelle;
}

bool TVeskListe::DeselectionnerLigne(uint32_t ALigne) {
  const auto position = std::lower_bound(FSelection.begin(), FSelection.end(), ALigne);
  if (position == FSelection.end() || *position != ALigne) return false;
  FSelection.erase(position);
  // The article kept for this row goes too; otherwise it would stay behind for a row no longer
  // selected.
  FArticlesSelection.erase(LigneGrille(ALigne));
  Invalidate();
  if (SelectionParReference()) FInterfaceur->RetirerSelection(ALigne);
  return true;
}

// AN counts from 1 to the number of selected rows; outside that range the answer is 0, which is no
// row.
uint32_t TVeskListe::GetLigneSelectionnee(int32_t AN) const {
  if (AN <= 0 || AN > GetNombreLignesSelectionnees()) return 0;
  return FSelection[AN - 1];
}

bool TVeskListe::EstLigneSelectionnee(uint32_t ALigne) const {
  return Contient(FSelection, ALigne);
}

bool TVeskListe::EstCelluleSelectionnee(TListCoord ACell) const {
  // Finding a span asks the column objects, which the grid lends out non-const.
  const TListCoord debut = const_cast<TVeskListe*>(this)->DebutSpan(ACell);
  return std::find(FCellulesSelection.begin(), FCellulesSelection.end(), debut) !=
         FCellulesSelection.end();
}

// Empties the row selection only; selected cells and column flags stay. The host is not told:
// FiltrerRecherche, for one, calls SelectionChangee itself.
void TVeskListe::ViderSelection() {
  AffecterLignes({});
  if (SelectionParReference()) FInterfaceur->RemplacerSelection({});
}

void TVeskListe::ViderSelectionEtLigneCourante() {
  ViderSelection();
  // The line just above the first data row, so that no data row is current.
  FCelluleCourante.Y = FFixedRows - 1;
}

// Does nothing unless multiple selection is allowed. In cell mode the row list stays empty, and
// passing it on below clears the rows selected before.
void TVeskListe::SelectionnerTout() {
  if (FQovOptions.Contient(SansSelection) || !FQovOptions.Contient(AvecMultiSelec)) return;
  FCellulesSelection.clear();
  std::vector<uint32_t> lignes;
  if (FOptions.Contient(goCellSelect)) {
    for (int32_t y = FFixedRows; y < FRowCount; ++y)
      for (int32_t x = 0; x < FColCount; ++x) {
        // Reset for each cell, so that a host that leaves it alone gets the cell selected; other
        // kinds than a column or a cell are skipped.
        TypeCellSelectKind genre = ctkCell;
        FListeHote->SurGenreSelection({x, y}, genre);
        if (genre == ctkCol || genre == ctkCell) FCellulesSelection.push_back({x, y});
      }
  } else {
    for (int32_t y = FFixedRows; y < FRowCount; ++y)
      if (PeutSelectionner({FFixedCols, y}, false)) lignes.push_back(LigneDonnees(y));
  }
  // Passed on before the move below empties the list.
  if (SelectionParReference()) FInterfaceur->RemplacerSelection(lignes);
  AffecterLignes(std::move(lignes));
  FListeHote->SelectionChangee();
}

void TVeskListe::SetLignesSelectionneesTableau(const std::vector<int32_t>& ALignes) {
  ViderSelection();
  // Zero and negative numbers are skipped before the cast: -1 would become 4294967295.
  for (const int32_t ligne : ALignes)
    if (ligne > 0) SelectionnerLigne(static_cast<uint32_t>(ligne));
  // Sends the final list as a whole, after the rows were added one by one.
  if (SelectionParReference()) FInterfaceur->RemplacerSelection(FSelection);
  Invalidate();
}

// One selected row fully in view is enough to leave the scrolling alone; otherwise the first
// selected row is brought in, with the left column unchanged.
void TVeskListe::RendreSelectionVisible() {
  if (FSelection.empty()) return;
  TListQovDrawInfo info;
  CalcDrawInfo(info);
  const int32_t derniere = info.FTabIndexRow[plTopFixedCenter][vComplete];
  for (const uint32_t ligne : FSelection)
    if (LigneGrille(ligne) >= FTopLeft.Y && LigneGrille(ligne) <= derniere) return;
  RendreCelluleVisible({FTopLeft.X, LigneGrille(FSelection.front())});
}

// The same for cells, where row and column must both be in view.
void TVeskListe::RendreCelluleSelectionneeVisible() {
  if (FCellulesSelection.empty()) return;
  TListQovDrawInfo info;
  CalcDrawInfo(info);
  const int32_t derniereLigne = info.FTabIndexRow[plTopFixedCenter][vComplete];
  const int32_t derniereColonne = info.FTabIndexCol[pcLeftCenter][vComplete];
  for (const TListCoord& cellule : FCellulesSelection)
    if (cellule.Y >= FTopLeft.Y && cellule.Y <= derniereLigne && cellule.X >= FTopLeft.X &&
        cellule.X <= derniereColonne)
      return;
  RendreCelluleVisible(FCellulesSelection.front());
}

// Article numbers carry the selection only when there is a display order to find them in and the
// data interface does not hold the selection itself.
bool TVeskListe::SelectionParArticles() {
  return FInterfaceur && FInterfaceur->GetOrdreAffichage() &&
         !FInterfaceur->AvecSelectionParReference();
}

// To be called before the rows move, with RestaurerSelection after. It returns sorted article
// numbers without duplicates and also leaves in FArticlesSelection which old grid row held which
// article; the cells need that map to find their new row.
std::vector<uint32_t> TVeskListe::SauverSelection() {
  std::vector<uint32_t> articles;
  if (!SelectionParArticles()) return articles;
  FArticlesSelection.clear();
  uint32_t article = 0;
  for (const uint32_t rang : FSelection) {
    const int32_t ligne = LigneGrille(rang);
    if (GetNumeroArticle(ligne, article, false)) FArticlesSelection[ligne] = article;
  }
  // Cells of one row share its entry, so the article is looked up once per row.
  for (const TListCoord& cellule : FCellulesSelection)
    if (!FArticlesSelection.contains(cellule.Y) && GetNumeroArticle(cellule.Y, article, false))
      FArticlesSelection[cellule.Y] = article;
  for (const auto& [ligne, numero] : FArticlesSelection) articles.push_back(numero);
  std::sort(articles.begin(), articles.end());
  articles.erase(std::unique(articles.begin(), articles.end()), articles.end());
  return articles;
}

// Finds the saved articles at their new ranks: an article that moved from rank 3 to rank 7 selects
// data row 7. Whole rows are restored when no cell is selected, cells otherwise. Articles gone
// from the order, or now refused by PeutSelectionner, drop out.
void TVeskListe::RestaurerSelection(const std::vector<uint32_t>& AArticles) {
  if (AArticles.empty() || !SelectionParArticles()) return;
  TIndexComparaison_& ordre = *FInterfaceur->GetOrdreAffichage();
  if (FCellulesSelection.empty()) {
    const size_t avant = FSelection.size();
    std::vector<uint32_t> lignes;
    for (const uint32_t article : AArticles) {
      const int32_t rang = RangIndexDuNumero(ordre, article);
      if (rang > 0 && PeutSelectionner({0, LigneGrille(static_cast<uint32_t>(rang))}, false))
        lignes.push_back(static_cast<uint32_t>(rang));
    }
    std::sort(lignes.begin(), lignes.end());
    lignes.erase(std::unique(lignes.begin(), lignes.end()), lignes.end());
    AffecterLignes(std::move(lignes));
    // Articles that lost their row are no longer selected: the host's counters must follow.
    if (FSelection.size() != avant) FListeHote->SelectionChangee();
    return;
  }
  if (FArticlesSelection.empty()) return;
  const size_t avant = FCellulesSelection.size();
  // Goes from the last cell to the first, because erasing one shifts only the cells after it,
  // already handled.
  for (size_t i = FCellulesSelection.size(); i-- > 0;) {
    TListCoord& cellule = FCellulesSelection[i];
    // The cell still carries its old row here, which is the key SauverSelection used.
    const auto trouve = FArticlesSelection.find(cellule.Y);
    bool gardee = false;
    if (trouve != FArticlesSelection.end() &&
        std::find(AArticles.begin(), AArticles.end(), trouve->second) != AArticles.end()) {
      const int32_t rang = RangIndexDuNumero(ordre, trouve->second);
      const TListCoord nouvelle{cellule.X, LigneGrille(static_cast<uint32_t>(rang))};
      // A rank of 0 or less means the article has no row now; the coordinates computed from it are
      // then dropped with the cell.
      if (rang > 0 && PeutSelectionner(nouvelle, true)) {
        cellule = nouvelle;
        gardee = true;
      }
    }
    if (!gardee) FCellulesSelection.erase(FCellulesSelection.begin() + static_cast<ptrdiff_t>(i));
  }
  // The keys are rows of the old order and would name wrong articles from now on.
  FArticlesSelection.clear();
  if (FCellulesSelection.size() != avant) FListeHote->SelectionChangee();
  Invalidate();
}

// Permission is asked once, for the first selected row, before DoSuppression runs. False means
// nothing was selected or the request was refused.
bool TVeskListe::SupprimerSelection() {
  if (FSelection.empty()) return false;
  if (!RequeteSuppression({FFixedCols, LigneGrille(FSelection.front())})) return false;
  DoSuppression();
  return true;
}
