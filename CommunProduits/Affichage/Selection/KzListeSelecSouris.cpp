// The selection frame's mouse and keys: clicks that toggle checks or select, shift ranges,
// double clicks, the content's cell events and the list's buttons (declared in KzListeSelec.h).
#include <algorithm>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Plateforme/Horloge.h"

// Each binding routes one list event to a handler of this frame, so ListeChoix must exist before
// the call. OnBeforeMouseDown and OnMouseDown work as a pair: the first stores the shift state and
// marks the press as the grid's, and without it the second would ignore every press.
void TListeSelec::BrancherEvenementsListe() {
  TKzSkinListe& liste = *ListeChoix;
  liste.OnCalcColWidth = TOnCalcColWidth(this, &TListeSelec::ListeChoixCalcColWidth);
  liste.OnActionPersoColonne = TPersoColonneEvt(this, &TListeSelec::ListeChoixActionPersoColonne);
  liste.SurAutoriserTri = TTriAutoriseEvent(this, &TListeSelec::ListeChoixSurAutoriserTri);
  liste.SurTrierColonnes = TTrisChangesEvent(this, &TListeSelec::ListeChoixTrisChanges);
  liste.OnBeforeMouseDown = TMouseEvent(this, &TListeSelec::ListeChoixAvantMouseDown);
  liste.OnMouseDown = TEvenementSourisPanneau(this, &TListeSelec::ListeChoixMouseDown);
  liste.OnMouseMove = TMouseMoveEvent(this, &TListeSelec::ListeChoixMouseMove);
  liste.OnMouseLeave = TNotifyEvent(this, &TListeSelec::ListeChoixMouseLeave);
  liste.OnDblClick = TNotifyEvent(this, &TListeSelec::ListeChoixDblClick);
  liste.OnKeyDown = TKeyDownEvent(this, &TListeSelec::ListeChoixKeyDown);
  liste.SurRequeteSelection = TRequeteEvent(this, &TListeSelec::ListeChoixSurRequeteSelection);
  liste.SurSelection = TNotifyEvent(this, &TListeSelec::ListeChoixSurSelection);
  liste.SurParseur = TParseurEvent(this, &TListeSelec::ListeChoixSurParseur);
  liste.SurDeploiement = TDeploiementEvent(this, &TListeSelec::ListeChoixSurDeploiement);
  liste.OnBoutonDeploiementClick =
      TNotifyEvent(this, &TListeSelec::ListeChoixBoutonDeploiementClick);
  liste.OnBoutonCumulClick = TProcBoutonClick(this, &TListeSelec::ListeChoixBoutonCumulClick);
  liste.OnBoutonCumulHint = TFuncBoutonHint(this, &TListeSelec::ListeChoixBoutonCumulHint);
  liste.OnSelectKind = TKzCustomSkinListe::TOnSelectKind(this, &TListeSelec::ListeChoixSelectKind);
  liste.OnHintTitre = THintTitreEvent(this, &TListeSelec::ListeChoixHintTitre);
  liste.SurAccederHint = TSurAccederHintEvent(this, &TListeSelec::ListeChoixSurAccederHint);
  liste.SurForcerHint = TSurForcerHintEvent(this, &TListeSelec::ListeChoixSurForcerHint);
  liste.OnHtmlBeforeBrowse = TListeBeforeBrowse(this, &TListeSelec::ListeChoixHtmlBeforeBrowse);
  liste.OnHtmlNodeMouseUp = TListeHitTestEvent(this, &TListeSelec::ListeChoixHtmlNodeMouseUp);
  liste.OnDebutDefilement = TNotifyEvent(this, &TListeSelec::ListeChoixDebutDefilement);
  liste.OnPreTopLeftChanged = TTopLeftEvent(this, &TListeSelec::ListeChoixPreTopLeftChanged);
  liste.OnFinDefilement = TNotifyEvent(this, &TListeSelec::ListeChoixFinDefilement);
  liste.OnPostResize = TNotifyEvent(this, &TListeSelec::ListeChoixResize);
  liste.OnRowHeightsChanged = TNotifyEvent(this, &TListeSelec::ListeChoixRowHeightsChanged);
}

