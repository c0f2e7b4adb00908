// The grid under the mouse: the press (selection rules, the start of a sizing or a move, the
// click that edits), the moves (range selection, the sizing line, the moving marker, the start of
// a drag, the cells' cursors) and the release (sizes and positions applied, the deferred
// reduction of a multiple selection, the title click that sorts, the links of mail and link
// cells).
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include <algorithm>
#include <cstdlib>

#include "CommunProduits/Affichage/Listes/GardeLiberation.h"
#include "CommunProduits/Affichage/Listes/LiensCellule.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"

namespace {

constexpr TShiftState kModificateurs = ssShift | ssCtrl | ssAlt;

// Moves the entry at AFrom to ATo in a block of extents, the others shifting between them.
void DeplacerEtendue(TEtendues& AEtendues, int32_t AFrom, int32_t ATo) {
  const int32_t nombre = NombreExtents(AEtendues);
  // A move that names an entry the block does not store changes nothing; rotating would run past
  // its end.
  if (AFrom >= nombre || ATo >= nombre) return;
  // Extents start at the second element, so index 0 lies one past the block's beginning.
  auto debut = AEtendues.begin() + 1;
  // With a b c d e, moving 1 to 3 rotates b c d into c d b and gives a c d b e; moving 3 to 1
  // gives a d b c e.
  if (AFrom < ATo)
    std::rotate(debut + AFrom, debut + AFrom + 1, debut + ATo + 1);
  else
    std::rotate(debut + ATo, debut + AFrom, debut + AFrom + 1);
}

// The index that follows a move from AFrom to ATo: the moved one becomes ATo, those between
// shift by one towards AFrom.
int32_t IndexApresDeplacement(int32_t AIndex, int32_t AFrom, int32_t ATo) {
  if (AIndex == AFrom) return ATo;
  // For a move from 1 to 3, index 1 becomes 3, 2 becomes 1, 3 becomes 2, and 0 and 4 stay. The
  // reverse move, from 3 to 1, takes the next test: 1 becomes 2 and 2 becomes 3.
  if (AFrom < ATo && AIndex > AFrom && AIndex <= ATo) return AIndex - 1;
  if (ATo < AFrom && AIndex >= ATo && AIndex < AFrom) return AIndex + 1;
  return AIndex;
}

}  // namespace

void TVeskListe::Click() {
  TImplemente::Click();
  FListeHote->Click();
}

// Prepares the state of a new press and tells MouseDown whether to go on with it.
bool TVeskListe::CommencerSouris(int32_t AX, int32_t AY) {
  FTailleCommencee = false;
  FDeplacementCommence = false;
  // During an edit the press goes on, but the recorded point and the last selected cell keep their
  // values.
  if (FEnEdition) {
    if (CanFocus()) SetFocus();
    return true;
  }
  // No cell reached by the mouse yet: EtendreSelectionSouris compares the cells it meets with this
  // one.
  FDerniereCelluleSelection = {-1, -1};
  FPointEnfonce = {AX, AY};
  if (CanFocus()) SetFocus();
  // When the focus does not come, the capture is given back and MouseDown stops before it selects
  // or edits.
  if (Focused()) return true;
  SetMouseCapture(false);
  return false;
}

// Tells a click from a movement, for the start of a sizing, a move or a range selection as well as
// for the release.
bool TVeskListe::EstClicSansDeplacement(int32_t AX, int32_t AY) {
  // The point (-1, -1), set by TerminerSouris, means that no press is under way.
  if (FPointEnfonce.X == -1 && FPointEnfonce.Y == -1) return false;
  const int32_t dpi = GetDPI();
  // Both axes must stay strictly within the double-click distance at the grid's DPI: if it is 4,
  // an offset of 3 is still a click and 4 is a movement.
  return std::abs(AX - FPointEnfonce.X) < GetSystemMetricsForDpi(SM_CXDOUBLECLK, dpi) &&
         std::abs(AY - FPointEnfonce.Y) < GetSystemMetricsForDpi(SM_CYDOUBLECLK, dpi);
}

