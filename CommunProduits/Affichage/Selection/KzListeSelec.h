#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Listes/TypesHoteListe.h"
#include "CommunProduits/Affichage/Selection/ContenuSelec.h"
#include "CommunProduits/Affichage/Selection/TypeListeSelec.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

class IPersistanceColonnes;
class TAbstractInfoColonne;
class TControleParesseuxBase;
class TDragControlVesk;
class TKzComboBox;
class TKzCustomSkinListe;
class TKzLabel;
class TKzSkinListe;
class TKzSkinPanel;
class TTimer;
class TTransparentZoneClick;
class TVeskListe;

// Asks for the frame placed in a panel of another frame rather than in the selection form.
struct TDansPanneau {};
inline constexpr TDansPanneau DansPanneau{};

// The frame through which the console lets a user choose lines: a skinned list showing a content's
// lines, a grouping strip above it, counters, and the check state of every line, which combines
// the content's own state with the user's changes. The frame stores only the changes: the lines
// the user checked, and those the user unchecked although the content had them checked or mixed.
// The content is lent by its owner and never freed here. Main thread.
class TListeSelec : public TImplemente<TKzSkinFrame, IListeSelec> {
 public:
  KZ_CLASSE(TListeSelec, TKzSkinFrame)

  // For the selection form. AConteneur may be null: the frame then tells nobody.
  TListeSelec(TCleComposant ACle, TComponent* AOwner, IContainerListeSelec* AConteneur);
  // For a panel: as many visible lines as it holds, the CSV export button, a vertical bar only.
  TListeSelec(TCleComposant ACle, TComponent* AOwner, IContainerListeSelec* AConteneur,
              TDansPanneau);

  // The form, made by its description.
  TKzSkinListe* ListeChoix = nullptr;
  TKzSkinPanel* PanelTri = nullptr;
  TKzLabel* LabelPar = nullptr;
  TKzComboBox* ComboBoxTri = nullptr;

  void SetOptions(TypeOptionsListeSelec AOptions);
  TypeOptionsListeSelec GetOptions() const { return FOptions; }
  bool EnModeCoche() const { return FOptions.Contient(cSelecAvecCheck); }
  bool GetSelectionParLigne() const { return FSelectionParLigne; }

  // True when the lines were loaded. Another content than the current one forgets the previous
  // one's counter providers.
  bool SetContenu(TContenuSelec* AContenu, TypeOptionsListeSelec AOptions);
  // Hands the content back to its owner; null without one.
  TContenuSelec* DetacherContenu();
  TContenuSelec* GetContenu() const { return FContenu; }
  int32_t GetNombreLignes() const { return FNombreLignes; }
  // The inner list's default row height.
  int32_t GetHauteurLigneDefaut() const;
  // The counter captions' providers, the content's when it gives them.
  std::function<String()> FTexteSelection;
  std::function<String()> FTexteExtraction;
  std::function<String()> FHintExtraction;

  // The grouping combo: ALibelles in order, the one at APosition chosen; ASurChangement gets the
  // frame and the chosen item after the content was told before and after.
  using TSurChangementRegroupement = std::function<void(TListeSelec*, int32_t)>;
  void DefinirRegroupements(const std::vector<String>& ALibelles, int32_t APosition,
                            TSurChangementRegroupement ASurChangement);
  void SetLibelleRegroupement(StringView ATexte);
  bool AvecRegroupement() const;
  void SetAvecBoutonExportCSV(bool AValeur);
  // Title rows above the lines (the creation line comes below them).
  void SetNombreLignesFixes(int32_t ANombre);
  int32_t GetNombreLignesFixes() const { return FNombreLignesTitre; }
  void SetLibellesCreation(StringView ACourt, StringView ALong);

