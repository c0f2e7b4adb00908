#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Controles/FicheSkin.h"
#include "CommunProduits/Affichage/Controles/MenuSurgissantDessine.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Serialisation/Options/OptionsWrapper.h"

// The options page: the declared options of one or more option sets in one list, grouped by set
// (or flat), edited in place through the value-entry dialog, reset, saved and deleted. It is the
// value editor of the sets it shows. Values are plain text; a secret option shows "********".
// Main thread.

enum TypeColonneListe : uint8_t { colId, colProp, colDesc, colType, colVal, colDefault };
inline constexpr size_t kNombreColonnesOptions = 6;

inline constexpr char16_t kValeurSecrete[] = u"********";

// One row: the root, a set's header or an option.
struct TypeOption {
  int32_t FChampTri = 0;
  bool FVisible = false;
  bool FRootCumul = false;
  uint32_t FPereBackup = 0;
  uint32_t FNumeroPere = 0;
  bool FEstDeploye = false;
  std::array<String, kNombreColonnesOptions> FInfos;
  int32_t FIdxWrapper = 0;
  TOptionsWrapper* FWrapper = nullptr;  // not owned
  bool FDefault = false;

  // Header rows and the root.
  bool EstEntete() const { return FPereBackup == 0 && FNumeroPere == 0; }
};
KZ_DECRIRE_ENREGISTREMENT(TypeOption, KZ_CHAMP(FChampTri), KZ_CHAMP(FVisible),
                          KZ_CHAMP(FNumeroPere), KZ_CHAMP(FEstDeploye))

class TTableAffOptions final : public TXiTableAffListe<TypeOption> {
 public:
  KZ_CLASSE(TTableAffOptions, TXiTableAffListe<TypeOption>)
  TTableAffOptions();

  // Empties the table, then a root, and per set (re-initialised first) its header and its options.
  void Remplir(std::span<TOptionsWrapper* const> AListe);
  void MajInfos(TypeOption& AOption) const;
  // An option row's value back to its default, the row refreshed; other rows untouched.
  void RemettreValeurParDefaut(uint32_t ANumero);
  void SetModeArborescence(bool AArbre, bool ADeploye);
  bool GetModeArborescence() const { return FArborescence; }
  int32_t GetNombreOptions();
  int32_t GetNombreLignesAffichees();
  // Raises EExceptionArticleInexistant when the row does not exist.
  void GetOption(TypeOption& AOption, uint32_t ANumero);
  // Writes the row back and re-sorts.
  void EcrireOption(uint32_t ANumero, const TypeOption& AOption);
  void RecalculerAffichage();
  void SetColonneTri(TypeColonneListe AColonne);
  TypeColonneListe GetColonneTri() const { return FColonneTri; }
  uint32_t GetNumeroRacine() const { return FNumeroRacine; }

  int ComparerPourTri(const void* AArticle1, const void* AArticle2) override;
  bool EstVisible(uint32_t ANumero) override;
  bool GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) override;
  bool DeployerArticle(uint32_t ANumero, bool ADeployer, bool& ASelectionDonnee,
                       std::vector<uint32_t>& ARangsSelection) override;
  bool DeployerTout(bool ADeployer, bool& ASelectionDonnee,
                    std::vector<uint32_t>& ARangsSelection) override;
  bool EstToutDeploye() override;
  // Toggles a header row; False on any other row.
  bool BasculerDeploiement(uint32_t ANumero);

 protected:
  ~TTableAffOptions() override;

 private:
  TypeColonneListe FColonneTri = colId;
  bool FArborescence = true;
  uint32_t FNumeroRacine = 0;
};

class TKzFicheParametrageVesk;

class TInfoColonneOption final : public TInfoColonne {
 public:
  KZ_CLASSE(TInfoColonneOption, TInfoColonne)
  TInfoColonneOption(TypeColonneListe AType, TTableAffOptions& ATable,
                     TKzFicheParametrageVesk& AFiche);

  bool GetInfosCell(uint32_t ANumero, TListQovDrawState& AState,
                    TypeInfosCell& AInfosCell) override;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuerEdition) override;
  TypeColonneListe GetType() const { return FType; }

 private:
  TypeColonneListe FType;
  TTableAffOptions& FTableAffOptions;
  TKzFicheParametrageVesk& FFiche;
};