void TVeskListe::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) {
  FermerMessageListe();
  if (EstSurSaisieHtml(AX, AY)) return;
  // A click beside an empty smart search only closes it, the rows it hid selected again.
  if (FListeHote->RechercheAffichee() && FListeHote->RechercheVide()) {
    FListeHote->FermerRecherche(true);
    return;
  }
  FListeHote->AvantMouseDown(AButton, AShift, AX, AY);
  if (!CommencerSouris(AX, AY)) return;
  // A control under the mouse takes the left press: the host is told, and the selection and the
  // search stay as they are.
  if (AButton == mbLeft && PresserControle(AShift, AX, AY)) {
    NotifierMouseDownHote(AButton, AShift, AX, AY);
    return;
  }
  ReinitialiserRecherche();
  // Cleared before the selection rules run, so that a mode set by an earlier press does not
  // outlive it; PresserSelection may set it again.
  FModeInteraction = 0;
  // A click that edits runs the editing loop, whose messages may free the grid.
  const TGardeLiberation garde(this);
  // False ends the press here, either because a branch has dealt with it or because the grid is
  // gone. No member may be touched after that.
  if (AButton == mbLeft && !PresserGauche(AShift, AX, AY, garde)) return;
  if (AButton == mbRight && ClicDroitSelectionne) SelectionnerSousClicDroit(AX, AY);
  if (CanFocus()) SetFocus();
  NotifierMouseDownHote(AButton, AShift, AX, AY);
}

void TVeskListe::NotifierMouseDownHote(TMouseButton AButton, TShiftState AShift, int32_t AX,
                                       int32_t AY) {
  // The host's handler may fail: the press is over for the grid all the same.
  try {
    FListeHote->NotifierMouseDown(AButton, AShift, AX, AY);
  } catch (...) {
  }
}

// Tries the uses of a left press in order: sizing, outside the cells, tree editing, group cell,
// then selection or editing. True leaves the final focus and the host's notification to MouseDown;
// false means that the press is over.
bool TVeskListe::PresserGauche(TShiftState AShift, int32_t AX, int32_t AY,
                               const TGardeLiberation& AGarde) {
  uint8_t etat = 0;
  int32_t index = -1, position = 0;
  // Tested before the cell is looked up, so a press that starts a sizing neither selects nor
  // edits. State 1 sizes a row and 2 a column.
  DetecterRedimensionnement(AX, AY, etat, index, position);
  if (etat != 0) {
    SetRedimensionnement(etat, index, position);
    return false;
  }
  const TListCoord cellule = CalcCoordFromPoint(AX, AY, FDrawInfo);
  if (cellule.X < 0 || cellule.Y < 0) {
    NotifierMouseDownHote(mbLeft, AShift, AX, AY);
    return false;
  }
  const bool creation = FQovOptions.Contient(AvecCreation) && EstLigneCreation(cellule);
  // EditerCellules runs first and the guard is read right after it: if the edit was refused but
  // the grid was freed meanwhile, the lines below must not run.
  if (ModeArbre() && cellule.X == 0 && !creation &&
      (EditerCellules(cellule, 0, {AX, AY}) || AGarde.Liberee()))
    return false;
  const bool edite = ClicEdite(cellule, AShift);
  TypeInfoCumul cumul;
  TypeInfosCell info;
  if (GetInfosCellEtCumul(cellule.X, cellule.Y, cumul, info)) {
    // The button and arrow tests both take an abscissa measured from the origin of the group's
    // buttons, not from the grid's edge.
    const int32_t x = AX - OrigineBoutonsCumul(cumul, CellRect(cellule.X, cellule.Y));
    TypeBoutonCumul bouton;
    const bool surFleche = EstSurFlecheCumul(cumul, x);
    if (BoutonCumulEn(cumul, x, bouton) >= 0) {
      NotifierMouseDownHote(mbLeft, AShift, AX, AY);
      return false;
    }
    // A double click on the arrow is left out because CliquerCellule toggles there at the release;
    // toggling here too would undo it. An editable group keeps the double click for its editor.
    if ((AShift & ssDouble) && cumul.EstDeployable() && !surFleche &&
        !cumul.OptionsCumul.Contient(ocEditable)) {
      BasculerDeploiement(cumul, !cumul.FEstDeploye);
      NotifierMouseDownHote(mbLeft, AShift, AX, AY);
      return false;
    }
    if (edite && !surFleche) {
      // A group cell is edited at the deepest level, repetitions excepted, or at whatever level
      // when it is marked editable.
      if ((cumul.FLevel == cumul.FLevelMax && cumul.FCelluleCumul != ccRepetition) ||
          cumul.OptionsCumul.Contient(ocEditable)) {
        EditerCellules(cellule, 1, {AX, AY});
        // The guard is read before CanFocus, since the editing loop may have destroyed this
        // object.
        if (AGarde.Liberee()) return false;
        if (CanFocus()) SetFocus();
        NotifierMouseDownHote(mbLeft, AShift, AX, AY);
      }
      return false;
    }
    // The arrow acts at the release, so pressing it leaves the selection alone, as does a group
    // that cannot be selected.
    if (!cumul.OptionsCumul.Contient(ocSelectionnable) || surFleche) {
      NotifierMouseDownHote(mbLeft, AShift, AX, AY);
      return false;
    }
  }
  // One missing condition is enough to turn the press into a selection: modification allowed, an
  // editable grid, a click that edits, no modifier key, and a row below the titles.
  if (!FQovOptions.Contient(AvecModification) || !Editable || !edite || (AShift & kModificateurs) ||
      cellule.Y < FFixedRows) {
    PresserSelection(cellule, AShift);
    return true;
  }
  // The selection joins the cell before its editor opens. In row mode a row already selected is
  // left as it is, so a multiple selection stays whole.
  if (FOptions.Contient(goCellSelect))
    SelectionnerCelluleUnique(cellule);
  else if (!EstLigneSelectionnee(LigneDonnees(cellule.Y)))
    SelectionnerLigneUnique(cellule);
  EditerCellules(cellule, 1, {AX, AY});
  // A freed grid answers false, which keeps MouseDown from using it.
  return !AGarde.Liberee();
}

