/*
 * Adds nested transactions and simulation to the database object. Starting a transaction makes it
 * current, with the previous one as its parent; ending it makes the parent current again. Commands
 * gathered in a nested transaction move up to its parent on commit, and the outermost commit sends
 * them to the writer and the notifier. A command that arrives during a transaction is refused and
 * replayed once the outermost one ends. Transactions must end innermost first: ending one while
 * another is current rolls back and throws.
 */
#include "relay/base/NetBaseTrans.h"

#include <cstdio>

#include "CommunProduits/Base/Format.h"
#include "relay/base/Erreurs/AccumulationErreurs.h"

namespace {

void NotifierTransaction(TNetBase& ABase, ITransactionBase& ATransaction,
                         TypeEvenementTransaction AEvenement) {
  ABase.GetEvenements().GetInvocateur<TEvenementTransaction>()->GetInvocateur()(ATransaction,
                                                                               AEvenement);
}

}  // namespace

// -- TNetTransaction

TNetTransaction::TNetTransaction(TNetBaseTrans& ABase, bool ASimulation)
    : TImplemente(true), FBase(ABase), FParent(ABase.GetTransactionCourante()) {
  // The parent is whichever transaction is current at construction, so this must run before
  // CreerTransaction installs the new one. A parent at level 2 gives level 3.
  if (FParent) {
    FNiveau = FParent->Niveau() + 1;
    // A simulated parent decides the case whatever ASimulation says. Under a real parent,
    // ASimulation = true marks the start of a simulation, and false leaves the transaction outside
    // one.
    FCas = FParent->EstSimulation() ? TypeCasSimuRollback::cRollbackRestantSimu
           : ASimulation            ? TypeCasSimuRollback::cRollBackSortieSimu
                                    : TypeCasSimuRollback::cRollbackHorsSimu;
  } else if (ASimulation) {
    FCas = TypeCasSimuRollback::cRollBackSortieSimu;
  }
  if (TBaseXi* xi = FBase.GetBaseXi()) TSetupBaseXi::DemarrerTransaction(FXi, *xi);
}

TNetTransaction::~TNetTransaction() {
  FXi.Oublier();
  if (FRejouer) {
    // Cleared before the call, as in Terminer, so one request leads to one replay at most.
    FRejouer = false;
    try {
      FBase.RejouerCommandesRetenues();
    } catch (const Exception&) {
      // A destructor lets nothing out; the replay failed already for its own caller.
    }
  }
}

void TNetTransaction::DemarrerTransaction(IPtr<ITransactionBase>& ATransaction, bool ASimulation) {
  FBase.DemarrerTransaction(ATransaction, ASimulation);
}

// Compares levels to check that this transaction is the current one. If levels 1, 2 and 3 are open
// and level 1 is committed, 3 and 2 are rolled back, then 1 itself, and the exception is thrown.
// The nested Rollback returns from this check at once because the levels then match.
void TNetTransaction::VerifierFinTransaction() {
  IPtr<ITransactionBase> courante = FBase.GetTransactionCourante();
  if (courante && courante->Niveau() == FNiveau) return;
  char adresse[32];
  std::snprintf(adresse, sizeof adresse, "%p", static_cast<void*>(this));
  FBase.Tracer(u"oubli de fermeture de commit ou rollback transaction " + DepuisUtf8(adresse));
  const bool existait = courante != nullptr;
  // Each Rollback ends in Terminer, which makes the parent current, so the loop climbs one level
  // at a time.
  while ((courante = FBase.GetTransactionCourante()) && courante->Niveau() != FNiveau)
    courante->Rollback();
  if (existait && !FTerminee) Rollback();
  throw Exception(kMessageOubliFinTransaction);
}

// The local struct ends the transaction even if validation or a listener throws; otherwise it
// would stay current and block later commands.
void TNetTransaction::Commit() {
  VerifierFinTransaction();
  struct TFin {
    TNetTransaction& T;
    ~TFin() { T.Terminer(); }
  } fin{*this};
  FXi.Valider();
  NotifierTransaction(FBase, *this, TypeEvenementTransaction::evtTransactionCommit);
  if (!FCommandes.empty()) {
    // A nested commit only hands its commands to the parent, so they are still dropped if the
    // parent rolls back. Only a transaction without a parent sends them out.
    std::vector<TypeCommandeSerialisee> commandes = std::move(FCommandes);
    FCommandes.clear();
    if (auto parent = Supports<ITransactionNetBase>(FParent))
      parent->AjouterCommandes(commandes);
    else if (!FParent)
      FBase.DiffuserCommandes(commandes, false);
  }
}

void TNetTransaction::Rollback() {
  VerifierFinTransaction();
  struct TFin {
    TNetTransaction& T;
    ~TFin() { T.Terminer(); }
  } fin{*this};
  FXi.Annuler();
  NotifierTransaction(FBase, *this, TypeEvenementTransaction::evtTransactionRollback);
  // Commands gathered here, including those received from committed children, are discarded
  // without being sent.
  FCommandes.clear();
}

