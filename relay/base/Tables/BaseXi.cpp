/*
 * Runs the in-memory database: it owns the tables and query objects, hands them the shared
 * services and cipher, and finds tables by class. Set-up fills the tables first and links their
 * references last. A transaction opens one level per table plus one on the transactional objects,
 * and is ended in that same order. Operations on tables go through the publisher, which stays
 * silent during simulated changes. Creation of initial articles and the purge both carry on after
 * a failure.
 */
#include "relay/base/Tables/BaseXi.h"

#include <algorithm>
#include <cassert>

#include "CommunProduits/Communication/Services/InterfacesServicesInvocables.h"
#include "CommunProduits/Communication/Services/ListeProxiesServicesInvocables.h"

namespace {

const String kSegmentXiCS[] = {kRacineEvenementsXiCS};

}  // namespace

bool TPublisherBaseXi::NotificationsSuspendues() {
  return FBase.BaseTrans() && FBase.BaseTrans()->ModificationsSimulees();
}

void TPublisherBaseXi::InhiberEvenementsBase() {
  TPublisherParametresBase::InhiberEvenementsBase();
  // One deactivation for all the nested levels, so that the last release reactivates.
  if (FNiveauInhibition++ == 0) ActivationEvenement(kSegmentXiCS, false);
}

// Releases in the reverse order of InhiberEvenementsBase, and must be paired with it. After two
// inhibitions the first release brings the level from 2 to 1 and changes nothing; the second
// reaches 0 and reactivates.
void TPublisherBaseXi::DesinhiberEvenementsBase() {
  if (--FNiveauInhibition == 0) ActivationEvenement(kSegmentXiCS, true);
  TPublisherParametresBase::DesinhiberEvenementsBase();
}

void TPublisherBaseXi::NotifierParametreBase(const TObject& AParametreBase,
                                             TypeOperation AOperation, StringView ANomParametre,
                                             void* AArg) {
  if (NotificationsSuspendues()) return;
  try {
    TPublisherParametresBase::NotifierParametreBase(AParametreBase, AOperation, ANomParametre,
                                                    AArg);
  } catch (const Exception&) {
    // A subscriber's failure does not stop the change that is announced.
  }
}

bool TPublisherBaseXi::Abonner(TypeCallbackNotificationXi ACallback, TXiClientServeur_* ATable) {
  // The first subscription for a key creates its list; the null key holds the subscribers to every
  // table.
  std::vector<TypeCallbackNotificationXi>& liste = FAbonnes[ATable];
  if (std::find(liste.begin(), liste.end(), ACallback) != liste.end()) return false;
  liste.push_back(ACallback);
  return true;
}

bool TPublisherBaseXi::Desabonner(TypeCallbackNotificationXi ACallback, TXiClientServeur_* ATable) {
  const auto liste = FAbonnes.find(ATable);
  if (liste == FAbonnes.end()) return false;
  const auto trouve = std::find(liste->second.begin(), liste->second.end(), ACallback);
  // Kept before the erase, which invalidates the iterator.
  const bool present = trouve != liste->second.end();
  if (present) liste->second.erase(trouve);
  if (liste->second.empty()) FAbonnes.erase(liste);
  return present;
}

void TPublisherBaseXi::NotifierOperationXi(TXiClientServeur_* ATable, uint8_t ACode,
                                           std::span<const uint32_t> ANumeros,
                                           std::span<const void* const> AContenus) {
  if (NotificationsSuspendues() || FNiveauInhibition > 0) return;
  // One operation is passed by reference to the subscribers in turn, so a change made by one is
  // seen by the next.
  TypeOperationXi operation{
      ACode, ATable, {ANumeros.begin(), ANumeros.end()}, {AContenus.begin(), AContenus.end()}};
  // Copies: a subscriber may subscribe or unsubscribe while it is called.
  std::vector<TypeCallbackNotificationXi> abonnes;
  for (TXiClientServeur_* cle : {ATable, static_cast<TXiClientServeur_*>(nullptr)}) {
    const auto liste = FAbonnes.find(cle);
    if (liste != FAbonnes.end())
      abonnes.insert(abonnes.end(), liste->second.begin(), liste->second.end());
    // With a null table the first turn has already taken the general list; a second turn would
    // call its subscribers twice.
    if (!ATable) break;
  }
  // A subscription added or removed during this round takes effect at the next operation.
  for (const TypeCallbackNotificationXi& abonne : abonnes) {
    try {
      abonne(operation);
    } catch (const Exception&) {
      // The next subscriber is called all the same.
    }
  }
}

IPtr<IFournisseurChiffreurs> TRequetesXi::GetFournisseurChiffreurs() const {
  return Supports<IFournisseurChiffreurs>(FChiffreur);
}

