#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Listes/InterfaceurListe.h"
#include "CommunProduits/Affichage/Listes/TypesHoteListe.h"
#include "CommunProduits/Affichage/Listes/TypesListe.h"

class TAbstractInfoColonne;
class TAbstractInfoColonneBase;
class TDragControlVesk;
class TDragObject;
class TDrawControl;
class THtmlBlock;
class THtmlInLine;
class TObject;
class TVeskListe;

// What the grid asks of the panel that hosts it: re-layouts and scroll bars, its events, its
// requests and the parts of the layout it owns (fixed right columns, fixed bottom rows). Each
// operation answers as a host without handlers would: requests yes, notifications nothing, no
// creation, no right columns nor bottom rows. Main thread.
class THoteListe {
 public:
  virtual ~THoteListe() = default;

  // Notifications.
  virtual void MettreAJourAscenseurs() {}
  virtual void AvantChangementNombreLignes() {}
  virtual void ApresChangementNombreLignes() {}
  virtual void AvantTopLeftChanged(TListCoord, TListCoord) {}
  virtual void TopLeftChanged(TListCoord, TListCoord) {}
  virtual void RowHeightsChanged() {}
  // All column widths, or the width of the column numbered ANumero, changed.
  virtual void ColWidthsChanged() {}
  virtual void TailleColonneChangee(int32_t /*ANumero*/) {}
  virtual TObject* DoCreation() { return nullptr; }
  virtual void DoModification() {}
  virtual void DoSuppression() {}
  // The selection changed (counters, SurAfficherInfos); a range was selected.
  virtual void SelectionChangee() {}
  virtual void SelectionBlocChangee() {}
  // A cumul line (article 0: every line) was deployed or collapsed (SurDeploiement).
  virtual void SurDeploiement(bool /*ADeployer*/, uint32_t /*AArticle*/) {}

  // Requests.
  virtual bool SurRequeteCreation(TListCoord) { return true; }
  virtual bool SurRequeteModification(TListCoord) { return true; }
  virtual bool SurRequeteSuppression(TListCoord) { return true; }
  virtual bool SurRequeteDeplacement(TListCoord) { return true; }
  virtual bool SurRequeteSelection(TListCoord) { return true; }
  // What selecting all takes of a cell (OnSelectKind); AKind comes in as the grid's answer.
  virtual void SurGenreSelection(TListCoord, TypeCellSelectKind& /*AKind*/) {}
  // AAccept comes in with the grid's own answer and is kept when the host has no opinion.
  virtual void SurAutoriserChangerTailleColonne(int32_t, bool&) {}

  // The host's share of the layout.
  virtual int32_t NombreColonnesFixesDroite() const { return 0; }
  // False when the right column has no column object (it then takes no space).
  virtual bool LargeurColonneFixeDroite(int32_t, int32_t&) const { return false; }
  // The column object of a right column, which the layout gives its display rectangle.
  virtual TAbstractInfoColonne* ColonneFixeDroite(int32_t) const { return nullptr; }
  virtual int32_t NombreLignesFixesBas() const { return 0; }
  virtual int32_t HauteurLigneFixeBas(int32_t) const { return 0; }
  virtual bool ForceRedimensionnementColonnes() const { return false; }
  // The leading columns the footer rows' titles cover, and the footer cells of a right column.
  virtual int32_t NombreColonnesTitresPied() const { return 0; }
  virtual int32_t NombreCellulesPiedDroite(int32_t /*AIndex*/) const { return 0; }
  // A long pass over the rows: its start, its progress, its end.
  virtual void DebuterAttente() {}
  virtual void AfficherSablier(double /*AMinimum*/, double /*AMaximum*/, double /*APosition*/) {}
  virtual void MasquerSablier() {}
  // The width the columns may take at most: the host's less what it keeps outside them. False
  // for a host that does not bound them.
  virtual bool LargeurDisponibleColonnes(int32_t& /*ALargeur*/) const { return false; }
  // The title rows keep the grid's height rather than the title heights.
  virtual bool HauteursTitresInterdites() const { return false; }
  // The in-place editor's rectangle of a cell, which the host may change.
  virtual void RectEditionPersonnalise(int32_t /*ACol*/, int32_t /*ARow*/, TRect&) {}
  // The rectangle of the element of a split cell edited in place, in the host's coordinates.
  virtual void SetRectEditionHote(const TRect&) {}
  // The host's context menu, put aside while a cell is edited in place.
  virtual TComponent* GetMenuContextuel() const { return nullptr; }
  virtual void SetMenuContextuel(TComponent*) {}
  // The host panel's transient message of kind AGenre, hidden after ADelai ms: one at a time.
  virtual void AfficherMessageTemporaire(uint8_t /*AGenre*/, const String& /*AMessage*/,
                                         uint32_t /*ADelai*/) {}
  virtual void MasquerMessageTemporaire() {}
  virtual bool MessageTemporaireAffiche() { return false; }
  // The selection frame's rectangle of a cell at one stage of its drawing.
  virtual void RectSelectionPersonnalise(int32_t /*ACol*/, int32_t /*ARow*/, TypeCellSelectKind,
                                         TypeSelectRectDrawing, TRect&) {}
  virtual void Reagencer() {}
  // The zoom: the host shows its zoom control and joins no export of several lists; its two
  // buttons; its vertical bar lets the wheel scroll.
  virtual bool ZoomPossible() const { return false; }
  virtual void EtatBoutonsZoom(bool /*AMoins*/, bool /*APlus*/) {}
  virtual bool AscenseurVerticalActif() const { return true; }
  virtual void FermerHint() {}
  // Where the mouse is, in the grid's client coordinates.
  virtual void PositionSouris(TPoint) {}
  // How far around the scrolling part a dragged point scrolls the grid.
  virtual TRect MargesDefilementGlisser() const { return {}; }
  // OnDropInfos and OnDragInfos.
  virtual void SurDepot(TDragObject*, int32_t /*AKind*/, TListCoord /*AOrigine*/,
                        TListCoord /*ADestination*/) {}
  virtual void SurInfosGlisser(TDragObject*, int32_t /*AEtat*/, TListCoord /*ADestination*/,
                               TListCoord /*AOrigine*/) {}
  // While its smart search is shown, the rows it hides take no height.
  virtual bool RechercheAffichee() const { return false; }
  // Nothing typed in the shown smart search.
  virtual bool RechercheVide() const { return true; }
  virtual bool LigneMasqueeParRecherche(int32_t) const { return false; }
  // Every row of positive height may be selected.
  virtual bool ToutesLignesSelectionnables() const { return false; }