  TypeEtatCoche GetEtatCoche(int32_t ALigne);
  bool EstCochee(int32_t ALigne);
  String GetLibelleSelectionAvecCheck();
  std::vector<int32_t> GetLignesAvecCoche();
  std::vector<int32_t> GetLignesCochesEditables();
  std::vector<int32_t> GetLignesCocheesNonEditables();
  std::vector<int32_t> GetLignesDEtatCocheInitial(TypeEtatCoche AEtat);
  std::vector<int32_t> GetLignesDEtatsCoches(TypeEtatsCoche AEtats);
  TypeEtatCoche GetEtatCocheGenerale();
  virtual int32_t GetNbChoix();
  void GetCoches(std::vector<int32_t>& ACochees, std::vector<int32_t>& ADecochees) const;
  bool SansModificationCoches() const { return FLignesCochees.empty() && FLignesDecochees.empty(); }

  // AMode: 0 a user click, 1 a change by program, 2 not applied (the caller applies).
  void SetEtatCoche(int32_t ALigne, TypeEtatCoche AEtat, int32_t AMode, bool APropager);
  void BasculerCoche(int32_t ALigne, int32_t AMode);
  void DecocherIncompatibles(int32_t ALigne);
  void SetCoches(const std::vector<int32_t>& ACochees, const std::vector<int32_t>& ADecochees);
  bool AppliquerModificationCoches(bool A, bool B);
  void AppliquerCoches(const std::vector<int32_t>& ACochees,
                       const std::vector<int32_t>& ADecochees);
  // The title box clicked.
  void CliquerCocheTitre();
  void Valider();
  // False when the content abandoned the reload.
  bool Recharger(bool AConserver, const std::vector<int32_t>& APlusCochees,
                 const std::vector<int32_t>& APlusDecochees);
  void Actualiser(bool AConserver) { Recharger(AConserver, {}, {}); }
  void ViderCellulesSelectionnees() { FCellulesSelectionnees.clear(); }

  // Columns (KzListeSelecColonnes.cpp). Content columns are the content's numbers; ALargeurs are
  // 96-dpi widths, positive a proportional weight, negative a fixed width, raised to 10 in
  // absolute value (0 stays 0). ANoms, when given, one per column. A column given twice raises.
  void DefinirColonnes(const std::vector<int32_t>& AColonnes, const std::vector<int32_t>& ALargeurs,
                       const std::vector<int32_t>& ANonAffichees = {},
                       const std::vector<String>& ANoms = {});
  // The list's column objects made again from the definitions, the sort criteria kept.
  void ConstruireColonnes();
  // The check column "Check", first, before the content's columns.
  void AjouterColonneCoche();
  bool AvecColonneCoche() const;
  String GetNomColonne(int32_t AColonne) const;
  // -1 when no column has that name.
  int32_t GetColonneDeNom(StringView ANom) const;
  const std::vector<int32_t>& GetColonnes() const { return FColonnes; }
  const std::vector<int32_t>& GetColonnesAffichees() const { return FColonnesAffichees; }
  // ACreation: the columns a new line is filled in, in order.
  void DefinirColonnesEditables(const std::vector<int32_t>& AEditables,
                                const std::vector<int32_t>& ACreation);
  const std::vector<int32_t>& GetColonnesCreation() const { return FColonnesCreation; }
  // The bottom rows: ANombre rows under the columns of AColonnes.
  void DefinirColonnesTotaux(const std::set<int32_t>& AColonnes, int32_t ANombre);
  // The grid column of the first displayed total column; 0 without bottom rows.
  int32_t GetColonneTotaux() const;
  // -1: no criterion.
  void SetColonnesTri(int32_t AColonne1, int32_t AColonne2);
  void AfficherTris();
  int32_t GetLargeurColonne(int32_t AColonne) const;
  int32_t GetLargeurMarges() const;
  int32_t GetLargeurIdeale() const;
  int32_t GetHauteurIdeale();
  TSize GetTailleIdeale() { return {GetLargeurIdeale(), GetHauteurIdeale()}; }
  void SetNombreLignesVisibles(int32_t ANombre) { FNombreLignesVisibles = ANombre; }
  void SetHauteurMin(int32_t AHauteur);
  void SetHauteurMax(int32_t AHauteur) { FHauteurMax = AHauteur; }
  // The rows of the lines, the selection shown again, then the preferred size to the container
  // (or to the frame itself) and the width spread over the columns.
  void Disposer();