String TRequetesXi::DechiffrerChaine(const TypeChaineChiffree& AChaine) const {
  const IPtr<IFournisseurChiffreurs> fournisseur = GetFournisseurChiffreurs();
  // Kept in one expression so that a cipher returned by value lives until the decryption ends.
  // Without a provider the cipher passed is null.
  return DechiffrerTexte(AChaine.FValeurChiffree,
                         fournisseur ? fournisseur->ChiffreurNormal(false).get() : nullptr);
}

void TypeTransactionBaseXi::Valider() {
  for (TCustomXi*& table : Tables) TCustomXi::ValiderEtOublier(table);
  Tables.clear();
  // The pointer is cleared before the call, so a second Valider or Annuler finds nothing left to
  // end.
  if (Objets) std::exchange(Objets, nullptr)->ValiderTransaction();
}

void TypeTransactionBaseXi::Annuler() {
  for (TCustomXi*& table : Tables) TCustomXi::AnnulerEtOublier(table);
  Tables.clear();
  if (Objets) std::exchange(Objets, nullptr)->AnnulerTransaction();
}

// Drops the pointers only: nothing is validated or undone in the tables.
void TypeTransactionBaseXi::Oublier() {
  Objets = nullptr;
  Tables.clear();
}

// The publisher receives the database while it is still being built, which works because its
// constructor only stores the reference.
TBaseXi::TBaseXi(uint32_t ANumeroBase, String ANom)
    : FNom(std::move(ANom)),
      FNumeroBase(ANumeroBase),
      FPublisher(std::make_unique<TPublisherBaseXi>(*this)),
      FChiffreur(CreerReference<TChiffreurBase>()) {}

TBaseXi::~TBaseXi() {
  // The services go first, the tables after the objects and query objects that use them.
  FExtensions.Vider();
  FObjetsParClasse.Vider();
  FGestionnairesArticlesInitiaux.clear();
  FRequetes.clear();
  // This index holds plain pointers to the tables, so it is emptied before FTables destroys them.
  FTablesParClasse.clear();
  FTables.clear();
  FParametres.clear();
}

void TBaseXi::ApresConstruction() {
  Initialiser();
  CreerTables();
  AssocierGenres();
  CreerRequetes();
  CreerRequetesAffichage();
  // Comes last because it walks the tables and query objects that the steps above create.
  PreparerReferencements();
}

void TBaseXi::AjouterTable_(TPossede<TXiClientServeur_> ATable) {
  assert(SurThreadProprietaire());
  TXiClientServeur_* table = ATable.get();
  // The index is tried first, so a refused table never enters FTables; ATable still owns it.
  if (!FTablesParClasse.emplace(&table->ClasseTable(), table).second)
    throw EListError(u"Doublons non autorisés");
  FTables.push_back(std::move(ATable));
  table->SetExtensions(&FExtensions);
  table->SetChiffreur(FChiffreur);
}

void TBaseXi::AjouterRequetes_(TPossede<TRequetesXi> ARequetes) {
  TRequetesXi* requetes = ARequetes.get();
  FRequetes.push_back(std::move(ARequetes));
  requetes->SetExtensions(&FExtensions);
  requetes->SetChiffreur(FChiffreur);
  // From here on, the objects of the query object take part in the database's transactions.
  AjouterObjetsTransactionnels(requetes->ObjetsTransactionnels());
}

void TBaseXi::AjouterObjetsTransactionnels(std::span<TObjetTransactionnel* const> AObjets) {
  for (TObjetTransactionnel* objet : AObjets) FObjetsTransactionnels.Ajouter(objet);
}

TXiClientServeur_* TBaseXi::TableDeClasse(const TClasse& AClasse) const {
  const auto trouve = FTablesParClasse.find(&AClasse);
  return trouve == FTablesParClasse.end() ? nullptr : trouve->second;
}

uint32_t TBaseXi::IdentParNumeroArticle(const TClasse& ATable, uint32_t ANumero) {
  const TXiClientServeur_* table = TableDeClasse(ATable);
  // A class without a table is reported as a missing article, with a null table.
  if (!table) throw EExceptionArticleInexistant(nullptr, ANumero);
  return table->IdentParNumeroArticleExistant(ANumero);
}

uint32_t TBaseXi::NumeroArticleParIdent(const TClasse& ATable, uint32_t AIdent) {
  TXiClientServeur_* table = TableDeClasse(ATable);
  if (!table) throw EExceptionArticleInexistant(nullptr, AIdent);
  return table->NumeroArticleParIdentExistant(AIdent);
}

void TBaseXi::AjouterGestionnaireArticlesInitiaux(
    const TClasse& AClasse, IPtr<IGestionnaireArticlesInitiaux> AGestionnaire) {
  // On a duplicate, emplace leaves the first manager in place, and the refused one receives no
  // provider.
  const auto [entree, ajoute] = FGestionnairesArticlesInitiaux.emplace(&AClasse, AGestionnaire);
  if (!ajoute) throw EListError(u"Doublons non autorisés");
  entree->second->SetFournisseur(FFournisseurArticlesInitiaux);
}