  // The keyboard. The host's OnKeyDown, before the grid acts on the key (0: none).
  virtual void SurToucheEnfoncee(uint16_t& /*AKey*/, TShiftState) {}
  // The host's OnKeyUp, after the grid's own handling.
  virtual void SurToucheRelachee(uint16_t& /*AKey*/, TShiftState) {}
  // The host handles the Ctrl key itself.
  virtual bool GereToucheControle() const { return false; }
  // A Shift move of the keyboard starts a selection.
  virtual void NotifierSelectionClavier() {}
  // SurParseur: the row (data row from 1, -1 none) for the typed text; false without handler.
  virtual bool SurParseur(const String& /*ATexte*/, int32_t& /*AResultat*/) { return false; }
  // The creation row's labels; SurTerminerCreation: whether to enter another line.
  virtual String LibelleCreation(bool /*ALong*/) const { return {}; }
  virtual bool SurTerminerCreation() { return false; }

  // Painting. A host reading its rows through a sequential cursor moves it along the painted
  // data rows (the first, then each next) between saving and restoring it.
  virtual bool ModeStatistiques() const { return false; }
  virtual void SurSauverPointeurs() {}
  virtual void SurAccederAuPremier(TListCoord) {}
  virtual void SurAvancer(TListCoord) {}
  virtual void SurRestaurerPointeurs() {}
  // OnDrawCell, after each cell's painting.
  virtual void SurDessinerCellule(int32_t /*ACol*/, int32_t /*ARow*/, TRect&, TListQovDrawState) {}
  // The host's own parts over the list, after the list's frame.
  virtual void PeindreSurListe() {}
  // The line 1 pixel left of the last scrollable column's right edge, when column sizing is on.
  virtual bool LigneRedimensionnement(int32_t /*ACol*/, bool /*ADefilante*/) { return true; }
  // The list or its host is its form's active control.
  virtual bool ListeActive() const { return false; }

