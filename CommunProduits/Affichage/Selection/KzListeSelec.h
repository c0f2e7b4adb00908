#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Selection/ContenuSelec.h"
#include "CommunProduits/Affichage/Selection/TypeListeSelec.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

class TKzComboBox;
class TKzLabel;
class TKzSkinListe;
class TKzSkinPanel;
class TDragControlVesk;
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
  int32_t GetHauteurLigneDefaut() const { return FHauteurLigneDefaut; }
  void SetHauteurLigneDefaut(int32_t AHauteur) { FHauteurLigneDefaut = AHauteur; }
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
  void SetNombreLignesVisibles(int32_t ANombre) { FNombreLignesVisibles = ANombre; }
  void SetHauteurMin(int32_t AHauteur);
  void SetHauteurMax(int32_t AHauteur) { FHauteurMax = AHauteur; }
  // The rows of the lines, then the preferred size to the container (or to the frame itself).
  void Disposer();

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
  // The grid's selected rows selected again, then the buttons and the container told.
  void ResynchroniserSelection();
  // A grid cell as the content sees it in drags: (content column, line); (-1, -1) gives
  // column 0 and the line one past the last.
  TypeCoordListeSelec GrilleVersCoord(int32_t ACol, int32_t ARow) const;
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

  // Stores the content's initial states; ends with the content's ApresInitialisation.
  virtual void AppliquerOptions();

 private:
  TContenuSelec* FContenu = nullptr;
  IPtr<IContainerListeSelec> FConteneur;
  TypeOptionsListeSelec FOptions;
  bool FSelectionParLigne = false;
  int32_t FNombreLignes = 0;
  int32_t FHauteurLigneDefaut = 22;  // the host list's at 96 dpi
  std::set<int32_t> FLignesCochees;
  std::set<int32_t> FLignesDecochees;
  std::unordered_map<int32_t, TypeEtatCoche> FEtatsInitiaux;
  std::vector<TypeCoordListeSelec> FCellulesSelectionnees;
  std::vector<int32_t> FLignesSelectionnees;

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
  // Not owned: the grid owns its controls.
  std::map<std::pair<int32_t, int32_t>, TTransparentZoneClick*> FZonesClic;

  // Editing (KzListeSelecEdition.cpp).
  TypeEtatValidation FEtatCreation = cValidationDebut;
  // The content's message with its last deletion permission.
  String FMessageSuppression;
  // Tick of the last click that toggled a check or edited a cell; 0: none.
  int64_t FHorodatageClic = 0;
  bool FCelluleSelectionnee = false;
  // A drag that moves lines opened the container's edit bracket, closed at its drop or its end.
  bool FGlisserEnEdition = false;
  void LierEvenementsEdition();
  void EditerColonnesLigne(int32_t ALigne, TypeEtatValidation& AEtat);
  void LibererCellule();
  // The report of a creation step to the content, then the reload after the last column.
  void RapporterCreation();
  // Lines ALigne and ANouvelle exchange their places in both check sets; row ANouvelle's
  // selected.
  void SuivreLigneDeplacee(int32_t ALigne, int32_t ANouvelle);
  void FermerEditionGlisser();

  // The content's data adapter bound to the list, and unbound before the content goes.
  void LierContenu();
  void DelierContenu();
  void ViderZonesClic();
  bool ZoneClicTenue(int32_t ACol, int32_t ARow, TTransparentZoneClick* AZone) const;
  void AppliquerLignesTotaux();
  void OublierContenu();
  void AppliquerChangement(bool ACochee);
  void AppliquerOptionsGrille();
  void PlacerComboTri();
  void ComboBoxTriChange(TObject* ASender);
  void KzSkinFramePostInitSkinData(TObject* ASender);
  void ListeChoixSurAfficherInfos(TObject* ASender);
  void ListeChoixSurRequeteSelection(TObject* ASender, TListCoord ACellule, bool& AResultat);
};

// The frame's form: the grouping strip on top, the list below.
void EnregistrerDescriptionListeSelec();
void RetirerDescriptionListeSelec();
