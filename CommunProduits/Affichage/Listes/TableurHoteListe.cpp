// The spreadsheet mode of the host: entering and leaving it with the statistics window, the header
// bands and the selection of whole columns and rows by them.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/InterfacesFiche.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/InstanciateursServicesListe.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Affichage/Widgets/EtatSouris.h"

namespace {

// Column c has the header {c, 0} and row r the header {0, r}, so negative pairs can never equal a
// real one. The corner has its own value to be told apart from "no header" while hovered.
constexpr TListCoord kAucunEntete{-1, -1};
constexpr TListCoord kCoinEntetes{-2, -2};
constexpr StringView kQuitterTableur = u"Quitter le mode \"Tableur et statistiques\"";
constexpr StringView kActiverTableur = u"Activer le mode \"Tableur et statistiques\"";

// {0, 0} counts as the header of column 0, and both negative markers give false through their X.
bool EstEnteteLigne(TListCoord AEntete) { return AEntete.X == 0 && AEntete.Y > 0; }

// The hourglass for the time of a header selection, the cursor before it put back.
class TSablierEntetes {
 public:
  // The destructor puts the cursor back on whatever path leaves the scope. Copying is forbidden
  // because a second destructor would restore it again, possibly too early.
  TSablierEntetes() : FAvant(Screen()->GetCursor()) { Screen()->SetCursor(crHourGlass); }
  ~TSablierEntetes() { Screen()->SetCursor(FAvant); }
  TSablierEntetes(const TSablierEntetes&) = delete;
  TSablierEntetes& operator=(const TSablierEntetes&) = delete;

 private:
  TCursor FAvant;
};

}  // namespace

// --- Entering and leaving ---

void TKzCustomSkinListe::ActiverModeTableur() {
  // A second entry would save the mode's own options as those to restore on leaving.
  if (FModeTableur) return;
  FStatistiques = CreerReference<TGenStatsObjectListe>(*FVeskListe);
  FModeTableur = true;
  // The result says whether this call opened the update; EndUpdate is called only in that case.
  const bool ouvert = BeginUpdate();
  FOptionsAvantTableur = GetOptions();
  FQovOptionsAvantTableur = GetQovOptions();
  TListOptions options = FOptionsAvantTableur;
  options.Inclure(goRangeSelect);
  options.Inclure(goCellSelect);
  // Built from an empty set: two options are forced, five survive if they were on, and the others
  // stay off during the mode. With AvecDragMulti on and AvecCreation off before, the result is
  // AvecMultiSelec, AvecSelectionFixedCol and AvecDragMulti.
  TQovOptions qov{AvecMultiSelec, AvecSelectionFixedCol};
  for (const TQovOption gardee :
       {AvecDragMulti, AvecCreation, AvecSuppression, AvecModification, AvecDragDrop})
    if (FQovOptionsAvantTableur.Contient(gardee)) qov.Inclure(gardee);
  SetOptions(options);
  SetQovOptions(qov);
  if (ouvert) EndUpdate();
  AjusterPositions();
  DoPostResize();
  MettreAJourBoutons();
}

void TKzCustomSkinListe::DesactiverModeTableur() {
  // Refused while the window pointer is held, so a closing path must clear FFicheStatistiques
  // before calling this.
  if (!FModeTableur || FFicheStatistiques) return;
  // Lowered before InvaliderStatistiques, which then cleans the columns and stops there: the
  // statistics object is already let go on the next line.
  FModeTableur = false;
  FStatistiques = nullptr;
  FAncreEntete = FEnteteSurvole = kAucunEntete;
  InvaliderStatistiques();
  // During destruction the grid, its options and its layout are left alone.
  if (EnDestruction()) return;
  FVeskListe->SetCellulesSelectionnees({});
  SetOptions(FOptionsAvantTableur);
  SetQovOptions(FQovOptionsAvantTableur);
  AjusterPositions();
  DoPostResize();
  SelectionChangee();
}

