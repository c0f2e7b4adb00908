#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesPicto.h"
#include "CommunProduits/Affichage/Dessin/ImageEtTexte.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Listes/CanevasCapture.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/EtenduesGrille.h"
#include "CommunProduits/Affichage/Listes/HoteListe.h"
#include "CommunProduits/Affichage/Listes/InterfaceurListe.h"
#include "CommunProduits/Affichage/Listes/MatricePeinture.h"
#include "CommunProduits/Affichage/Listes/ParseurListe.h"
#include "CommunProduits/Affichage/Listes/PersistanceColonnes.h"
#include "CommunProduits/Affichage/Listes/ProceduresPeinture.h"
#include "CommunProduits/Affichage/Listes/TypesListe.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Widgets/InfosDebug.h"
#include "CommunProduits/Objets/Modele/Possede.h"

class TAbstractAutoCloseListBox;
class TGardeLiberation;
class THtmlDocument;
class IFournisseurHintImage;
class THtmlInLine;

// The owner-drawn grid under every list: counts of columns and rows with leading fixed ones,
// per-column widths and per-row heights over a default, the top-left scroll position, the current
// cell and the update lock; its layout, hit tests and scrolling (GeometrieGrille.cpp). The host
// panel (THoteListe) receives its events and owns the fixed right columns and bottom rows; a grid
// without host answers as a host without handlers. Its columns are objects it owns
// (ColonnesGrille.cpp); its rows come from a data adapter it binds (LiaisonInterfaceur.cpp).
// Main thread.
class TVeskListe : public TImplemente<TCustomControl, ISelectionManagerListe, IDrawControlManager,
                                      ICommandesDebug, IInfoDebug> {
 public:
  KZ_CLASSE(TVeskListe, TCustomControl)
  TVeskListe(TCleComposant ACle, TComponent* AOwner);

  void SetHote(THoteListe* AHote) { FListeHote = AHote ? AHote : &FHoteSansGestionnaire; }
  THoteListe& Hote() const { return *FListeHote; }

  int32_t GetColCount() const { return FColCount; }
  void SetColCount(int32_t AValeur);
  int32_t GetRowCount() const { return FRowCount; }
  void SetRowCount(int32_t AValeur);
  int32_t GetFixedCols() const { return FFixedCols; }
  void SetFixedCols(int32_t AValeur);
  int32_t GetFixedRows() const { return FFixedRows; }
  void SetFixedRows(int32_t AValeur);
  int32_t GetDefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int32_t AValeur);
  int32_t GetDefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int32_t AValeur);
  int32_t GetDefaultMinColWidth() const { return FDefaultMinColWidth; }
  void SetDefaultMinColWidth(int32_t AValeur);
  int32_t GetColWidths(int32_t ACol) const;
  void SetColWidths(int32_t ACol, int32_t AValeur);
  int32_t GetRowHeights(int32_t ARow) const;
  void SetRowHeights(int32_t ARow, int32_t AValeur);
  const TEtendues& GetEtenduesColonnes() const { return FColWidths; }
  const TEtendues& GetEtenduesLignes() const { return FRowHeights; }
  int32_t GetListLineWidth() const { return FListLineWidth; }
  void SetListLineWidth(int32_t AValeur);
  TListOptions GetOptions() const { return FOptions; }
  void SetOptions(TListOptions AValeur);
  TQovOptions GetQovOptions() const { return FQovOptions; }
  void SetQovOptions(TQovOptions AValeur);
  int32_t GetMargeCellule() const { return FMargeCellule; }
  bool Editable = true;

  TListCoord GetTopLeft() const { return FTopLeft; }
  int32_t GetLeftCol() const { return FTopLeft.X; }
  void SetLeftCol(int32_t AValeur) { MoveTopLeft(AValeur, FTopLeft.Y); }
  int32_t GetTopRow() const { return FTopLeft.Y; }
  void SetTopRow(int32_t AValeur) { MoveTopLeft(FTopLeft.X, AValeur); }
  TListCoord GetCelluleCourante() const { return FCelluleCourante; }
  // Coordinates outside the grid are ignored.
  void SetCelluleCourante(TListCoord ACellule);

  // The height the layout gives a row, zoomed: the host's title heights for the title rows while
  // they keep the standard height, 0 for a row the host's search hides.
  int32_t GetHauteurLigne(int32_t ARow) const;
  // The first and second title line's heights, which the host measures (0: none yet); scaled
  // with the dpi.
  void SetHauteursTitres(int32_t APremiere, int32_t ASeconde);
  const std::vector<TGroupeColonne>& GetGroupesColonnes() const { return FGroupesColonnes; }
  void SetGroupesColonnes(std::vector<TGroupeColonne> AGroupes);
  // Column groups (GroupesColonnes.cpp): titles over adjacent columns, on group-title rows above
  // the column titles, which the groups holding a displayed column add to the fixed rows.
  bool GetAvecGroupesColonnes() const { return FAvecGroupesColonnes; }
  // False empties the groups.
  void SetAvecGroupesColonnes(bool AValeur);
  bool AGroupesColonnes() const { return !FGroupesColonnes.empty(); }
  // The first group of row ARow holding the column ANom.
  bool TrouverGroupeParNom(StringView ANom, TGroupeColonne& AGroupe, int32_t ARow) const;
  bool TrouverGroupe(int32_t AID, TGroupeColonne& AGroupe, int32_t ARow) const;
  // Stores AGroupe back at its Index.
  void SetGroupe(const TGroupeColonne& AGroupe);
  // The group's Index; a new group (AID, ARow) takes ATitre.
  int32_t AjouterColonneAuGroupe(StringView ANom, int32_t AID, int32_t ARow, StringView ATitre);
  void SetTitreGroupe(int32_t AID, StringView ATitre, int32_t ARow);
  // The rectangle of the title of ANom's group on row ARow over the column's title ARect (grid
  // column ACol): the adjacent columns of the group in the same part of the grid, a list breaker
  // ending it, cut back to the visible area when its centred title would leave it; stored in the
  // group. 0 when the column is in no group of that row: its title rectangle then reaches up
  // over the group rows without a group for it (always with AEtendreSansGroupe), down to the
  // column-title row. AJusquAuVisible: the group stops at the last visible column.
  int32_t CalculerRectGroupe(StringView ANom, int32_t ACol, TRect& ARect, int32_t ARow,
                             bool AEtendreSansGroupe, bool AJusquAuVisible);

  // AReselect: the rows whose articles were selected are selected again after the change.
  void ChangeSize(int32_t ANewColCount, int32_t ANewRowCount, bool AReselect = false);
  ~TVeskListe() override;

  // A batch of column changes is a flag, not a count: while open, Invalidate does nothing and
  // width, height and column changes are only recorded; its end applies each once, in the order
  // widths, heights, then columns, and repaints. An end without a batch only forgets the record.
  void DebutModifColonnes();
  void FinModifColonnes();
  bool EnModifColonnes() const { return FVerrouMiseAJour; }
  void Invalidate() override;
  void ChangeScale(int32_t AM, int32_t AD) override;
  bool EstMisALEchelle() const { return FMisALEchelle; }
  // The dpi the grid is shown at; inside a scaling, the new one.
  int32_t GetDPI() const;

  // Event requests, each through the host.
  bool EstLigneCreation(TListCoord ACell) const;
  bool RequeteCreation(TListCoord ACell);
  bool RequeteModification(TListCoord ACell);
  bool RequeteSuppression(TListCoord ACell);
  // The host's permission asked with the first selected row, then the host deletes the selected
  // rows (DoSuppression): the adapter deletes nothing itself. False when nothing was deleted.
  bool SupprimerSelection();
  // The size of the sort arrow of a title cell, odd and three quarters of the digit height, and
  // its top in ARect (AY).
  int32_t GetTailleFlecheTri(const TRect& ARect, int32_t& AY);
  bool RequeteDeplacement(TListCoord ACell);
  bool LigneSelectionnable(TListCoord ACell, bool AHorsColonnesFixes) const;
  // Moves ACell's row to the next (previous) selectable data row; false when there is none.
  bool SelectionnerLigneSuivante(TListCoord& ACell);
  bool SelectionnerLignePrecedente(TListCoord& ACell);
  bool AvecEditionOuCreation() const;

  // Layout, hit tests and scrolling (GeometrieGrille.cpp). AWidth 0 means the client width.
  void CalcDrawInfo(TListQovDrawInfo& ADrawInfo);
  void CalcDrawInfoXY(TListQovDrawInfo& ADrawInfo, int32_t AWidth, int32_t AHeight, int32_t AMode);
  void CalcFixedInfo(TListQovDrawInfo& ADrawInfo, int32_t AWidth, int32_t AMode);
  TListCoord CalcCoordFromPoint(int32_t AX, int32_t AY, const TListQovDrawInfo& ADrawInfo) const;
  TListCoord MouseCoord(int32_t AX, int32_t AY);
  TRect BoxRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, bool AVisibleOnly);
  TRect CellRect(int32_t ACol, int32_t ARow, bool AVisibleOnly = true);
  TRect CellRectSur(int32_t ACol, int32_t ARow, const TListQovDrawInfo& ADrawInfo,
                    bool AVisibleOnly = true) const;
  TRect CellRectEcran(int32_t ACol, int32_t ARow, bool AVisibleOnly = true);
  TListCoord CalcMaxTopLeft(TListCoord ACoord, const TListQovDrawInfo& ADrawInfo) const;
  void RendreCelluleVisible(TListCoord ACoord);
  // The first visible column and row come back so that no room is left after the last ones, and
  // the current cell into the grid.
  void AjusterTopLeft();
  void MoveTopLeft(int32_t ALeft, int32_t ATop);
  void ReinitialiserTopLeft();
  // The quadrant of a client point in the layout the host stored last.
  TypeCadran GetCadranPoint(TPoint APoint) const;
  TSize GetCellulesVisibles(const TListQovDrawInfo& ADrawInfo) const;
  // AState 0 none, 1 row sizing, 2 column sizing, on the layout the host stored last.
  void DetecterRedimensionnement(int32_t AX, int32_t AY, uint8_t& AState, int32_t& AIndex,
                                 int32_t& APos);
  int32_t GetHauteurBandeTitre(const TListQovDrawInfo& ADrawInfo) const;
  int32_t GetLargeurColonnesVisibles(const TListQovDrawInfo& ADrawInfo) const;
  // The first shown column whose display rectangle spans AX, bounds included; nil for none.
  TAbstractInfoColonne* GetColonneAX(int32_t AX) const;

  // Sizing and moving (MarqueursGrille.cpp). AEtat: 0 normal, 1 row sizing, 2 column sizing,
  // 3 row moving, 4 column moving, 5 selecting. APosition: the sizing line's coordinate, or the
  // moved row's or column's target; AImage: its image in the frame.
  uint8_t GetEtatGrille() const { return FEtatGrille; }
  // The host's header selection of the spreadsheet mode is dragged (5) until its release.
  void CommencerSelectionEntetes() { FEtatGrille = 5; }
  void TerminerSelection() { FEtatGrille = 0; }
  void SetRedimensionnement(uint8_t AEtat, int32_t AIndex, int32_t APosition);
  void SetDeplacement(uint8_t AEtat, int32_t AIndex, int32_t APosition, const TRect& AImage);
  // Over the last presented frame, in the accent colour, on the grid's own canvas.
  void DessinerLigneRedimensionnement();
  void DessinerMarqueurDeplacement();
  void EffacerMarqueurs();
  // The marker of the current state on ACanvas, from the stored layout and the frame.
  void DessinerMarqueurs(TCanvas& ACanvas);
  bool MarqueurAffiche() const { return FMarqueurAffiche; }
  // Window timers (MinuteriesGrille.cpp); a new start of one first stops it.
  enum : UINT_PTR {
    kMinuterieHint = 1,
    kMinuterieCadres = 2,
    kMinuterieGlisser = 3,
    kMinuterieRecherche = 4
  };
  void DemarrerMinuterie(UINT_PTR AId, uint32_t APeriode);
  void ArreterMinuterie(UINT_PTR AId);
  // What each timer does when it fires.
  void TraiterMinuterie(UINT_PTR AId);
  // Painting goes to a capture (no device) for export, copy or search.
  bool EstEnExport();
  // Rectangles framed by moving dashes: the dash is half the height of "0", the animation steps
  // every 40 ms while there are frames.
  void SetCadresAnimes(std::vector<TRect> ACadres);
  const std::vector<TRect>& GetCadresAnimes() const { return FCadresAnimes; }
  int32_t GetPhaseCadres() const { return FPhaseCadres; }
  int32_t GetLongueurTiret() const { return FLongueurTiret; }
  // One step: nothing while a host callback runs, while painting goes to a capture or while the
  // mouse sizes, moves or selects.
  void EtapeCadresAnimes();
  void DessinerCadresAnimes(TCanvas& ACanvas);
  // While a drag runs, a point in the host's margins around the scrolling part scrolls one
  // column or row toward it.
  void DefilerVersSouris(TPoint ASouris);
  TDragObject* GetObjetGlisser() const { return FObjetGlisser; }
  void SetObjetGlisser(TDragObject* AObjet) { FObjetGlisser = AObjet; }

  // The host's callbacks; while one runs the animation waits, and the grid is repainted after.
  virtual TObject* DoCreation();
  virtual void DoModification();
  // Then the host re-lays out and the grid takes the focus back.
  virtual void DoSuppression();

  // The frame painted off screen, and its copy onto the grid's canvas.
  TBitmap& GetTrame() { return FTrame; }
  void Presenter();
  // The host's re-layout stores its layout here; painting and the hit tests of the painted
  // frame read it.
  TListQovDrawInfo FDrawInfo;

  // Columns (ColonnesGrille.cpp). The grid owns the column it is given, numbers it from 1 and
  // gives it its default width unless the width was read from saved settings. A column named
  // like one of the grid's (a name, not an empty one) takes its place and number, and the old
  // one is freed.
  void AjouterColonne(TAbstractInfoColonne* AColonne);
  void ViderColonnes();
  const TTableInfoColonneOrdreCreation& GetColonnesCreation() const { return FColonnesCreation; }
  const TTableInfoColonneOrdonnee& GetColonnesOrdonnees() const { return FColonnesOrdonnees; }
  const TTableInfoColonneOrdonnee& GetColonnesAffichees() const { return FColonnesAffichees; }
  // Shown only when Autorisee, hidden only when not ToujoursVisible.
  void SetColonneVisible(int32_t ANumero, bool AVisible);
  // False when no column has that name.
  bool SetColonneVisibleParNom(StringView ANom, bool AVisible);
  // APosition counts from 1 in the position order. A move, like a column shown, hides the
  // displayed columns no longer allowed.
  void DeplacerColonne(TAbstractInfoColonne* AColonne, int32_t APosition);
  void MasquerColonnesInterdites();
  int32_t NombreNiveaux = 0;
  // The levels of cumul rows shown as leading columns.
  bool NiveauxEnColonnes = false;

  // Zoom: row heights and sizes given at 96 dpi (scaled to the grid's dpi first) follow the
  // vertical ratio; both ratios are 1 at level 1.
  double GetRatioZoomV() const { return FRatioZoomV; }
  double GetRatioZoom() const { return FRatioZoom; }
  void SetRatiosZoom(double ARatioV, double ARatio);
  int32_t ValeurZoomee(int32_t AValeur) const;
  // The zoom levels (ZoomGrille.cpp): 1 to 6, 0 until the first reset; each level makes the
  // standard font one point larger. Zoomable when allowed here, the host shows its zoom buttons
  // and joins no export of several lists.
  int32_t GetNiveauZoom() const { return FNiveauZoom; }
  int32_t GetSeuilHauteurZoom() const { return FSeuilHauteurZoom; }
  bool GetZoomAutorise() const { return FZoomAutorise; }
  void SetZoomAutorise(bool AValeur) { FZoomAutorise = AValeur; }
  bool ZoomAutorise() const;
  virtual void Zoomer(int32_t ADelta);
  void ReinitialiserZoom(bool AInvalider);
  // One notch of the wheel; true when handled. With Ctrl it zooms, else it scrolls one row; an
  // open drop-down of the list moves its selection instead and leaves the wheel unhandled.
  virtual bool DoMouseWheelDown(TShiftState AShift, TPoint AMousePos);
  virtual bool DoMouseWheelUp(TShiftState AShift, TPoint AMousePos);
  // The drop-down the list's combo cells open (not owned), which the zoom closes.
  TAbstractAutoCloseListBox* ListeDeroulante = nullptr;
  // The drop-down of the list's own combo cells (ListeDeroulanteGrille.cpp): one for the grid,
  // made on first use, freed with it; it becomes ListeDeroulante when none was given.
  TAbstractAutoCloseListBox* ListeDeroulanteCombos();
  // The canvas cells are painted on: the capture while one runs, the frame's bitmap while
  // painting, else the grid's own.
  TCanvas* GetCanvasDessin() {
    if (!FCanvasCapture.empty()) return FCanvasCapture.back().get();
    return FCanvasDessin ? FCanvasDessin : GetCanvas();
  }
  void SetCanvasDessin(TCanvas* ACanvas) { FCanvasDessin = ACanvas; }

  // Title painting (TitresGrille.cpp), on the drawing canvas. Each gives the picture's rectangle
  // and the text's (both the text's for a plain title); the long title unless only the short one
  // fits. ACouleurs nil: the grid's title colours.
  void RemplirFondTitre(const TRect& ARect, const TCtrlColors* ACouleurs);
  TypeDispositionImageTexte DessinerTexteTitre(const TRect& ABande, StringView ALong,
                                               StringView ACourt, const TCtrlColors* ACouleurs,
                                               TFontStyles AStyle);
  // A picture of ATaille drawn by ADessiner, beside the title by APosition.
  TypeDispositionImageTexte DessinerImageTitre(
      const TRect& ABande, TSize ATaille,
      const std::function<void(TCanvas&, const TRect&)>& ADessiner, StringView ALong,
      StringView ACourt, TPicTextPosition APosition);
  // The gap left right of a title's buttons.
  int32_t MargeDroiteTitreBoutons() const { return ValeurZoomee(3); }
  int32_t MargeCelluleZoomee() const { return ValeurZoomee(4); }
  // A column's title buttons, draw controls of list 0 kept in the column's field ABouton: made
  // on the first declaration, only given the new hint by the next ones; then captioned (the
  // action button) and sized to the default square of the medium ratio. An empty hint takes the
  // button's standard one.
  void DeclarerBoutonTitreAction(const TypeInfoChar& AInfo, StringView AHint,
                                 const TNotifyEvent& AOnClick, StringView ATexte,
                                 TDrawButton*& ABouton);
  void DeclarerBoutonTitreParametre(StringView AHint, const TNotifyEvent& AOnClick,
                                    TDrawButton*& ABouton);
  void DeclarerBoutonTitrePopup(TObject* APopupMenu, StringView AHint, const TNotifyEvent& AOnClick,
                                TDrawButton*& ABouton);

  // The draw controls of cells and titles (ControlesDessinGrille.cpp), in three owning lists: 0
  // the central cells and their overlays, 1 the fixed right columns, 2 the fixed bottom rows and
  // the overlays of the fixed parts. A removal asked while a control's click runs takes the
  // controls out of the lists at once and frees them once the click has returned.
  TCellButton* CreerBoutonImage(StringView ANom, StringView AImage, StringView AHint,
                                const TNotifyEvent& AOnClick, TypeDrawCtrlKind AKind) override;
  TCellGroupedButton* CreerGroupeBoutons(StringView ANom, const TClicBoutonGroupe& AOnClick,
                                         TypeDrawCtrlKind AKind) override;
  TDrawZoneRects* CreerZoneRects(const TZoneMouseUp& AOnClick, TypeDrawCtrlKind AKind) override;
  TCellComboBox* CreerComboBox(StringView ANom, StringView AHint, const TChangementCombo& AOnChange,
                               TypeDrawCtrlKind AKind) override;
  TCellButton* CreerBoutonPoints(StringView ANom, StringView AHint, const TNotifyEvent& AOnClick,
                                 TypeDrawCtrlKind AKind) override;
  TCellButton* CreerBoutonCode(StringView ANom, TypeCodeChar ACode, StringView AHint,
                               const TNotifyEvent& AOnClick, int32_t AWidth, int32_t AHeight,
                               TypeDrawCtrlKind AKind) override;
  TCellButton* CreerBoutonCodes(StringView ANom, TypeCodeChar ACode, TypeCodeChar ACodeBas,
                                StringView AHint, const TNotifyEvent& AOnClick, int32_t AWidth,
                                int32_t AHeight, TypeDrawCtrlKind AKind) override;
  TCellButton* CreerBoutonGlyphes(StringView ANom, const TypeInfoChar& AInfo,
                                  const TypeInfoChar& AInfoBas, StringView AHint,
                                  const TNotifyEvent& AOnClick, int32_t AWidth, int32_t AHeight,
                                  TypeDrawCtrlKind AKind) override;
  TCellButton* CreerBoutonGlyphe(StringView ANom, const TypeInfoChar& AInfo, StringView AHint,
                                 const TNotifyEvent& AOnClick, int32_t AWidth, int32_t AHeight,
                                 TypeDrawCtrlKind AKind) override;
  TCellCheckbox* CreerCaseACocher(StringView ANom, StringView ACaption, StringView AHint,
                                  const TNotifyEvent& AOnClick, TypeDrawCtrlKind AKind) override;
  TCellRadioButton* CreerBoutonRadio(StringView ANom, StringView ACaption, StringView AHint,
                                     int32_t AGroupe, const TNotifyEvent& AOnClick,
                                     TypeDrawCtrlKind AKind) override;
  TCellToggleSwitch* CreerInterrupteur(StringView ANom, StringView ATexteActif,
                                       StringView ATexteInactif, StringView AHint,
                                       const TNotifyEvent& AOnClick,
                                       TypeDrawCtrlKind AKind) override;
  TCellImage* CreerImage(StringView ANom, StringView AImage, StringView AHint,
                         TypeDrawCtrlKind AKind) override;
  TCellImage* CreerImageGlyphe(StringView ANom, const TypeInfoChar& AInfo, StringView AHint,
                               int32_t ATaille, TypeDrawCtrlKind AKind) override;
  TCellZoneClick* CreerZoneClic(StringView ANom, StringView AHint, const TNotifyEvent& AOnClick,
                                TypeDrawCtrlKind AKind) override;
  TDrawEdit* CreerEdit(StringView ANom, StringView AHint, const TNotifyEvent& AOnChange,
                       TypeDrawCtrlKind AKind) override;
  void ViderControles() override;
  int32_t RetirerControle(TDrawControl* AControl) override;
  void RetirerControlesDeClasse(const TClasse& AClass) override;
  using TListeControlesDessin = std::vector<TPossede<TDrawControl>>;
  const TListeControlesDessin& GetControlesDessin(int32_t AListe) const {
    return FControlesDessin.at(static_cast<size_t>(AListe));
  }
  // The list of a kind: 1 for the fixed right columns, 2 for the fixed bottom rows and the
  // fixed parts' overlays, 0 for the others.
  static int32_t GetListeControlesParZone(TypeDrawCtrlKind AKind);
  // The first control of AClass named ANom, lists 0, 1 then 2; nil for none.
  TDrawControl* ChercherControle(StringView ANom, const TClasse& AClass) const;
  TDrawButton* ChercherBouton(StringView ANom) const;
  // Places AControle in a cell and shows it there; the rectangle it takes. AAlignH 0 left, 1
  // right, 2 centre; AAlignV 0 top, 1 bottom, 2 centre. The margin: none with ASansMarge, the
  // cell's with AAvecMarge, else half of it for a control that asks for one.
  TRect PlacerControle(TDrawControl& AControle, const TRect& ACellRect, uint8_t AAlignH,
                       bool AAvecMarge, uint8_t AAlignV, bool ASansMarge);
  // The first control of the region's list under the point, shown and enabled (or not, with
  // AInactifsAussi), of the region's plain kind; ASuperposes 1 adds its overlay kind, 2 takes
  // the overlay kind alone.
  TDrawControl* ChercherControleEn(int32_t AX, int32_t AY, TypeCadran ARegion, uint8_t ASuperposes,
                                   bool AInactifsAussi) const;
  // The kind a control has in a region.
  static TypeDrawCtrlKind GenreControle(const TDrawControl& AControle, TypeCadran ARegion);
  // The combo cells' shared drop-down exists and shows.
  bool ListeDeroulanteVisible() const;
  // The default square of a draw control: the zoomed line height less a margin on each side that
  // grows with the ratio (0 to 3 units from rGrand to rPetit, one more for larger rows).
  TSize GetTailleControle(TypePlimFontRatio ARatio) const;
  // A grid's control reacts unless the grid runs a host action, paints or captures; its host
  // panel's unless the grid captures; no other.
  bool ControlePeutReagir(const TDrawControl& AControle);
  // The control pressed through the grid until its release; the hot one.
  TDrawControl* GetControlePresse() const { return FControlePresse; }
  TDrawControl* GetControleSurvol() const { return FControleSurvol; }
  void SetControleSurvol(TDrawControl* AControle) { FControleSurvol = AControle; }

  // The adapter (LiaisonInterfaceur.cpp).
  void SetInterfaceur(const IPtr<IInterfaceurListe>& AInterfaceur);
  const IPtr<IInterfaceurListe>& GetInterfaceur() const { return FInterfaceur; }
  void LibererInterfaceur();
  void SurModificationInterfaceur(const uint32_t* ANumeros, int32_t AHigh, int32_t AKind);
  void SurDestructionInterfaceur(TObject* ASender);
  // The article at a grid row; false before the data rows, without adapter or display order.
  bool GetNumeroArticle(int32_t ARow, uint32_t& AArticle, bool AArborescentSeulement);
  bool SansTri();
  // AFlags: 1 positions, 2 widths (only with goColSizing), 4 shown, 8 allowed, 16 editable,
  // 32 sort criteria, 64 the host's display value, 128 the levels.
  void SauverColonnes(IPersistanceColonnes& AFace, uint8_t AFlags);
  // (name, shown) in the wanted order; an entry naming no column is skipped.
  void AppliquerListeColonnes(const std::vector<std::pair<String, bool>>& AListe);

  // The selection (SelectionGrille.cpp): whole data rows (from 1) while goCellSelect is off, else
  // cells in the order they were added, each under its span's first column. The host hears of
  // each change (SelectionChangee) and of each range (SelectionBlocChangee).
  // The selected data rows, ascending, as they are: no test, no notice.
  void SetSelection(const std::vector<uint32_t>& ARangs) override;
  void GetSelection(std::vector<uint32_t>& ARangs) override { ARangs = FSelection; }
  const std::vector<uint32_t>& GetLignesSelectionnees() const { return FSelection; }
  const std::vector<TListCoord>& GetCellulesSelectionnees() const { return FCellulesSelection; }
  void SetCellulesSelectionnees(std::vector<TListCoord> ACellules);
  bool PeutSelectionner(TListCoord ACell, bool AHorsColonnesFixes);
  // Rows hidden (height 0) are dropped; the cells and the columns' flags are cleared.
  void SetLignesSelectionnees(const std::vector<uint32_t>& ALignes);
  void SelectionnerLigneUnique(TListCoord ACell);
  void SelectionnerCelluleUnique(TListCoord ACell);
  // From the anchor to ACell's row; nothing while no row is selected.
  void SelectionnerPlageLignes(TListCoord ACell);
  // Column by column from ADe.X toward AA.X, each row from ADe.Y toward AA.Y.
  void SelectionnerPlageCellules(TListCoord ADe, TListCoord AA);
  void SelectionnerColonne(int32_t ACol, bool ASelectionner);
  void SelectionnerColonneUnique(int32_t ACol);
  void SelectionnerPlageColonnes(int32_t APremiere, int32_t ADerniere);
  // The mouse's rules with Shift and Ctrl; false when ACell is not a data cell.
  bool SelectionnerParClic(TListCoord ACell, TShiftState AShift);
  // True when newly added (removed).
  bool SelectionnerLigne(uint32_t ALigne);
  bool DeselectionnerLigne(uint32_t ALigne);
  int32_t GetNombreLignesSelectionnees() const { return static_cast<int32_t>(FSelection.size()); }
  // The AN-th (from 1) selected row, ascending; 0 out of range.
  uint32_t GetLigneSelectionnee(int32_t AN) const;
  bool EstLigneSelectionnee(uint32_t ALigne) const;
  // In cell mode: ACell's span start is among the selected cells.
  bool EstCelluleSelectionnee(TListCoord ACell) const;
  uint32_t GetLigneAncre() const { return FLigneAncre; }
  void SetLigneAncre(uint32_t ALigne) { FLigneAncre = ALigne; }
  void ViderSelection();
  void ViderSelectionEtLigneCourante();
  void SelectionnerTout();
  void SetLignesSelectionneesTableau(const std::vector<int32_t>& ALignes);
  void RendreSelectionVisible();
  void RendreCelluleSelectionneeVisible();
  // The articles of the selected rows and cells, kept by row until RestaurerSelection; nothing
  // without a display order or with a selection kept by the adapter.
  std::vector<uint32_t> SauverSelection();
  // Selects again what shows AArticles; the host hears once when that is not all it was.
  void RestaurerSelection(const std::vector<uint32_t>& AArticles);
  // One export record per selected cell, in the order of the cell list.
  std::vector<TypeInfosCell> GetInfosCellsSelection(TypeInfoCellExport AKind);

  // Cumul lines (CumulsGrille.cpp): the horizontal layout of a line (indentation, deploy arrow,
  // buttons), at the grid's digit size, zoom and dpi, and deployment.
  // The size of "0" in the cell font at the current zoom, which the painting measures: its
  // width is one level's indentation, its height the deploy button's size.
  void SetTailleChiffre(TSize ATaille) { FTailleChiffre = ATaille; }
  TSize GetTailleChiffre() const { return FTailleChiffre; }
  // The size setting (0 small, 1 medium, 2 large) of the rows' icons.
  int32_t ReglageTaille = 0;
  // The side of a row-sized icon, and the inner margin of kind 1 to 3 (0 for other kinds).
  int32_t TailleIconeLigne() const;
  int32_t MargeInterne(int32_t AGenre) const;
  int32_t EspacementBoutonsCumul() const { return ValeurZoomee(3); }
  // Where the line's content starts from the cell's left edge (AAvecBase: with the margin and
  // the level's indentation).
  int32_t IndentationCumul(const TypeInfoCumul& ACumul, bool AAvecBase) const;
  // Where the buttons start: after the deploy arrow, except on a title line.
  int32_t GetIndentationCumul(const TypeInfoCumul& ACumul) const;
  int32_t LargeurFlecheCumul(bool ADeploye) const;
  int32_t LargeurBoutonCumul() const;
  int32_t GaucheBoutonCumul(const TypeInfoCumul& ACumul, TypeBoutonCumul AGenre) const;
  int32_t DroiteBoutonCumul(const TypeInfoCumul& ACumul, TypeBoutonCumul AGenre) const;
  int32_t FinBoutonsCumul(const TypeInfoCumul& ACumul) const;
  // The first button whose left and right edges (both included) hold AX; -1 for none.
  int32_t BoutonCumulEn(const TypeInfoCumul& ACumul, int32_t AX, TypeBoutonCumul& AGenre) const;
  bool EstSurFlecheCumul(const TypeInfoCumul& ACumul, int32_t AX) const;
  // The x the arrow and buttons of a line are laid out from: the row's left edge for a group
  // line drawn across the row, else the left of its cell ACellule.
  int32_t OrigineBoutonsCumul(const TypeInfoCumul& ACumul, const TRect& ACellule) const;
  // Without tree support every article counts as having children.
  bool PossedeFils(uint32_t AArticle);
  // The deploy arrow of a line in a cell: whether it shows, where, its direction and its
  // colours; Rect spans from the cell's left to GetIndentationCumul.
  TypeFlecheCumul FlecheCumul(uint32_t AArticle, const TRect& ACellule, const TypeInfoCumul& ACumul,
                              TListQovDrawState AEtat, bool ASurvol, bool ATexteBlancSurFond);
  // The squares of the line's buttons in order, and the rectangle they cover.
  std::vector<TRect> RectsBoutonsCumul(const TRect& ACellule, const TypeInfoCumul& ACumul,
                                       TRect& ACouverture) const;
  // The keyboard's highlight of the current line's arrow.
  bool SurbrillanceFlecheClavier = false;
  // True when the adapter changed the line.
  bool BasculerDeploiement(const TypeInfoCumul& ACumul, bool ADeployer);
  bool DeployerTout(bool ADeployer);
  bool SetNiveau(int32_t ANiveau);

  // The keyboard (ClavierGrille.cpp), as WM_KEYDOWN and WM_CHAR give it: moves of the current
  // cell, deployment of cumul rows, deletion, and the type-ahead search in the sort column.
  virtual void KeyDown(uint16_t& AKey, TShiftState AShift);
  virtual void KeyPress(char16_t& AKey);
  // Keys the grid takes: all.
  virtual bool AutoriserTouche(uint16_t AKey, TShiftState AShift);
  // Asks the host first.
  void SupprimerLignesSelectionnees();
  // Ends the type-ahead search: its text, its timer and its match record.
  void ReinitialiserRecherche();
  // The article's cumul record, completed by the columns; true when it is deployable.
  bool RemplirCumulLigne(uint32_t AArticle, TypeInfoCumul& ACumul);
  // The column of sort criterion 1 among all columns; nil without one.
  TAbstractInfoColonne* GetColonneTri() const;
  const String& GetTexteRecherche() const { return FTexteRecherche; }
  // 0 none, 1 the grid's parser, 2 the host's.
  uint8_t GetModeRecherche() const { return FModeRecherche; }
  // What the last search found, for the overlay; row -1 after a reset.
  const TMatchParse& GetDernierMatch() const { return FDernierMatch; }

  // The creation row (LigneCreation.cpp), the last fixed row with AvecCreation: the host's label
  // after a plus in a circle, and the entry of a new line along the creation sequence.
  // The grid column where the label starts; 0 or less: the left edge.
  int32_t PremiereColonneCreation = 0;
  // The column numbers edited in turn; each added column appends its own.
  const std::vector<int32_t>& GetOrdreCreation() const { return FOrdreCreation; }
  // APosition from 1; a position beyond the sequence changes nothing.
  void SetOrdreCreation(int32_t ANumero, int32_t APosition);
  int32_t GetDebutLibelleCreation();
  // From the label's start to the list's right boundary, over the creation row.
  TRect GetRectLibelleCreation();
  // The long label when set and narrower than ALargeur, else the short one.
  String LibelleCreationAffiche(int32_t ALargeur);
  void DessinerLigneCreation();
  // The label's clickable rectangle in the last frame.
  const TRect& GetRectClicCreation() const { return FRectClicCreation; }
  // Edits the creation row's cells along the sequence, asking the host after each; without a
  // sequence the host creates the line itself.
  void SaisirNouvelleLigne(int32_t ACol);

  // Colours taken from the theme at creation.
  TColor FixedColor;
  TColor FCouleurFixe;
  TColor FCouleurLignes;
  TColor FCouleurLignesFixes;
  TColor FCouleurCreation;
  TColor FCouleurTitre;
  // The list's colour set, a copy of the program's default one.
  TJeuxCouleurs JeuCouleurs;

  // The in-place edit state (EditionGrille.cpp); the editing loop drives it.
  // The editor's rectangle is the cell's, which the host may change.
  void CommencerEditionCellule(TListCoord ACell);
  void CommencerEditionRect(TListCoord ACell, const TRect& ARect);
  // Only while editing, validating or entering a new line.
  void TerminerEditionCellule();
  void AnnulerEditionCellule();
  bool EnEdition() const { return FEnEdition; }
  bool EnValidation() const { return FEnValidation; }
  void SetEnValidation(bool AValeur) { FEnValidation = AValeur; }
  bool SaisieNouvelleLigne() const { return FSaisieNouvelleLigne; }
  void SetSaisieNouvelleLigne(bool AValeur) { FSaisieNouvelleLigne = AValeur; }
  TListCoord GetCelluleEditee() const { return FCelluleEditee; }
  const TRect& GetRectEdition() const { return FRectEdition; }
  const TRect& GetRectEditionEcran() const { return FRectEditionEcran; }

  // The mouse (SourisGrille.cpp), as the layer's mouse messages give it, at client points.
  virtual void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY);
  virtual void MouseMove(TShiftState AShift, int32_t AX, int32_t AY);
  virtual void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY);
  // Forwarded to the host.
  void Click() override;
  // A press starts here: the grid takes the focus; false when it cannot (the capture is then
  // released). With an editor open, only the focus comes back.
  bool CommencerSouris(int32_t AX, int32_t AY);
  // A press is under way and the mouse has not left the double-click rectangle around it.
  bool EstClicSansDeplacement(int32_t AX, int32_t AY);
  // 0 none, 4 entering a new line, 8 a delete-drag may start, 16 the editing loop runs, 64 a
  // drag of the selection may start.
  uint8_t GetModeInteraction() const { return FModeInteraction; }
  void SetModeInteraction(uint8_t AMode) { FModeInteraction = AMode; }
  TPoint GetPointEnfonce() const { return FPointEnfonce; }
  // A right click first selects the unselected row (cell) under it.
  bool ClicDroitSelectionne = false;

  // The editing loop and the context menu (BoucleEdition.cpp). EditerCellules edits ACell, then
  // the cells its end keys lead to; AMode 0 from code, 1 from a click at APoint (2 for the cells
  // after it). True when the last edit ended with Enter, or when none ran; false when the host
  // refused or when the grid was freed during an edit (nothing of it is touched then).
  bool EditerCellules(TListCoord ACell, int32_t AMode, TPoint APoint);
  // The in-place editor of one cell: the dispatch below, with the elements of a split cell the
  // loop's first edit recorded. AContinuer comes in true.
  virtual void ExecuterEditeurCellule(TAbstractInfoColonne* AColonne, int32_t ACol, int32_t ARow,
                                      TypeToucheDeValidation& AFin, bool& AContinuer, int32_t AMode,
                                      TPoint APoint);
  // The edit of one cell handed to its column (DistributionEdition.cpp), the host's context menu
  // put aside meanwhile, even when the edit raises. A split cell is edited element by element,
  // each sub-cell before the cell that holds it: every one with AMode 0; with 1 those under
  // APoint, whose positions go to AElements; with 2 those AElements lists. An element is edited
  // when it has an edit position, the grid's edit rectangle set to its own. What no column
  // operation handled, and a row without article, goes to the column's default edit.
  void DistribuerEditionCellule(TAbstractInfoColonne& AColonne, int32_t ACol, int32_t ARow,
                                TypeToucheDeValidation& AResultat, bool& AContinuer, int32_t AMode,
                                TPoint APoint, std::vector<int32_t>& AElements);
  // The dispatch's walk of the cell, between the menu put aside and given back.
  void EditerSelonColonne(TAbstractInfoColonne& AColonne, int32_t ACol, int32_t ARow,
                          TypeToucheDeValidation& AResultat, bool& AContinuer, int32_t AMode,
                          TPoint APoint, std::vector<int32_t>& AElements);
  // A one-line element (check box, glyph) in a cell: inset by AMarge, the element's height high,
  // vertically centred unless the cell holds just one line; the cell itself for no margin.
  TRect RectElementCellule(const TRect& ACellRect, int32_t AMarge);
  // The host lays itself out again.
  void AjusterHote() { FListeHote->Reagencer(); }

  // The list's messages (MessagesListe.cpp), shown by the host panel one at a time for 2500 ms.
  static constexpr uint32_t kDureeMessageListe = 2500;
  // An empty text changes nothing: neither clipboard nor message.
  void CopierDansPressePapiers(const String& ATexte, const String& AMessage);
  void AfficherMessageListe(uint8_t AGenre, const String& AMessage);
  // A message shown is hidden, the hover layer removed and the focus taken back. Not at the
  // grid's end: the host panel, gone first, takes its message with it.
  void FermerMessageListe();
  // The move (dx, dy) after an edit of ACell ended by AFin: the default table (the new-line
  // entry's while a line is entered), which the host's SurContinuerEdition may change.
  TPoint ContinuerEdition(TListCoord ACell, TypeToucheDeValidation AFin);
  // The host's SurTerminerEdition, then its re-layout.
  void TerminerEdition();
  // Scrolled into view and made current.
  void AllerCellule(TListCoord ACell);
  // Fits a column's width to its content (CalculerLargeurOptimale applied); an index no longer
  // in the grid does nothing.
  virtual void AjusterLargeurColonne(int32_t ACol);
  // At a screen point, or (-1, -1) from the keyboard: the PopupMenu over the selection. True
  // when it was shown.
  bool AfficherMenuContextuel(TPoint AEcran);
  // Posted to the grid's own window.
  static constexpr UINT WM_AJUSTERCOLONNE = 0x2400;
  static constexpr UINT WM_QUITTERGLISSEMENT = 0x2401;

  // Cell records and merged cells (InfosCellulesGrille.cpp). Look-ups never raise for a row
  // without article or a column out of range: they answer false, nil or an empty record.
  bool GetInfosCell(int32_t ACol, int32_t ARow, const TRect& ARect, TypeInfosCell& AInfo);
  bool GetInfoCumul(int32_t ARow, TypeInfoCumul& ACumul);
  // AArticle 0: the row's.
  bool GetInfosCellEtCumul(int32_t ACol, int32_t ARow, TypeInfoCumul& ACumul, TypeInfosCell& AInfo,
                           uint32_t AArticle = 0);
  bool CompleterCumul(int32_t ACol, TypeInfoCumul& ACumul, TypeInfosCell& AInfo);
  // Painting's variant: a first cell of its level keeps that mark.
  bool CompleterCumulPeinture(TAbstractInfoColonne* AColonne, TypeInfoCumul& ACumul,
                              TypeInfosCell& AInfo, int32_t ACol);
  int32_t GetColSpan(TListCoord ACell);
  // ADepuisDebut: the search starts at the area's first column rather than at the cell.
  bool GetSpanCellule(TListCoord ACell, TypeSpanCellule& ASpan, bool ADepuisDebut);
  // The first cell of the merged span that covers ACell; ACell itself outside spans.
  virtual TListCoord DebutSpan(TListCoord ACell);
  // While painting: asks the column objects; a span begun in a column scrolled out of view is
  // found from the first scrollable column shown.
  bool GetSpanPeinture(int32_t ACol, int32_t ARow, TypeSpanCellule& ASpan, int32_t& AVisuelle,
                       int32_t ALimite);
  void EtatDessinInfos(const TypeInfosCell& AInfo, TListQovDrawState& AState) const;
  int32_t ColonneVisuelle(int32_t ACol) const;
  TAbstractInfoColonne* GetInfoColonneAffichee(int32_t ACol) const;
  TAbstractInfoColonne* GetInfoColonneToutes(int32_t AIndex) const;
  // A cell's record for export, statistics or search; a cell whose column gives none is painted
  // into the capture and its captured text becomes the record.
  TypeInfosCell& GetInfosCellExport(TypeInfosCell& AInfo, const TListQovDrawInfo& ADrawInfo,
                                    TListCoord ACell, TypeInfoCellExport AKind);
  // The painted meta cell owning ACell (the start of its merged span); nil when not painted.
  TMetaInfosCell* GetCelluleMetaAuPoint(TListCoord ACell);
  // With merging, a cell covered by a merged cell of the last frame moves to the span's start and
  // ARect becomes the span's rectangle; false otherwise.
  bool AjusterCelluleFusionnee(bool AVisibleOnly, TListCoord& ACell, TRect& ARect);
  // The most frequent kind of the records, blank texts not counted; the lower kind on equal
  // counts; dwDefault for none.
  static TypeDrawCell GetTypeCellDominant(const std::vector<TypeInfosCell>& ACellules);
  // Spans declared by the cells (ColSpan) merge their columns.
  bool FusionCellules = false;
  bool ModeArbre() const;
  // A text for a cell that only shows a picture, when exported.
  TSurAccederHintEvent SurAccederHint;

  // Painting (PeintureGrille.cpp): each frame is composed whole in GetTrame by PeindreListe from
  // the layout the host stored in FDrawInfo, then presented.
  void PeindreListe();
  void RemplirMatrice(const TListQovDrawInfo& ADrawInfo);
  void PeindreMatrice(TypeStructPaint& AStructPaint);
  void CalculerConsignesBordures(const TListQovDrawInfo& ADrawInfo);
  // The matrix's layout from the geometry; the host calls it after its re-layout.
  void CalculerStructurePeinture(TypeStructPaint& AStructPaint, const TListQovDrawInfo& ADrawInfo);
  // What the host's re-layout does for painting: the layout into FDrawInfo, the borders and the
  // matrix's layout.
  void StockerAgencement();
  void DisposerSousCellules(const TRect& ARect, std::vector<TRect>& ASousRects,
                            TypeInfosCell& ACell);
  const TypeStructPaint& GetStructPaint() const { return FStructPaint; }
  const std::vector<TypeCellBorders>& GetConsignesBordures() const { return FTabConsignes; }
  int32_t IndexLigneVisible(int32_t ARow) const;
  int32_t IndexLigneVisibleBas(int32_t ARow) const;
  // Phases: 0 the whole paint, 1 the cells, 2 after the host's paint; ADefault false skips it.
  TDelegue<void(TObject* Sender, int32_t APhase, bool& ADefault)> SurPhaseDessin;
  // While a column is sized, after the grid's own marker: the column's display index and its
  // rectangle down to the last row, its right edge at the mouse.
  TDelegue<void(TCanvas& ACanvas, int32_t ACol, const TRect& ARect)> SurRetourRedimensionnement;
  // The disabled list is covered by a translucent grey.
  bool VoileSiDesactive = true;
  void SetPoliceStandard();
  void SetPoliceGras();
  void MesurerChiffre();

  // Cell painting (DessinCellules.cpp).
  void DessinerCellule(const TListQovDrawInfo& ADrawInfo, TMetaInfosCell& AMeta);
  void DessinerInfosCell(TypeInfosCell& AInfo, TListQovDrawState AState, bool ASurFondCumul);
  void DessinerLigneCumul(const TRect& ARect, const TypeInfoCumul& ACumul, TypeInfosCell& AInfo,
                          TListQovDrawState AState);
  void DessinerErreurCellule(const TRect& ARect, StringView AMessage);
  // The natural width of a cell's picture elements, for fitting a column to its content: each
  // element's width, then 3 pixels an element and one cell margin; 0 without elements.
  int32_t GetLargeurElementsCellule(const TypeInfosCell& ACell);
  // The column's own drawing; one that raises shows the error cell.
  void DessinerColonnePersonnalisee(TAbstractInfoColonne* AColonne, int32_t ACol, int32_t ARow,
                                    TRect& ARect, TListQovDrawState AState, bool AFixe);
  TColor CouleurEtat(TListQovDrawState AState) const;
  TColor CouleurPoliceSelonTheme(TListQovDrawState AState, TColor ACouleur) const;
  // The light or the dark theme's table: not editable alternate 1, alternate 2, fixed, normal,
  // then editable the same, then deactivated.
  void AppliquerTableEtats(bool ASombre);
  bool ThemeSombre() const { return FThemeSombre; }
  // The 38 list colours from a colour set and the theme, with the state table; every frame
  // takes them again from JeuCouleurs.
  void AppliquerJeuCouleurs(const TJeuxCouleurs& AJeu);
  // List colour 1 to 38; clNone outside.
  TColor CouleurListe(int32_t ANumero) const;
  // Columns "A" to "ZZ" then the data row.
  String AdresseCellule(TListCoord ACell) const;
  // The spreadsheet mode's headers: a column's letters ("A" for 0), a row's data row number.
  static String GetLibelleColonneTableur(int32_t ACol);
  String GetLibelleLigneTableur(int32_t ARow) const;
  bool EnCalculTaille();
  bool EnCalculInfoCell();
  // The hints registered by the last frame, HTML only for cells built as HTML.
  struct TypeHintCellule {
    String Texte;
    TRect Rect;
    bool Picto = false;
    // Read as HTML: only the hint of a cell built as HTML; any other stays a plain text.
    bool Html = false;
  };
  const std::vector<TypeHintCellule>& GetHintsCellules() const { return FHintsCellules; }
  void EnregistrerHint(StringView ATexte, const TRect& ARect, bool APicto, bool AHtml = false);
  // The painted hint at a client point, a picture's before its cell's; a hint not built as HTML
  // shows literally.
  String GetHintDessin(TPoint APoint) const;
  // HTML cells under the mouse (LiensHtmlGrille.cpp), hit-tested in the documents the last frame
  // painted. The hint of the first document holding a node at APoint: the first title from that
  // node up, a link's address instead when the titled node is a link; empty for none.
  String GetHintHtml(TPoint APoint) const;
  // The host's node event (ARelache: mouse-up, else move) with the nodes of ADocument at the
  // point; false when none lies there or the host has no handler.
  bool NotifierNoeudHtml(THtmlDocument& ADocument, int32_t AX, int32_t AY, bool ARelache);
  // An input of an HTML cell lies under the point: the press is left to it.
  bool EstSurSaisieHtml(int32_t AX, int32_t AY) const;
  // The link the mouse hovers, nil once its document left the frame or was laid out again.
  THtmlInLine* GetLienSurvole() const;
  // The text of the painted cell under APoint, captured by painting it alone, and the width it
  // needs; false when no cell is painted there.
  bool TexteCelluleAuPoint(TPoint APoint, String& ATexte, int32_t& ALargeur);
  // The paint procedures; the grid keeps the least ones until given others.
  void SetProceduresPeinture(std::unique_ptr<TProceduresPeinture> AProcedures);
  TProceduresPeinture& GetProceduresPeinture() { return *FProcedures; }
  // Receives each paint procedure's name, cell and returned rectangle; not owned.
  TTracePeinture* TracePeinture = nullptr;
  // Reports a paint procedure to the trace; ARect returned.
  TRect Tracer(StringView AProcedure, const TRect& ARect);
  // The developers' aids (DebogageGrille.cpp, RapportCellule.cpp). The paint spy, one switch for
  // every grid of the program: each painted cell shows how many paint procedures it ran, green
  // up to 1, orange up to 3, red beyond, and the hint lists them with the cell's report.
  static bool EspionPeintureActif;
  // The procedures the last cell painted with the spy on ran, outermost ones only.
  const std::vector<String>& GetProcsPeinture() const { return FProcsPeinture; }
  TListCoord GetPireCellule() const { return FPireCellule; }
  int32_t GetPireNombre() const { return FPireNombre; }
  std::unique_ptr<TDbgCommandList> GetCommandesDebug() override;
  std::unique_ptr<TypeDicoDebug> GetInfosDebug(TypeEnsembleDebug AGenres) override;
  // Per column, how the host's SurAccederHint compares with the hint the list gives alone, as an
  // HTML table with a verdict; "<div>Erreur données</div>" without columns.
  String RapportEradicationSurAccederHint();
  // That report in the console's temporary folder, handed to the desktop; the file, empty when
  // it could not be written.
  String ExporterRapportSurAccederHint();
  // ACell painted alone into a capture with the spy on: GetProcsPeinture holds its procedures.
  void ProcsPeintureCellule(TListCoord ACell);
  // AHint followed by an HTML table of how the list described the cell under (AX, AY): its
  // column, coordinates, adapter, cumul and record. Every value is escaped.
  String RapportCellule(const String& AHint, int32_t AX, int32_t AY);
  // The click of an HTML cell's debug button: its document's source in the developer tools'
  // editor, each text applied there repainting the cell; nothing without the tools.
  void OnShowSourceButtonClick(TDrawControl* ASender);
  // The selection's background colour of the frame being painted.
  TColor GetCouleurSelectionTrame() const { return FCouleurSelectionTrame; }

  // Cell capture (CaptureGrille.cpp): cells painted into a capturing canvas instead of the
  // screen, so that texts, widths and records read from them are what painting shows. Captures
  // nest; each lives for one operation and its maker frees it on every exit.
  TCanvasExportCSV& CreerCanvasCapture(TModeExport AMode);
  void LibererCanvasCapture();
  bool EnCapture() const { return !FCanvasCapture.empty(); }
  // Without a capture: nothing, 0, nil, an empty text.
  void PreparerCelluleCapture(const TRect& ARect);
  void EtendreCapture(const TRect& ARect);
  int32_t GetLargeurCapturee() const;
  TGraphic* GetImageCapturee() const;
  String GetTexteCapture() const;
  // The work cell filled for grid cell (ACol, ARow) over ARect as a frame fills it (state,
  // article, cumul, record); then painted into the capture prepared for it.
  TMetaInfosCell& RemplirCelluleTravail(int32_t ACol, int32_t ARow, const TRect& ARect);
  TMetaInfosCell& PeindreCelluleCapture(const TListQovDrawInfo& ADrawInfo, int32_t ACol,
                                        int32_t ARow, const TRect& ARect);
  // The geometry of a capture: the grid laid out on a 65535-pixel square.
  void CalcDrawInfoCapture(TListQovDrawInfo& ADrawInfo);
  // The records of grid column ACol, one per row (empty for the title rows), each with its cell
  // in FCellPos, into GetCellulesColonne; a cell its column gives no record for is painted and
  // its captured text becomes the record. AMode 1 captures as HTML (meCalcInfoCell). Nothing
  // for a column outside the grid.
  void CapturerCellulesColonne(int32_t ACol, int32_t AMode);
  std::vector<TypeInfosCell>& GetCellulesColonne() { return FCellulesColonne; }
  // Column widths (LargeursColonnes.cpp). The width column ACol's content needs, bounded by its
  // limits, with its margins: the host may decide it; else the sample cell's, else every row
  // and footer cell painted into a capture. AAppliquer sets it (between the default row height
  // and the list's width). 0 for a column outside the grid.
  int32_t CalculerLargeurOptimale(int32_t ACol, bool AAppliquer);
  // ALargeur clamped to the column's limits: from its sample cell (once to twice its width),
  // else from NombreMinChar and NombreMaxChar widths of "0"; wide enough for the title's buttons
  // and picture.
  int32_t BornerLargeurColonne(int32_t ACol, int32_t ALargeur);
  // The widest footer cell of ACol into ALargeurMax, painted into ACanvas; ALargeurDispo: the
  // host's width less what it keeps outside the columns.
  void MesurerColonneLignesBas(TCanvasExportCSV& ACanvas, TAbstractInfoColonne* AColonne,
                               int32_t ACol, int32_t& ALargeurMax, int32_t& ALargeurDispo);
  // The Nom of each displayed column, in display order.
  std::vector<String> GetNomsColonnes() const;
  // Text export (ExportTexte.cpp): one line per row, fields as painted, joined by ADelimiteur
  // with delimited-text quoting. AContexte is the sender of ASurHint; AFournisseur (may be nil)
  // names pictures; a picture-only cell without hint adds its column's Nom once to
  // AColonnesImages (may be nil). ANiveau -1: every row; else the rows of that level only.
  // AVersPressePapiers: the lines go to the clipboard with the copy's message, and nil is
  // returned; else the caller owns the lines.
  std::unique_ptr<TStringList> ExporterTexte(char16_t ADelimiteur, TObject* AContexte,
                                             IFournisseurHintImage* AFournisseur,
                                             const TSurAccederHintEvent& ASurHint,
                                             std::vector<String>* AColonnesImages,
                                             int32_t ANiveau, bool ASelectionSeulement,
                                             bool AVersPressePapiers);

  // The hover layer (SurvolGrille.cpp): what only follows the mouse (a hot link, the band of
  // the hovered row or cell and its mark over the fixed columns, the Ctrl locator, the sort
  // preview of a title) drawn on the window's own pixels over the presented frame, and removed by
  // presenting the frame again, never by painting cells. Main thread, never while painting.
  enum : uint8_t {
    kSurvolControles = 1,
    kSurvolColonne = 2,
    kSurvolBande = 4,
    kSurvolReperes = 8,
    kSurvolTri = 16,
    kSurvolBoutonCumul = 32
  };
  // The layer's fills, out of 255.
  static constexpr uint8_t kOpaciteSurvol = 30;
  // The grid's mouse move: ARegion is the part of the layout under the mouse. True when a draw
  // control, a link or a group line's arrow or button holds the cursor.
  bool SuivreSouris(TShiftState AShift, int32_t AX, int32_t AY, TypeCadran ARegion);
  // The frame presented again, then what must outlive the layer (the type-ahead overlay, the
  // animated frames).
  void RafraichirSurvol();
  void EffacerSurvol();
  // The layer is drawn; the hint timer notices when the mouse leaves the window.
  void MarquerSurvol();
  void ReinitialiserCelluleSurvol() { FCelluleSurvol = {-1, -1}; }
  void ReinitialiserSurvol();
  // The Ctrl locator on the hovered cell: its row returned, nothing drawn, for a title row.
  int32_t AfficherReperesCellule();
  // The Ctrl locator under the mouse; false when it was shown already or no cell lies there.
  bool ReperesSousSouris();
  // The band's fill at 30: the selection colour, grey without selection.
  void RemplirSurvol(TCanvas& ACanvas, const TRect& ARect);
  // ARow's band over the fixed columns, from x 0.
  TRect RectLigneFixe(int32_t ARow);
  // The shown overlay controls inside the client area: hot under APoint, cold elsewhere.
  void SurvolControles(TPoint APoint);
  // After the cells: the selected rows' marks over the fixed columns, on the drawing canvas.
  void DessinerMarquesSelection();
  virtual void ToucheRelachee(uint16_t& AKey, TShiftState AShift);
  bool SurvolDessine() const { return FSurvolDessine; }
  uint8_t GetEtatSurvol() const { return FEtatSurvol; }
  TListCoord GetCelluleSurvol() const { return FCelluleSurvol; }
  // How many times the layer drew on the window, for the tests and benchmarks that hold the
  // hover to drawing only on a change.
  uint64_t GetDessinsSurvol() const { return FDessinsSurvol; }
  // The type-ahead overlay (SurcoucheRecherche.cpp) over the searched column, on ACanvas.
  void DessinerSurcoucheRecherche(TCanvas& ACanvas);

  // Drag and drop (GlisserGrille.cpp): AKind 0 inside the list, 1 received from another list, 2
  // this list's drag dropped onto another control. The origin is the cell the drag started from,
  // in the list it started from; the destination is this list's target cell.
  virtual void Deposer(TDragObject* ADragObject, int32_t AKind);
  void InfosGlisser(TDragObject* ADragObject, int32_t AEtat);
  TListCoord GetSourceGlisser() const { return FSourceGlisser; }
  TListCoord GetCibleGlisser() const { return FCibleGlisser; }
  void SetSourceGlisser(TListCoord ACell) { FSourceGlisser = ACell; }
  void SetCibleGlisser(TListCoord ACell) { FCibleGlisser = ACell; }
  void ReinitialiserGlisser();
  // Every move of a drag over the list asks the host again, even within one cell.
  bool GetForcerSurvolGlisser() const { return FForcerSurvolGlisser; }
  void SetForcerSurvolGlisser(bool AValeur) { FForcerSurvolGlisser = AValeur; }
  // The cell a drag at a client point aims at: points beyond the fully visible cells give the
  // last fully visible one, points over the fixed ones (or off the cells) the first scrollable.
  TListCoord CibleGlisserAuPoint(int32_t AX, int32_t AY) const;
  // The overlay and drop marker that AObjet asks for over the target cell, on ACanvas.
  void DessinerSurcoucheGlisser(TCanvas& ACanvas, const TDragControlVesk& AObjet);
  TDragImageList* GetDragImages() override;

 protected:
  void Paint() override;
  void AvantDestruction() override;
  void CreateParams(TCreateParams& AParams) override;
  void WndProc(TMessage& AMessage) override;
  // The mouse messages and the grid's own (MessagesGrille.cpp); false: not one of them.
  bool TraiterMessageGrille(TMessage& AMessage);
  bool TraiterCurseur(TMessage& AMessage);
  // CM_HINTSHOW (IndicationsGrille.cpp).
  void TraiterHint(TMessage& AMessage);
  // The host's hint of the cumul button at a client point of a data row not at its last level;
  // false when there is none or the host has no handler.
  bool HintBoutonCumulAuPoint(TPoint APoint, String& AHint);
  // The hint of the point after the painted ones: a cumul button's (AFin: nothing may follow),
  // a bottom cell's, or the cell's text when it does not fit.
  String HintCelluleAuPoint(TPoint APoint, bool& AFin);
  String HintControleAuPoint(TPoint APoint);
  // A link under the mouse is remembered with the hand cursor; else the host hears of the nodes
  // under it. True when a link is hovered.
  bool SurvolerHtml(int32_t AX, int32_t AY);
  // Each document in turn until one reports nodes to the host.
  bool NotifierNoeudsHtml(int32_t AX, int32_t AY, bool ARelache);
  // The hovered link's click: the host may cancel, else its address opens.
  void SuivreLienSurvole(TListCoord ACell);
  // The fixed rows the groups holding a displayed column ask for, data rows kept.
  void AppliquerLignesGroupes();
  bool GroupeSurLigne(StringView ANom, int32_t ARow) const;
  // WM_MOUSEWHEEL, one notch per 120 of delta; false leaves it to the parent.
  bool TraiterRoulette(TMessage& AMessage, TShiftState AShift, TPoint APoint);
  // Drag and drop: the start from a move of the pressed mouse, the source's hooks, and CM_DRAG
  // and the posted leave for the list under the pointer.
  bool CommencerGlisser(TShiftState AShift, int32_t AX, int32_t AY);
  void DoStartDrag(TDragObject*& ADragObject) override;
  void DoEndDrag(TObject* ATarget, int32_t AX, int32_t AY) override;
  void TraiterMessageGlisser(TMessage& AMessage);
  void QuitterGlissement();
  void DragOver(TDragObject* ASource, int32_t AX, int32_t AY, TDragState AState, bool& AAccept);
  void DragDrop(TDragObject* ASource);
  bool Roulette(int32_t ASens, TShiftState AShift, TPoint AMousePos);
  void CalculerRatiosZoom();
  // ACurseur replaces the grid's Cursor, which crDefault gives back.
  void AppliquerCurseur(TCursor ACurseur);
  // The editing loop's next cell from ACell by a move (dx, dy): a dx beyond the cell's span,
  // the |dy|-th row of non-zero height, columns skipped to an editable one for |dx| = 1; false
  // when the loop ends there.
  bool ProchaineCelluleEdition(TListCoord& ACell, TPoint ADeplacement);
  bool ColonneEditable(int32_t ACol) const;
  bool ColonneAjusteeValide(int32_t ACol) const;
  // The draw controls' share (ControlesDessinGrille.cpp): made with the grid's canvases and the
  // clickable cursor, named, hinted and registered with the grid's hooks.
  template <class T>
  T* CreerControle(TypeDrawCtrlKind AKind, StringView ANom, StringView AHint);
  // The paint spy's count over the cell just painted, and its worst cell.
  void MarquerCelluleEspion(const TRect& ARect);
  // AHint followed by the procedures the spy saw, as an HTML hint; AHint alone when none.
  String HintProcsPeinture(const String& AHint);
  // ARang counts on across the tables.
  String TableColonnesDebug(const std::vector<TAbstractInfoColonne*>& AColonnes, int32_t& ARang,
                            bool AAffichees);
  void EnregistrerControle(TPossede<TDrawControl> AControle, int32_t AListe);
  void DimensionnerBoutonTitre(TDrawButton& ABouton);
  // Before a frame: the controls not over the cells are hidden until their cell places them.
  void MasquerControlesCellules();
  bool HebergeControle(const TDrawControl& AControle) const;
  // A control draws unless the grid computes a cell's record.
  bool ControleActif(const TDrawControl& AControle);
  void ControleChange(TObject* AEmetteur);
  // The title font for a control in the title rows, else the cell font.
  void PreparerPoliceControleDessin(TObject* AEmetteur);
  // A radio button checked unchecks the others of its group.
  void AppliquerGroupeRadio(TObject* AEmetteur);
  // A press on a control that keeps the mouse; its release, which clicks it when still over it
  // (false: the click freed the grid).
  bool PresserControle(TShiftState AShift, int32_t AX, int32_t AY);
  bool RelacherControle(TShiftState AShift, int32_t AX, int32_t AY);
  void TerminerClicControle();
  // Forgotten as pressed and hot; freed now, or after the clicks under way.
  void Retirer(TPossede<TDrawControl> AControle);
  // The mouse's steps (SourisGrille.cpp). PresserGauche: false when the press ends there.
  // AGarde watches the grid, which an edit may free.
  bool PresserGauche(TShiftState AShift, int32_t AX, int32_t AY, const TGardeLiberation& AGarde);
  // The host's OnMouseDown; what its handler raises is dropped.
  void NotifierMouseDownHote(TMouseButton AButton, TShiftState AShift, int32_t AX, int32_t AY);
  // The column's edit action for ACell matches the press.
  bool ClicEdite(TListCoord ACell, TShiftState AShift);
  // The click rules, then the start of a row or column move.
  void PresserSelection(TListCoord ACell, TShiftState AShift);
  // goColMoving and the host's permission.
  bool PeutDeplacerColonne(int32_t ADe, int32_t AVers);
  void SelectionnerSousClicDroit(int32_t AX, int32_t AY);
  void EtendreSelectionSouris(TListCoord ACell);
  void SuivreDeplacement(int32_t AX, int32_t AY, bool ADeplace);
  // The cursor of the painted cell at APoint; crDefault for none.
  TCursor CurseurCellule(TPoint APoint);
  // The painted cell of the last frame at a client point, in any zone; nil for none.
  TMetaInfosCell* MetaCelluleAuPoint(TPoint APoint);
  void TerminerSouris();
  // A release without movement on data cell ACell: the deferred reduction, the deploy arrow.
  void CliquerCellule(TListCoord ACell, TShiftState AShift, TPoint APoint, bool AClic);
  // A mail cell opens its address, a link cell its link procedure or its text as an address.
  void OuvrirLienCellule(const TypeInfosCell& AInfo);
  void TerminerTaille();
  void TerminerDeplacement();
  void TrierSousTitre(int32_t AX, int32_t AY);
  // What the release of the update lock applies, in this order; overridden by the column layer.
  virtual void AppliquerLargeursColonnes();
  virtual void RowHeightsChanged();
  virtual void AppliquerColonnes();
  virtual void TopLeftChanged(TListCoord AOld, TListCoord ANew);
  virtual void MettreAJourAscenseurs();
  virtual void AvantChangementNombreLignes();
  virtual void ApresChangementNombreLignes();

 private:
  void RemplacerColonne(TAbstractInfoColonne* AAncienne, TAbstractInfoColonne* ANouvelle);
  enum : uint8_t { kMajLargeurs = 1, kMajHauteurs = 2, kMajColonnes = 4 };

  void TopLeftMoved(TListCoord AOld);
  void Signaler(uint8_t AChangement, void (TVeskListe::*AAppliquer)());
  // The position of a column (row) in the layout, 0 when scrolled out (or, with AVisibleOnly,
  // beyond the list).
  int32_t PositionColonne(int32_t ACol, const TListQovDrawInfo& AInfo, bool AVisibleOnly) const;
  int32_t PositionLigne(int32_t ARow, const TListQovDrawInfo& AInfo, bool AVisibleOnly) const;
  TRect BoxRectSur(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom,
                   const TListQovDrawInfo& AInfo, bool AVisibleOnly) const;
  // A shown column's display rectangle: its span over the client height.
  void AffecterRectColonne(int32_t ACol, int32_t AGauche, int32_t ADroite);
  // The title heights' share of GetHauteurLigne, before the zoom.
  int32_t HauteurTitre(int32_t ARow) const;
  // The rows of the kept articles selected again.
  void Reselectionner();
  // Data row (from 1) and grid row; a row beyond the grid's range stays beyond it.
  int32_t LigneGrille(uint32_t ALigne) const {
    return static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(ALigne) + FFixedRows - 1, INT32_MAX));
  }
  uint32_t LigneDonnees(int32_t ARow) const { return static_cast<uint32_t>(ARow - FFixedRows + 1); }
  // Stores sorted rows and the articles they show.
  void AffecterLignes(std::vector<uint32_t> ALignes);
  bool SelectionParReference();
  // The selection can be carried by article number.
  bool SelectionParArticles();
  void ViderColonnesSelectionnees();
  // Every cell operation first empties the rows and the columns' flags.
  void ViderLignesPourCellules();
  int32_t PremiereColonneSelectionnable() const;
  // RowCount follows the adapter, then the selection follows the deployment.
  void ApresDeploiement(bool ADeployer, uint32_t AArticle, const std::vector<uint32_t>& AArticles,
                        bool ASelectionDonnee, const std::vector<uint32_t>& ARangs);
  // Column ACol is laid out in the stored paint geometry.
  bool ColonneMontree(int32_t ACol) const;
  void AfficherMarqueur();
  void RappelerHote(void (THoteListe::*ARappel)());
  // Painting's share (PeintureGrille.cpp, DessinCellules.cpp).
  void PreparerLignes(TMetaInfosCell& AMeta, const TListQovDrawInfo& ADrawInfo, bool AVerticale,
                      bool AHorizontale, TColor ACouleur);
  void RemplirInfosCellule(TMetaInfosCell& AMeta, const TRect& ARect, uint32_t AArticle,
                           const TLigneMetaInfosCells& ALigne, int32_t ACol, int32_t ARow);
  // The host's right columns and bottom rows, after the grid's own cells.
  void RemplirPartiesHote(const TListQovDrawInfo& ADrawInfo,
                          const std::vector<TypePlaceColonne>& AColonnes, int32_t ANombreColonnes,
                          const std::vector<TypePlaceLigne>& ALignes, int32_t ANombreLignes);
  using TRemplirCelluleHote = std::function<bool(TAbstractInfoColonne& AColonne,
                                                 TListQovDrawState& AEtat, TypeInfosCell& AInfo)>;
  void RemplirCelluleHote(TMetaInfosCell& AMeta, const TListQovDrawInfo& ADrawInfo,
                          TAbstractInfoColonne* AColonne, TypeCadran ACadran, TListCoord APosition,
                          const TRect& ARect, TListQovDrawState AEtat,
                          const TRemplirCelluleHote& ARemplir);
  void PeindreCelluleMatrice(const TListQovDrawInfo& ADrawInfo, TMetaInfosCell& AMeta);
  void PeindreAutourDesCellules();
  void DessinerMarquesTri();
  void DessinerContoursSelection();
  int32_t CoteElement() const;
  int32_t LargeurElement(const TElementInfo& AElement);
  // From the zone's side: its left (right) edge moves past the elements drawn.
  void DessinerElements(const TElementInfos& AElements, TAlignment ACote, TRect& AZone);
  void DessinerCelluleSimple(TMetaInfosCell& AMeta, TRect& ARect, TListQovDrawState AState);
  void DessinerCelluleCumul(const TListQovDrawInfo& ADrawInfo, TMetaInfosCell& AMeta, TRect& ARect,
                            TListQovDrawState AState);
  // The deploy arrow and the buttons of a cumul line at ARect's left; the width they take.
  int32_t DessinerFlecheEtBoutons(const TRect& ARect, const TMetaInfosCell& AMeta,
                                  TListQovDrawState AState);
  // The level's background of a cumul line, without its text.
  void DessinerFondNiveau(const TRect& ARect, const TypeInfoCumul& ACumul,
                          TListQovDrawState AState);
  // In tree mode, column 0's width and its line.
  int32_t LargeurPremiereColonne() const;
  // The keyboard's share (ClavierGrille.cpp).
  bool TraiterClavier(TMessage& AMessage);
  // The target of a move key from ACible; false when the key acted otherwise (deletion).
  bool CibleTouche(uint16_t AKey, TShiftState AShift, const TListQovDrawInfo& ADrawInfo,
                   TListCoord& ACible);
  void SuivreCible(TListCoord ACible, TSize APage, const TListQovDrawInfo& ADrawInfo);
  // The built-in search from ADebut; the row found or -1.
  int32_t ChercherDansColonne(int32_t ADebut);
  void FenetreRecherche(int32_t ADebut, int32_t& ANiveau, bool& AParNiveau);
  int32_t LigneArticle(uint32_t AArticle);
  // The creation row's share of a frame, after the cells.
  void PeindreLigneCreation();

  THoteListe FHoteSansGestionnaire;
  THoteListe* FListeHote = &FHoteSansGestionnaire;
  int32_t FColCount = 5;
  int32_t FRowCount = 5;
  int32_t FFixedCols = 1;
  int32_t FFixedRows = 1;
  int32_t FDefaultColWidth = 64;
  int32_t FDefaultRowHeight = 0;
  int32_t FDefaultMinColWidth = 5;
  int32_t FListLineWidth = 1;
  int32_t FMargeCellule = 5;
  TEtendues FColWidths;
  TEtendues FRowHeights;
  TListOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goThumbTracking};
  TQovOptions FQovOptions{AvecMultiSelec};
  TListCoord FTopLeft{1, 1};
  TListCoord FCelluleCourante{0, 0};
  bool FVerrouMiseAJour = false;
  uint8_t FChangementsEnAttente = 0;
  bool FMisALEchelle = false;
  int32_t FDpiEnChangement = 0;
  TTableInfoColonneOrdreCreation FColonnesCreation;
  TTableInfoColonneOrdonnee FColonnesOrdonnees;
  TTableInfoColonneOrdonnee FColonnesAffichees;
  IPtr<IInterfaceurListe> FInterfaceur;
  std::vector<uint32_t> FSelection;
  double FRatioZoomV = 1.0;
  double FRatioZoom = 1.0;
  bool FAvecGroupesColonnes = false;
  int32_t FNiveauZoom = 0;
  int32_t FSeuilHauteurZoom = 0;
  bool FZoomAutorise = true;
  // What is left of the wheel's delta below one notch.
  int32_t FResteRoulette = 0;
  int32_t FHauteursTitres[2] = {0, 0};
  std::vector<TGroupeColonne> FGroupesColonnes;
  // Grid row to article of the selection, to select the same articles after a change.
  std::unordered_map<int32_t, uint32_t> FArticlesSelection;
  std::vector<TListCoord> FCellulesSelection;
  uint32_t FLigneAncre = 0;
  TSize FTailleChiffre{0, 0};
  bool FEnEdition = false;
  bool FEnValidation = false;
  bool FSaisieNouvelleLigne = false;
  TListCoord FCelluleEditee{-1, -1};
  TRect FRectEdition;
  TRect FRectEditionEcran;
  // The mouse and the editing loop's state.
  uint8_t FModeInteraction = 0;
  TPoint FPointEnfonce{-1, -1};
  TListCoord FDerniereCelluleSelection{-1, -1};
  bool FTailleCommencee = false;
  bool FDeplacementCommence = false;
  bool FSansMouseUpHote = false;
  uint8_t FEtatCurseur = 0;
  TPoint FPointNCHitTest{0, 0};
  // The cursor the cell under the mouse asks for (crDefault: none), and the grid's own Cursor
  // kept while a sizing or cell cursor replaces it.
  TCursor FCurseurCellule = crDefault;
  TCursor FCurseurNormal = crDefault;
  bool FCurseurChange = false;
  // The column a double click on its border asked to fit (0: a grid column without object).
  int32_t FNumeroColonneAjustee = 0;
  uint8_t FEtatGrille = 0;
  int32_t FIndexTaille = -1;
  int32_t FPositionTaille = 0;
  int32_t FIndexDeplacement = -1;
  int32_t FPositionDeplacement = -1;
  TRect FRectDeplacement;
  bool FMarqueurAffiche = false;
  bool FDansRappelHote = false;
  std::vector<TRect> FCadresAnimes;
  int32_t FPhaseCadres = 0;
  int32_t FLongueurTiret = 1;
  TDragObject* FObjetGlisser = nullptr;
  TBitmap FTrame;
  TListCoord FSourceGlisser{-1, -1};
  TListCoord FCibleGlisser{-1, -1};
  // A drag object was made on this press: its release is no click.
  bool FGlisserCree = false;
  bool FQuitterGlisser = false;
  bool FForcerSurvolGlisser = false;
  std::unique_ptr<TDragImageList> FImagesGlisser;
  TCanvas* FCanvasDessin = nullptr;
  std::array<TListeControlesDessin, 3> FControlesDessin;
  TDrawControl* FControlePresse = nullptr;
  TDrawControl* FControleSurvol = nullptr;
  // The clicks of controls under way, and the controls removed meanwhile, freed after them.
  int32_t FClicsControles = 0;
  TListeControlesDessin FControlesRetires;
  // The last frame's paint matrix and the columns' vertical borders.
  TypeStructPaint FStructPaint;
  std::vector<TypeCellBorders> FTabConsignes;
  bool FDansGetInfosCell = false;
  bool FEnPeinture = false;
  int32_t FPeinturesImbriquees = 0;
  TColor FCouleurSelectionTrame = 0;
  std::array<TColor, 9> FCouleursEtats = CouleursEtatsListe(false);
  bool FThemeSombre = false;
  std::array<TColor, 38> FCouleursListe{};
  std::vector<TypeHintCellule> FHintsCellules;
  TAbstractAutoCloseListBox* FListeDeroulanteCombos = nullptr;
  void LibererListeDeroulanteCombos();
  // The hovered link and its document, checked against the painted documents before use.
  THtmlDocument* FDocumentLienSurvole = nullptr;
  THtmlInLine* FLienSurvole = nullptr;
  std::unique_ptr<TProceduresPeinture> FProcedures = std::make_unique<TProceduresPeinture>();
  TListCoord FCelluleEnPeinture{-1, -1};
  std::vector<String> FProcsPeinture;
  TListCoord FPireCellule{-1, -1};
  int32_t FPireNombre = 0;
  // The work cell of every cell painted outside a frame.
  TMetaInfosCell FMetaExport;
  std::vector<std::unique_ptr<TCanvasExportCSV>> FCanvasCapture;
  std::vector<TypeInfosCell> FCellulesColonne;
  // The type-ahead search: its text, mode, window of grid rows and last match; the cells of its
  // column, collected once per search.
  String FTexteRecherche;
  uint8_t FModeRecherche = 0;
  int32_t FPremiereLigneRecherche = 0;
  int32_t FDerniereLigneRecherche = -1;
  TMatchParse FDernierMatch;
  int32_t FColonneCollectee = -1;
  // A Left or Right key acts on a cumul row.
  bool FToucheCumul = false;
  std::vector<int32_t> FOrdreCreation;
  // The positions of the split-cell elements the editing loop's first edit took.
  std::vector<int32_t> FElementsEdites;
  TRect FRectClicCreation;
  // The hover layer's state.
  bool FSurvolDessine = false;
  uint8_t FEtatSurvol = 0;
  TListCoord FCelluleSurvol{-1, -1};
  TRect FRectSurvol;
  uint64_t FDessinsSurvol = 0;
  // Runs ADessiner on the window's own pixels, counted as one drawing of the layer.
  void DessinerSurFenetre(const std::function<void(TCanvas&)>& ADessiner);
  void DessinerLienSurvole(TCanvas& ACanvas, THtmlDocument& ADocument, THtmlInLine& ALien);
  // The sort preview over the title under AX; false when none is wanted.
  bool ApercuTri(int32_t AX, int32_t AY);
  void SuivreBande(TShiftState AShift, int32_t AX, int32_t AY, TypeCadran ARegion,
                   TListCoord ACell);
  // Whether a shown overlay control lies in the client area.
  bool ControlesSuperposesAffiches();
  // Whether the overlay controls' hot states differ from what a pointer at (AX, AY) gives.
  bool ControlesSuperposesAChanger(int32_t AX, int32_t AY, TypeCadran ARegion);
  // Where the text of ACell's group line starts, when the line is painted by its cumul (a group
  // title or line across the row, a collapsed group cell); -1 for any other cell.
  int32_t DebutTexteLigneGroupe(TListCoord ACell, const TRect& ACellule);
  // The deploy arrow or a button of a group line under AX, drawn hot; false off them.
  bool SurvolerBoutonCumul(int32_t AX, TListCoord ACell);
  // The enabled draw control under the point becomes the hot one; false when there is none.
  bool SurvolerControle(TShiftState AShift, int32_t AX, int32_t AY, TypeCadran ARegion);
};
