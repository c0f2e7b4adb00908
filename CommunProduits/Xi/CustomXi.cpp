#include "CommunProduits/Xi/CustomXi.h"

#include <cassert>
#include <random>
#include <unordered_set>

#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Serialisation/Champs/InfosChamps.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateurAuto.h"
#include "CommunProduits/Xi/IndexCreation.h"
#include "CommunProduits/Xi/TransactionXi.h"

namespace {

constexpr int32_t NbArticlesPremierBloc = 10;
constexpr int32_t NbBackupsPremierBloc = 5;
constexpr int32_t NbTamponsPremierBloc = 1;

// Numbering bases of the process's tables, so that a number used with the wrong table shows.
uint32_t GCompteurBases = 0;

String MessageArticleInexistant(const TCustomXi* ATable) {
  const String message = u"Article inexistant";
  if (ATable && OptionsLibrairies().debug) return ATable->ClassName() + u" " + message;
  return message;
}

// A pass over the observers as they were when it began: the snapshot shares the list's storage,
// which a change of the list during the pass copies first.
template <class F>
bool PourChaqueHook(const TypeListe<THookXi*>& AHooks, F&& AAction) {
  const TypeListe<THookXi*> hooks = AHooks;
  for (int32_t i = 0; i < hooks.Nombre; ++i)
    if (!AAction(hooks.Elements[i])) return false;
  return true;
}

}  // namespace

EExceptionArticleInexistant::EExceptionArticleInexistant(const TCustomXi* ATable, uint32_t ANumero)
    : Exception(MessageArticleInexistant(ATable)), FTable(ATable), FNumero(ANumero) {}

TCustomXi::TCustomXi(const TypeDescriptionContenu& ADescription)
    : TObjetInterfacable(false), FDescription(ADescription) {
  FEtat.FBaseNumeros = NouvelleBase();
  FAllocArticles = std::make_unique<TAllocateurRawObjects>(
      FDescription.OperationsArticle, NbArticlesPremierBloc, FDescription.DestructeurNecessaire);
  FAllocBackups = std::make_unique<TAllocateurRawObjects>(
      FDescription.OperationsArticle, NbBackupsPremierBloc, FDescription.DestructeurNecessaire);
  FAllocTampons = std::make_unique<TAllocateurRawObjects>(FDescription.OperationsContenu,
                                                          NbTamponsPremierBloc, false);
  FIndexCreation = CreerPossede<TIndexCreation_>(this);
  void* vide = ::operator new(static_cast<size_t>(FDescription.OperationsArticle.Taille));
  FDescription.ConstruireArticle(vide);
  FArticleVide = static_cast<TArticleXi_*>(vide);
}

TIndexCreation_* TCustomXi::IndexCreation() const { return FIndexCreation.get(); }

TCustomXi::~TCustomXi() {
  while (FEtat.FInfosTransaction) AnnulerTransaction();
  FIndexCreation.Vider();
  for (int32_t i = FHooks.Nombre - 1; i >= 0; --i) FHooks.Elements[i]->Liberer();
  FAllocArticles.reset();
  FAllocBackups.reset();
  FAllocTampons.reset();
  FInfosChamps.reset();
  FDescription.OperationsArticle.Finaliser(FArticleVide);
  ::operator delete(FArticleVide);
}

uint32_t TCustomXi::NouvelleBase() {
  const TypeOptionDecalage decalage = OptionsLibrairies().xi.decalagenumeros;
  if (decalage == TypeOptionDecalage::cDecalageAucun) return 0;
  if (GCompteurBases == 0 || GCompteurBases >= (1u << 30)) {
    GCompteurBases = 10000;
    if (decalage == TypeOptionDecalage::cDecalageAleatoire) {
      std::random_device alea;
      GCompteurBases += 1000 * std::uniform_int_distribution<uint32_t>(0, 98)(alea);
    }
  }
  GCompteurBases += 1000;
  return GCompteurBases;
}

void TCustomXi::ReinitialiserCompteurBases() { GCompteurBases = 0; }

TArticleXi_* TCustomXi::GetArticle(uint32_t ANumero, int32_t AMode) const {
  TArticleXi_* article = nullptr;
  const uint32_t base = FEtat.FBaseNumeros;
  if (ANumero > base && ANumero - base <= static_cast<uint32_t>(FEtat.FNbArticles + NbLibres()))
    article = FArticles.Item(static_cast<int32_t>(ANumero - base - 1));
  if (article || AMode == gaNil) return article;
  if (AMode == gaException) throw EExceptionArticleInexistant(this, ANumero);
  return FArticleVide;
}