// Takes effect once; a second call returns immediately.
void TNetTransaction::Terminer() {
  if (FTerminee) return;
  FTerminee = true;
  const IPtr<ITransactionBase> garde(this);  // the base may hold the last reference
  // The parent becomes current before the replay, because ExecuterCommande refuses commands while
  // a transaction is open.
  FBase.SetTransactionCourante(FParent);
  // Balances the EntrerSimulation made by CreerTransaction, so the depth returns to its earlier
  // value.
  if (FCas != TypeCasSimuRollback::cRollbackHorsSimu) FBase.SortirSimulation();
  if (FRejouer) {
    FRejouer = false;
    FBase.RejouerCommandesRetenues();
  }
}

// -- TNetBaseTrans

class TNetBaseTrans::TRelais : public TImplemente<TObjetInterfacable, IBaseTrans> {
 public:
  KZ_CLASSE(TRelais, TObjetInterfacable)
  explicit TRelais(TNetBaseTrans* ABase) : TImplemente(true), Base(ABase) {}

  void DemarrerTransaction(IPtr<ITransactionBase>& ATransaction, bool ASimulation) override {
    // Once the base is gone, starting a transaction is an error, while the other calls do nothing
    // or answer null or false.
    if (!Base) throw Exception(u"Base libérée");
    Base->DemarrerTransaction(ATransaction, ASimulation);
  }
  IPtr<ITransactionBase> GetTransactionCourante() override {
    return Base ? Base->GetTransactionCourante() : nullptr;
  }
  void SetTransactionCourante(const IPtr<IInterface>& ATransaction) override {
    if (Base) Base->SetTransactionCourante(ATransaction);
  }
  bool ModificationsSimulees() override { return Base && Base->ModificationsSimulees(); }
  TPublisherBaseXi* GetGestionnaireEvenements() override {
    return Base ? Base->GetGestionnaireEvenements() : nullptr;
  }

  // Not owned. The relay is reference-counted and can outlive the base, whose destructor sets this
  // to null.
  TNetBaseTrans* Base;
};

TNetBaseTrans::~TNetBaseTrans() {
  FEcrivain = nullptr;
  FNotifiant = nullptr;
  // The link is removed only if it still points to this base's relay; one installed by another
  // base is left in place.
  if (TBaseXi* xi = GetBaseXi(); xi && FRelais && xi->BaseTrans() == FRelais)
    TSetupBaseXi::SetBaseTrans(*xi, nullptr);
  if (FRelaisObjet) FRelaisObjet->Base = nullptr;
}

// Created on first use and then reused. FRelais keeps the object alive; FRelaisObjet is a plain
// pointer to it, used to cut the link on destruction.
IPtr<IBaseTrans> TNetBaseTrans::GetRelaisBaseTrans() {
  if (!FRelais) {
    IPtr<TRelais> relais = CreerReference<TRelais>(this);
    FRelaisObjet = relais.get();
    FRelais = IPtr<IBaseTrans>(relais.get());
  }
  return FRelais;
}

// A working copy never installs its relay. For other bases, the previous object is unlinked before
// the inherited call, while GetBaseXi still returns it.
void TNetBaseTrans::AffecterBaseXi(TBaseXi* ABaseXi) {
  if (!(GetOptions() & kOptionNetBaseCopieTravail)) {
    if (TBaseXi* ancienne = GetBaseXi(); ancienne && ancienne != ABaseXi)
      TSetupBaseXi::SetBaseTrans(*ancienne, nullptr);
    if (ABaseXi) TSetupBaseXi::SetBaseTrans(*ABaseXi, GetRelaisBaseTrans());
  }
  TNetBase::AffecterBaseXi(ABaseXi);
}

void TNetBaseTrans::DemarrerTransaction(IPtr<ITransactionBase>& ATransaction, bool ASimulation) {
  IInterlocuteur* lie = InterlocuteurLie();
  // On a base linked to an image, only simulations may be started.
  if (!ASimulation && lie && lie->EstImage()) throw Exception(kMessageTransactionBaseDistante);
  ATransaction = CreerTransaction(ASimulation);
}

IPtr<ITransactionBase> TNetBaseTrans::CreerTransaction(bool ASimulation) {
  IPtr<TNetTransaction> transaction = CreerReference<TNetTransaction>(*this, ASimulation);
  // Made current before the simulation starts and before listeners are told, so they already see
  // the new transaction.
  FTransaction = IPtr<ITransactionNetBase>(transaction.get());
  if (transaction->EstSimulation()) EntrerSimulation();
  NotifierTransaction(*this, *transaction, TypeEvenementTransaction::evtTransactionDebut);
  return IPtr<ITransactionBase>(transaction.get());
}

void TNetBaseTrans::SetTransactionCourante(const IPtr<IInterface>& ATransaction) {
  FTransaction = Supports<ITransactionNetBase>(ATransaction);
}

bool TNetBaseTrans::ModificationsSimulees() {
  return TNetBase::ModificationsSimulees() || (FTransaction && FTransaction->EstSimulation());
}