void TKzCustomSkinListe::BasculerModeTableur() {
  // Only the opening is done here: with a window present the call does nothing, and leaving goes
  // through SurFermetureStatistiques or Notification.
  if (FFicheStatistiques) return;
  const IPtr<IInstanciateursServicesListe> services = InstanciateursServicesListe();
  const IPtr<IInstanciateurStatistiquesListe> instanciateur =
      services ? services->GetInstanciateurStatistiquesListe() : nullptr;
  // Checked before anything changes, so without a statistics service the list keeps its normal
  // mode and caption.
  if (!instanciateur) return;
  // Must precede the creation of the window, which receives as data source the FStatistiques
  // object made here.
  ActiverModeTableur();
  SetCaptionItemTableur(kQuitterTableur);
  FFicheStatistiques =
      instanciateur
          ->CreerFicheStatistiques(
              this, IPtr<IDataSourceListe>(static_cast<IDataSourceListe*>(FStatistiques.get())))
          .get();
  // No window was made: the caption goes back and the mode is left at once. The null pointer is
  // what lets DesactiverModeTableur through its guard.
  if (!FFicheStatistiques) {
    SetCaptionItemTableur(kActiverTableur);
    DesactiverModeTableur();
    return;
  }
  FComposantStatistiques = dynamic_cast<TComponent*>(FFicheStatistiques);
  // Asks to be told if the window is destroyed by someone else; Notification then drops both
  // pointers before they dangle.
  if (FComposantStatistiques) FComposantStatistiques->FreeNotification(this);
  if (const IPtr<IKzForm> fiche = Supports<IKzForm>(FFicheStatistiques)) {
    const TPoint coin = ClientToScreen({GetWidth(), 0});
    // A rectangle with no width or height, giving just the host's top right corner. For a host 800
    // wide whose client origin is at screen point 100, 50, it is {900, 50, 900, 50}.
    fiche->DefinirRectangleAffichage({coin.X, coin.Y, coin.X, coin.Y});
    fiche->Show();
    fiche->SetOnClose(TCloseEvent(this, &TKzCustomSkinListe::FermetureFicheStatistiques));
  }
}

void TKzCustomSkinListe::SurFermetureStatistiques() {
  if (!FFicheStatistiques) return;
  IFicheStats* const fiche = FFicheStatistiques;
  // Cleared before the window is touched: a nested call then returns at the first test, and
  // DesactiverModeTableur at the end is not refused.
  FFicheStatistiques = nullptr;
  // Unsubscribed first, so that the later freeing of the window does not come back through
  // Notification and leave the mode a second time.
  if (FComposantStatistiques) FComposantStatistiques->RemoveFreeNotification(this);
  FComposantStatistiques = nullptr;
  // Released, the window is freed at the next turn of the loop: this may run from its own close.
  if (const IPtr<IWindowForm> fenetre = Supports<IWindowForm>(fiche)) {
    // The close handler is removed before hiding and releasing, so neither can call
    // FermetureFicheStatistiques again.
    fenetre->SetOnClose({});
    fenetre->Hide();
    fenetre->Release();
  }
  SetCaptionItemTableur(kActiverTableur);
  DesactiverModeTableur();
}

void TKzCustomSkinListe::FermetureFicheStatistiques(TObject*, TCloseAction&) {
  SurFermetureStatistiques();
}

void TKzCustomSkinListe::Notification(TComponent* AComponent, TOperation AOperation) {
  TImplemente::Notification(AComponent, AOperation);
  if (AOperation != opRemove || !FComposantStatistiques || AComponent != FComposantStatistiques)
    return;
  // The component is already being destroyed, so the pointers are merely forgotten; hiding or
  // releasing it, as SurFermetureStatistiques does, would touch a dying object.
  FComposantStatistiques = nullptr;
  FFicheStatistiques = nullptr;
  if (EnDestruction()) return;
  SetCaptionItemTableur(kActiverTableur);
  DesactiverModeTableur();
}

void TKzCustomSkinListe::SetCaptionItemTableur(StringView ACaption) {
  if (TMenuItem* item = FAscenseurV ? FAscenseurV->GetItemTableur() : nullptr)
    item->Caption = String(ACaption);
}

// --- Statistics upkeep ---

void TKzCustomSkinListe::ViderStatistiques(bool AAvecSelection) {
  if (EnDestruction()) return;
  for (TAbstractInfoColonne* colonne : FVeskListe->GetColonnesCreation()) {
    colonne->FStatInfosCell.clear();
    colonne->FStatTypeCell = dwDefault;
    colonne->Highlighted = false;
    // The selected flags survive when only the figures are out of date, as in
    // SelectionStatistiquesChangee: clearing them there would undo the selection being made.
    if (AAvecSelection) colonne->Selected = false;
  }
  // The column marks above are cleaned in both modes; the window and the statistics object matter
  // only in this one.
  if (!FModeTableur) return;
  if (FFicheStatistiques) FFicheStatistiques->Reinitialiser();
  if (FStatistiques) FStatistiques->Vider();
}

