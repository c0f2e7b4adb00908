/*
 * Connects a selection list's table to the content object that decides about its rows. The adapter
 * asks FContenu about visibility, filtering, order, deployment and cumul drawing, and without a
 * content answers for itself. The content reads the tree fields of a record through descriptors
 * that DeclarerChamps looks up once; that call also sets FXi, so it has to come before anything
 * that goes through the adapter. Content defaults return to the adapter by its "Base" methods,
 * which name the parent class explicitly and so cannot bounce back to the content.
 */
#include "CommunProduits/Affichage/Listes/TableAffListeSelec.h"

namespace {

const TInfoChamp* ChampSelecDeType(TCustomXi& ATable, StringView ANom, const TTypeInfo* AType) {
  if (ANom.empty()) return nullptr;
  const TInfoChamp* champ = ATable.InfosChamps()->GetInfoChamp(ANom);
  // Types are compared by descriptor address; a null AType accepts a field of whatever type. A
  // uint32_t field named as the deployed flag gives null here, and EstDeploye then answers false.
  return champ && (AType == nullptr || champ->TypeInfo() == AType) ? champ : nullptr;
}

}  // namespace

void TTableAff_::DeclarerChamps(StringView ADeploiement, StringView ARef, bool ASansRef,
                                StringView AParent, StringView AVisible,
                                TXiTableAffListeSelec_* ATable) {
  FXi = ATable;
  // Cleared first because the last line assigns it only when ASansRef is false: a second call
  // without reference would otherwise keep the earlier descriptor.
  FChampRef = nullptr;
  const TTypeInfo* booleen = &TypeInfoDe<bool>();
  FChampDeploiement = ChampSelecDeType(*ATable, ADeploiement, booleen);
  FChampVisible = ChampSelecDeType(*ATable, AVisible, booleen);
  FChampParent = ChampSelecDeType(*ATable, AParent, &TypeInfoDe<uint32_t>());
  if (!ASansRef) FChampRef = ChampSelecDeType(*ATable, ARef, nullptr);
}

bool TTableAff_::EstDeploye(const void* AArticle) const {
  return FChampDeploiement && FChampDeploiement->GetBoolean(AArticle);
}

uint32_t TTableAff_::GetNumeroArticle(const void* AArticle) const {
  return FChampRef ? FChampRef->GetCardinal(AArticle) : 0;
}

void TTableAff_::SetNumeroArticle(void* AArticle, uint32_t ANumero) const {
  if (FChampRef) FChampRef->SetCardinal(AArticle, ANumero);
}

uint32_t TTableAff_::GetNumeroParent(const void* AArticle) const {
  return FChampParent ? FChampParent->GetCardinal(AArticle) : 0;
}

std::vector<uint32_t> TTableAff_::GetListeFils(uint32_t ANumeroPere, bool AFilsDirects) {
  std::vector<uint32_t> fils;
  FXi->GetFils(fils, ANumeroPere, AFilsDirects, false);
  return fils;
}

// The Base variant is required: the adapter's EstToutDeploye calls this method when a content is
// set, so calling that one would recurse without end.
bool TTableAff_::ToutEstDeploye() { return FXi->ToutEstDeployeBase(); }

bool TTableAff_::ToutDeployer(bool ADeployer) { return FXi->ToutDeployerBase(ADeployer); }

void TXiTableAffListeSelec_::SetContenu(TTableAff_* AContenu) {
  FContenu = AContenu;
  SetDeployableSelectionSeule(true);
}

bool TXiTableAffListeSelec_::ToutDeployerBase(bool ADeployer) {
  bool selectionDonnee = false;
  std::vector<uint32_t> rangs;
  // The base class wants the two selection outputs; they are dropped here, and the caller learns
  // only the returned bool.
  return TXiTableAffListe_::DeployerTout(ADeployer, selectionDonnee, rangs);
}

bool TXiTableAffListeSelec_::EstVisible(uint32_t ANumero) {
  return FContenu ? FContenu->EstVisible(ANumero) : EstVisibleBase(ANumero);
}