  // Widths (KzListeSelecLargeurs.cpp). ALargeur spread over the displayed proportional columns
  // by their weights once the fixed ones took theirs; ALargeurTotale: ALargeur is already the
  // columns' room, margins excluded. A share below the least column width stops the spreading.
  void RepartirLargeurColonnes(int32_t ALargeur, bool ALargeurTotale, int32_t ALargeurMin);
  // As many lines as the list's height holds become both the most and the fewest shown.
  void AjusterNombreLignesVisibles();
  void SetColonnesNonTriables(const std::set<int32_t>& AColonnes) {
    FColonnesNonTriables = AColonnes;
  }
  // The columns allowed before the list's first movable column.
  void SetColonnesNiveaux(const std::vector<int32_t>& AColonnes) { FColonnesNiveaux = AColonnes; }
  // After the user moved or resized a column.
  std::function<void(TListeSelec*)> FSurColonnesModifiees;
  // After a move, with the content columns before the first movable one.
  std::function<void(TListeSelec*, const std::vector<int32_t>&)> FSurColonnesNiveaux;

  // Row heights (KzListeSelecHauteurs.cpp): the content's, or with cSelecAdapterHauteurLignes
  // the tallest of the cells' texts in their widths.
  void AdapterHauteursLignes();
  void AdapterHauteurLigne(int32_t ALigne, bool AMasquer, bool AEncadrer);

  // Saved column settings (KzListeSelecParametres.cpp), through the list's own, by column name.
  // Nothing is saved or read without a settings object.
  void SetParametresColonnes(const IPtr<IPersistanceColonnes>& AParametres);
  uint8_t GetOptionsPersistance() const;
  void SauverColonnes();
  // True when the settings knew a column.
  bool ChargerColonnes();
  // The frame's column lists again from the list's order; AAvecLargeurs also its widths.
  void RelireColonnes(bool AAvecLargeurs);

  // Grid rows and columns against lines and content columns. Title rows are negative lines, the
  // creation line -1; the check column is grid column 0 in check mode.
  TVeskListe* GetGrille() const;
  int32_t RangeeVersLigne(int32_t ARow) const;
  int32_t LigneVersRangee(int32_t ALigne) const;
  // -1 outside the displayed columns.
  int32_t GetColonneContenu(int32_t ACol) const;
  int32_t GetColonneGrille(int32_t AColonne) const;
  bool EstLigneNouveau(int32_t ALigne) const;
  bool EstLigneHorsListe(int32_t ALigne) const;
  // A title row's number as the content sees it: -1 for the lowest title row.
  TypeLigneTitre VersLigneTitre(int32_t ALigne) const;
  // The cell widened over the cells its options merge with, AColonne becoming the merged area's
  // own column; false when the options merge nothing that holds the cell.
  bool GetRectCelluleFusionnee(int32_t ALigne, TRect& ARect, int32_t& AColonne,
                               const TypeOptionsAffichageCellule& AOptions, bool AAvecDecalage);
  // ARect, the cell of AColonne on ALigne, widened to the run of adjacent displayed columns of
  // AColonnes that holds it, and heightened to the lines from ADebut to AFin; the run's first
  // column in APremiere. False when no run holds the cell.
  bool EtendreAuGroupe(const std::vector<int32_t>& AColonnes, int32_t ADebut, int32_t AFin,
                       int32_t AColonne, int32_t ALigne, TRect& ARect, int32_t* APremiere = nullptr);
  // The check glyph of a state.
  void DessinerCoche(const TRect& ARect, TypeEtatCoche AEtat, bool APetite, bool AInactive,
                     bool ATitre);
  // The clickable zone of a cell, made on first use; the grid owns it.
  TTransparentZoneClick* GetZoneClic(int32_t ACol, int32_t ARow);
  virtual void DessinerTitrePerso(int32_t AColonne, TypeLigneTitre ALigneTitre, TCanvas* ACanvas,
                                  const TRect& ARect);