bool TCustomXi::ArticleExiste(uint32_t ANumero) const { return GetArticle(ANumero, gaNil); }

bool TCustomXi::LireArticle(uint32_t ANumero, void* ATampon) const {
  TArticleXi_* article = GetArticle(ANumero, gaArticleVide);
  FDescription.ProcCopie(AdresseContenu(article), ATampon);
  return ANumero != 0 && article->FNumero == ANumero;
}

void* TCustomXi::ContenuArticle(const TCustomXi* ATable, uint32_t ANumero) {
  if (!ATable) return nullptr;
  TArticleXi_* article = ATable->GetArticle(ANumero, gaNil);
  return article ? ATable->AdresseContenu(article) : nullptr;
}

uint32_t TCustomXi::ProchainNumero() const {
  if (NbLibres() > 0) return FNumerosLibres.Item(0) + FEtat.FBaseNumeros;
  return static_cast<uint32_t>(FEtat.FNbArticles) + FEtat.FBaseNumeros + 1;
}

std::vector<uint32_t> TCustomXi::GetNumerosArticles() const {
  std::vector<uint32_t> numeros;
  numeros.reserve(FEtat.FNbArticles);
  const int32_t slots = FEtat.FNbArticles + NbLibres();
  for (int32_t s = 0; s < slots; ++s)
    if (FArticles.Item(s)) numeros.push_back(FEtat.FBaseNumeros + static_cast<uint32_t>(s) + 1);
  return numeros;
}

void* TCustomXi::AllouerBufferTmp(bool) {
  // Contents are objects of their type: a new scratch content is always the default value.
  void* tampon = FAllocTampons->AllouerObjet();
  try {
    FDescription.ConstruireContenu(tampon);
  } catch (...) {
    FAllocTampons->LibererElement(tampon);
    throw;
  }
  return tampon;
}

void TCustomXi::LibererBufferTmp(void* ATampon, bool AFinaliser) {
  if (!ATampon) return;
  if (AFinaliser) FDescription.ProcRaz(ATampon);
  FDescription.OperationsContenu.Finaliser(ATampon);
  FAllocTampons->LibererElement(ATampon);
}

TInfosChamps* TCustomXi::InfosChamps() {
  if (!FInfosChamps) FInfosChamps = CreerInfosChamps(*FDescription.TypeInfo);
  return FInfosChamps.get();
}

const IPtr<ISerialisateurParametre>& TCustomXi::SerialisateurArticles() {
  if (!FSerialisateurArticles)
    FSerialisateurArticles =
        CreerSerialisateurAuto(*FDescription.TypeInfo, *FDescription.OperationsValeur, nullptr);
  return FSerialisateurArticles;
}

bool TCustomXi::VerifierValeurs(const void* AData, TInfosChamps* AChamps, int32_t ALimite) {
  const auto& champs = AChamps->GetListeChamps();
  const int32_t nombre = static_cast<int32_t>(champs.size());
  const int32_t limite = ALimite > 0 && ALimite < nombre ? ALimite : nombre;
  for (int32_t i = 0; i < limite; ++i)
    if (!champs[i]->CheckValue(AData)) return false;
  return true;
}

void TCustomXi::RemplirContenuParDefaut(void*) {}

void TCustomXi::AjouterHook(THookXi* AHook) { FHooks.Ajouter(AHook); }

void TCustomXi::RetirerHook(THookXi* AHook) { FHooks.Retirer(AHook, true); }

TArticleXi_* TCustomXi::CreerArticle(uint32_t ANumero, const void* AContenu, bool ADeplacer) {
  void* brut = FAllocArticles->AllouerObjet();
  try {
    FDescription.ConstruireArticle(brut);
  } catch (...) {
    FAllocArticles->LibererElement(brut);
    throw;
  }
  auto* article = static_cast<TArticleXi_*>(brut);
  try {
    if (ADeplacer)
      FDescription.ProcDeplacement(const_cast<void*>(AContenu), AdresseContenu(article));
    else
      FDescription.ProcCopie(AContenu, AdresseContenu(article));
  } catch (...) {
    DetruireArticle(article);
    throw;
  }
  article->FNumero = ANumero;
  if (FEtat.FInfosTransaction) FEtat.FInfosTransaction->NoterCreation(article);
  const int32_t slot = static_cast<int32_t>(ANumero - FEtat.FBaseNumeros - 1);
  if (slot < FArticles.Count())
    FArticles.Remplacer(slot, article);
  else
    FArticles.AjouterFin(article);
  return article;
}

void TCustomXi::DetruireArticle(TArticleXi_* AArticle) { FAllocArticles->DetruireObjet(AArticle); }