void TBaseXi::SetFournisseurArticlesInitiaux(IPtr<IInterface> AFournisseur) {
  FFournisseurArticlesInitiaux = std::move(AFournisseur);
  for (const auto& [classe, gestionnaire] : FGestionnairesArticlesInitiaux)
    gestionnaire->SetFournisseur(FFournisseurArticlesInitiaux);
}

void TBaseXi::CreerArticlesInitiaux(const TClasse* AClasse, bool ASansCreation) {
  if (!AClasse) {
    for (const TPossede<TXiClientServeur_>& table : FTables)
      CreerArticlesInitiaux(&table->ClasseTable(), ASansCreation);
    return;
  }
  const auto gestionnaire = FGestionnairesArticlesInitiaux.find(AClasse);
  TXiClientServeur_* table = TableDeClasse(*AClasse);
  if (gestionnaire == FGestionnairesArticlesInitiaux.end() || !table) return;
  const int32_t nombreAvant = table->NombreArticles();
  auto* notes = FObjetsParClasse.Get<TGestionArticlesInitiauxEtCommandes>(true);
  // All the tables are counted, not just this one, because a manager may also create articles
  // elsewhere.
  const std::vector<int32_t> compteurs = notes ? notes->CompterArticles() : std::vector<int32_t>();
  // This reference keeps the manager alive during the pass, even if its entry leaves the map.
  const IPtr<IGestionnaireArticlesInitiaux> courant = gestionnaire->second;
  try {
    courant->PreparerArticlesInitiaux(ASansCreation);
    courant->CreerArticlesInitiaux(ASansCreation);
    if (!ASansCreation) courant->TerminerArticlesInitiaux(nombreAvant);
  } catch (const std::exception&) {
    // A failed manager ends its pass; what it created stays.
  }
  // Outside the try, so articles created before a failure are noted too: a table that went from 2
  // to 5 articles has its class recorded even if the pass then threw.
  if (notes) notes->NoterArticlesCrees(compteurs);
}

void TBaseXi::PreparerReferencements() {
  for (const TPossede<TXiClientServeur_>& table : FTables) table->SetAssocGenres(&FAssocGenres);
  // A separate loop, so that the kinds are set on all the tables before the first one declares its
  // references.
  for (const TPossede<TXiClientServeur_>& table : FTables) table->DeclarerReferencements();
  for (const TPossede<TRequetesXi>& requetes : FRequetes) requetes->SetAssocGenres(&FAssocGenres);
}

void TBaseXi::RestreindreReferencements() {
  for (const TPossede<TXiClientServeur_>& table : FTables) table->RestreindreReferencements();
}

void TBaseXi::ViderTables() {
  assert(SurThreadProprietaire());
  for (const TPossede<TXiClientServeur_>& table : FTables) table->Vider();
  FObjetsTransactionnels.Vider();
}

bool TBaseXi::TryGetService(const TGUID& AGuid, IPtr<IInterface>& AService) const {
  // Cleared first, so that without an interlocutor the caller gets null and not an earlier value.
  AService = nullptr;
  return FInterlocuteur && FInterlocuteur->GetListeProxies().TryGetServiceDeGuid(AGuid, AService);
}

IPtr<IInterface> TBaseXi::GetService(const TGUID& AGuid) const {
  IPtr<IInterface> service;
  if (!TryGetService(AGuid, service)) LeverProxyNonRecense(AGuid);
  return service;
}

void TBaseXi::PurgerArticlesNonReferences() {
  for (const TClasse* classe : ClassesAPurger()) {
    TXiClientServeur_* table = TableDeClasse(*classe);
    if (!table) continue;
    for (uint32_t numero : table->GetNumerosArticles()) {
      // Tested once per purge: an article whose last reference goes after this test stays until
      // another purge. The order of ClassesAPurger therefore matters.
      if (table->NombreReferences(numero) != 0) continue;
      try {
        // Deleted one at a time, so that a refusal costs only this article.
        table->Supprimer({&numero, 1});
      } catch (const Exception&) {
        // The purge goes on with the next article.
      }
    }
  }
}

void TSetupBaseXi::DemarrerTransaction(TypeTransactionBaseXi& ATransaction, TBaseXi& ABase) {
  assert(ABase.SurThreadProprietaire());
  // Forgets earlier table transactions without ending them; the caller must have committed or
  // rolled them back before.
  ATransaction.Tables.clear();
  for (const TPossede<TXiClientServeur_>& table : ABase.FTables)
    ATransaction.Tables.push_back(table->DebutTransaction());
  ATransaction.Objets = &ABase.FObjetsTransactionnels;
  ATransaction.Objets->DebutTransaction();
}