// Turns a mouse point into content coordinates. On false the three outputs keep the caller's
// values, which is why callers initialise them first. ATitre is 0 on data lines and on the "new"
// line, so callers test for a negative value to recognise a title.
bool TListeSelec::GetCelluleSousSouris(int32_t AX, int32_t AY, int32_t& ALigne, int32_t& AColonne,
                                       TypeLigneTitre& ATitre) {
  const TListCoord cellule = GetGrille()->MouseCoord(AX, AY);
  if (cellule.X < 0 || cellule.Y < 0) return false;
  ALigne = RangeeVersLigne(cellule.Y);
  AColonne = GetColonneContenu(cellule.X);
  ATitre = ALigne >= 0 || EstLigneNouveau(ALigne) ? 0 : VersLigneTitre(ALigne);
  return true;
}

// The cell (-1, -1) stands for no cell. It maps to column 0 and to the line of the row numbered by
// the row count, just past the last one.
TypeCoordListeSelec TListeSelec::GrilleVersCoord(TListCoord ACellule) const {
  if (ACellule.X == -1 && ACellule.Y == -1)
    return TypeCoordListeSelec::Create(0, RangeeVersLigne(ListeChoix->GetRowCount()));
  return TypeCoordListeSelec::Create(GetColonneContenu(ACellule.X), RangeeVersLigne(ACellule.Y));
}

// OnMouseDown carries no shift state, so it is kept here for ListeChoixMouseDown, which also
// consumes the flag.
void TListeSelec::ListeChoixAvantMouseDown(TObject*, TMouseButton, TShiftState AShift, int32_t,
                                           int32_t) {
  FEtatPression = AShift;
  FPressionGrille = true;
}

// Column -1 toggles whatever the options are. For the others one of the four listed options is
// enough to stop toggling, while double-click editing stops it only in its own columns: with
// FColonnesEditables holding 2, a click in column 2 does not toggle and one in column 1 does.
bool TListeSelec::CliqueBascule(int32_t AColonne) const {
  if (AColonne == -1) return true;
  const bool editableDoubleClic = FOptions.Contient(cSelecEditableDoubleClic) &&
                                  std::find(FColonnesEditables.begin(), FColonnesEditables.end(),
                                            AColonne) != FColonnesEditables.end();
  return !editableDoubleClic && !FOptions.Contient(cSelecEditableCrayon) &&
         !FOptions.Contient(cSelecSupprPoubelle) && !FOptions.Contient(cSelecDropAvecInfoFantome) &&
         !FOptions.Contient(cSelecAvecBoutonsFleches);
}

void TListeSelec::ListeChoixMouseDown(TObject*, uint16_t ABouton, TPoint APoint) {
  // The panel's own presses, outside the grid, are not the cells'.
  if (!std::exchange(FPressionGrille, false) || !FContenu) return;
  const TShiftState etat = FEtatPression;
  int32_t ligne = 0;
  int32_t colonne = -1;
  TypeLigneTitre titre = 0;
  if (!GetCelluleSousSouris(APoint.X, APoint.Y, ligne, colonne, titre)) return;
  // With a handler set, a right click on a data line ends here, so it neither moves the anchor nor
  // changes a check.
  if (ABouton == VK_RBUTTON && ligne >= 0 && FSurClicDroit) {
    FSurClicDroit(this, ligne, colonne, APoint);
    return;
  }
  // A shifted press with no anchor on a data line is a plain click that sets it.
  bool ancreDeCeClic = false;
  if (!(etat & ssShift) || FLigneAncre < 0) {
    FLigneAncre = ligne;
    ancreDeCeClic = true;
  }
  const TShiftState etatClic = ancreDeCeClic ? (etat & ~ssShift) : etat;
  if (titre < 0)
    FContenu->SurClicTitre(this, titre, colonne, APoint);
  else
    FContenu->SurClicCellule(this, ligne, colonne, etatClic, APoint);
  // Beyond this point only check mode, or a list that does not colour its selection, has work to
  // do.
  if (!EnModeCoche() && !FOptions.Contient(cSelecSansColorierSelection)) return;
  if (!EnModeCoche() && ligne >= 0) {
    bool reponse = true;
    FContenu->SurDemandeSelection(this, ligne, colonne, reponse);
  }
  // The tests run in order: CliquerCoche is called only in check mode and off the "new" line. When
  // it does not take the click, the timestamp is dropped so that a later double click cannot pair
  // with an older click.
  if (!EnModeCoche() || EstLigneNouveau(ligne) ||
      !CliquerCoche(ligne, colonne, titre, etatClic, APoint)) {
    FHorodatageClic = 0;
    FClicSeul = false;
  }
}