  // Input (KzListeSelecSouris.cpp, KzListeSelecSelection.cpp, KzListeSelecRecherche.cpp,
  // KzListeSelecIndications.cpp, KzListeSelecDefilement.cpp).
  // The cell under a point of the grid: its line, content column (-1 for the check column and
  // outside the displayed columns) and title index (0 for a data or the creation line); false
  // outside the cells.
  bool GetCelluleSousSouris(int32_t AX, int32_t AY, int32_t& ALigne, int32_t& AColonne,
                            TypeLigneTitre& ATitre);
  // A grid cell as the content sees it in drags: (-1, -1) is one past the last line.
  TypeCoordListeSelec GrilleVersCoord(TListCoord ACellule) const;
  // The first line from ADebut accepted by AFiltre whose search text is at least ATexte
  // (AExacte; else the last accepted line) or starts with it (else -1); case ignored.
  int32_t RechercherLigne(const String& ATexte, bool AExacte, int32_t ADebut, int32_t AColonne,
                          const std::function<bool(int32_t)>& AFiltre);
  // The lazy cell controls let go, and the content told.
  void LibererControlesParesseux();
  const std::vector<TControleParesseuxBase*>& GetControlesParesseux() const {
    return FControlesParesseux;
  }
  bool GetDefilementEnCours() const { return FDefilementEnCours; }
  // The list's selected rows selected again, then the buttons and the container.
  void ResynchroniserSelection();
  bool FRechercheExacte = true;
  int32_t FRechercheDebut = 0;
  int32_t FRechercheColonne = -1;  // -1: the sort column, else the first displayed one
  bool FValidationDoubleClic = true;
  std::function<void(TListeSelec*, int32_t ALigne, int32_t AColonne, TPoint APoint)> FSurClicDroit;
  // AHors: the mouse is over no data cell; ACurseur arrives as the list's cursor.
  std::function<void(TListeSelec*, int32_t ALigne, int32_t AColonne, bool AHors, TCursor& ACurseur)>
      FSurSurvolCellule;
  std::function<void(TListeSelec*, TListeSelec*)> FSurQuitteListe;


  // Editing, creation, deletion and moving of lines (KzListeSelecEdition.cpp). Every change is
  // the content's; the frame brackets it with the container's NotifierEdition, reports it with
  // NotifierModification and reloads. The content's exceptions of class Exception go to its
  // GererException (0 a cell edit, 1 the end of a line edit, 2 a creation step's report, 3 a
  // deletion) and propagate unless it answers true.
  bool EstCelluleEditable(int32_t AColonne, int32_t ALigne);
  // The selected lines edited column by column; a line the edit moves is edited again.
  void BoutonCrayonClick(TObject* ASender);
  bool EditerLigne(int32_t& ALigne);
  // One cell in place; ALigne comes back as the content moved it.
  bool EditerCellule(int32_t& ALigne, int32_t AColonne, const TRect& ARect, bool AFinEdition);
  // A cell of the creation line, called for each creation column in turn.
  bool CreerLigne(int32_t AColonne, bool AFinEdition);
  TypeEtatValidation GetEtatCreation() const { return FEtatCreation; }
  void SupprimerLignes();
  void BoutonPoubelleClick(TObject* ASender);
  // ATag <= 0 moves the selected line up, else down.
  void BoutonFlecheClick(TObject* ASender, intptr_t ATag);
  // The cell about to be edited, shown current until the edit ends.
  void SelectionnerCellule(int32_t AColonne, int32_t ALigne);
  void MettreAJourBoutons();
  void NotifierModification(int32_t AGenre, int32_t ALigne);
  void NotifierEdition(bool AEnEdition);
  // The list's requests and drags while lines are edited, created, deleted and moved.
  void ListeChoixSurRequeteModification(TObject* ASender, TListCoord ACellule, bool& AResultat);
  void ListeChoixSurRequeteCreation(TObject* ASender, TListCoord ACellule, bool& AResultat);
  void ListeChoixSurRequeteSuppression(TObject* ASender, TListCoord ACellule, bool& AResultat);
  void ListeChoixSurSuppression(TObject* ASender);
  void ListeChoixSurTerminerEdition(TVeskListe* ASender);
  void ListeChoixEtatBoutonsFleches(TObject* ASender, bool& ABas, bool& AHaut);
  void ListeChoixDragCreate(TObject* ASender, TListCoord AOrigine, TDragControlVesk* ADrag,
                            bool& AResultat);
  void ListeChoixDragInfos(TObject* ASender, TDragControlVesk* ADrag, TDragState AEtat,
                           TListCoord AOrigine, TListCoord ADestination);
  void ListeChoixOnDropInfos(TObject* ASender, TDragControlVesk* ADrag, TDropTargetInfo ACible,
                             TListCoord AOrigine, TListCoord ADestination);
  void ListeChoixDragTitle(TObject* ASender, int32_t ACol, int32_t ARow, String& AResultat);
  void ListeChoixFinGlisser(TObject* ASender, TObject* ACible, int32_t AX, int32_t AY);