// Asks the column which kind of click edits this record. Where no column is found, a double click
// does.
bool TVeskListe::ClicEdite(TListCoord ACell, TShiftState AShift) {
  TAbstractInfoColonne* colonne = GetInfoColonneAffichee(ACell.X);
  const bool double_ = AShift & ssDouble;
  if (!colonne) return double_;
  uint32_t article = 0;
  GetNumeroArticle(ACell.Y, article, false);
  switch (colonne->GetActionEdition(article, ACell.X)) {
    case aeDblClick:
      return double_;
    case aeClick:
      // The second press of a double click carries ssDouble and is refused, so a column edited by
      // a single click does not answer to it.
      return (AShift & ssLeft) && !double_;
    default:
      return false;
  }
}

void TVeskListe::PresserSelection(TListCoord ACell, TShiftState AShift) {
  // True means that the click was taken as a selection. Drag and drop then has priority over
  // deletion for the interaction mode; with neither, the 0 set by MouseDown remains.
  if (SelectionnerParClic(ACell, AShift)) {
    if (FQovOptions.Contient(AvecDragDrop))
      FModeInteraction = 64;
    else if (Editable && FQovOptions.Contient(AvecSuppression))
      FModeInteraction = 8;
    return;
  }
  // The creation row belongs to the new-line entry.
  if (EstLigneCreation(ACell) && FQovOptions.Contient(AvecCreation)) {
    // A press to the left of the creation label starts no entry, and the return below also keeps
    // it from starting a move.
    if (Editable && FPointEnfonce.X >= GetDebutLibelleCreation()) SaisirNouvelleLigne(ACell.X);
    return;
  }
  const TListQovDrawInfo& I = FDrawInfo;
  // A fixed cell beside the rows starts a row move and a title starts a column move. The corner,
  // fixed both ways, meets neither condition.
  if (ACell.X < FFixedCols && ACell.Y >= FFixedRows && FOptions.Contient(goRowMoving)) {
    const TRect rect = CellRect(ACell.X, ACell.Y);
    const int32_t ligne = I.EffectiveVertLineWidth;
    // Source and target start equal, which is how MouseUp knows that nothing has moved. The
    // rectangle covers the whole row, with the line above and below it.
    SetDeplacement(3, ACell.Y, ACell.Y,
                   {0, rect.Top - ligne, GetClientWidth(), rect.Bottom + ligne});
  } else if (ACell.Y < FFixedRows && ACell.X >= FFixedCols &&
             PeutDeplacerColonne(ACell.X, ACell.X)) {
    TRect rect = CellRect(ACell.X, ACell.Y);
    rect.Top = 0;
    rect.Bottom = GetClientHeight();
    rect.Right += I.EffectiveHorzLineWidth;
    SetDeplacement(4, ACell.X, ACell.X, rect);
  }
}