// Returns true when the click is dealt with, even if nothing changed. False, given for cumul
// lines, makes the caller forget the last click.
bool TListeSelec::CliquerCoche(int32_t ALigne, int32_t AColonne, TypeLigneTitre ATitre,
                               TShiftState AShift, TPoint APoint) {
  const int64_t maintenant = Horloge().Tick();
  if (AShift & ssDouble) {
    if (ALigne < 0) return true;
    // A column that does not toggle opens its editor. Otherwise the double press validates only if
    // it follows a recorded click made with no earlier check changes, soon enough: with a limit of
    // 500, a click at 10000 and a press at 10300 pass, a press at 10600 does not.
    if (FOptions.Contient(cSelecEditableDoubleClic) && !CliqueBascule(AColonne)) {
      int32_t ligne = ALigne;
      EditerCellule(ligne, AColonne,
                    GetGrille()->CellRect(GetColonneGrille(AColonne), LigneVersRangee(ALigne)),
                    true);
    } else if (FHorodatageClic != 0 && FClicSeul && FContenu->ValiderSurDoubleClic(this) &&
               static_cast<int64_t>(GetDoubleClickTime()) >= maintenant - FHorodatageClic &&
               EstValidable()) {
      Valider();
    }
    // One recorded click serves one double press at most.
    FHorodatageClic = 0;
    return true;
  }
  // A cumul line's data cells neither toggle nor edit.
  if (ALigne >= 0 && AColonne != -1 && FContenu->EstLigneCumul(this, ALigne)) return false;
  if (!CliqueBascule(AColonne)) return true;
  int32_t ligne = ALigne;
  // With a "new" line present, title numbers are shifted by one: -2 is passed on as -1 when the
  // state is read and the content is asked.
  if (ATitre < 0 && FOptions.Contient(cSelecAvecLigneNouveau)) ++ligne;
  if (AShift & ssShift) {
    if (ligne < 0) return true;
    if (FLigneAncre >= 0) {
      // A range is not a lone click, so a double press after it must not validate.
      FClicSeul = false;
      TypeEtatCoche etat = GetEtatCoche(FLigneAncre);
      const bool avecAncre = etat == cEtatMixte || etat == cEtatPseudoMixte;
      TypeLignesSelec lignes;
      for (int32_t l = std::min(FLigneAncre, ligne); l <= std::max(FLigneAncre, ligne); ++l) {
        if (l != FLigneAncre || avecAncre) lignes.push_back(l);
      }
      if (etat == cEtatMixte || etat == cEtatPseudoCoche || etat == cEtatPseudoMixte)
        etat = cEtatCoche;
      FContenu->CocherLignes(this, etat, lignes);
      AppliquerModificationCoches(true, true);
      return true;
    }
  }
  // Read before the content is asked, because the content may change the state itself while
  // answering; the refusal case below compares the two.
  const TypeEtatCoche avant = GetEtatCoche(ligne);
  bool autorise = FContenu->AutoriserSelection(this, ligne, AColonne);
  // The request starts from the answer of AutoriserSelection, so it has the last word.
  FContenu->SurDemandeSelection(this, ligne, AColonne, autorise);
  if (autorise) {
    if (ATitre < 0) {
      if (AColonne == -1)
        CliquerCocheTitre();
      else
        FContenu->SurClicTitre(this, ATitre, AColonne, APoint);
      return true;
    }
    FHorodatageClic = maintenant;
    // Must be computed before BasculerCoche, whose own change would otherwise count as an earlier
    // modification and block validation by double click.
    FClicSeul = SansModificationCoches() && !FOptions.Contient(cSelecEditionPure);
    BasculerCoche(ligne, 0);
    return true;
  }
  // The click was refused, yet the content may have given the line a pseudo state meanwhile. Lines
  // incompatible with it must then be unchecked here, as no toggle has run.
  if (avant == cEtatDecoche && ligne >= 0) {
    const TypeEtatCoche apres = GetEtatCoche(ligne);
    if (apres == cEtatPseudoCoche || apres == cEtatPseudoMixte) DecocherIncompatibles(ligne);
  }
  return true;
}