  // The enumeration dialog's binding (KzListeSelecEnumeration.cpp): AContenu shows ANombre lines
  // in one column ALargeur pixels wide, ALignesCochees checked by the user; the content is not
  // asked to load.
  void SetContenuEnumeration(TContenuSelec* AContenu, int32_t ANombre,
                             const std::vector<int32_t>& ALignesCochees,
                             TypeOptionsListeSelec AOptions, int32_t ALargeur);
  int32_t GetHauteurMin() const { return FHauteurMin; }

  // IListeSelec
  std::vector<int32_t> GetLignesCochees() override;
  void SetLignesCochees(const std::vector<int32_t>& ALignes) override;
  std::vector<int32_t> GetLignesSelectionnees() override;
  bool AuMoinsUneCoche() override;
  std::vector<int32_t> GetLignesSelectionnables() override;
  std::vector<int32_t> GetEnsembleCochees() override;
  std::vector<int32_t> GetEnsembleDecochees() override;
  std::vector<TypeCoordListeSelec> GetCellulesSelectionnees() override;
  void SelectionnerLignes(const std::vector<int32_t>& ALignes) override;
  bool EstValidable() override;
  TListeSelec* GetListeSelec() override { return this; }

 protected:
  void InitialiserFrame() override;
  void AvantDestruction() override;
  void ChangeScale(int32_t AM, int32_t AD) override;
  // The width spread again and the row heights, unless a layout is under way.
  void DoPostResize() override;
  // The lazy cell controls register (1097) and ask the scrolling state (1098).
  void WndProc(TMessage& AMessage) override;

  // Stores the content's initial states; ends with the content's ApresInitialisation.
  virtual void AppliquerOptions();

 private:
  TContenuSelec* FContenu = nullptr;
  IPtr<IContainerListeSelec> FConteneur;
  TypeOptionsListeSelec FOptions;
  bool FSelectionParLigne = false;
  int32_t FNombreLignes = 0;
  std::set<int32_t> FLignesCochees;
  std::set<int32_t> FLignesDecochees;
  std::unordered_map<int32_t, TypeEtatCoche> FEtatsInitiaux;
  std::vector<TypeCoordListeSelec> FCellulesSelectionnees;

  bool FDansPanneau = false;
  int32_t FNombreLignesTitre = 0;
  String FLibelleCreationCourt;
  String FLibelleCreationLong;
  TSurChangementRegroupement FSurChangementRegroupement;

  bool FInitialise = false;
  bool FOccupe = false;
  std::vector<int32_t> FColonnes;
  std::vector<int32_t> FColonnesAffichees;
  std::set<int32_t> FColonnesMasquees;
  std::map<int32_t, int32_t> FLargeursReference;
  std::map<int32_t, int32_t> FLargeurs;
  std::map<int32_t, String> FNomsColonnes;
  std::vector<int32_t> FColonnesEditables;
  std::vector<int32_t> FColonnesCreation;
  std::set<int32_t> FColonnesTotaux;
  int32_t FNombreLignesTotaux = 0;
  int32_t FNombreColonnesFixes = 0;
  int32_t FColonneTri1 = -1;
  int32_t FColonneTri2 = -1;
  int32_t FLargeurMinColonne = 10;
  int32_t FNombreLignesVisibles = 25;
  int32_t FNombreLignesMin = 2;
  int32_t FHauteurMin = 0;
  int32_t FHauteurMax = INT32_MAX;
  int32_t FLargeurMax = INT32_MAX;
  bool FOptionsAppliquees = false;
  std::set<int32_t> FColonnesNonTriables;
  std::vector<int32_t> FColonnesNiveaux;
  int32_t FNombreNiveaux = 2;
  IPtr<IPersistanceColonnes> FParametresColonnes;
  // Hidden columns the list shows only while the settings are written.
  std::set<int32_t> FColonnesMasqueesSauvees;