void TKzCustomSkinListe::InvaliderStatistiques() { ViderStatistiques(true); }

void TKzCustomSkinListe::SelectionStatistiquesChangee() {
  // Old figures go at once and the window is told that a selection is under way; the new ones come
  // from ActualiserStatistiques, called for instance when the button is released.
  ViderStatistiques(false);
  if (FModeTableur && FFicheStatistiques) FFicheStatistiques->SignalerSelectionEnCours();
}

void TKzCustomSkinListe::ActualiserStatistiques() {
  if (!FModeTableur || !FStatistiques || EnDestruction()) return;
  const std::vector<TypeInfosCell> cellules = FVeskListe->GetInfosCellsSelection(iceStat);
  FStatistiques->SetCellules(0, &cellules);
  if (FFicheStatistiques) FFicheStatistiques->Actualiser();
}

// --- Header bands ---

TRect TKzCustomSkinListe::RectCoinTableur() const {
  const TRect grille = FVeskListe->GetBoundsRect();
  // The corner reaches down past the fixed rows, to where the row headers begin. With the grid at
  // left 40, top 20 and a fixed height of 25, it is {1, 0, 40, 45}.
  return {1, 0, grille.Left, grille.Top + FVeskListe->FDrawInfo.FixedBoundaryY};
}

TKzCustomSkinListe::TEntetesBande TKzCustomSkinListe::EntetesColonnes() const {
  TEntetesBande entetes;
  const TVeskListe& grille = *FVeskListe;
  const TRect bornes = grille.GetBoundsRect();
  const int32_t trait = grille.FDrawInfo.EffectiveVertLineWidth;
  const int32_t derniere = grille.GetColCount() - 1;
  int32_t x = bornes.Left;
  // Places one header at x and moves x past the column and its line. From 40 to a right edge of
  // 200, with a line of 1, widths 100 and 80 give 40 to 140, then 141 to 200, the second being cut
  // at the edge. A column of no width gets no header and takes no line.
  const auto ajouter = [&](int32_t ACol) {
    const int32_t largeur = grille.GetColWidths(ACol);
    if (largeur <= 0 || x >= bornes.Right) return;
    entetes.emplace_back(ACol, TRect{x, 0, std::min(x + largeur, bornes.Right), bornes.Top});
    x += largeur + trait;
  };
  for (int32_t c = 0; c < std::min(grille.GetFixedCols(), derniere + 1); ++c) ajouter(c);
  // Starts at the scrolled column but never before the end of the fixed ones, which would
  // otherwise be listed twice.
  for (int32_t c = std::max(grille.GetLeftCol(), grille.GetFixedCols()); c <= derniere; ++c) {
    if (x >= bornes.Right) break;
    ajouter(c);
  }
  return entetes;
}

TKzCustomSkinListe::TEntetesBande TKzCustomSkinListe::EntetesLignes() const {
  TEntetesBande entetes;
  const TVeskListe& grille = *FVeskListe;
  const TRect bornes = grille.GetBoundsRect();
  const int32_t trait = grille.FDrawInfo.EffectiveHorzLineWidth;
  int32_t y = bornes.Top + grille.FDrawInfo.FixedBoundaryY;
  // Fixed rows get no header: the list starts after them, at the first scrolled row. The last
  // header may be cut at the bottom edge, and rows of no height are skipped.
  for (int32_t r = std::max(grille.GetTopRow(), grille.GetFixedRows());
       r < grille.GetRowCount() && y < bornes.Bottom; ++r) {
    const int32_t hauteur = grille.GetHauteurLigne(r);
    if (hauteur <= 0) continue;
    entetes.emplace_back(r, TRect{1, y, bornes.Left, std::min(y + hauteur, bornes.Bottom)});
    y += hauteur + trait;
  }
  return entetes;
}