// The handler receives the current cursor and may replace it. Off the cells, line and column stay
// at -1 and the fourth argument is true; it is also true on titles and on the check column.
void TListeSelec::ListeChoixMouseMove(TObject*, TShiftState, int32_t AX, int32_t AY) {
  if (!FSurSurvolCellule) return;
  int32_t ligne = -1;
  int32_t colonne = -1;
  TypeLigneTitre titre = 0;
  const bool trouvee = GetCelluleSousSouris(AX, AY, ligne, colonne, titre);
  TCursor curseur = ListeChoix->Cursor;
  FSurSurvolCellule(this, ligne, colonne, !trouvee || ligne < 0 || colonne < 0, curseur);
  ListeChoix->Cursor = curseur;
}

void TListeSelec::ListeChoixMouseLeave(TObject*) {
  if (FSurQuitteListe) FSurQuitteListe(this, this);
}

void TListeSelec::ListeChoixDblClick(TObject*) {
  // In check mode the second press is handled by CliquerCoche through ssDouble.
  if (!FContenu || EnModeCoche()) return;
  TPoint point;
  // The notification brings no position, so the cursor's is read and converted to the grid's
  // client area.
  GetCursorPos(&point);
  point = GetGrille()->ScreenToClient(point);
  const int32_t ligne = RangeeVersLigne(GetGrille()->MouseCoord(point.X, point.Y).Y);
  if (FHorodatageClic != 0) {
    // The double click completes a click that already acted.
    FHorodatageClic = 0;
    return;
  }
  // FColonneCourante is an index into FColonnesAffichees and is bounded before use; the editable
  // list holds content columns, hence the lookup.
  const bool colonneEditee = FOptions.Contient(cSelecEditableDoubleClic) && FColonneCourante >= 0 &&
                             FColonneCourante < static_cast<int32_t>(FColonnesAffichees.size()) &&
                             std::find(FColonnesEditables.begin(), FColonnesEditables.end(),
                                       FColonnesAffichees[static_cast<size_t>(FColonneCourante)]) !=
                                 FColonnesEditables.end();
  // The line must be checked and not pending an uncheck. Shift and Ctrl are read live, their high
  // bit meaning held down, because this event has no shift state.
  if (ligne >= 0 && FLignesCochees.contains(ligne) && !FLignesDecochees.contains(ligne) &&
      EstValidable() && FValidationDoubleClic && !(GetAsyncKeyState(VK_SHIFT) & 0x8000) &&
      !(GetAsyncKeyState(VK_CONTROL) & 0x8000) && !colonneEditee) {
    Valider();
  }
}

// The frame's own actions run first, then the content gets the key in every case, including those
// already acted on.
void TListeSelec::ListeChoixKeyDown(TObject*, uint16_t& AKey, TShiftState AShift) {
  if (!FContenu) return;
  if (AKey == VK_DELETE && FOptions.Contient(cSelecSupprSansInfoFantome) &&
      !FOptions.Contient(cSelecLectureSeule)) {
    SupprimerLignes();
  } else if (AKey == VK_F2 && FOptions.Contient(cSelecEditableCrayon)) {
    BoutonCrayonClick(this);
  }
  FContenu->SurTouche(this, AKey, AShift);
}