bool TVeskListe::PeutDeplacerColonne(int32_t ADe, int32_t AVers) {
  if (!FOptions.Contient(goColMoving)) return false;
  // The move is accepted unless the host's answer changes this.
  bool accepte = true;
  FListeHote->SurAutoriserDeplacementColonne(ADe, AVers, accepte);
  return accepte;
}

// A right press inside the selection leaves it whole; outside, it selects the cell or row under
// the mouse alone.
void TVeskListe::SelectionnerSousClicDroit(int32_t AX, int32_t AY) {
  const TListCoord cellule = CalcCoordFromPoint(AX, AY, FDrawInfo);
  if (cellule.X < 0 || cellule.Y < FFixedRows) return;
  if (FOptions.Contient(goCellSelect)) {
    if (!EstCelluleSelectionnee(cellule)) SelectionnerCelluleUnique(cellule);
  } else if (!EstLigneSelectionnee(LigneDonnees(cellule.Y))) {
    SelectionnerLigneUnique(cellule);
  }
}

void TVeskListe::MouseMove(TShiftState AShift, int32_t AX, int32_t AY) {
  if (Dragging()) return;
  const bool deplace = FPointEnfonce.X != -1 && !EstClicSansDeplacement(AX, AY);
  const bool curseurSurvol = SuivreSouris(AShift, AX, AY, GetCadranPoint({AX, AY}));
  // Range selection starts from the idle state or carries on from its own, 5, so it cannot begin
  // during a sizing or a move. It comes before the switch: once the state is 5, the move starts no
  // drag and changes no cursor.
  if ((AShift & ssLeft) && deplace && FOptions.Contient(goRangeSelect) && !FEnEdition &&
      FQovOptions.Contient(AvecMultiSelec) && (FEtatGrille == 0 || FEtatGrille == 5))
    EtendreSelectionSouris(CalcCoordFromPoint(AX, AY, FDrawInfo));
  // State 0 is idle, 1 and 2 size a row or a column, 3 and 4 move a row or a column, and 5 extends
  // a selection.
  switch (FEtatGrille) {
    case 1:
    case 2:
      // Once the sizing has begun it goes on even if the mouse returns near the press. Until then
      // a small tremor on the border changes nothing, since MouseUp requires the same flag.
      if (FTailleCommencee || deplace) {
        FTailleCommencee = true;
        FPositionTaille = FEtatGrille == 1 ? AY : AX;
        DessinerLigneRedimensionnement();
      }
      break;
    case 3:
    case 4:
      SuivreDeplacement(AX, AY, deplace);
      break;
    case 0:
      // The drag's own loop has run to the drop or the cancel.
      if (CommencerGlisser(AShift, AX, AY)) return;
      // A hovered control, link or group button keeps its cursor and ends the move here.
      if (curseurSurvol) return;
      FCurseurCellule = CurseurCellule({AX, AY});
      AppliquerCurseur(FCurseurCellule);
      break;
    default:
      break;
  }
  FListeHote->NotifierMouseMove(AShift, AX, AY);
}

void TVeskListe::EtendreSelectionSouris(TListCoord ACell) {
  if (ACell.X < 0 || ACell.Y < FFixedRows) return;
  if (FOptions.Contient(goCellSelect)) {
    // The first cell met is just recorded. When the mouse reaches another, the range runs from the
    // first selected cell to it: press in (1,1), then reach (2,3), and the block between them is
    // selected.
    if (FDerniereCelluleSelection.X != -1 && !(FDerniereCelluleSelection == ACell) &&
        !FCellulesSelection.empty()) {
      SelectionnerPlageCellules(FCellulesSelection.front(), ACell);
      FEtatGrille = 5;
      FListeHote->NotifierSelectionSouris();
    }
    FDerniereCelluleSelection = ACell;
    return;
  }
  // In row mode the mouse does not extend the selection where deletion or drag and drop is
  // allowed, nor again within the same row.
  if (FQovOptions.Contient(AvecSuppression) || FQovOptions.Contient(AvecDragDrop) ||
      ACell.Y == FDerniereCelluleSelection.Y)
    return;
  FDerniereCelluleSelection = ACell;
  if (!FSelection.empty()) SelectionnerPlageLignes(ACell);
  FEtatGrille = 5;
  FListeHote->NotifierSelectionSouris();
}