void TCustomXi::DetruireBackup(TArticleXi_* ABackup) { FAllocBackups->DetruireObjet(ABackup); }

void TCustomXi::LibererArticle(TArticleXi_* AArticle) {
  if (FEtat.FInfosTransaction)
    FEtat.FInfosTransaction->Liberer(AArticle);
  else
    DetruireArticle(AArticle);
}

uint32_t TCustomXi::AjouterArticle(const void* AContenu) { return Ajouter(AContenu, false); }

uint32_t TCustomXi::AjouterArticleDeplace(void* AContenu) { return Ajouter(AContenu, true); }

uint32_t TCustomXi::Ajouter(const void* AContenu, bool ADeplacer) {
  FHookRefus = nullptr;
  const uint32_t numero = ProchainNumero();
  const bool accepte = PourChaqueHook(FHooks, [&](THookXi* AHook) {
    if (AHook->AvantAjout(numero, AContenu)) return true;
    FHookRefus = AHook;
    return false;
  });
  if (!accepte) {
    FResultat = -2;
    return 0;
  }
  Materialiser();
  if (NbLibres() > 0) FNumerosLibres.Delete(0);
  CreerArticle(numero, AContenu, ADeplacer);
  ++FEtat.FNbArticles;
  PourChaqueHook(FHooks, [&](THookXi* AHook) { return AHook->ApresAjout(numero), true; });
  FResultat = 1;
  return numero;
}

bool TCustomXi::ModifierArticle(uint32_t ANumero, const void* AContenu) {
  FHookRefus = nullptr;
  TArticleXi_* article = GetArticle(ANumero, gaNil);
  if (!article) {
    FResultat = -4;
    return false;
  }
  void* actuel = AdresseContenu(article);
  const bool accepte = PourChaqueHook(FHooks, [&](THookXi* AHook) {
    if (AHook->AvantModification(ANumero, actuel, AContenu)) return true;
    FHookRefus = AHook;
    return false;
  });
  if (!accepte) {
    FResultat = -5;
    return false;
  }
  Materialiser();
  if (TInfosTransaction* niveau = FEtat.FInfosTransaction;
      niveau && !niveau->EstDeCeNiveau(article)) {
    void* brut = FAllocBackups->AllouerObjet();
    FDescription.ConstruireArticle(brut);
    auto* backup = static_cast<TArticleXi_*>(brut);
    backup->FNumero = article->FNumero;
    FDescription.ProcCopie(actuel, AdresseContenu(backup));
    niveau->NoterBackup(article, backup);
  }
  FDescription.ProcCopie(AContenu, actuel);
  PourChaqueHook(FHooks, [&](THookXi* AHook) { return AHook->ApresModification(ANumero), true; });
  FResultat = 0;
  return true;
}

bool TCustomXi::SupprimerArticles(std::span<const uint32_t> ANumeros) {
  FResultat = 0;
  FHookRefus = nullptr;
  // A number named twice would be deleted twice: it counts as absent the second time.
  std::unordered_set<uint32_t> vus;
  for (uint32_t numero : ANumeros)
    if (!ArticleExiste(numero) || (ANumeros.size() > 1 && !vus.insert(numero).second)) {
      FResultat = -3;
      return false;
    }
  // A refused deletion did not happen: it must not be reported as done.
  const bool accepte = PourChaqueHook(FHooks, [&](THookXi* AHook) {
    if (AHook->AvantSuppression(ANumeros)) return true;
    FHookRefus = AHook;
    return false;
  });
  if (!accepte) return false;
  Materialiser();
  PourChaqueHook(FHooks, [&](THookXi* AHook) { return AHook->Suppression(ANumeros), true; });
  const uint32_t base = FEtat.FBaseNumeros;
  for (uint32_t numero : ANumeros) {
    const uint32_t plusHaut = FIndexCreation->NumeroAuRang(FEtat.FNbArticles);
    const uint32_t slot = numero - base;
    if (numero < plusHaut) {
      FNumerosLibres.Ajouter(slot);
    } else if (numero == plusHaut) {
      const uint32_t nouveauPlusHaut =
          FEtat.FNbArticles == 1 ? 0 : FIndexCreation->NumeroAuRang(FEtat.FNbArticles - 1) - base;
      while (NbLibres() > 0 && FNumerosLibres.Item(NbLibres() - 1) > nouveauPlusHaut)
        FNumerosLibres.Delete(NbLibres() - 1);
    }
    LibererArticle(FArticles.Remplacer(static_cast<int32_t>(slot) - 1, nullptr));
  }
  FEtat.FNbArticles -= static_cast<int32_t>(ANumeros.size());
  PourChaqueHook(FHooks, [&](THookXi* AHook) { return AHook->ApresSuppression(ANumeros), true; });
  return true;
}

