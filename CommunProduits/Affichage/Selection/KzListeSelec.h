#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <unordered_map>
#include <vector>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Selection/ContenuSelec.h"
#include "CommunProduits/Affichage/Selection/TypeListeSelec.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

class TKzComboBox;
class TKzLabel;
class TKzSkinListe;
class TKzSkinPanel;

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

  void OublierContenu();
  void AppliquerChangement(bool ACochee);
  void AppliquerOptionsGrille();
  void PlacerComboTri();
  void ComboBoxTriChange(TObject* ASender);
  void KzSkinFramePostInitSkinData(TObject* ASender);
  void ListeChoixSurAfficherInfos(TObject* ASender);
};

// The frame's form: the grouping strip on top, the list below.
void EnregistrerDescriptionListeSelec();
void RetirerDescriptionListeSelec();