TPublisherBaseXi* TNetBaseTrans::GetGestionnaireEvenements() {
  return GetBaseXi() ? &GetBaseXi()->Publisher() : nullptr;
}

// Rolls back the open transactions from the innermost outwards: with three levels open, three
// rollbacks run before the inherited Flush.
void TNetBaseTrans::Flush() {
  while (IPtr<ITransactionNetBase> transaction = FTransaction) transaction->Rollback();
  TNetBase::Flush();
}

void TNetBaseTrans::AffecterControleur(IPtr<IEcrivainDirectCommandesModifications> ADirect,
                                       IPtr<INotifiantCommandesModifications> ANotifiant) {
  // Comes first because the moves below empty both arguments.
  TNetBase::AffecterControleur(ADirect, ANotifiant);
  FEcrivain = std::move(ADirect);
  FNotifiant = std::move(ANotifiant);
}

void TNetBaseTrans::EntrerSimulation() {
  // Counts nested simulations rather than holding a flag, so ending an inner one does not end the
  // outer. The link is refreshed after the change, with the new depth in place.
  ++FProfondeurSimulation;
  LierInterlocuteur();
}

void TNetBaseTrans::SortirSimulation() {
  if (FProfondeurSimulation > 0) --FProfondeurSimulation;
  LierInterlocuteur();
}

// AForcer lets commands reach the writer while the controller is inactive; the notifier still
// requires an active controller.
void TNetBaseTrans::DiffuserCommandes(std::span<const TypeCommandeSerialisee> ACommandes,
                                      bool AForcer) {
  if (ACommandes.empty()) return;
  if ((AForcer || ControleurActif()) && FEcrivain) FEcrivain->EcrireCommandes(ACommandes);
  if (ControleurActif() && FNotifiant)
    FNotifiant->NotifierCommandes(ACommandes,
                                  GetInterlocuteur() ? GetInterlocuteur()->GetIdentifiant() : TGUID{});
}

void TNetBaseTrans::RejouerCommandesRetenues() {
  if (GetLectureEcritureCommandes())
    GetLectureEcritureCommandes()->ExecuterCommandesNonTraiteesCarTransaction(
        GestionnaireCommandes());
}

// Climbs the parents to the outermost transaction; returns null when none is open.
IPtr<ITransactionNetBase> TNetBaseTrans::TransactionRacine() {
  IPtr<ITransactionBase> transaction = FTransaction;
  while (transaction && transaction->GetTransactionParente())
    transaction = transaction->GetTransactionParente();
  return Supports<ITransactionNetBase>(transaction);
}

// -- TNetXiTrans

TNetBaseTrans* TNetXiTrans::BaseTrans() const { return dynamic_cast<TNetBaseTrans*>(Base()); }

IPtr<IResultat> TNetXiTrans::ExecuterCommande(IInterface* ACommande) {
  if (TNetBaseTrans* base = BaseTrans(); base && base->TransactionEnCours()) {
    // The request goes to the root, since after an inner transaction ends the command would still
    // be refused. The exception tells the caller that it was not executed now.
    if (IPtr<ITransactionNetBase> racine = base->TransactionRacine()) racine->RejouerCommandesEnFin();
    throw EExceptionTraitementCommandeSousTransaction(kMessageCommandeSousTransaction);
  }
  return TNetXi::ExecuterCommande(ACommande);
}

// Publishes one table operation: odd codes announce it beforehand, even ones afterwards, for
// creation (1, 2), modification (3, 4) and deletion (5, 6). A null AContenu gives an empty list of
// contents, not a list holding null.
void TNetXiTrans::Annoncer(uint8_t ACode, std::span<const uint32_t> ANumeros,
                           const void* AContenu) {
  TNetBaseTrans* base = BaseTrans();
  if (!base || !base->GetBaseXi() || !Table()) return;
  const void* contenus[1] = {AContenu};
  base->GetBaseXi()->Publisher().NotifierOperationXi(
      Table(), ACode, ANumeros, std::span<const void* const>(contenus, AContenu ? 1 : 0));
}

void TNetXiTrans::AvantCreation(const void* AContenu, uint32_t) {
  // The article has no number yet, so 0 is announced; ApresCreation gives the real one.
  const uint32_t zero = 0;
  Annoncer(1, {&zero, 1}, AContenu);
}
void TNetXiTrans::ApresCreation(uint32_t ANumero) { Annoncer(2, {&ANumero, 1}, nullptr); }
void TNetXiTrans::AvantModification(uint32_t ANumero, const void* AContenu) {
  Annoncer(3, {&ANumero, 1}, AContenu);
}
void TNetXiTrans::ApresModification(uint32_t ANumero) { Annoncer(4, {&ANumero, 1}, nullptr); }
void TNetXiTrans::AvantSuppression(std::span<const uint32_t> ANumeros) {
  Annoncer(5, ANumeros, nullptr);
}
void TNetXiTrans::ApresSuppression(std::span<const uint32_t> ANumeros) {
  Annoncer(6, ANumeros, nullptr);
}