void TCustomXi::Vider() {
  Materialiser();
  PourChaqueHook(FHooks, [](THookXi* AHook) { return AHook->Vidage(), true; });
  if (TInfosTransaction* niveau = FEtat.FInfosTransaction) {
    niveau->ViderCrees();
    const int32_t slots = FEtat.FNbArticles + NbLibres();
    for (int32_t s = 0; s < slots; ++s)
      if (TArticleXi_* article = FArticles.Item(s)) niveau->Liberer(article);
  } else {
    FAllocArticles->Clear();
  }
  FNumerosLibres.Vider();
  FArticles.Vider();
  FEtat.FNbArticles = 0;
}

bool TCustomXi::PeutModifier(uint32_t) { return true; }
bool TCustomXi::PeutSupprimer(uint32_t) { return true; }
bool TCustomXi::AutorisationTable() { return true; }

TCustomXi* TCustomXi::DebutTransaction() {
  ++FEtat.FProfondeurTransaction;
  return this;
}

void TCustomXi::Materialiser() {
  if (FEtat.FProfondeurTransaction > 0) OuvrirNiveau();
}

std::unique_ptr<TSauvegardeXi> TCustomXi::Sauvegarder() const {
  auto sauvegarde = std::make_unique<TSauvegardeXi>();
  sauvegarde->Etat = FEtat;
  return sauvegarde;
}

void TCustomXi::CopierEtat(const TSauvegardeXi& ASource) { FEtat = ASource.Etat; }

void TCustomXi::OuvrirNiveau() {
  --FEtat.FProfondeurTransaction;
  std::unique_ptr<TSauvegardeXi> sauvegarde = Sauvegarder();
  for (int32_t i = 0; i < FHooks.Nombre; ++i)
    sauvegarde->Hooks.push_back(FHooks.Elements[i]->OuvrirTransactionHook());
  FNumerosLibres.DemarrerTransaction();
  FArticles.DemarrerTransaction();
  FEtat.FInfosTransaction = new TInfosTransaction(this, std::move(sauvegarde));
  FEtat.FProfondeurTransaction = 0;
}

void TCustomXi::ValiderTransaction() {
  if (FEtat.FProfondeurTransaction > 0) {
    --FEtat.FProfondeurTransaction;
    return;
  }
  TInfosTransaction* niveau = FEtat.FInfosTransaction;
  assert(niveau && "commit without an open transaction");
  TSauvegardeXi& s = niveau->Sauvegarde();
  if (s.Etat.FProfondeurTransaction > 0) {
    --s.Etat.FProfondeurTransaction;
    return;
  }
  TInfosTransaction* englobant = s.Etat.FInfosTransaction;
  niveau->Valider(englobant);
  const std::unique_ptr<TSauvegardeXi> sauvegarde = niveau->ExtraireSauvegarde();
  delete niveau;
  FEtat.FInfosTransaction = englobant;
  FNumerosLibres.Valider();
  FArticles.Valider();
  assert(static_cast<int32_t>(sauvegarde->Hooks.size()) == FHooks.Nombre &&
         "observers changed while a transaction was open");
  for (int32_t i = 0; i < FHooks.Nombre; ++i)
    FHooks.Elements[i]->ValiderTransactionHook(sauvegarde->Hooks[i].get());
}

void TCustomXi::AnnulerTransaction() {
  if (FEtat.FProfondeurTransaction > 0) {
    --FEtat.FProfondeurTransaction;
    return;
  }
  TInfosTransaction* niveau = FEtat.FInfosTransaction;
  assert(niveau && "rollback without an open transaction");
  const std::unique_ptr<TSauvegardeXi> sauvegarde = niveau->ExtraireSauvegarde();
  niveau->Annuler();
  delete niveau;
  assert(static_cast<int32_t>(sauvegarde->Hooks.size()) == FHooks.Nombre &&
         "observers changed while a transaction was open");
  for (int32_t i = 0; i < FHooks.Nombre; ++i)
    FHooks.Elements[i]->AnnulerTransactionHook(sauvegarde->Hooks[i].get());
  FNumerosLibres.Annuler();
  CopierEtat(*sauvegarde);
  FArticles.Annuler();
}

void TCustomXi::ValiderEtOublier(TCustomXi*& ATable) {
  ATable->ValiderTransaction();
  ATable = nullptr;
}

void TCustomXi::AnnulerEtOublier(TCustomXi*& ATable) {
  ATable->AnnulerTransaction();
  ATable = nullptr;
}