void TKzCustomSkinListe::DessinerEntetesTableur(TCanvas& ACanvas) {
  TVeskListe& grille = *FVeskListe;
  const TColor fond = grille.FCouleurTitre;
  const TColor texte = GetCouleurTexte(true);
  const TColor bordure = grille.CouleurListe(2);
  const TColor marque = grille.CouleurListe(1);
  // Paired with the Unlock at the end; a return added in between would leave the canvas locked.
  ACanvas.Lock();
  ACanvas.GetFont()->Assign(*CanevasPoliceStandard().GetFont());
  ACanvas.GetFont()->SetColor(texte);
  ACanvas.GetPen()->SetColor(bordure);
  const TRect coin = RectCoinTableur();
  ACanvas.GetBrush()->SetColor(fond);
  ACanvas.FillRect(coin);
  if (FEnteteSurvole == kCoinEntetes) ACanvas.FillRectAlpha(coin, marque, 30);

  // Reduces the selected cells to distinct rows and columns, so each header needs one lookup
  // instead of a scan of the cells: a block of 3 rows by 4 columns is 12 cells but 3 and 4
  // entries.
  std::set<int32_t> lignes, colonnes;
  for (const TListCoord& cellule : grille.GetCellulesSelectionnees()) {
    lignes.insert(cellule.Y);
    colonnes.insert(cellule.X);
  }
  const auto dessiner = [&](const TRect& ARect, StringView ALibelle, bool ASurvole) {
    ACanvas.GetBrush()->SetColor(fond);
    ACanvas.FillRect(ARect);
    if (ASurvole) ACanvas.FillRectAlpha(ARect, marque, 30);
    // With a clear brush Rectangle draws the border alone and keeps the background and hover tint
    // beneath; the solid style is then restored for the fills that follow.
    ACanvas.GetBrush()->SetStyle(bsClear);
    ACanvas.Rectangle(ARect);
    DessinerTexteCentreVerticalement(ACanvas, ARect, ALibelle, taCenter, dtoSingleLine, clNone);
    ACanvas.GetBrush()->SetStyle(bsSolid);
  };
  for (const auto& [ligne, rect] : EntetesLignes()) {
    dessiner(rect, grille.GetLibelleLigneTableur(ligne), FEnteteSurvole == TListCoord{0, ligne});
    // One selected cell is enough to mark its row, with a bar 2 pixels wide on the side of the
    // grid.
    if (lignes.contains(ligne)) {
      ACanvas.GetBrush()->SetColor(marque);
      ACanvas.FillRect({rect.Right - 2, rect.Top, rect.Right, rect.Bottom});
    }
  }
  for (const auto& [colonne, rect] : EntetesColonnes()) {
    dessiner(rect, TVeskListe::GetLibelleColonneTableur(colonne),
             FEnteteSurvole == TListCoord{colonne, 0});
    // Fixed columns are left unmarked, even though selecting a whole row includes their cells.
    if (colonne >= grille.GetFixedCols() && colonnes.contains(colonne)) {
      ACanvas.GetBrush()->SetColor(marque);
      ACanvas.FillRect({rect.Left, rect.Bottom - 2, rect.Right, rect.Bottom});
    }
  }
  ACanvas.Unlock();
}

TListCoord TKzCustomSkinListe::EnteteAuPoint(int32_t AX, int32_t AY) const {
  const TRect grille = FVeskListe->GetBoundsRect();
  // The corner belongs to neither branch and gives kAucunEntete, so callers test it beforehand.
  // The line between two headers gives the same: with headers 40 to 140 and 141 to 200, x = 140
  // hits nothing.
  if (AY < grille.Top && AX >= grille.Left) {
    for (const auto& [colonne, rect] : EntetesColonnes())
      if (AX >= rect.Left && AX < rect.Right) return {colonne, 0};
  } else if (AX < grille.Left && AY >= RectCoinTableur().Bottom) {
    for (const auto& [ligne, rect] : EntetesLignes())
      if (AY >= rect.Top && AY < rect.Bottom) return {0, ligne};
  }
  return kAucunEntete;
}

// --- Selection by the headers ---