  int64_t FHorodatageClic = 0;
  bool FClicSeul = false;
  int32_t FLigneAncre = -1;
  int32_t FLigneCourante = -1;
  int32_t FColonneCourante = -1;
  // The grid's press under way (Shift, double click), until the list's OnMouseDown takes it.
  TShiftState FEtatPression = 0;
  bool FPressionGrille = false;
  // Nonzero while the frame selects rows itself: its selection request handler grants them.
  int32_t FSelectionInterne = 0;
  bool FDefilementEnCours = false;
  TTimer* FTimerDefilement = nullptr;  // owned by the frame component
  // Not owned: each control goes when released.
  std::vector<TControleParesseuxBase*> FControlesParesseux;
  // Not owned: the grid owns its controls.
  std::map<std::pair<int32_t, int32_t>, TTransparentZoneClick*> FZonesClic;

  // Editing (KzListeSelecEdition.cpp).
  TypeEtatValidation FEtatCreation = cValidationDebut;
  // The content's message with its last deletion permission.
  String FMessageSuppression;
  bool FCelluleSelectionnee = false;
  // A drag that moves lines opened the container's edit bracket, closed at its drop or its end.
  bool FGlisserEnEdition = false;
  void LierEvenementsEdition();
  void EditerColonnesLigne(int32_t ALigne, TypeEtatValidation& AEtat);
  void LibererCellule();
  // The report of a creation step to the content, then the reload after the last column.
  void RapporterCreation();
  // After a move to ANouvelle (negative: refused): lines ALigne and ANouvelle exchange their
  // places in both check sets, the lines reload and the line's row is selected.
  void SuivreLigneDeplacee(int32_t ALigne, int32_t ANouvelle);
  void FermerEditionGlisser();