bool TXiTableAffListeSelec_::FiltreLigne(const void* AArticle) {
  return !FContenu || FContenu->Accepter(AArticle);
}

bool TXiTableAffListeSelec_::ComparerColonne(const void* AArticle1, const void* AArticle2, int32_t,
                                             int& AResult) {
  if (!FContenu) return false;
  // The column asked for is ignored: the content compares whole records. A tie still returns true,
  // with AResult at 0.
  AResult = FContenu->Comparer(AArticle1, AArticle2);
  return true;
}

bool TXiTableAffListeSelec_::EstDeployable(uint32_t ANumero, const void* AArticle) {
  return FContenu ? FContenu->EstDeployable(ANumero, AArticle)
                  : EstDeployableBase(ANumero, AArticle);
}

void TXiTableAffListeSelec_::ApresDeploiement(uint32_t ANumero, const void* AArticle,
                                              bool ADeploye) {
  if (FContenu) FContenu->ApresDeploiement(ANumero, AArticle, ADeploye);
}

bool TXiTableAffListeSelec_::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) {
  // A cumul field of the table wins over the content, which is asked only when there is no such
  // field.
  if (AvecChampCumul() || !FContenu) return TXiTableAffListe_::GetInfosCumul(ANumero, AInfosCumul);
  return FContenu->GetInfoCumul(ANumero, AInfosCumul);
}

void TXiTableAffListeSelec_::RemplirInfosCumul(TypeInfoCumul& AInfos, uint32_t ANumero,
                                               const void* AArticle) {
  if (FContenu) FContenu->GetInfoCumulContenu(AInfos, ANumero, AArticle);
}

bool TXiTableAffListeSelec_::DeployerTout(bool ADeployer, bool& ASelectionDonnee,
                                          std::vector<uint32_t>& ARangsSelection) {
  // Reset on both paths, since ToutDeployer reports nothing but a bool: the caller finds no
  // selection given and no stale ranks.
  ASelectionDonnee = false;
  ARangsSelection.clear();
  return FContenu ? FContenu->ToutDeployer(ADeployer) : ToutDeployerBase(ADeployer);
}

bool TXiTableAffListeSelec_::EstToutDeploye() {
  return FContenu ? FContenu->ToutEstDeploye() : ToutEstDeployeBase();
}

void TXiTableAffListeSelec_::Vider() {
  TXiTableAffListe_::Vider();
  FVidee = true;
}

void RemplirInfoCumul(TXiTableAffListeSelec_* AXi, TypeInfoCumul& AInfos, uint32_t ANumero,
                      const void* AArticle, const TypeOptionsAffichageCumul& AOptions) {
  const bool avecFils = AXi->AFils(ANumero);
  // A row without children never shows as open, even when its options say deployed.
  const bool deploye = AOptions.FEstDeploye && avecFils;
  // A maximum of 1 means no tree to draw, hence the single-line form; level 2 of 3 goes through
  // CreateLevel with both numbers.
  AInfos = AOptions.FNiveauMax == 1 ? TypeInfoCumul::CreateLigneSeule(deploye, dcLigne)
                                    : TypeInfoCumul::CreateLevel(deploye, AOptions.FNiveau,
                                                                 AOptions.FNiveauMax, dcLigne);
  AInfos.DessinCumul = AOptions.FGenreCumul;
  AInfos.AvecCouleurs = AOptions.FAvecCouleurs;
  AInfos.OptionsCumul = {};
  AInfos.CustomColIndex = AOptions.FCustomColIndex;
  AInfos.CustomIndentNegatif = AOptions.FCustomIndentNegatif;
  AInfos.BoutonsCumul = AOptions.FBoutonsCumul;
  if (avecFils && AXi->EstDeployable(ANumero, AArticle)) AInfos.OptionsCumul = {ocDeployable};
  // Either source is enough; without a content the option alone decides.
  if ((AXi->FContenu && AXi->FContenu->EstSelectionnable(AArticle)) ||
      AOptions.FEstSelectionnable) {
    AInfos.OptionsCumul.Inclure(ocSelectionnable);
  }
}