void TKzCustomSkinListe::SelectionnerColonnesEntetes(int32_t ADe, int32_t AA) {
  // Cells and column flags are both emptied first, so that exactly the range remains selected.
  FVeskListe->SetCellulesSelectionnees({});
  for (TAbstractInfoColonne* colonne : FVeskListe->GetColonnesAffichees()) colonne->Selected = false;
  // The bounds may come in either order, as when dragging leftwards: 5 and 2 select columns 2 to
  // 5.
  const auto [premiere, derniere] = std::minmax(ADe, AA);
  for (int32_t c = premiere; c <= derniere; ++c) FVeskListe->SelectionnerColonne(c, true);
  SelectionChangee();
}

void TKzCustomSkinListe::PresserEnteteColonne(TShiftState AShift, int32_t ACol) {
  TVeskListe& grille = *FVeskListe;
  if (AShift & ssCtrl) {
    const TAbstractInfoColonne* colonne = grille.GetInfoColonneAffichee(ACol);
    // Ctrl toggles this column and keeps the others; a column without display information counts
    // as not selected.
    grille.SelectionnerColonne(ACol, !(colonne && colonne->Selected));
    SelectionChangee();
    return;
  }
  int32_t debut = ACol;
  // Shift extends from the first selected column in display order, not from the last one pressed.
  // With 2 and 6 selected, pressing 4 gives 2 to 4 and drops 6; with none selected, the pressed
  // column stands alone.
  if (AShift & ssShift) {
    const TTableInfoColonne& affichees = grille.GetColonnesAffichees();
    for (int32_t c = 0; c < affichees.Count(); ++c)
      if (affichees[c]->Selected) {
        debut = c;
        break;
      }
  }
  SelectionnerColonnesEntetes(debut, ACol);
}

void TKzCustomSkinListe::PresserEnteteLigne(TShiftState AShift, int32_t ARow) {
  TVeskListe& grille = *FVeskListe;
  const int32_t derniere = grille.GetColCount() - 1;
  std::vector<TListCoord> cellules = grille.GetCellulesSelectionnees();
  if (AShift & ssCtrl) {
    // The cell in column 0 decides for the whole row: a row partly selected without it is
    // completed, not removed.
    if (grille.EstCelluleSelectionnee({0, ARow})) {
      // Scanning from the end, the row's cells go; the first cell of another row met once a
      // row's worth went ends the scan.
      int32_t retirees = 0;
      // Going backwards keeps the indexes still to visit valid after an erase.
      for (size_t i = cellules.size(); i-- > 0;) {
        if (cellules[i].Y == ARow) {
          cellules.erase(cellules.begin() + static_cast<std::ptrdiff_t>(i));
          ++retirees;
        } else if (retirees >= grille.GetColCount()) {
          break;
        }
      }
    } else {
      // Adds only the missing cells, so a partly selected row yields no duplicates.
      for (int32_t c = 0; c <= derniere; ++c)
        if (std::find(cellules.begin(), cellules.end(), TListCoord{c, ARow}) == cellules.end())
          cellules.push_back({c, ARow});
    }
    grille.SetCellulesSelectionnees(std::move(cellules));
    SelectionChangee();
  } else if ((AShift & ssShift) && !cellules.empty()) {
    // The range starts at the row of the first cell in the list: if that is row 3, pressing row 7
    // selects 3 to 7. The two ends are passed unsorted, so the second may lie above the first.
    grille.SelectionnerPlageCellules({0, cellules.front().Y}, {derniere, ARow});
  } else {
    // Emptied first, the row is always a change the grid tells.
    grille.SetCellulesSelectionnees({});
    grille.SelectionnerPlageCellules({0, ARow}, {derniere, ARow});
  }
}

void TKzCustomSkinListe::PresserEntete(TShiftState AShift, int32_t AX, int32_t AY) {
  // Forgotten before any test, so a press outside the headers cannot leave an old anchor for a
  // later drag.
  FAncreEntete = FEnteteSurvole = kAucunEntete;
  if (!FModeTableur) return;
  const TRect grille = FVeskListe->GetBoundsRect();
  // The corner has to be tested here, as EnteteAuPoint does not report it.
  if (AX < grille.Left && AY < RectCoinTableur().Bottom) {
    const TSablierEntetes sablier;
    FVeskListe->SelectionnerTout();
    SelectionChangee();
  } else if (const TListCoord entete = EnteteAuPoint(AX, AY); entete != kAucunEntete) {
    // The anchor is where SurvolerEntete will extend from if the button stays down.
    FAncreEntete = FEnteteSurvole = entete;
    const TSablierEntetes sablier;
    if (EstEnteteLigne(entete))
      PresserEnteteLigne(AShift, entete.Y);
    else
      PresserEnteteColonne(AShift, entete.X);
  } else {
    // The press was not on a header: focus and drawing are left as they are.
    return;
  }
  if (FVeskListe->CanFocus()) FVeskListe->SetFocus();
  TImplemente::Invalidate();
}