class TKzFicheParametrageVesk final : public TImplemente<TKzSkinForm, IOptionSaisiesDiverses> {
 public:
  KZ_CLASSE(TKzFicheParametrageVesk, TKzSkinForm)
  TKzFicheParametrageVesk(TCleComposant ACle, TComponent* AOwner);

  void AjouterOptions(TOptionsWrapper* AOptions);
  void RemplirListe();
  void AppliquerSiNonModal();
  // The edit of the row of article ANumero in column ACol, as a click in place does.
  void EditerOption(TypeColonneListe ACol, uint32_t ANumero);
  // The article at a grid row of the list; 0 when none.
  uint32_t NumeroDeLigne(int32_t ARow) const;

  // IOptionSaisiesDiverses
  bool SaisirValeur(TypeValeurProp& AValeur, StringView ACaption, TObject* AFiche,
                    const TypeListe<String>& AListeEnum, int32_t AMinEnum) override;

  // The button handlers.
  void BtnFermerClick(TObject* ASender);
  void BtnDemoClick(TObject* ASender);
  void BtnValeursParDefautClick(TObject* ASender);
  void CmdValeurParDefautClick(TObject* ASender);
  void BtnSaveClick(TObject* ASender);
  void BtnDeleteClick(TObject* ASender);
  void ListeParamBoutonNiveauClick(TObject* ASender);

  TTableAffOptions& GetTable() { return *FTable; }
  const std::vector<TOptionsWrapper*>& GetListeOptions() const { return FListeOptions; }
  bool GetNonModal() const { return FNonModal; }
  void SetNonModal(bool AValeur) { FNonModal = AValeur; }
  bool GetModeSelection() const { return FModeSelection; }
  void SetModeSelection(bool AValeur) { FModeSelection = AValeur; }
  const std::set<String>& GetASauvegarder() const { return FASauvegarder; }
  const std::set<String>& GetASupprimer() const { return FASupprimer; }

  TKzSkinPanel* PanelBouton = nullptr;
  TKzButton* BtnFermer = nullptr;
  TKzButton* BtnAnnuler = nullptr;
  TKzButton* BtnDemo = nullptr;
  TKzSkinPanel* PanelValeursParDefaut = nullptr;
  TKzButton* BtnValeursParDefaut = nullptr;
  TKzButton* BtnSave = nullptr;
  TKzButton* BtnDelete = nullptr;
  TKzSkinListe* ListeParam = nullptr;
  TKzPopupMenu* PopUpListe = nullptr;
  TMenuItem* CmdValeurParDefaut = nullptr;

 protected:
  void InitialiserFiche() override;
  void SurAffichage() override;
  void DoClose(TCloseAction& AAction) override;
  void AvantDestruction() override;

 private:
  void ListeParamSurTrierColonnes(TObject* ASender, const std::vector<int32_t>& ATris);
  void ListeParamSurRequeteSelection(TObject* ASender, TListCoord ACellule, bool& AResultat);
  void ListeParamSurAccederHint(TObject* ASender, int32_t AColonne, int32_t ALigne,
                                const String& ANomCol, int32_t& ALargeurSup, String& AResultat);
  void ListeParamSurAfficherInfos(TObject* ASender);
  void Rafraichir();

  bool FNonModal = false;
  std::vector<TOptionsWrapper*> FListeOptions;  // not owned, but freed by a non-modal page
  bool FModeSelection = false;
  std::set<String> FASauvegarder;
  std::set<String> FASupprimer;
  TTableAffOptions* FTable = nullptr;
};

// The page owned by the main form, skin 1; "Exemple" shown only with AAvecExemple.
TKzFicheParametrageVesk* CreerFicheParametrage(StringView ATitre, bool AAvecExemple,
                                               bool AModeSelection);
// A modal page over one set, read from its file first; the modal result.
int32_t ExecuterParametrage(TOptionsWrapper* AOptions, StringView ATitre, bool AAvecExemple);
// A modal page in selection mode: True on Ok with the names of the sets to save and of those whose
// file is to be deleted (sorted); else False and both empty.
bool ExecuterParametrageSelection(std::span<TOptionsWrapper* const> AOptions, StringView ATitre,
                                  std::vector<String>& ASauvegarder,
                                  std::vector<String>& ASupprimer);
// A non-modal page that applies every edit at once; it takes the sets and frees them when closed.
TKzFicheParametrageVesk* AfficherParametrage(std::span<TOptionsWrapper* const> AOptions,
                                             StringView ATitre, bool AAvecExemple);
