#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/InterfaceDecorateurChoixColonne.h"
#include "CommunProduits/Affichage/Listes/CriteresTri.h"
#include "CommunProduits/Affichage/Listes/GenStatsObjectListe.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/I_GenerationStatistiquesListe.h"
#include "CommunProduits/Affichage/Listes/InfosLibelle.h"
#include "CommunProduits/Affichage/Listes/RelaisHoteListe.h"
#include "CommunProduits/Affichage/Listes/TypesHoteListe.h"
#include "CommunProduits/Affichage/Plateforme/Memos.h"  // TScrollStyle
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/ScoresRecherche.h"

class TKzAscenseurHListe;
class TKzAscenseurVListe;
class TKzFlatBoutonImage;
class TKzSkinListeBoutonImage;
class THourglass;
class TKzPopupMenu;
class TInfosZoneLibre;
class TKzSmartSearch;
class TStringList;
class IPersistanceColonnes;
class IFicheVisuTableAff;
struct TypeDescriptifColonne;

// Joins the export of several lists into one text; the host asks only the first operation,
// always with the tab as delimiter.
class IGestionExportCSVMultiListes : public IInterface {
 public:
  static constexpr TGUID IID{"{319927A3-9A49-45B0-83EF-A3C4A8AD8A54}"};
  using Parent = IInterface;

  virtual void ConstruireTexte(char16_t ADelimiteur, String& ATexte) = 0;
  virtual void ConstruireTexteListe(TObject* AListe, char16_t ADelimiteur, String& ATexte) = 0;
};