void TVeskListe::SuivreDeplacement(int32_t AX, int32_t AY, bool ADeplace) {
  const TRect client = GetClientRect();
  // A mouse outside the window still points at its edge: with a client area from 0 to 200, 250
  // becomes 199. The inner max keeps the bounds in order when the area is empty, as std::clamp
  // requires.
  const int32_t x = std::clamp(AX, client.Left, std::max(client.Left, client.Right - 1));
  const int32_t y = std::clamp(AY, client.Top, std::max(client.Top, client.Bottom - 1));
  const TListCoord cellule = CalcCoordFromPoint(x, y, FDrawInfo);
  const bool colonnes = FEtatGrille == 4;
  const int32_t cible = colonnes ? cellule.X : cellule.Y;
  // Fixed rows and columns are no target, nor is a point outside the cells, whose index is
  // negative.
  if (cible < (colonnes ? FFixedCols : FFixedRows)) return;
  if (colonnes ? !PeutDeplacerColonne(FIndexDeplacement, cible) : !FOptions.Contient(goRowMoving))
    return;
  // The first real movement counts even over the starting place: it sets the flag that keeps
  // MouseUp from sorting. After that, a target already marked is not drawn again.
  if (cible == FPositionDeplacement && (FDeplacementCommence || !ADeplace)) return;
  if (!FCellulesSelection.empty()) {
    SetCellulesSelectionnees({});
    FListeHote->SelectionChangee();
  }
  FDeplacementCommence = true;
  FPositionDeplacement = cible;
  DessinerMarqueurDeplacement();
}

TCursor TVeskListe::CurseurCellule(TPoint APoint) {
  TMetaInfosCell* meta = MetaCelluleAuPoint(APoint);
  if (!meta) return crDefault;
  const TypeInfosCell& info = meta->FInfosCell;
  // In the centre, a mail or link cell with its data loaded shows the hand; in the bottom and
  // right parts the column's own cursor is used.
  if (meta->FCadran == cCentral)
    return (info.FDrawCell == dwMail || info.FDrawCell == dwLink) && info.Initialized()
               ? crHandPoint
               : crDefault;
  if (!meta->FInfoCol) return crDefault;
  const TListCoord p = meta->FPositionCell;
  return meta->FCadran == cBottom
             ? meta->FInfoCol->GetFixedBottomCursor(p.X, p.Y, APoint.X, APoint.Y)
             : meta->FInfoCol->GetFixedRightCursor(p.X, p.Y, APoint.X, APoint.Y);
}

// Searches the cells as they were last painted, so the answer follows what is on screen. Entries
// not initialised, or at column -1, are passed over.
TMetaInfosCell* TVeskListe::MetaCelluleAuPoint(TPoint APoint) {
  for (int32_t i = 0; i < FStructPaint.FNbRowsVisible; ++i)
    for (int32_t j = 0; j < FStructPaint.FNBColsVisible; ++j) {
      TMetaInfosCell* meta = FStructPaint.Cellule(j, i);
      if (meta && meta->FInitialized && meta->FPositionCell.X != -1 &&
          PtInRect(meta->FCellRect, APoint))
        return meta;
    }
  return nullptr;
}

