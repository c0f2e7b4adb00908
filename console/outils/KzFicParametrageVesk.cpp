/*
 * Shows sets of options in a sortable table, flat or grouped under one header per set, and lets
 * values be edited, reset and saved. The entry points at the end create the page and attach the
 * wrappers; showing it fills the table. The wrapper holds the real value and the table a text
 * copy, so a change goes to the wrapper first, then through MajInfos and EcrireOption to the copy,
 * and Rafraichir redraws the list. A modal page leaves the wrappers to its caller, whereas a
 * non-modal one deletes them.
 */
#include "console/outils/KzFicParametrageVesk.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Widgets/PlacementFiches.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "CommunProduits/Serialisation/Options/OptionsDeclarees.h"
#include "console/outils/FrameSaisieDiverse.h"

namespace {

// Nom is also the key by which the list's sort column is traced back to its TypeColonneListe, so
// each name must stay unique.
struct TypeDescriptionColonneOption {
  const char16_t* Nom;
  const char16_t* Titre;
  int32_t NombreCaracteres;
};

// By TypeColonneListe.
constexpr TypeDescriptionColonneOption kColonnesOptions[kNombreColonnesOptions] = {
    {u"colId", u"", 5},        {u"colProp", u"Identifiant", 250}, {u"colDesc", u"Description", 500},
    {u"colType", u"Type", 15}, {u"colVal", u"Valeur", 100},       {u"colDefault", u"Défaut", 10},
};

// The sample set of "Exemple", named as the page shows it.
class TOptionsWrapperExemple final : public TOptionsWrapperTest {
 public:
  TOptionsWrapperExemple() { FNom = u"Test"; }
};

// Follows the Windows convention where 1, 2 and 3 mean less, equal and greater: subtracting
// CSTR_EQUAL, which is 2, gives -1, 0 and 1.
int32_t ComparerTextesSansCasse(StringView A, StringView B) {
  return ComparerChainesLocale(LOCALE_USER_DEFAULT, NORM_IGNORECASE, A, B) - CSTR_EQUAL;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// The table

TTableAffOptions::TTableAffOptions() {
  // The tree fields are given as text, which the compiler does not check against TypeOption: a
  // renamed field must be changed here too.
  DeclarerChampsArborescence(u"FNumeroPere", u"", u"", u"FEstDeploye", u"FChampTri", u"FVisible");
}

TTableAffOptions::~TTableAffOptions() { Vider(); }

// Rebuilds everything: one hidden root, then for each wrapper a header followed by its options. A
// father is added before its children because they store the number AjouterArticle returned for
// it. Two wrappers with 3 and 2 options give 1 + 2 + 5 = 8 articles.
void TTableAffOptions::Remplir(std::span<TOptionsWrapper* const> AListe) {
  Vider();
  TypeOption racine;
  racine.FEstDeploye = true;
  racine.FRootCumul = true;
  FNumeroRacine = AjouterArticle(racine);
  for (TOptionsWrapper* wrapper : AListe) {
    wrapper->Reinitialiser();
    TypeOption entete;
    entete.FEstDeploye = true;
    entete.FVisible = true;
    entete.FWrapper = wrapper;
    entete.FInfos[colDesc] = wrapper->Nom();
    const uint32_t numeroEntete = AjouterArticle(entete);
    for (int32_t i = 0; i < wrapper->NbOptions(); ++i) {
      TypeOption option;
      option.FPereBackup = option.FNumeroPere = FArborescence ? numeroEntete : FNumeroRacine;
      // Keeps the header's number even in flat mode, where FNumeroPere points to the root, so that
      // SetModeArborescence can put the option back under its header.
      option.FPereBackup = numeroEntete;
      option.FIdxWrapper = i;
      option.FWrapper = wrapper;
      option.FVisible = true;
      // MajInfos reads the option through FWrapper and FIdxWrapper, so both must be set before
      // this call.
      MajInfos(option);
      AjouterArticle(option);
    }
  }
  RecalculerAffichage();
}

// Must follow a change to fathers, deployment or visibility; loops that change many articles call
// it once at the end.
void TTableAffOptions::RecalculerAffichage() {
  RecalculerVisibles();
  Retrier();
}

// Takes a fresh copy of the option's texts from its wrapper. It is meant for option lines, not
// headers, since it needs a valid index in the wrapper.
void TTableAffOptions::MajInfos(TypeOption& AOption) const {
  TOptionsWrapper& wrapper = *AOption.FWrapper;
  const int32_t i = AOption.FIdxWrapper;
  AOption.FInfos[colDesc] = wrapper.DescriptionOption(i);
  AOption.FInfos[colProp] = wrapper.CheminOption(i);
  AOption.FInfos[colType] = wrapper.TypeOption(i);
  // For a secret option the copy holds kValeurSecrete, so the real text reaches neither the
  // display nor the sort. FDefault is still worked out by the wrapper.
  AOption.FInfos[colVal] =
      wrapper.EstSecret(i) ? String(kValeurSecrete) : wrapper.ValeurOptionEnTexte(i);
  AOption.FDefault = wrapper.EstValeurParDefaut(i);
}

// Throws on an unknown number, where the other methods here return quietly; callers must be sure
// that the article exists.
void TTableAffOptions::GetOption(TypeOption& AOption, uint32_t ANumero) {
  const TypeOption* contenu = Contenu(ANumero);
  if (!contenu) throw EExceptionArticleInexistant(this, ANumero);
  AOption = *contenu;
}

void TTableAffOptions::EcrireOption(uint32_t ANumero, const TypeOption& AOption) {
  ModifierArticle(ANumero, AOption);
}

// Unknown numbers and headers are passed over, so callers can hand in a whole selection or the
// full list of articles without filtering it.
void TTableAffOptions::RemettreValeurParDefaut(uint32_t ANumero) {
  const TypeOption* contenu = Contenu(ANumero);
  if (!contenu || contenu->EstEntete()) return;
  TypeOption option = *contenu;
  option.FWrapper->RestaurerDefaut(option.FIdxWrapper);
  MajInfos(option);
  EcrireOption(ANumero, option);
}

void TTableAffOptions::SetModeArborescence(bool AArbre, bool ADeploye) {
  FArborescence = AArbre;
  for (const uint32_t numero : GetNumerosArticles()) {
    TypeOption option = *Contenu(numero);
    if (option.EstEntete()) {
      // Flat mode hides the headers but forces the deployed state, because EstVisible shows an
      // option only when its father is deployed, and there the father is the root.
      option.FEstDeploye = AArbre ? ADeploye : true;
      option.FVisible = AArbre;
    } else {
      option.FNumeroPere = AArbre ? option.FPereBackup : FNumeroRacine;
      option.FVisible = true;
    }
    EcrireOption(numero, option);
  }
  RecalculerAffichage();
}

// In flat mode the headers are hidden, so the displayed rows are the options. In tree mode the
// articles with a father are counted instead, which includes options in folded sections: sections
// of 3 and 2 options give 5 even when one is folded.
int32_t TTableAffOptions::GetNombreOptions() {
  if (!FArborescence) return GetNombreLignesAffichees();
  int32_t nombre = 0;
  for (const uint32_t numero : GetNumerosArticles())
    if (Contenu(numero)->FNumeroPere != 0) ++nombre;
  return nombre;
}

int32_t TTableAffOptions::GetNombreLignesAffichees() { return GetNombreLignes(); }

void TTableAffOptions::SetColonneTri(TypeColonneListe AColonne) {
  FColonneTri = AColonne;
  Retrier();
}

int TTableAffOptions::ComparerPourTri(const void* AArticle1, const void* AArticle2) {
  const auto& a = *static_cast<const TypeOption*>(AArticle1);
  const auto& b = *static_cast<const TypeOption*>(AArticle2);
  // Headers compare by description and return before the sort direction is applied, so reversing
  // the sort turns the options round inside their sections but not the sections themselves.
  if (a.EstEntete()) return ComparerTextesSansCasse(a.FInfos[colDesc], b.FInfos[colDesc]);
  int resultat = 0;
  switch (FColonneTri) {
    case colId:
      // Compares the numbers and not their text, so 10 comes after 9. For indexes 2 and 5 this
      // gives 0 - 1 = -1.
      resultat = (a.FIdxWrapper > b.FIdxWrapper) - (a.FIdxWrapper < b.FIdxWrapper);
      break;
    case colDefault:
      // False counts as 0 and true as 1, so before the direction is applied the options that
      // differ from their default come first.
      resultat = static_cast<int>(a.FDefault) - static_cast<int>(b.FDefault);
      break;
    default:
      resultat = ComparerTextesSansCasse(a.FInfos[FColonneTri], b.FInfos[FColonneTri]);
      break;
  }
  return resultat * GetSensTri(1);
}

// The root is never shown, a header follows its own FVisible, and an option depends only on its
// father being deployed. An option whose father cannot be found stays hidden.
bool TTableAffOptions::EstVisible(uint32_t ANumero) {
  const TypeOption* option = Contenu(ANumero);
  if (!option || option->FRootCumul) return false;
  if (option->EstEntete()) return option->FVisible;
  const TypeOption* pere = Contenu(option->FNumeroPere);
  return pere && pere->FEstDeploye;
}

// Only a section header in tree mode gets a group line, which carries its deployed state and
// description; options, the root and flat mode return false.
bool TTableAffOptions::GetInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul) {
  if (!FArborescence) return false;
  const TypeOption* option = Contenu(ANumero);
  if (!option || !option->EstEntete() || option->FRootCumul) return false;
  AInfosCumul = TypeInfoCumul::CreateLigneSeule(option->FEstDeploye, dcLigne);
  AInfosCumul.Texte = option->FInfos[colDesc];
  return true;
}

// Returns false without changing anything for an unknown number, an option or the root. The state
// is flipped on a copy, since changes to an article go through EcrireOption.
bool TTableAffOptions::BasculerDeploiement(uint32_t ANumero) {
  const TypeOption* contenu = Contenu(ANumero);
  if (!contenu || !contenu->EstEntete() || contenu->FRootCumul) return false;
  TypeOption option = *contenu;
  option.FEstDeploye = !option.FEstDeploye;
  EcrireOption(ANumero, option);
  RecalculerAffichage();
  return true;
}

bool TTableAffOptions::DeployerArticle(uint32_t ANumero, bool ADeployer, bool&,
                                       std::vector<uint32_t>&) {
  const TypeOption* contenu = Contenu(ANumero);
  // Once an article already in the requested state is turned away, toggling is enough to reach
  // that state.
  if (!contenu || contenu->FEstDeploye == ADeployer) return false;
  return BasculerDeploiement(ANumero);
}

// Writes the states directly instead of calling BasculerDeploiement, which would recalculate and
// sort the whole table for each header.
bool TTableAffOptions::DeployerTout(bool ADeployer, bool&, std::vector<uint32_t>&) {
  for (const uint32_t numero : GetNumerosArticles()) {
    TypeOption option = *Contenu(numero);
    if (!option.EstEntete() || option.FRootCumul || option.FEstDeploye == ADeployer) continue;
    option.FEstDeploye = ADeployer;
    EcrireOption(numero, option);
  }
  RecalculerAffichage();
  return true;
}

// The root is left out, and a table without headers counts as fully deployed.
bool TTableAffOptions::EstToutDeploye() {
  for (const uint32_t numero : GetNumerosArticles()) {
    const TypeOption* option = Contenu(numero);
    if (option->EstEntete() && !option->FRootCumul && !option->FEstDeploye) return false;
  }
  return true;
}

// ------------------------------------------------------------------------------------------------
// The columns

TInfoColonneOption::TInfoColonneOption(TypeColonneListe AType, TTableAffOptions& ATable,
                                       TKzFicheParametrageVesk& AFiche)
    : FType(AType), FTableAffOptions(ATable), FFiche(AFiche) {
  // The row is picked by the value of AType, so kColonnesOptions must keep the order of
  // TypeColonneListe.
  const TypeDescriptionColonneOption& colonne = kColonnesOptions[AType];
  Create(colonne.Nom, u"", colonne.Titre, 25, u"", false, nullptr);
  NombreMaxChar = colonne.NombreCaracteres;
}

bool TInfoColonneOption::GetInfosCell(uint32_t ANumero, TListQovDrawState& AState,
                                      TypeInfosCell& AInfosCell) {
  const TypeOption* option = FTableAffOptions.Contenu(ANumero);
  if (!option) return false;
  const int32_t position = FTableAffOptions.RangDansTriCourant(ANumero);
  const int32_t positionPere =
      option->FNumeroPere != 0 ? FTableAffOptions.RangDansTriCourant(option->FNumeroPere) : 0;
  // The shade depends on the distance from the father, so the options of each section begin with
  // the same one. With a header at rank 10, the options at 11 and 12 are at distances 1 and 2 and
  // get gdAlternate2, then gdAlternate1. A line without a father uses its own rank.
  AState.Inclure((position - positionPere) % 2 == 0 ? TQovDrawState::gdAlternate1
                                                    : TQovDrawState::gdAlternate2);
  switch (FType) {
    case colId:
      // The index counts from 0 in the wrapper and is shown from 1.
      AInfosCell.CreateStd(DepuisUtf8(std::to_string(option->FIdxWrapper + 1)), taRightJustify,
                           u"");
      break;
    case colDefault:
      if (option->FDefault && !option->EstEntete())
        AInfosCell.CreateImage(u"CocheVerte", taCenter, u"", taVerticalCenter);
      else
        AInfosCell.CreateStd(u"", taCenter, u"");
      break;
    default:
      AInfosCell.CreateStd(option->FInfos[FType], taLeftJustify, u"");
      // Bold marks an option whose value differs from its default.
      if (!option->FDefault && !option->EstEntete()) AInfosCell.SetFontStyle(fsBold);
      break;
  }
  return true;
}

void TInfoColonneOption::AppliquerProcedureEdition(int32_t ACol, int32_t ARow,
                                                   TypeToucheDeValidation&,
                                                   bool& AContinuerEdition) {
  // The list's own editing in the cell is refused; EditerOption changes the value and redraws the
  // list itself.
  AContinuerEdition = false;
  (void)ACol;
  uint32_t numero = 0;
  if (FFiche.ListeParam->GetListe()->GetNumeroArticle(ARow, numero, false))
    FFiche.EditerOption(FType, numero);
}

// ------------------------------------------------------------------------------------------------
// The page

TKzFicheParametrageVesk::TKzFicheParametrageVesk(TCleComposant ACle, TComponent* AOwner)
    : TImplemente(ACle, AOwner, CreateNew, u"Configuration", 1) {}

void TKzFicheParametrageVesk::InitialiserFiche() {
  TImplemente::InitialiserFiche();
  // The table has to exist before the columns are made, because each of them keeps a reference to
  // it.
  FTable = Creer<TTableAffOptions>();
  SetClientWidth(1167);
  SetClientHeight(624);
  SetBorderWidth(1);
  SetResizeable(true);
  SetMaximiser(true);
  TSizeConstraints limites = GetConstraints();
  limites.MinWidth = limites.MinHeight = 100;
  SetConstraints(limites);
  SetPosition(poOwnerFormCenter);
  KeyPreview = true;

  const auto panneau = [this](TKzSkinPanel*& APanneau) {
    CreerComposantDans(APanneau, this);
    APanneau->SetParent(this);
    APanneau->SetAlign(alBottom);
    APanneau->SetHeight(26);
    APanneau->BevelOuter = bvNone;
    APanneau->ShowCaption = false;
  };
  const auto bouton = [this](TKzButton*& ABouton, TWinControl* AParent, StringView ACaption,
                             TAlign AAlign, int32_t ALargeur, TNotifyEvent AClic) {
    CreerComposantDans(ABouton, this);
    ABouton->SetParent(AParent);
    ABouton->SetCaption(ACaption);
    ABouton->SetWidth(ALargeur);
    ABouton->SetAlign(AAlign);
    ABouton->OnClick = AClic;
  };
  using F = TKzFicheParametrageVesk;
  panneau(PanelBouton);
  bouton(BtnFermer, PanelBouton, u"Ok", alRight, 69, {});
  BtnFermer->ModalResult = mrOk;
  BtnFermer->OnClick = TNotifyEvent(this, &F::BtnFermerClick);
  bouton(BtnAnnuler, PanelBouton, u"Annuler", alRight, 69, {});
  BtnAnnuler->ModalResult = mrCancel;
  bouton(BtnDemo, PanelBouton, u"Exemple", alLeft, 70, TNotifyEvent(this, &F::BtnDemoClick));
  panneau(PanelValeursParDefaut);
  bouton(BtnValeursParDefaut, PanelValeursParDefaut,
         u"Réinitialiser les valeurs par defaut [DEPLOYES]", alLeft, 256,
         TNotifyEvent(this, &F::BtnValeursParDefautClick));
  bouton(BtnSave, PanelValeursParDefaut, u"Sauvegarder", alLeft, 93,
         TNotifyEvent(this, &F::BtnSaveClick));
  BtnSave->SetHint(u"Sauvegarder les options");
  bouton(BtnDelete, PanelValeursParDefaut, u"Supprimer sauvegarde", alLeft, 140,
         TNotifyEvent(this, &F::BtnDeleteClick));
  BtnDelete->SetHint(u"Sauvegarder les options");
  // Left-aligned controls line up in the order of their positions.
  int32_t gauche = 0;
  for (TKzButton* b : {BtnValeursParDefaut, BtnSave, BtnDelete}) {
    // Widths of 256, 93 and 140 put the three buttons at 0, 256 and 349.
    b->SetLeft(gauche);
    gauche += b->GetWidth();
  }

  CreerComposantDans(ListeParam, this);
  ListeParam->SetName(u"ListeParam");
  ListeParam->SetParent(this);
  ListeParam->SetAlign(alClient);
  ListeParam->SetQovOptions({AvecMultiSelec, AvecModification});
  ListeParam->SetOptions(
      {goFixedVertLine, goFixedHorzLine, goVertLine, goColSizing, goThumbTracking});
  ListeParam->SetDefaultMinColWidth(5);
  ListeParam->SetAvecBouton(bDeploiement, true);
  ListeParam->SetAvecBouton(bRecherche, true);
  ListeParam->SetNombreNiveaux(1);
  ListeParam->SetNiveauCourant(1);
  ListeParam->SetInterfaceur(ReferenceVers<IInterfaceurListe>(FTable));
  for (size_t i = 0; i < kNombreColonnesOptions; ++i)
    ListeParam->AjouterColonne(
        new TInfoColonneOption(static_cast<TypeColonneListe>(i), *FTable, *this));
  ListeParam->SetNombreTris(1);
  ListeParam->SetNomColonneTri(1, u"colProp");
  // The starting sort is set twice, by name in the list and by type in the table. The handler that
  // carries later changes from one to the other is connected only on the next line.
  FTable->SetColonneTri(colProp);
  ListeParam->SurTrierColonnes = TTrisChangesEvent(this, &F::ListeParamSurTrierColonnes);
  ListeParam->SurRequeteSelection = TRequeteEvent(this, &F::ListeParamSurRequeteSelection);
  ListeParam->SurAccederHint = TSurAccederHintEvent(this, &F::ListeParamSurAccederHint);
  ListeParam->SurAfficherInfos = TNotifyEvent(this, &F::ListeParamSurAfficherInfos);
  ListeParam->OnBoutonNiveauClick = TNotifyEvent(this, &F::ListeParamBoutonNiveauClick);

  CreerComposantDans(PopUpListe, this);
  CreerComposantDans(CmdValeurParDefaut, this);
  CmdValeurParDefaut->Caption = u"Valeur par défaut";
  CmdValeurParDefaut->OnClick = TNotifyEvent(this, &F::CmdValeurParDefautClick);
  PopUpListe->GetItems()->Add(CmdValeurParDefaut);
  ListeParam->PopupMenu = PopUpListe;
}

void TKzFicheParametrageVesk::AvantDestruction() {
  // Each wrapper holds a reference to the page since AjouterOptions. It is dropped before anything
  // is destroyed, because in modal mode the wrappers outlive the page.
  for (TOptionsWrapper* options : FListeOptions) options->SetSaisie(nullptr);
  if (FNonModal)
    for (TOptionsWrapper* options : FListeOptions) delete options;
  FListeOptions.clear();
  // The list must let go of the table before the table is destroyed.
  if (ListeParam) ListeParam->SetInterfaceur(nullptr);
  if (FTable) Detruire(FTable);
  FTable = nullptr;
  TImplemente::AvantDestruction();
}

// The table is filled here, so the wrappers must be attached before the page is shown; one added
// later stays out of the table until the next RemplirListe.
void TKzFicheParametrageVesk::SurAffichage() {
  TImplemente::SurAffichage();
  RestaurerPositionFiche(*this, {}, u"", 1);
  RemplirListe();
}

void TKzFicheParametrageVesk::DoClose(TCloseAction& AAction) {
  SauverPositionFiche(*this, {}, u"");
  TImplemente::DoClose(AAction);
  // Set after the inherited call so that it prevails. A non-modal page frees itself on closing,
  // whereas a modal one is destroyed by the function that ran it.
  if (FNonModal) AAction = caFree;
}

// Registers the page as the place where the wrapper asks for values, which come in through
// SaisirValeur. AOptions must not be null.
void TKzFicheParametrageVesk::AjouterOptions(TOptionsWrapper* AOptions) {
  AOptions->SetSaisie(IPtr<IOptionSaisiesDiverses>(this));
  FListeOptions.push_back(AOptions);
}

bool TKzFicheParametrageVesk::SaisirValeur(TypeValeurProp& AValeur, StringView ACaption,
                                           TObject* AFiche, const TypeListe<String>& AListeEnum,
                                           int32_t AMinEnum) {
  // An AFiche that is not a control becomes a null AControle.
  return EditerValeurPropriete(AValeur, ACaption, dynamic_cast<TControl*>(AFiche), AListeEnum,
                               AMinEnum);
}

void TKzFicheParametrageVesk::RemplirListe() {
  FTable->Remplir(FListeOptions);
  ListeParam->SetNombreLignes(FTable->GetNombreLignesAffichees());
  // Remplir has just marked the headers as deployed, so the button is pressed to match.
  if (TKzSkinListeBoutonImage* bouton = ListeParam->GetBoutonInterne(bDeploiement))
    bouton->SetDown(true);
  ListeParam->RepartirLargeursColonnes();
}

void TKzFicheParametrageVesk::Rafraichir() {
  ListeParam->SetNombreLignes(FTable->GetNombreLignesAffichees());
  ListeParam->GetListe()->Invalidate();
}

// A non-modal page redeclares the options as soon as they change. A modal page leaves this to its
// caller once accepted, as BtnDemoClick does on mrOk.
void TKzFicheParametrageVesk::AppliquerSiNonModal() {
  if (!FNonModal) return;
  for (TOptionsWrapper* options : FListeOptions) options->RedeclarerOptions();
}

// Returns 0 when the row has no article, and callers treat 0 as "no article".
uint32_t TKzFicheParametrageVesk::NumeroDeLigne(int32_t ARow) const {
  uint32_t numero = 0;
  return ListeParam->GetListe()->GetNumeroArticle(ARow, numero, false) ? numero : 0;
}

void TKzFicheParametrageVesk::EditerOption(TypeColonneListe ACol, uint32_t ANumero) {
  const uint32_t numero = ANumero;
  const TypeOption* contenu = FTable->Contenu(numero);
  if (!contenu || contenu->EstEntete()) return;
  // In the default column, editing means going back to the default value, and does nothing when
  // the option already has it. In the other columns, whichever was used, the value itself is
  // edited.
  if (ACol == colDefault) {
    if (!contenu->FDefault) FTable->RemettreValeurParDefaut(numero);
  } else {
    TypeOption option = *contenu;
    option.FWrapper->ModifierOption(option.FIdxWrapper, this);
    if (FNonModal) option.FWrapper->RedeclarerOptions();
    // The texts are read again whatever the outcome of ModifierOption, so a cancelled entry simply
    // writes the current ones back.
    FTable->MajInfos(option);
    FTable->EcrireOption(numero, option);
  }
  Rafraichir();
}

void TKzFicheParametrageVesk::BtnFermerClick(TObject*) {
  // A modal page closes by the button's modal result.
  if (FNonModal) Close();
}

// The sample can live on the stack because ExecuterParametrage returns only after the modal page
// is destroyed, and a modal page does not delete its wrappers.
void TKzFicheParametrageVesk::BtnDemoClick(TObject*) {
  TOptionsWrapperExemple test;
  test.Reinitialiser();
  if (ExecuterParametrage(&test, u"Jeux de tests", false) == mrOk) test.RedeclarerOptions();
}

void TKzFicheParametrageVesk::BtnValeursParDefautClick(TObject*) {
  // Headers that pass the test are skipped by RemettreValeurParDefaut. The redeclaration and
  // redraw wait until the loop has ended.
  for (const uint32_t numero : FTable->GetNumerosArticles())
    if (const TypeOption* option = FTable->Contenu(numero); option && option->FVisible)
      FTable->RemettreValeurParDefaut(numero);
  AppliquerSiNonModal();
  Rafraichir();
}

void TKzFicheParametrageVesk::CmdValeurParDefautClick(TObject*) {
  // The selection holds row positions, which change with sorting and folding, so each is turned
  // into an article number first.
  for (const uint32_t ligne : ListeParam->GetLignesSelectionnees())
    FTable->RemettreValeurParDefaut(NumeroDeLigne(static_cast<int32_t>(ligne)));
  AppliquerSiNonModal();
  Rafraichir();
}

void TKzFicheParametrageVesk::BtnSaveClick(TObject*) {
  for (TOptionsWrapper* options : FListeOptions) {
    // In selection mode nothing is written: the set's name is only noted for the caller. A name
    // sits in one of the two sets at most, so the last button clicked wins: saving and then
    // deleting leaves it in FASupprimer alone.
    if (FModeSelection) {
      FASupprimer.erase(options->Nom());
      FASauvegarder.insert(options->Nom());
    } else {
      options->Sauvegarder();
    }
  }
}

void TKzFicheParametrageVesk::BtnDeleteClick(TObject*) {
  for (TOptionsWrapper* options : FListeOptions) {
    if (FModeSelection) {
      FASauvegarder.erase(options->Nom());
      FASupprimer.insert(options->Nom());
    } else {
      options->SupprimerFichier();
    }
  }
}

void TKzFicheParametrageVesk::ListeParamBoutonNiveauClick(TObject*) {
  const bool arbre = !FTable->GetModeArborescence();
  ListeParam->GetLibelleExtraction()->SetVisible(arbre);
  TKzSkinListeBoutonImage* deploiement = ListeParam->GetBoutonInterne(bDeploiement);
  // The headers take the state of the deployment button, or are deployed when the list has no such
  // button. The row count below depends on this call and must be read after it.
  FTable->SetModeArborescence(arbre, deploiement ? deploiement->GetDown() : true);
  // Index numbers start again at 1 in each wrapper, so they identify an option only under its
  // header.
  ListeParam->SetColonneVisible(u"colId", arbre);
  ListeParam->SetNombreLignes(FTable->GetNombreLignesAffichees());
  ListeParam->RepartirLargeursColonnes();
}

void TKzFicheParametrageVesk::ListeParamSurTrierColonnes(TObject*, const std::vector<int32_t>&) {
  const String nom = ListeParam->GetNomColonneTri(1);
  // A name that matches no column leaves the sort as it was. SetColonneTri sorts again even if the
  // column is the same, so a change of direction alone is also handled.
  for (size_t i = 0; i < kNombreColonnesOptions; ++i)
    if (nom == kColonnesOptions[i].Nom) FTable->SetColonneTri(static_cast<TypeColonneListe>(i));
}

// Headers and rows without an article cannot be selected.
void TKzFicheParametrageVesk::ListeParamSurRequeteSelection(TObject*, TListCoord ACellule,
                                                            bool& AResultat) {
  const TypeOption* option = FTable->Contenu(NumeroDeLigne(ACellule.Y));
  AResultat = option && !option->EstEntete();
}

void TKzFicheParametrageVesk::ListeParamSurAccederHint(TObject*, int32_t, int32_t ALigne,
                                                       const String&, int32_t&, String& AResultat) {
  if (const TypeOption* option = FTable->Contenu(NumeroDeLigne(ALigne)))
    AResultat = option->FInfos[colDesc];
}

void TKzFicheParametrageVesk::ListeParamSurAfficherInfos(TObject*) {
  if (FTable->GetModeArborescence()) {
    const uint32_t numero = NumeroDeLigne(ListeParam->GetListe()->GetTopRow());
    if (const TypeOption* option = numero ? FTable->Contenu(numero) : nullptr) {
      TypeOption entete;
      // Shows the section to which the top row belongs, so its name stays readable once the header
      // has scrolled away. In tree mode an option's father is its header, which GetOption needs to
      // find.
      FTable->GetOption(entete, option->EstEntete() ? numero : option->FNumeroPere);
      ListeParam->GetLibelleExtraction()->SetCaption(entete.FInfos[colDesc]);
    }
  }
  // Reads for example "3 / 42": selected rows, then the total that includes folded options.
  ListeParam->GetLibelleSelection()->SetCaption(
      Format(u"%d / %d", {ListeParam->GetNombreLignesSelectionnees(), FTable->GetNombreOptions()}));
}

// ------------------------------------------------------------------------------------------------
// Entry points

TKzFicheParametrageVesk* CreerFicheParametrage(StringView ATitre, bool AAvecExemple,
                                               bool AModeSelection) {
  // The page belongs to the main form and is returned hidden, so that the caller can attach
  // wrappers before showing it.
  TKzFicheParametrageVesk* fiche = nullptr;
  CreerComposantDans(fiche, Application()->GetMainForm());
  fiche->SetModeSelection(AModeSelection);
  fiche->SetCaption(ATitre);
  fiche->BtnDemo->SetVisible(AAvecExemple);
  return fiche;
}

int32_t ExecuterParametrage(TOptionsWrapper* AOptions, StringView ATitre, bool AAvecExemple) {
  TKzFicheParametrageVesk* fiche = CreerFicheParametrage(ATitre, AAvecExemple, false);
  TModalResult resultat = mrNone;
  try {
    fiche->AjouterOptions(AOptions);
    // The file is read before ShowModal, because showing the page copies the values into the
    // table.
    AOptions->LireFichier();
    resultat = fiche->ShowModal();
  } catch (...) {
    // The page is destroyed on this path as well, which also detaches it from the caller's
    // wrappers before the exception goes on.
    Detruire(fiche);
    throw;
  }
  Detruire(fiche);
  return resultat;
}

bool ExecuterParametrageSelection(std::span<TOptionsWrapper* const> AOptions, StringView ATitre,
                                  std::vector<String>& ASauvegarder,
                                  std::vector<String>& ASupprimer) {
  // Emptied first, so a cancelled page leaves both lists empty instead of holding earlier names.
  ASauvegarder.clear();
  ASupprimer.clear();
  TKzFicheParametrageVesk* fiche = CreerFicheParametrage(ATitre, false, true);
  bool valide = false;
  try {
    for (TOptionsWrapper* options : AOptions) fiche->AjouterOptions(options);
    valide = fiche->ShowModal() == mrOk;
    if (valide) {
      // The sets belong to the page, so the names are copied out before it is destroyed.
      ASauvegarder.assign(fiche->GetASauvegarder().begin(), fiche->GetASauvegarder().end());
      ASupprimer.assign(fiche->GetASupprimer().begin(), fiche->GetASupprimer().end());
    }
  } catch (...) {
    Detruire(fiche);
    throw;
  }
  Detruire(fiche);
  return valide;
}

// The page takes ownership of the wrappers and deletes them when it is destroyed, so each must
// come from new and appear only once in AOptions. The returned pointer is valid only until the
// page closes, since it then frees itself.
TKzFicheParametrageVesk* AfficherParametrage(std::span<TOptionsWrapper* const> AOptions,
                                             StringView ATitre, bool AAvecExemple) {
  TKzFicheParametrageVesk* fiche = CreerFicheParametrage(ATitre, AAvecExemple, false);
  for (TOptionsWrapper* options : AOptions) fiche->AjouterOptions(options);
  fiche->BtnAnnuler->SetVisible(false);
  fiche->BtnFermer->SetCaption(u"Fermer");
  // Without a modal result the button closes the page through BtnFermerClick, which acts only once
  // SetNonModal has been called.
  fiche->BtnFermer->ModalResult = mrNone;
  fiche->SetNonModal(true);
  fiche->Show();
  return fiche;
}