void TListeSelec::ListeChoixSurDeploiement(TObject*, bool ADeployer) {
  if (!FContenu) return;
  // The top row is saved because the new layout may move the list; it is restored at the end.
  const int32_t haut = ListeChoix->GetTopRow();
  int32_t numero = 0;
  const TListCoord cellule = GetGrille()->GetCelluleCourante();
  FContenu->GetNumeroDeLigne(RangeeVersLigne(cellule.Y), numero);
  FContenu->SurDeploiement(this, numero, ADeployer);
  // Expanding or collapsing changes the number of lines, so the count is refreshed before heights
  // and layout are computed from it.
  FNombreLignes = FContenu->GetNombreLignes(this);
  AdapterHauteursLignes();
  Disposer();
  ListeChoix->SetPremiereLigneVisible(haut);
}

void TListeSelec::ListeChoixBoutonDeploiementClick(TObject*) {
  if (FContenu) FContenu->SurClicBoutonDeploiement(this, ListeChoix->GetNiveauCourant());
}

void TListeSelec::ListeChoixBoutonCumulClick(TObject*, uint32_t ANumero, TypeBoutonCumul ABouton,
                                             const TRect& ABornes) {
  if (!FContenu) return;
  int32_t ligne = 0;
  // The button reports a line number, which the content converts to the position its other methods
  // expect.
  FContenu->GetLigneDeNumero(ANumero, ligne);
  FContenu->SurClicBoutonCumul(this, ligne, ABouton, ABornes);
  SauverColonnes();
}

void TListeSelec::ListeChoixBoutonCumulHint(uint32_t ANumero, TypeBoutonCumul ABouton,
                                            String& AResultat) {
  if (!FContenu) return;
  int32_t ligne = 0;
  FContenu->GetLigneDeNumero(ANumero, ligne);
  AResultat = FContenu->GetHintBoutonCumul(this, ligne, ABouton);
}

void TListeSelec::ListeChoixSelectKind(TKzCustomSkinListe*, int32_t ACol, int32_t ARow,
                                       TypeCellSelectKind& AGenre) {
  const int32_t ligne = RangeeVersLigne(ARow);
  const int32_t index = GetIndexAffiche(ACol);
  if (!FContenu || ligne <= 0 || index < 0 ||
      index >= static_cast<int32_t>(FColonnesAffichees.size()))
    return;
  FContenu->GetGenreSelection(this, FColonnesAffichees[static_cast<size_t>(index)], ligne, AGenre);
}

void TListeSelec::ListeChoixHintTitre(TObject*, int32_t ACol, int32_t ARow, String& AResultat) {
  // Bounded before the cast below, where a negative index would become a huge one. Outside the
  // displayed columns AResultat is left as received.
  const int32_t index = GetIndexAffiche(ACol);
  if (!FContenu || index < 0 || index >= static_cast<int32_t>(FColonnesAffichees.size())) return;
  AResultat = FContenu->GetHintTitre(this, FColonnesAffichees[static_cast<size_t>(index)],
                                     VersLigneTitre(RangeeVersLigne(ARow)));
}

void TListeSelec::ListeChoixHtmlBeforeBrowse(TObject*, int32_t ACol, int32_t ARow,
                                             THtmlInLine* ALien, bool& AExecuter) {
  // A negative column, such as the check column, belongs to no content column: AExecuter then
  // keeps the value it came with.
  const int32_t colonne = GetColonneContenu(ACol);
  if (FContenu && colonne >= 0)
    FContenu->SurAvantNavigationHtml(this, colonne, RangeeVersLigne(ARow), ALien, AExecuter);
}

void TListeSelec::ListeChoixHtmlNodeMouseUp(TObject*, int32_t ACol, int32_t ARow,
                                            TAbstractInfoColonne*,
                                            const std::vector<THtmlBlock*>& ABlocs,
                                            const std::vector<THtmlInLine*>& AEnLignes) {
  const int32_t colonne = GetColonneContenu(ACol);
  if (!FContenu || colonne < 0) return;
  // Only the first block and the first inline element are passed on, or null when the click
  // touched none.
  FContenu->SurClicNoeudHtml(this, colonne, RangeeVersLigne(ARow),
                             ABlocs.empty() ? nullptr : ABlocs.front(),
                             AEnLignes.empty() ? nullptr : AEnLignes.front());
}