  // The content's data adapter bound to the list, and unbound before the content goes.
  void LierContenu();
  void DelierContenu();
  void ViderZonesClic();
  bool ZoneClicTenue(int32_t ACol, int32_t ARow, TTransparentZoneClick* AZone) const;
  void AppliquerLignesTotaux();
  // The grid's creation sequence: the creation columns in their order, and nothing after them.
  void AppliquerOrdreCreation();
  void OublierContenu();
  void AppliquerChangement(bool ACochee);
  // The list's counters follow the checks, which change no selection of the grid.
  void AfficherCompteurCoches();
  void AppliquerOptionsGrille();
  void PlacerComboTri();
  void ComboBoxTriChange(TObject* ASender);
  void KzSkinFramePostInitSkinData(TObject* ASender);
  void ListeChoixSurAfficherInfos(TObject* ASender);
  // The list's events of the columns, widths, mouse, keys, selection, search, hints and
  // scrolling, bound once the form is made.
  void BrancherEvenementsListe();
  // With cSelecAvecColonnesManuelles the user sizes columns, and moves them with the key button.
  void AppliquerColonnesManuelles();
  // The list's rows of these lines alone selected, the frame's request handler set aside.
  void SelectionnerRangees(const std::vector<int32_t>& ALignes);
  int32_t GetIndexAffiche(int32_t ACol) const { return ACol - (EnModeCoche() ? 1 : 0); }
  bool EstColonneAffichee(int32_t AColonne) const;
  // The defined column of that name in the list, shown or not; -1 when none is.
  int32_t GetColonneDeNomReference(StringView ANom) const;
  int32_t GetLargeurReference(int32_t AColonne) const;
  void RelancerTri(const std::vector<int32_t>& ACriteres);
  void ListeChoixCalcColWidth(TObject* ASender, int32_t ACol, int32_t& ALargeur, bool& AAccepter);
  void ListeChoixActionPersoColonne(TObject* ASender, TActionPersoColonne AAction, bool& AResultat);
  void ListeChoixAutoriserTailleColonne(TObject* ASender, int32_t ACol, bool& AAccepter);
  void ListeChoixLargeursChangees(TObject* ASender);
  void ListeChoixSurAutoriserDeplacementColonne(TObject* ASender, int32_t ADe, int32_t AVers,
                                                bool& AResultat);
  void ListeChoixColonneDeplacee(TObject* ASender, int32_t ADe, int32_t AVers);
  void ListeChoixSurAutoriserTri(TObject* ASender, int32_t AX, int32_t AY, const String& ANom,
                                 bool& AAccepter);
  void ListeChoixTrisChanges(TObject* ASender, const std::vector<int32_t>& ACriteres);
  void ListeChoixAvantMouseDown(TObject* ASender, TMouseButton AButton, TShiftState AShift,
                                int32_t AX, int32_t AY);
  void ListeChoixMouseDown(TObject* ASender, uint16_t ABouton, TPoint APoint);
  // The check-mode part of a press; false when the press ends as a plain one, forgetting the
  // last toggle.
  bool CliquerCoche(int32_t ALigne, int32_t AColonne, TypeLigneTitre ATitre, TShiftState AShift,
                    TPoint APoint);
  bool CliqueBascule(int32_t AColonne) const;
  void ListeChoixMouseMove(TObject* ASender, TShiftState AShift, int32_t AX, int32_t AY);
  void ListeChoixMouseLeave(TObject* ASender);
  void ListeChoixDblClick(TObject* ASender);
  void ListeChoixKeyDown(TObject* ASender, uint16_t& AKey, TShiftState AShift);
  void ListeChoixSurRequeteSelection(TObject* ASender, TListCoord ACellule, bool& AResultat);
  void ListeChoixSurSelection(TObject* ASender);
  void ListeChoixSurParseur(TObject* ASender, const String& ATexte, int32_t& AResultat);
  void ListeChoixSurDeploiement(TObject* ASender, bool ADeployer);
  void ListeChoixBoutonDeploiementClick(TObject* ASender);
  void ListeChoixBoutonCumulClick(TObject* ASender, uint32_t ANumero, TypeBoutonCumul ABouton,
                                  const TRect& ABornes);
  void ListeChoixBoutonCumulHint(uint32_t ANumero, TypeBoutonCumul ABouton, String& AResultat);
  void ListeChoixSelectKind(TKzCustomSkinListe* ASender, int32_t ACol, int32_t ARow,
                            TypeCellSelectKind& AGenre);
  void ListeChoixHintTitre(TObject* ASender, int32_t ACol, int32_t ARow, String& AResultat);
  void ListeChoixSurAccederHint(TObject* ASender, int32_t ACol, int32_t ARow, const String& ANom,
                                int32_t& ALargeurSup, String& AResultat);
  void ListeChoixSurForcerHint(TObject* ASender, int32_t ALigne, const String& ANom,
                               bool& AResultat);
  // The width a cell spans with its merge options.
  int32_t LargeurCouverte(int32_t AColonne, int32_t ALigne,
                          const TypeOptionsAffichageCellule& AOptions);
  void ListeChoixHtmlBeforeBrowse(TObject* ASender, int32_t ACol, int32_t ARow, THtmlInLine* ALien,
                                  bool& AExecuter);
  void ListeChoixHtmlNodeMouseUp(TObject* ASender, int32_t ACol, int32_t ARow,
                                 TAbstractInfoColonne* AColonne,
                                 const std::vector<THtmlBlock*>& ABlocs,
                                 const std::vector<THtmlInLine*>& AEnLignes);
  void ListeChoixDebutDefilement(TObject* ASender);
  void ListeChoixPreTopLeftChanged(TObject* ASender, TListCoord AAncien, TListCoord ANouveau);
  void ListeChoixFinDefilement(TObject* ASender);
  void ListeChoixResize(TObject* ASender);
  void ListeChoixRowHeightsChanged(TObject* ASender);
  void TimerDefilementTimer(TObject* ASender);
  void DebuterDefilement(uint32_t AIntervalle);
  void TerminerDefilement();
  void PlacerComboRegroupement();
};

// The frame's form: the grouping strip on top, the list below.
void EnregistrerDescriptionListeSelec();
void RetirerDescriptionListeSelec();