void TVeskListe::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) {
  // The press went to a control, which takes the release.
  if (AButton == mbLeft && FControlePresse) {
    if (!RelacherControle(AShift, AX, AY)) return;
    FListeHote->NotifierMouseUp(AButton, AShift, AX, AY);
    TerminerSouris();
    return;
  }
  // Kept in locals because TerminerSouris resets the state and the press point, while the tests
  // after it still need them.
  const uint8_t etat = FEtatGrille;
  const bool clic = AButton == mbLeft && EstClicSansDeplacement(AX, AY);
  // In statistics mode the release just closes a range selection: no size, position, cell click or
  // host notification follows.
  if (FListeHote->ModeStatistiques()) {
    TerminerSouris();
    if (etat == 5) FListeHote->FinSelectionStatistiques();
    return;
  }
  // Both endings read FEtatGrille and the positions, so they must come before TerminerSouris.
  if ((etat == 1 || etat == 2) && FPointEnfonce.X != -1 && FTailleCommencee) TerminerTaille();
  if ((etat == 3 || etat == 4) && FIndexDeplacement != FPositionDeplacement) TerminerDeplacement();
  // The release of a sizing, a move, a range selection or a drag is not a click on a cell.
  if (etat == 0 && !Dragging() && !FGlisserCree) {
    const TListCoord cellule = CalcCoordFromPoint(AX, AY, FDrawInfo);
    if (GetCadranPoint({AX, AY}) != cBottom && cellule.X >= 0 && cellule.Y >= FFixedRows) {
      CliquerCellule(cellule, AShift, {AX, AY}, clic);
      // A right click reports the HTML nodes under it and follows no link.
      if (AButton == mbRight && EstClicSansDeplacement(AX, AY)) NotifierNoeudsHtml(AX, AY, true);
    }
  }
  if (!FSansMouseUpHote) FListeHote->NotifierMouseUp(AButton, AShift, AX, AY);
  // A press on a movable title sets state 4, so that state still sorts as long as the move has not
  // really begun.
  const bool titre = clic && etat != 1 && etat != 2 && !FDeplacementCommence;
  TerminerSouris();
  // The sort comes last, once the grid is idle again and the host has had its release.
  if (titre && FListeHote->NombreTris() > 0 && AY >= 0 && AY < GetHauteurBandeTitre(FDrawInfo))
    TrierSousTitre(AX, AY);
}

// Brings the grid back to idle. The flags of a begun sizing or move are cleared by CommencerSouris
// at the next press.
void TVeskListe::TerminerSouris() {
  FSansMouseUpHote = false;
  FGlisserCree = false;
  FEtatGrille = 0;
  FPointEnfonce = {-1, -1};
  EffacerMarqueurs();
}

void TVeskListe::CliquerCellule(TListCoord ACell, TShiftState AShift, TPoint APoint, bool AClic) {
  if (!AClic) return;
  const bool multiple = FQovOptions.Contient(AvecMultiSelec) && FQovOptions.Contient(AvecDragMulti);
  // The reduction waits for the release because a press on a selected row may start a drag of the
  // whole selection. With rows 2, 5 and 7 selected, a plain click on 5 leaves 5 alone; a selection
  // already reduced to it is not made again.
  if (multiple && !(AShift & (ssShift | ssCtrl)) && !FOptions.Contient(goRangeSelect)) {
    if (FOptions.Contient(goCellSelect)) {
      if (FCellulesSelection.size() != 1 || !EstCelluleSelectionnee(ACell))
        SelectionnerCelluleUnique(ACell);
    } else if (FSelection.size() != 1 || !EstLigneSelectionnee(LigneDonnees(ACell.Y))) {
      SelectionnerLigneUnique(ACell);
    }
  }
  TypeInfoCumul cumul;
  TypeInfosCell info;
  const TRect rect = CellRect(ACell.X, ACell.Y);
  // The arrow is tested first and returns, so unfolding a group opens no link. The hovered link,
  // the HTML nodes and the cell's own link then follow, the first to answer ending the click.
  if (GetInfosCellEtCumul(ACell.X, ACell.Y, cumul, info) && cumul.EstDeployable() &&
      EstSurFlecheCumul(cumul, APoint.X - OrigineBoutonsCumul(cumul, rect))) {
    if (BasculerDeploiement(cumul, !cumul.FEstDeploye)) Invalidate();
    return;
  }
  if (GetLienSurvole()) return SuivreLienSurvole(ACell);
  if (NotifierNoeudsHtml(APoint.X, APoint.Y, true)) return;
  if (GetInfosCell(ACell.X, ACell.Y, rect, info)) OuvrirLienCellule(info);
}