// The skinned list that pages place: it owns the grid "Liste", places it between its two skinned
// scroll-bar panels, its footer rows, right columns and free zone, forwards its properties to the
// grid and relays the grid's notifications as its own events, with itself as sender unless the
// event's type names the grid. Between BeginUpdate and EndUpdate (and during construction) a
// relayout or a scroll-bar update only records itself. Main thread.
class TKzCustomSkinListe : public TImplemente<TKzCustomSkinPanel, ISelectionManagerListe>,
                           public THoteListeRelais {
 public:
  KZ_CLASSE(TKzCustomSkinListe, TKzCustomSkinPanel)
  TKzCustomSkinListe(TCleComposant ACle, TComponent* AOwner);
  ~TKzCustomSkinListe() override;

  // One footer row and one right column (their layout belongs to the host's layout).
  class TypeFixedBottomRow;
  class TypeFixedRightCol;
  enum TypeMiseAJourEnAttente : uint8_t { maRelayout = 1, maAscenseurs = 2 };

  using TOnSelectKind = TDelegue<void(TKzCustomSkinListe* ASender, int32_t ACol, int32_t ARow,
                                      TypeCellSelectKind& ACellTrackKind)>;
  using TOnSelectCustomRect = TDelegue<void(
      TKzCustomSkinListe* ASender, int32_t ACol, int32_t ARow, TypeCellSelectKind ACellTrackKind,
      TypeSelectRectDrawing AStageDrawing, TRect& ACustomRect)>;
  using TOnEditCustomRect =
      TDelegue<void(TKzCustomSkinListe* ASender, int32_t ACol, int32_t ARow, TRect& ACustomRect)>;

  TVeskListe* GetListe() const { return FVeskListe; }
  TKzAscenseurVListe* GetAscenseurV() const { return FAscenseurV; }
  TKzAscenseurHListe* GetAscenseurH() const { return FAscenseurH; }

  // Properties forwarded to the grid.
  int32_t GetFixedCols() const { return FVeskListe->GetFixedCols(); }
  void SetFixedCols(int32_t AValeur);
  int32_t GetFixedRows() const { return FVeskListe->GetFixedRows(); }
  void SetFixedRows(int32_t AValeur);
  int32_t GetColCount() const { return FVeskListe->GetColCount(); }
  void SetColCount(int32_t AValeur);
  int32_t GetRowCount() const { return FVeskListe->GetRowCount(); }
  void SetRowCount(int32_t AValeur) { FVeskListe->SetRowCount(AValeur); }
  int32_t GetDefaultMinColWidth() const { return FVeskListe->GetDefaultMinColWidth(); }
  void SetDefaultMinColWidth(int32_t AValeur) { FVeskListe->SetDefaultMinColWidth(AValeur); }
  int32_t GetDefaultColWidth() const { return FVeskListe->GetDefaultColWidth(); }
  void SetDefaultColWidth(int32_t AValeur) { FVeskListe->SetDefaultColWidth(AValeur); }
  int32_t GetDefaultRowHeight() const { return FVeskListe->GetDefaultRowHeight(); }
  void SetDefaultRowHeight(int32_t AValeur) { FVeskListe->SetDefaultRowHeight(AValeur); }
  bool GetEditable() const { return FVeskListe->Editable; }
  void SetEditable(bool AValeur) { FVeskListe->Editable = AValeur; }
  TQovOptions GetQovOptions() const { return FVeskListe->GetQovOptions(); }
  void SetQovOptions(TQovOptions AValeur) { FVeskListe->SetQovOptions(AValeur); }
  TListOptions GetOptions() const { return FVeskListe->GetOptions(); }
  void SetOptions(TListOptions AValeur) { FVeskListe->SetOptions(AValeur); }
  int32_t GetListLineWidth() const { return FVeskListe->GetListLineWidth(); }
  void SetListLineWidth(int32_t AValeur) { FVeskListe->SetListLineWidth(AValeur); }
  TScrollStyle GetScrollBars() const;
  void SetScrollBars(TScrollStyle AValeur);
  bool GetShowHintTitre() const { return FShowHintTitre; }
  void SetShowHintTitre(bool AValeur) { FShowHintTitre = AValeur; }
  // Clamped to 0..2; the cursors in use are made when missing, the sort menu rebuilt.
  int32_t GetNombreTris() const { return FNombreTris; }
  void SetNombreTris(int32_t AValeur);
  const IPtr<IGestionExportCSVMultiListes>& GetGestionExportCSVMultiListes() const {
    return FGestionExportCSVMultiListes;
  }
  void SetGestionExportCSVMultiListes(const IPtr<IGestionExportCSVMultiListes>& AValeur);
  TInfosLibelle* GetLibelleExtraction() const { return FLibelleExtraction.get(); }
  TInfosLibelle* GetLibelleSelection() const { return FLibelleSelection.get(); }
  TInfosZoneLibre* GetZoneLibre() const { return FZoneLibre.get(); }

  // The internal buttons: visible on the vertical bar; bFlecheHaut also sets bFlecheBas.
  bool GetAvecBouton(TypeBoutonInterne ABouton) const;
  void SetAvecBouton(TypeBoutonInterne ABouton, bool AValeur);
  TKzSkinListeBoutonImage* GetBoutonInterne(TypeBoutonInterne ABouton);
  bool GetAvecBoutonsFleches() const { return GetAvecBouton(bFlecheHaut); }
  void SetAvecBoutonsFleches(bool AValeur) { SetAvecBouton(bFlecheHaut, AValeur); }
  // AVertical: on the vertical bar, else the horizontal one; a negative or too large position
  // appends.
  void AjouterBouton(TKzFlatBoutonImage* ABouton, bool AVertical, int32_t APosition);
  bool GetAvecBoutonSansCumul() const;
  void SetAvecBoutonSansCumul(bool AValeur);
  // 0..9; anything else, or the current value, is ignored.
  int32_t GetNombreNiveaux() const { return FVeskListe->NombreNiveaux; }
  void SetNombreNiveaux(int32_t AValeur);
  // 0..NombreNiveaux, 0 only with the button without cumul; anything else is ignored.
  int32_t GetNiveauCourant() const { return FNiveauCourant; }
  void SetNiveauCourant(int32_t AValeur);
  // The creation row's short and long texts, which the grid asks.
  const String& GetLibelleCreationCourt() const { return FLibelleCreationCourt; }
  void SetLibelleCreationCourt(StringView AValeur);
  const String& GetLibelleCreationLong() const { return FLibelleCreationLong; }
  void SetLibelleCreationLong(StringView AValeur);
  // The grid zooms, and the horizontal bar shows its two zoom buttons when they leave its scroll
  // bar room; off by default.
  bool GetAvecZoom() const { return FAvecZoom; }
  void SetAvecZoom(bool AValeur);
  bool GetNiveauxEnColonnes() const { return FVeskListe->NiveauxEnColonnes; }
  void SetNiveauxEnColonnes(bool AValeur);

  // Columns (ColonnesHoteListe.cpp), answered by the grid's three orders: creation (numbers from
  // 1), all columns in position order, and the displayed ones; positions count from 1, and an
  // unknown name or a position out of range gives -1 (nil, empty).
  int32_t GetNombreColonnes() const;
  TAbstractInfoColonne* GetInfoColonne(int32_t ANumero) const;
  TAbstractInfoColonne* GetInfoColonneParNom(StringView ANom) const;
  String GetNomColonne(int32_t ANumero) const;
  String GetNomColonneAffichee(int32_t ARang) const;
  int32_t GetNumeroColonne(StringView ANom) const;
  int32_t GetNumeroColonneAffichee(int32_t ARang) const;
  int32_t GetNumeroColonneOrdre(int32_t ARang) const;
  int32_t GetRangAffichageColonne(int32_t ANumero) const;
  int32_t GetRangOrdreColonne(int32_t ANumero) const;
  int32_t GetRangOrdreColonneParNom(StringView ANom) const;
  bool EstColonneVisible(StringView ANom) const;
  bool EstColonneNumeroVisible(int32_t ANumero) const;
  // Shown only when allowed, hidden only when not always visible.
  void SetColonneVisible(StringView ANom, bool AVisible);
  // For a column no name (number) finds: the grid width of column 0 (ANumero - 1).
  int32_t GetLargeurColonne(StringView ANom) const;
  int32_t GetLargeurColonneNumero(int32_t ANumero) const;
  // A displayed column's grid width follows at once.
  void SetLargeurColonne(StringView ANom, int32_t ALargeur);
  void SetLargeurColonneNumero(int32_t ANumero, int32_t ALargeur);
  void DeplacerColonne(StringView ANom, int32_t APosition);
  // The grid owns the column.
  void AjouterColonne(TAbstractInfoColonne* AColonne);
  // The right columns go too.
  void ViderColonnes();

  // The grid's adapter; binding one hides the table viewer's button, which only the application's
  // debug option would show.
  const IPtr<IInterfaceurListe>& GetInterfaceur() const { return FVeskListe->GetInterfaceur(); }
  void SetInterfaceur(const IPtr<IInterfaceurListe>& AInterfaceur);
  TCanvas* GetCanvasDessin() const { return FVeskListe->GetCanvasDessin(); }
  int32_t GetTopRow() const { return FVeskListe->GetTopRow(); }
  int32_t GetLeftCol() const { return FVeskListe->GetLeftCol(); }
  TRect CellRect(int32_t ACol, int32_t ARow) const { return FVeskListe->CellRect(ACol, ARow); }
  TListCoord MouseCoord(int32_t AX, int32_t AY) const { return FVeskListe->MouseCoord(AX, AY); }
  TColor GetCouleurListe(int32_t ANumero) const { return FVeskListe->CouleurListe(ANumero); }
  // The default pop-up menu, made and made the host's PopupMenu on first use.
  TKzPopupMenu* GetPopupMenu();

  // Rows and selection, each change of rows or emptying followed by the buttons' refresh.
  void InitialiserNombreLignes(int32_t ANombre);
  void SetNombreLignes(int32_t ANombre);
  void ViderSelection();
  int32_t GetNombreLignesSelectionnees() const {
    return FVeskListe->GetNombreLignesSelectionnees();
  }
  // The AN-th (from 1) selected data row; 0 out of range.
  uint32_t GetLigneSelectionnee(int32_t AN) const { return FVeskListe->GetLigneSelectionnee(AN); }
  const std::vector<uint32_t>& GetLignesSelectionnees() const {
    return FVeskListe->GetLignesSelectionnees();
  }
  bool SelectionnerLigne(uint32_t ALigne) { return FVeskListe->SelectionnerLigne(ALigne); }
  bool DeselectionnerLigne(uint32_t ALigne) { return FVeskListe->DeselectionnerLigne(ALigne); }
  void AjouterLignesSelectionnees(const std::vector<uint32_t>& ALignes);
  void RendreSelectionVisible() { FVeskListe->RendreSelectionVisible(); }
  // ARow becomes the first visible scrollable row.
  void SetPremiereLigneVisible(int32_t ARow) { FVeskListe->SetTopRow(ARow); }
  void SelectionnerTout() { FVeskListe->SelectionnerTout(); }
  void SetSelection(const std::vector<uint32_t>& ARangs) override;
  void GetSelection(std::vector<uint32_t>& ARangs) override;

  // The counters (captions and colours), then SurAfficherInfos.
  void AfficherInfos();
  // The grid's selection changed: repaint, counters, SurSelection, buttons.
  void SelectionChangee() override;
  virtual void MettreAJourBoutons();

  // True when this call opened the bracket; only that caller calls EndUpdate, which runs the
  // deferred work once.
  virtual bool BeginUpdate();
  virtual void EndUpdate();
  bool GetMiseAJourEnCours() const { return FMiseAJourEnCours; }
  // Records deferred work inside the bracket; true when it was deferred.
  bool DifererMiseAJour(uint8_t ATravail);

  // Lays everything out; inside the bracket only records itself.
  virtual void AjusterPositions();
  // Both bars' range and position from the grid's stored layout.
  void MettreAJourAscenseurs() override;
  int32_t GetLargeurAscenseurV() const { return FLargeurAscenseurV; }
  int32_t GetHauteurAscenseurH() const { return FHauteurAscenseurH; }
  bool GetAscenseurVVisible() const;

  // Footer rows and right columns (owned).
  const std::vector<std::unique_ptr<TypeFixedBottomRow>>& GetFixedBottomRows() const {
    return FFixedBottomRows;
  }
  const std::vector<std::unique_ptr<TypeFixedRightCol>>& GetFixedRightCols() const {
    return FFixedRightCols;
  }
  void SetNombreFixedBottomRows(int32_t ANombre);
  // A column fixed at the right that shows AColonne (not owned), until the host goes; the layout
  // runs again.
  TypeFixedRightCol& AjouterFixedRightCol(TAbstractInfoColonne* AColonne);
  int32_t GetNombreColonnesTitresPied() const { return FNombreColonnesTitresPied; }
  int32_t NombreColonnesTitresPied() const override { return FNombreColonnesTitresPied; }
  int32_t NombreCellulesPiedDroite(int32_t AIndex) const override;
  THourglass* GetSablier() const { return FSablier; }
  int32_t GetHauteurZoneLibre() const { return FHauteurZoneLibre; }
  // A long pass over the rows or columns: its start, then its progress, whose hourglass shows
  // only half a second after the start; then its end.
  void DebuterAttente() override;
  void AfficherSablier(double AMinimum, double AMaximum, double APosition) override;
  void MasquerSablier() override;
  // The sizes a page that fits itself to its list asks. The footer rows' heights (0 for a rank
  // beyond them) and the right columns' widths, those without column object left out.
  int32_t GetHauteurFixedBottomRow(int32_t ARang) const;
  int32_t GetHauteurFixedBottomRows() const;
  int32_t GetLargeurFixedRightCols() const;
  // The height besides the rows' own: frame, grid lines, the horizontal panel, the footers' lines.
  int32_t GetHauteurHorsLignes() const;
  // The vertical panel's least height, with the horizontal panel; more only while every row and
  // footer fits in it.
  int32_t GetHauteurMinimale() const;
  // Every row and footer shown.
  int32_t GetHauteurIdeale() const;
  // ANombre rows of the default height.
  int32_t GetHauteurPourLignes(int32_t ANombre) const;
  // The width besides the columns: frame lines, grid lines, the vertical panel.
  int32_t GetLargeurHorsColonnes() const;
  // Every column and right column shown.
  int32_t GetLargeurIdeale() const;
  // The painted cell of a footer row (a right column) under APoint, in the grid's client
  // coordinates, with its column and row; nil and -1, -1 when none is.
  const TMetaInfosCell* ChercherCelluleFixedBottomRow(TPoint APoint, int32_t& ACol,
                                                      int32_t& ARow) const;
  const TMetaInfosCell* ChercherCelluleFixedRightCol(TPoint APoint, int32_t& ACol,
                                                     int32_t& ARow) const;
  // The client width shared over the columns in proportion to their ideal widths (the current
  // ones while none were computed), none below the least width.
  void RepartirLargeursColonnes();

  // The events.
  TDropInfosEvent OnDropInfos;
  TDragInfosEvent OnDragInfos;
  TChaineEvent OnDragTitle;
  TDragCreateEvent OnDragCreate;
  TDrawControlClick OnDrawControlClick;
  TProcBoutonClick OnBoutonCumulClick;
  TFuncBoutonHint OnBoutonCumulHint;
  TMovedEvent OnColumnMoved;
  TNotifyEvent OnColWidthsChanged;
  TSizeEvent SurTailleColonneChangee;
  TQovDrawCellEvent OnDrawCell;
  THintTitreEvent OnHintTitre;
  TOnCalcColWidth OnCalcColWidth;
  TKeyDownEvent OnKeyDown;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  // The grid's mouse. Its presses fire the panel's OnMouseDown with the host as sender, after
  // OnBeforeMouseDown.
  TMouseEvent OnBeforeMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnDblClick;
  // A mouse selection by drag starts in the grid.
  TNotifyEvent SurSelectionSouris;
  TTopLeftEvent OnPreTopLeftChanged;
  TCountEvent OnRowCountChanged;
  TNotifyEvent OnRowHeightsChanged;
  TMovedEvent OnRowMoved;
  TNotifyEvent OnTopLeftChanged;
  TOnSelectKind OnSelectKind;
  TOnSelectCustomRect OnSelectCustomRect;
  TOnEditCustomRect OnEditCustomRect;
  TRequeteEvent SurAccederAuPremier;
  TNotifyEvent SurAfficherInfos;
  TRequeteEvent SurAvancer;
  TCreationEvent SurCreation;
  TNotifyEvent SurModification;
  TParseurEvent SurParseur;
  TQovContinuerEditionProc SurContinuerEdition;
  TQovTerminerEditionProc SurTerminerEdition;
  TQovTerminerCreationProc SurTerminerCreation;
  TAutoriserMoveEvent SurAutoriserDeplacementColonne;
  TAutoriserSizeEvent SurAutoriserChangerTailleColonne;
  TFlechesEvent SurUpdateEtatBoutonsFleches;
  TRequeteEvent SurRequeteCreation;
  TRequeteEvent SurRequeteDeplacement;
  TRequeteEvent SurRequeteModification;
  TRequeteEvent SurRequeteSelection;
  TRequeteEvent SurRequeteSuppression;
  TNotifyEvent SurRequeteSelectionBloc;
  TNotifyEvent SurRestaurerPointeurs;
  TNotifyEvent SurSauverPointeurs;
  TNotifyEvent SurSelection;
  TDeploiementEvent SurDeploiement;
  TNotifyEvent SurSuppression;
  TNotifyEvent OnBoutonCleClick;
  TNotifyEvent OnBoutonCrayonClick;
  TNotifyEvent OnBoutonPoubelleClick;
  TNotifyEvent OnBoutonPlusClick;
  TNotifyEvent OnBoutonCSVClick;
  TNotifyEvent OnBoutonImportClick;
  TNotifyEvent OnBoutonDeploiementClick;
  TNotifyEvent OnBoutonStatClick;
  TNotifyEvent OnBoutonNiveauClick;
  TNotifyEvent OnBoutonFamillesClick;
  TNotifyEventTag OnBoutonFlecheClick;
  TSurAccederHintEvent SurAccederHint;
  TSurForcerHintEvent SurForcerHint;
  TListeHitTestEvent OnHtmlNodeMouseUp;
  TListeHitTestEvent OnHtmlNodeMouseMove;
  TListeBeforeBrowse OnHtmlBeforeBrowse;
  TOnIndexationLigne OnIndexationLigne;
  // Fired by the scroll-bar panels, with the panel as sender.
  TNotifyEvent OnDebutDefilement;
  TNotifyEvent OnFinDefilement;

  // What the grid asks of its host (THoteListe), each relayed as the event above.
  TVeskListe* Grille() const override { return FVeskListe; }
  void Reagencer() override { AjusterPositions(); }
  bool ZoomPossible() const override;
  void EtatBoutonsZoom(bool AMoins, bool APlus) override;
  bool AscenseurVerticalActif() const override;
  void AvantChangementNombreLignes() override {}
  void ApresChangementNombreLignes() override;
  void TopLeftChanged(TListCoord AAncien, TListCoord ANouveau) override;
  void AvantTopLeftChanged(TListCoord AAncien, TListCoord ANouveau) override;
  void RowHeightsChanged() override;
  void ColWidthsChanged() override;
  void TailleColonneChangee(int32_t ANumero) override;
  void ColonneDeplacee(int32_t AAncienIndex, int32_t ANouvelIndex) override;
  void LigneDeplacee(int32_t AAncienIndex, int32_t ANouvelIndex) override;
  TObject* DoCreation() override;
  void DoModification() override;
  void DoSuppression() override;
  void SelectionBlocChangee() override;
  void SurGenreSelection(TListCoord ACell, TypeCellSelectKind& AKind) override;
  void RectEditionPersonnalise(int32_t ACol, int32_t ARow, TRect& ARect) override;
  void SetRectEditionHote(const TRect& ARect) override;
  TComponent* GetMenuContextuel() const override { return PopupMenu; }
  void SetMenuContextuel(TComponent* AMenu) override { PopupMenu = AMenu; }
  // The panel's toast, centred on it.
  void AfficherMessageTemporaire(uint8_t AGenre, const String& AMessage, uint32_t ADelai) override {
    AfficherToastTemporaire(AGenre, AMessage, 0, ADelai);
  }
  void MasquerMessageTemporaire() override { MasquerToast(); }
  bool MessageTemporaireAffiche() override { return ToastVisible(); }
  // Where the element of a split cell edited in place lies on the host.
  const TRect& GetRectEdition() const { return FRectEdition; }
  void RectSelectionPersonnalise(int32_t ACol, int32_t ARow, TypeCellSelectKind AKind,
                                 TypeSelectRectDrawing AEtape, TRect& ARect) override;
  void SurDepot(TDragObject* AObjet, int32_t AKind, TListCoord AOrigine,
                TListCoord ADestination) override;
  void SurInfosGlisser(TDragObject* AObjet, int32_t AEtat, TListCoord ADestination,
                       TListCoord AOrigine) override;
  void SurDessinerCellule(int32_t ACol, int32_t ARow, TRect& ARect,
                          TListQovDrawState AState) override;
  int32_t NombreTris() const override { return FNombreTris; }
  int32_t NiveauCourant() const override { return FNiveauCourant; }
  // Saved with $40, as ChargerColonnes reads it back.
  int32_t ValeurAffichageSauvee() const override { return FPremiereColonneDeplacable; }
  bool VisualiseurOuvert() const override;
  bool AvecSurAccederHint() const override { return static_cast<bool>(SurAccederHint); }
  String HintAcceder(int32_t ACol, int32_t ALigne, const String& ANom,
                     int32_t& ALargeurSup) override;
  // The cell's text as its hint would show it, SurAccederHint set aside for the call.
  String HintAutomatique(TListCoord ACellule) override;
  String NomRapports() const override { return GetName(); }
  int32_t NombreColonnesFixesDroite() const override;
  bool LargeurColonneFixeDroite(int32_t AIndex, int32_t& ALargeur) const override;
  TAbstractInfoColonne* ColonneFixeDroite(int32_t AIndex) const override;
  int32_t NombreLignesFixesBas() const override;
  int32_t HauteurLigneFixeBas(int32_t AIndex) const override;
  void CalculerLargeurColonne(int32_t ACol, int32_t& ALargeur, bool& AAccepter) override;
  bool LargeurDisponibleColonnes(int32_t& ALargeur) const override {
    ALargeur = GetWidth() - GetLargeurHorsColonnes();
    return true;
  }
  void IndexationLigne(int32_t ACol, int32_t ARow, TypeIndexation& AType, String& ATexte) override;
  bool NoeudHtmlSouris(bool ARelache, int32_t ACol, int32_t ARow, TAbstractInfoColonne* AColonne,
                       const std::vector<THtmlBlock*>& ABlocs,
                       const std::vector<THtmlInLine*>& AEnLignes) override;
  void AvantNavigationHtml(int32_t ACol, int32_t ARow, THtmlInLine* ALien,
                           bool& AExecuter) override;
  void SurClicControleDessin(TDrawControl* AControle, uint32_t ANumero,
                             TAbstractInfoColonneBase* AColonne, uint8_t AZone) override;
  void SurClicBoutonCumul(uint32_t ANumero, TypeBoutonCumul ABouton, const TRect& ARect) override;
  bool HintBoutonCumul(uint32_t ANumero, TypeBoutonCumul ABouton, String& AHint) override;
  String TitreGlisser(int32_t ACol, int32_t ARow, const String& ATitre) override;
  bool CreationGlisser(TListCoord AOrigine, TDragControlVesk* AControle) override;
  String HintTitre(int32_t ACol, int32_t ARow) override;
  // Drags (GlisserHoteListe.cpp). The drag events of AComposant's controls, recursively, go to
  // the host's OnDragOver, OnDragDrop and OnEndDrag, with the host as sender, points in its
  // client coordinates, and the host as the source of a drag started inside it.
  void BrancherGlisser(TComponent* AComposant);
  // The cell (the creation row across the list) under a file dragged at APoint (the grid's
  // client coordinates), as OnFileCustomDrag leaves it; empty over titles or no cell.
  TRect GetRectDragFichier(TPoint APoint);
  const TRect& GetRectDragFichierCourant() const { return FRectDragFichier; }
  // Cell hints (IndicationsHoteListe.cpp). True when a hint shows: a title's (the resize hint
  // under the resize cursor, else with ShowHintTitre the page's or the column's), a cell whose
  // content does not fit or that SurForcerHint forces; ATexte the cell's raw text, AHint the
  // hint as HTML. APoint in the grid's client coordinates.
  bool GetHintCellule(TListCoord ACellule, TPoint APoint, String& ATexte, String& AHint);
  bool RemplirHint(TPoint APoint, String& AHint) override;
  // OnKeyDown, then Escape closes the smart search, else the list's shortcuts.
  void SurToucheEnfoncee(uint16_t& AKey, TShiftState AShift) override;
  // With Ctrl (EntreesHoteListe.cpp): A selects every cell in the spreadsheet mode, C copies the
  // selection (with Shift the whole list), F opens the smart search through its shown and enabled
  // button, 0 (either keyboard) resets the zoom, the keypad's + and - zoom one step; the zoom keys
  // do nothing while a cell is edited. A key acted on becomes 0.
  void TraiterRaccourcis(uint16_t& AKey, TShiftState AShift);
  void NotifierMouseEnter() override;
  void NotifierMouseLeave() override;
  // Before the press: OnSelectKind's answer for the cell under the point switches goCellSelect
  // (ctkCell sets it, ctkRow clears it), then OnBeforeMouseDown.
  void AvantMouseDown(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) override;
  void NotifierMouseDown(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) override;
  void NotifierMouseMove(TShiftState AShift, int32_t AX, int32_t AY) override;
  void NotifierMouseUp(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY) override;
  void NotifierSelectionSouris() override;
  // The grid's clicks are the host's: OnClick, OnDblClick.
  void Click() override;
  void DblClick() override;
  String LibelleCreation(bool ALong) const override {
    return ALong ? FLibelleCreationLong : FLibelleCreationCourt;
  }

  // Sort criteria (CriteresTri.cpp). A cursor (1 or 2) is nil until needed; the name accessors
  // ignore other numbers.
  TCurseurTri* GetCurseurTri(int32_t ANumero) const;
  String GetNomColonneTri(int32_t ANumero) const;
  void SetNomColonneTri(int32_t ANumero, StringView ANom);
  // Each cursor in use takes its column again, after columns were hidden.
  void RafraichirCurseursTri();
  // A change of one criterion, applied to the adapter while keeping the selected rows and cells,
  // the rows the smart search hides and the row heights, each by article.
  void AppliquerTri(TCurseurTri& ACurseur, int32_t ANumeroColonne, int8_t ASens);
  // Only with two criteria.
  void ConstruireMenuTri();
  TKzPopupMenu* GetMenuTri() const { return FMenuTri; }
  int32_t GetColonneMenuTri() const { return FColonneMenuTri; }
  // A click on a title (AX, AY in the grid's client coordinates): one criterion sorts by the
  // column, a second click reverses it; two criteria open the sort menu there.
  void TrierParTitre(StringView ANomColonne, int32_t AX, int32_t AY) override;
  // While the page restores saved criteria, the host writes no sort column to the adapter.
  bool TriEnChargement = false;
  TTrisChangesEvent SurTrierColonnes;
  TTriAutoriseEvent SurAutoriserTri;
  String NomColonneTri(int32_t ACritere) const override { return GetNomColonneTri(ACritere); }
  void ReconstruireMenuTri() override { ConstruireMenuTri(); }

  // The smart search (RechercheHoteListe.cpp): the rows' texts captured once when it opens (a
  // blank between cells), then at each search of its edit every data row that matches nothing
  // hidden, the rows of the matching records' parents kept. Closing puts back the selection from
  // before the search when none was made meanwhile.
  class TListeSmartSearch;
  // Ctrl+F and the search button: nothing for a list without rows or text.
  virtual void AfficherRecherche();
  // The edit and its candidates; false when there is nothing to search.
  bool DemarrerRecherche();
  void PlacerRecherche();
  void FermerRecherche(bool ARestaurer) override;
  // The search again over the rows as they are now, with the same text.
  void RafraichirRecherche();
  bool RechercheActive() const;
  TKzSmartSearch* GetRecherche() const;
  TKzSkinPanel* GetPanneauRecherche() const { return FPanneauRecherche; }
  // Raised while the rows are captured for the search.
  bool GetCaptureRecherche() const { return FCaptureRecherche; }
  bool RechercheAffichee() const override { return RechercheActive(); }
  bool RechercheVide() const override;
  bool LigneMasqueeParRecherche(int32_t ARow) const override;

  // Column settings (ParametresColonnesHoteListe.cpp), by column name. AOptions: 1 positions,
  // 2 widths (only with goColSizing), 4 visibility, 8 allowed, $10 editable, $20 sort criteria,
  // $40 the first movable column, $80 the levels. True when the settings know a column; without
  // one nothing changes.
  bool ChargerColonnes(IPersistanceColonnes& APersistance, int32_t AOptions);
  void SauverColonnes(IPersistanceColonnes& APersistance, int32_t AOptions);
  // The first grid column that columns outside the levels may go to (read with $40).
  int32_t GetPremiereColonneDeplacable() const { return FPremiereColonneDeplacable; }
  void SetPremiereColonneDeplacable(int32_t AValeur) { FPremiereColonneDeplacable = AValeur; }
  // The column chooser of the application's list services (PersonnalisationHoteListe.cpp); nothing
  // without them. The names: AFixes keep their place (with the FixedCols leading columns),
  // ACachees are not offered, ACumulables may be cumulated. True when the user confirmed: the
  // chosen order and visibility are applied and ANombreCumuls is the chosen level count.
  virtual bool PersonnaliserListe(const std::vector<String>& AFixes,
                                  const std::vector<String>& ACachees,
                                  const std::vector<String>& AAvecPalette,
                                  const std::vector<String>& ACumulables, int32_t& ANombreCumuls,
                                  int32_t ANombreCumulsMax,
                                  const IPtr<IDecorateurChoixColonne>& ADecorateur,
                                  bool AAvecParDefaut);
  // The table viewer of the application's list services, brought to front when open.
  virtual void AfficherVisualiseur();
  IFicheVisuTableAff* GetVisualiseur() const { return FVisualiseur.get(); }
  // The viewer's choice: the row of article ANumero selected alone; false when no row shows it.
  bool SelectionnerArticle(uint32_t ANumero);
  TPersoColonneEvt OnActionPersoColonne;

  // The spreadsheet mode, "Tableur et statistiques" (TableurHoteListe.cpp): header bands above and
  // left of the grid, cell selection by the headers, and the statistics window of the application's
  // list services beside the list, whose figures follow the selection. Options and QovOptions
  // changed in the mode are lost on leaving: the saved ones come back.
  bool GetModeTableur() const { return FModeTableur; }
  // Nothing when active; no window is opened.
  void ActiverModeTableur();
  // Nothing when not active or while the window is open: only closing the window ends the mode.
  void DesactiverModeTableur();
  virtual bool StatistiquesOuvertes() const { return FFicheStatistiques != nullptr; }
  // Closes the statistics window and leaves the spreadsheet mode.
  virtual void SurFermetureStatistiques();
  // Enters the mode and opens the window beside the list; nothing without the statistics factory
  // or while a window is open.
  virtual void BasculerModeTableur();
  IFicheStats* GetFicheStatistiques() const { return FFicheStatistiques; }
  TGenStatsObjectListe* GetStatistiques() const { return FStatistiques.get(); }
  // The adapter's data changed: every column's statistics and marks cleared, the window emptied.
  void InvaliderStatistiques();
  // The cell selection changed: the same, the columns keeping their selected flags, which the
  // headers' selection has just set; the window is told a selection is under way.
  void SelectionStatistiquesChangee();
  // The selected cells handed to the statistics, and the window computed again.
  void ActualiserStatistiques();
  // The bands' sizes at the last layout: 0 outside the mode.
  int32_t GetLargeurBandeTableur() const { return FBandeGaucheTableur; }
  int32_t GetHauteurBandeTableur() const { return FBandeHautTableur; }
  TListCoord GetAncreEntete() const { return FAncreEntete; }
  TListCoord GetEnteteSurvole() const { return FEnteteSurvole; }
  bool ModeStatistiques() const override { return FModeTableur; }
  bool ToutesLignesSelectionnables() const override { return FModeTableur; }
  void QuitterModeStatistiques() override {
    if (StatistiquesOuvertes()) SurFermetureStatistiques();
  }
  void RafraichirStatistiques() override { InvaliderStatistiques(); }
  void FinSelectionStatistiques() override { ActualiserStatistiques(); }
  // Copies (CopieHoteListe.cpp), tab-separated, to the clipboard with a confirmation; nothing
  // for a list without column or row. A list joined to others (GestionExportCSVMultiListes)
  // copies the joined text instead. AColonnesImages (may be nil) receives the names of the
  // picture columns exported without text. ANiveau -1: every row with its groupings; 0: the rows
  // without the groupings; else the rows shown of that level.
  virtual void CopierListe(std::vector<String>* AColonnesImages, int32_t ANiveau);
  // While the export button is shown and enabled: the whole list, or only its selection; else
  // the joined lists' text when the list is joined to others.
  virtual void CopierPressePapiers(bool ASelection);

  // Shows the sort menu at this screen point.
  virtual void OuvrirMenuTri(TPoint AEcran);

  // The grid asks whether a row's arrows may move: the handler when assigned, else the host.
  virtual bool DoUpdateEtatBoutonsFleches(bool& ABas, bool& AHaut);
  // The button's tag: -1 up, 1 down.
  virtual void DoBoutonFlecheClick(intptr_t ATag);
  virtual void DoDeploiement(bool ADeployer);
  // After the skin colours were given to the grid.
  virtual void ApresAppliquerSkin() {}

  // The panel's report, then the footer rows, the right columns and the sort criteria.
  std::unique_ptr<TypeDicoDebug> GetInfosDebug(TypeEnsembleDebug AGenres) override;
  void Invalidate() override;
  // The bars' sizes follow the new dpi; the layout runs again.
  void ChangeScale(int32_t AM, int32_t AD) override;
  // Built before its parent, the host scales itself to the dpi of the form it joins, as a form
  // moved to another screen does.
  void SetParent(TWinControl* AParent) override;
  // The layer sends no WM_SIZE: a size change lays out here.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

 protected:
  // Makes the grid; descendants may make another grid class.
  virtual TVeskListe* CreerListe();
  // The layout itself, outside the update bracket: the grid cut at its last full column (and
  // row, with footers), the bars after it, the free zone under the rows.
  virtual void AgencerParties();
  const TMetaInfosCell* ChercherCelluleCadran(TypeCadran ACadran, TPoint APoint, int32_t& ACol,
                                              int32_t& ARow) const;
  // The header bands of the spreadsheet mode: the row numbers' width on the grid's font, 1.2 text
  // lines high; 0 outside the mode.
  void MesurerBandesTableur();
  // The free zone's height for a grid of ALargeur.
  int32_t MesurerZoneLibre(int32_t ALargeur);
  // The grid's drawing canvas with its standard font at the grid's dpi, as its cells paint.
  TCanvas& CanevasPoliceStandard();
  // The free zone's caption, the frame round the grid and the square between the bars.
  void Paint() override;
  // The grid's default sizes at the host's dpi.
  void InitialiserEchelle();
  void AfterConstruction() override;
  bool DemandeCreation(TListCoord ACell) override;
  bool DemandeModification(TListCoord ACell) override;
  bool DemandeSuppression(TListCoord ACell) override;
  bool DemandeDeplacement(TListCoord ACell) override;
  bool DemandeSelection(TListCoord ACell) override;
  void Deploiement(bool ADeployer, uint32_t AArticle) override;
  void AutoriserTailleColonne(int32_t ACol, bool& AAccept) override;
  void SauverPointeurs() override;
  void AccederAuPremier(TListCoord ACell) override;
  void Avancer(TListCoord ACell) override;
  void RestaurerPointeurs() override;
  // Refused without goColMoving, and onto or from the levels' column.
  void AutoriserDeplacementColonne(int32_t ADe, int32_t AVers, bool& AAccept) override;
  // ACellule is the edited cell's rectangle; ADeplacement the move to the next cell.
  void ContinuationEdition(const TRect& ACellule, TypeToucheDeValidation AFin,
                           TPoint& ADeplacement) override;
  void FinEdition() override;
  // True without handler.
  bool FinCreation() override;
  bool LigneParseur(const String& ATexte, int32_t& AResultat) override;
  void CreateWnd() override;
  void DoPostInitSkinData(TObject* ASender) override;
  void AvantDestruction() override;
  // The statistics window freed by its owner is forgotten.
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  // The wheel over any part of the panel turns the grid's.
  void WndProc(TMessage& AMessage) override;
  bool DoFileDragEnter(TShiftState AShiftState, const TPoint& AMousePos,
                       TDragCursor& ACursor) override;
  bool DoFileDrop(TShiftState AShiftState, const TPoint& AMousePos, TDragCursor& ACursor) override;
  bool DoFileDragOver(TShiftState AShiftState, const TPoint& AMousePos, TDragCursor& ACursor,
                      bool& ADessinerZone) override;
  bool DoFileDragLeave() override;

 private:
  void AppliquerSkinListe();
  void FermetureFicheStatistiques(TObject* ASender, TCloseAction& AAction);
  void ViderStatistiques(bool AAvecSelection);
  void SetCaptionItemTableur(StringView ACaption);
  // Header bands (TableurHoteListe.cpp), in the host's client coordinates.
  void DessinerEntetesTableur(TCanvas& ACanvas);
  // The grid's column (row) of each header shown, and its rectangle.
  using TEntetesBande = std::vector<std::pair<int32_t, TRect>>;
  TRect RectCoinTableur() const;
  TEntetesBande EntetesColonnes() const;
  TEntetesBande EntetesLignes() const;
  // The header cell under a point of the host: (column, 0) above the grid, (0, row) left of it,
  // (-1, -1) elsewhere.
  TListCoord EnteteAuPoint(int32_t AX, int32_t AY) const;
  void PresserEntete(TShiftState AShift, int32_t AX, int32_t AY);
  void PresserEnteteLigne(TShiftState AShift, int32_t ARow);
  void PresserEnteteColonne(TShiftState AShift, int32_t ACol);
  // False when the move is not over a header.
  bool SurvolerEntete(TShiftState AShift, int32_t AX, int32_t AY);
  void RelacherEntete();
  void QuitterEntetes();
  // The host's own mouse messages in the mode; false for the others.
  bool TraiterSourisTableur(TMessage& AMessage);
  // Every cell of columns ADe to AA (display order), nothing else.
  void SelectionnerColonnesEntetes(int32_t ADe, int32_t AA);
  void SurMenuTriClick(TObject* ASender);
  bool AutoriserTri(StringView ANomColonne, int32_t AX, int32_t AY) override;
  // The system's bar thickness at FPPIEchelle, plus 2.
  void CalculerTaillesAscenseurs();
  void ZoomPlusClick(TObject* ASender);
  void ZoomMoinsClick(TObject* ASender);
  void AfficherCompteurExtraction();
  void AfficherCompteurSelection();
  bool ListeAvecLignes() const;
  bool EnDestruction() const { return (FComponentState & csDestroying) != 0; }
  void CreerRecherche();
  TObject* SourceGlisser(TObject* ASource);
  TPoint PointGlisser(TObject* ASender, int32_t AX, int32_t AY) const;
  void RelaisDragOver(TObject* ASender, TObject* ASource, int32_t AX, int32_t AY, TDragState AState,
                      bool& AAccept);
  void RelaisDragDrop(TObject* ASender, TObject* ASource, int32_t AX, int32_t AY);
  void RelaisEndDrag(TObject* ASender, TObject* ATarget, int32_t AX, int32_t AY);
  void CopierListesJointes();
  bool LireColonnes(IPersistanceColonnes& APersistance, int32_t AOptions);
  // The stored criteria replace the cursors; a criterion without stored column keeps its own,
  // else takes the displayed column of its number.
  void LireCriteresTri(IPersistanceColonnes& APersistance);
  // One descriptor per column, in creation order, for the chooser.
  std::vector<TypeDescriptifColonne> DescripteursColonnes(const std::vector<String>& AFixes,
                                                          const std::vector<String>& ACachees,
                                                          const std::vector<String>& AAvecPalette,
                                                          const std::vector<String>& ACumulables);
  void LargeursParDefautClick(TObject* ASender);
  void FermetureVisualiseur(TObject* ASender, TCloseAction& AAction);
  void LibererVisualiseur();
  // Every row as one line of its cells' texts, as painted.
  std::unique_ptr<TStringList> CapturerLignesRecherche();
  // The edit's candidates: each data row's line with its grid row attached.
  void RemplirCandidatsRecherche(const TStringList& ALignes);
  void FiltrerRecherche(TKzSmartSearch* ASender, const String& ATexte,
                        const TSearchResults& AResultats);
  void SurResultatRecherche(TObject* ASender);
  void SurBoutonRecherche(TObject* ASender);
  void SurToucheRecherche(TObject* ASender, uint16_t& AKey, TShiftState AShift);
  void SurSortieRecherche(TObject* ASender);
  // Both bars, the layout and the grid after the hidden rows changed.
  void ApresFiltreRecherche();
  // The records the search hides, by article, kept across a sort of the adapter's table.
  std::vector<uint32_t> ArticlesMasquesRecherche();
  void MasquerArticlesRecherche(const std::vector<uint32_t>& AArticles);

  int32_t FPPIEchelle = 0;  // the dpi the host's and its children's sizes are at
  int32_t FLargeurAscenseurV = 0;
  int32_t FHauteurAscenseurH = 0;
  int32_t FHauteurZoneLibre = 0;
  THourglass* FSablier = nullptr;  // owned by the host component; made on first use
  int64_t FDebutAttente = 0;
  bool FMiseAJourEnCours = true;
  bool FTriBloque = true;
  uint8_t FMiseAJourEnAttente = 0;
  std::vector<std::unique_ptr<TypeFixedBottomRow>> FFixedBottomRows;
  std::vector<std::unique_ptr<TypeFixedRightCol>> FFixedRightCols;
  int32_t FNombreColonnesTitresPied = 0;
  TKzAscenseurVListe* FAscenseurV = nullptr;  // owned by the host component
  TKzAscenseurHListe* FAscenseurH = nullptr;  // owned by the host component
  std::unique_ptr<TInfosLibelle> FLibelleExtraction;
  std::unique_ptr<TInfosLibelle> FLibelleSelection;
  std::unique_ptr<TInfosZoneLibre> FZoneLibre;
  int32_t FNiveauCourant = 0;
  bool FAvecCadre = true;
  int32_t FNombreTris = 0;
  std::array<std::unique_ptr<TCurseurTri>, 2> FCurseursTri;
  TKzPopupMenu* FMenuTri = nullptr;  // owned by the host component; made on first use
  int32_t FColonneMenuTri = 0;
  TVeskListe* FVeskListe = nullptr;  // owned by the host component
  TRect FRectEdition;
  int32_t FPremiereColonneDeplacable = 0;
  IPtr<IGestionExportCSVMultiListes> FGestionExportCSVMultiListes;
  bool FShowHintTitre = false;
  bool FAvecZoom = false;
  bool FModeTableur = false;
  IPtr<TGenStatsObjectListe> FStatistiques;
  // Not counted, which would forbid its owner to free it: the owner tells the host when it does
  // (Notification).
  IFicheStats* FFicheStatistiques = nullptr;
  TComponent* FComposantStatistiques = nullptr;
  TListOptions FOptionsAvantTableur;
  TQovOptions FQovOptionsAvantTableur;
  // A column header is (column, 0), a row header (0, row); (-1, -1) none, (-2, -2) the corner.
  TListCoord FAncreEntete{-1, -1};
  TListCoord FEnteteSurvole{-1, -1};
  TCursor FCurseurAvantEntete = crDefault;
  int32_t FBandeGaucheTableur = 0;
  int32_t FBandeHautTableur = 0;
  std::vector<int32_t> FLargeursIdeales;
  bool FVisualiseurAvecOptions = true;
  TKzPopupMenu* FPopupMenu = nullptr;
  String FLibelleCreationCourt;
  String FLibelleCreationLong;                // owned by the host component; made on first use
  TKzSkinPanel* FPanneauRecherche = nullptr;  // owned by the host component; made on first use
  TListeSmartSearch* FRecherche = nullptr;    // owned by its panel
  bool FCaptureRecherche = false;
  std::vector<uint32_t> FSelectionAvantRecherche;
  // Indexed by grid row: hidden by the search's filter. Empty: none is.
  std::vector<bool> FLignesMasquees;
  IPtr<IFicheVisuTableAff> FVisualiseur;
  TRect FRectDragFichier;
  bool FRouletteRelayee = false;
};

// The host as placed on the console's pages.
class TKzSkinListe : public TKzCustomSkinListe {
 public:
  KZ_CLASSE(TKzSkinListe, TKzCustomSkinListe)
  using TKzCustomSkinListe::TKzCustomSkinListe;
};