bool TKzCustomSkinListe::SurvolerEntete(TShiftState AShift, int32_t AX, int32_t AY) {
  if (!FModeTableur) return false;
  const TRect grille = FVeskListe->GetBoundsRect();
  const bool gauche = (AShift & ssLeft) != 0;
  // With the left button down the corner is not hovered, so a drag that crosses it keeps its last
  // header.
  if (!gauche && AX < grille.Left && AY < RectCoinTableur().Bottom) {
    if (FEnteteSurvole != kCoinEntetes) {
      FVeskListe->EffacerSurvol();
      FEnteteSurvole = kCoinEntetes;
      TImplemente::Invalidate();
    }
    return true;
  }
  const TListCoord entete = EnteteAuPoint(AX, AY);
  // Staying on the same header stops here, so a drag redoes the selection when it enters another
  // header and not at each mouse move.
  if (entete == kAucunEntete || entete == FEnteteSurvole) return false;
  if (gauche) {
    FVeskListe->CommencerSelectionEntetes();
    // No anchor means the press began elsewhere: the drag then selects nothing here.
    if (FAncreEntete != kAucunEntete) {
      const TSablierEntetes sablier;
      // Between two row headers the range covers whole rows: anchor 3 and row 6 give column 0 of
      // row 3 to the last column of row 6. Going from a column header onto a row header matches
      // neither test and leaves the selection as it was.
      if (EstEnteteLigne(FAncreEntete) && EstEnteteLigne(entete)) {
        FVeskListe->SelectionnerPlageCellules({0, FAncreEntete.Y},
                                              {FVeskListe->GetColCount() - 1, entete.Y});
      } else if (!EstEnteteLigne(entete)) {
        SelectionnerColonnesEntetes(FAncreEntete.X, entete.X);
      }
    }
  } else {
    FVeskListe->TerminerSelection();
    FVeskListe->EffacerSurvol();
  }
  FEnteteSurvole = entete;
  TImplemente::Invalidate();
  return true;
}

void TKzCustomSkinListe::RelacherEntete() {
  if (!FModeTableur || FVeskListe->GetEtatGrille() != 5) return;
  FVeskListe->TerminerSelection();
  // The figures are gathered once, after the selection has ended, rather than at each header
  // crossed.
  ActualiserStatistiques();
}

void TKzCustomSkinListe::QuitterEntetes() {
  // The anchor goes too: coming back with the button still down selects nothing until a new press.
  if (FModeTableur) FAncreEntete = FEnteteSurvole = kAucunEntete;
  FVeskListe->EffacerSurvol();
  TImplemente::Invalidate();
}

bool TKzCustomSkinListe::TraiterSourisTableur(TMessage& AMessage) {
  const TShiftState etat = EtatDepuisMK(AMessage.WParam);
  // These macros keep the sign, which matters because a captured mouse can report positions left
  // of or above the control.
  const int32_t x = GET_X_LPARAM(AMessage.LParam);
  const int32_t y = GET_Y_LPARAM(AMessage.LParam);
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN:
      // In each case handled here the base class runs first and the headers react afterwards. True
      // therefore means the message has already been through WndProc, and passing it on again
      // would process it twice; the default case has not run it.
      TImplemente::WndProc(AMessage);
      PresserEntete(etat, x, y);
      return true;
    case WM_MOUSEMOVE:
      TImplemente::WndProc(AMessage);
      SurvolerEntete(etat, x, y);
      return true;
    case WM_LBUTTONUP:
      TImplemente::WndProc(AMessage);
      RelacherEntete();
      return true;
    case CM_MOUSEENTER:
      TImplemente::WndProc(AMessage);
      // Forgotten on entry so that the first move over a header counts as a change and redraws.
      FEnteteSurvole = kAucunEntete;
      return true;
    case CM_MOUSELEAVE:
      TImplemente::WndProc(AMessage);
      QuitterEntetes();
      return true;
    default:
      return false;
  }
}