void TVeskListe::OuvrirLienCellule(const TypeInfosCell& AInfo) {
  if (AInfo.FTexte.empty()) return;
  // The text is data, often a relay's: the opener takes only web and mail addresses.
  if (AInfo.FDrawCell == dwMail) {
    // A text that gives no mail address opens nothing.
    if (const String adresse = AdresseMailto(AInfo.FTexte); !adresse.empty()) OuvrirUrl(adresse);
  } else if (AInfo.FDrawCell == dwLink) {
    // A procedure attached to the cell replaces the opening of its text.
    if (AInfo.FLinkProc)
      AInfo.FLinkProc();
    else
      OuvrirUrl(AInfo.FTexte);
  }
}

void TVeskListe::TerminerTaille() {
  const TListQovDrawInfo& I = FDrawInfo;
  int32_t bord = 0;
  if (FEtatGrille == 2) {
    const int32_t ligne = I.EffectiveHorzLineWidth;
    // A column before the first scrolled one is counted from the left edge of the grid, the others
    // from the end of the fixed part.
    const bool fixe = FIndexTaille < FTopLeft.X;
    bord = fixe ? 0 : I.FixedBoundaryX;
    for (int32_t c = fixe ? 0 : FTopLeft.X; c < FIndexTaille; ++c) bord += GetColWidths(c) + ligne;
    // The new width runs from the column's left edge to the mouse. With a fixed part of 50, two
    // columns of 100 and 80 before it and lines of 1, the edge is 232, so a release at 300 gives
    // 68. A width of 1 or less is refused.
    if (FPositionTaille - bord > 1) SetColWidths(FIndexTaille, FPositionTaille - bord);
    return;
  }
  bord = I.FixedBoundaryY;
  for (int32_t r = FTopLeft.Y; r < FIndexTaille; ++r) {
    const int32_t hauteur = GetHauteurLigne(r);
    // A row without height is hidden and takes no line either, so it adds nothing to the edge.
    if (hauteur > 0) bord += hauteur + I.EffectiveVertLineWidth;
  }
  if (FPositionTaille - bord > 1) SetRowHeights(FIndexTaille, FPositionTaille - bord);
}

void TVeskListe::TerminerDeplacement() {
  const int32_t de = FIndexDeplacement, vers = FPositionDeplacement;
  if (FEtatGrille == 4) {
    TAbstractInfoColonne* colonne = GetInfoColonneAffichee(de);
    TAbstractInfoColonne* cible = GetInfoColonneAffichee(vers);
    // With both column objects known, the order of the objects changes; otherwise the block of
    // widths is all there is to move.
    if (colonne && cible) {
      // The widths follow their column objects.
      DeplacerColonne(colonne, FColonnesOrdonnees.IndexOf(cible) + 1);
    } else {
      DeplacerEtendue(FColWidths, de, vers);
    }
    // The current cell stays on the same data, and the host is told once the new order is in
    // place.
    FCelluleCourante.X = IndexApresDeplacement(FCelluleCourante.X, de, vers);
    FListeHote->ColonneDeplacee(de, vers);
  } else {
    DeplacerEtendue(FRowHeights, de, vers);
    FCelluleCourante.Y = IndexApresDeplacement(FCelluleCourante.Y, de, vers);
    FListeHote->LigneDeplacee(de, vers);
  }
  Invalidate();
}

void TVeskListe::TrierSousTitre(int32_t AX, int32_t AY) {
  const TAbstractInfoColonne* colonne = nullptr;
  switch (GetCadranPoint({AX, AY})) {
    case cCentral:
      colonne = GetInfoColonneAffichee(CalcCoordFromPoint(AX, AY, FDrawInfo).X);
      break;
    case cRight:
      // Columns fixed on the right are found by their displayed rectangle, both edges included;
      // the first that holds the mouse wins.
      for (int32_t i = 0; i < FListeHote->NombreColonnesFixesDroite() && !colonne; ++i) {
        const TAbstractInfoColonne* droite = FListeHote->ColonneFixeDroite(i);
        if (droite && AX >= droite->GetDisplayRect().Left && AX <= droite->GetDisplayRect().Right)
          colonne = droite;
      }
      break;
    default:
      break;
  }
  if (colonne) FListeHote->TrierParTitre(colonne->Nom, AX, AY);
}