  // The adapter and the column settings.
  virtual void ReconstruireMenuTri() {}
  virtual void QuitterModeStatistiques() {}
  virtual void FermerRecherche(bool /*ARestaurerSelection*/) {}
  virtual void RafraichirStatistiques() {}
  // In the statistics mode, a mouse selection dragged in the grid was released.
  virtual void FinSelectionStatistiques() {}
  virtual int32_t NombreTris() const { return 0; }
  // The name of the column of sort criterion ACritere (from 1).
  virtual String NomColonneTri(int32_t /*ACritere*/) const { return {}; }
  virtual int32_t ValeurAffichageSauvee() const { return 0; }
  // The developers' aids. The host's table viewer is open.
  virtual bool VisualiseurOuvert() const { return false; }
  // Whether the host has a SurAccederHint handler, and its answer for (column from 1, data row
  // from 1, column name): a hint, empty for none.
  virtual bool AvecSurAccederHint() const { return false; }
  virtual String HintAcceder(int32_t /*ACol*/, int32_t /*ALigne*/, const String& /*ANom*/,
                             int32_t& /*ALargeurSup*/) {
    return {};
  }
  // The hint the host gives a grid cell by itself, without its SurAccederHint handler.
  virtual String HintAutomatique(TListCoord) { return {}; }
  // The name the host's reports are filed under.
  virtual String NomRapports() const { return {}; }
  virtual int32_t NiveauCourant() const { return 0; }
  virtual void ColonneDeplacee(int32_t /*AAncienIndex*/, int32_t /*ANouvelIndex*/) {}
  // The mouse and the editing loop. The mouse notices fire OnBeforeMouseDown, OnMouseDown,
  // OnMouseMove, OnMouseUp, OnMouseEnter and OnMouseLeave.
  virtual void AvantMouseDown(TMouseButton, TShiftState, int32_t /*AX*/, int32_t /*AY*/) {}
  virtual void NotifierMouseDown(TMouseButton, TShiftState, int32_t /*AX*/, int32_t /*AY*/) {}
  virtual void NotifierMouseMove(TShiftState, int32_t /*AX*/, int32_t /*AY*/) {}
  virtual void NotifierMouseUp(TMouseButton, TShiftState, int32_t /*AX*/, int32_t /*AY*/) {}
  virtual void NotifierMouseEnter() {}
  virtual void NotifierMouseLeave() {}
  // A mouse selection by drag starts.
  virtual void NotifierSelectionSouris() {}
  // OnRowMoved.
  virtual void LigneDeplacee(int32_t /*ADe*/, int32_t /*AVers*/) {}
  virtual void Click() {}
  virtual void DblClick() {}
  // SurAutoriserDeplacementColonne; AAccept comes in true.
  virtual void SurAutoriserDeplacementColonne(int32_t /*ADe*/, int32_t /*AVers*/, bool&) {}
  // The sort permission event with the point and the column's name, asked before a title shows
  // the sort it would give.
  virtual bool AutoriserTri(StringView /*ANom*/, int32_t /*AX*/, int32_t /*AY*/) {
    return true;
  }
  // The sort permission event with the point and the column's name, then that column sorts.
  virtual void TrierParTitre(StringView /*ANom*/, int32_t /*AX*/, int32_t /*AY*/) {}
  // SurContinuerEdition: ADeplacement comes in as the grid's default move (dx, dy) for AFin.
  virtual void SurContinuerEdition(const TRect& /*ACellule*/, TypeToucheDeValidation /*AFin*/,
                                   TPoint& /*ADeplacement*/) {}
  // SurTerminerEdition; the grid re-lays the host out afterwards.
  virtual void SurTerminerEdition() {}
  // Text export, cell controls and drags. ALargeur and AAccepter come in with the grid's
  // automatic width.
  virtual void CalculerLargeurColonne(int32_t /*ACol*/, int32_t& /*ALargeur*/,
                                      bool& /*AAccepter*/) {}
  // The text of a cell when the list is turned into text; emptied without a page's opinion.
  virtual void IndexationLigne(int32_t, int32_t, TypeIndexation&, String& ATexte) {
    ATexte.clear();
  }
  // ARelache: released on the node, else moved over it. False without handler.
  virtual bool NoeudHtmlSouris(bool /*ARelache*/, int32_t, int32_t, TAbstractInfoColonne*,
                               const std::vector<THtmlBlock*>&, const std::vector<THtmlInLine*>&) {
    return false;
  }
  virtual void AvantNavigationHtml(int32_t, int32_t, THtmlInLine*, bool& /*AExecuter*/) {}
  virtual void SurClicControleDessin(TDrawControl*, uint32_t, TAbstractInfoColonneBase*,
                                     uint8_t /*AZone*/) {}
  virtual void SurClicBoutonCumul(uint32_t, TypeBoutonCumul, const TRect&) {}
  // False without handler.
  virtual bool HintBoutonCumul(uint32_t, TypeBoutonCumul, String& /*AHint*/) { return false; }
  // The drag image's title; ATitre as the grid made it.
  virtual String TitreGlisser(int32_t, int32_t, const String& ATitre) { return ATitre; }
  virtual bool CreationGlisser(TListCoord, TDragControlVesk*) { return true; }
  virtual String HintTitre(int32_t, int32_t) { return {}; }
  // The hint of the cell or title under APoint (client coordinates) when the host decides it;
  // false leaves it to the grid.
  virtual bool RemplirHint(TPoint /*APoint*/, String& /*AHint*/) { return false; }

  // The grid the host shows; none for a grid without host.
  virtual TVeskListe* Grille() const { return nullptr; }
};
