#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "relay/base/NetBase.h"

// Where a transaction stands towards simulations: none, under one, or the one that begins it.
enum class TypeCasSimuRollback : uint8_t { cRollbackHorsSimu, cRollbackRestantSimu, cRollBackSortieSimu };

enum class TypeEvenementTransaction : uint8_t {
  evtTransactionDebut,
  evtTransactionCommit,
  evtTransactionRollback
};
// Subscribers register with the database's event dispatcher.
using TEvenementTransaction = TDelegue<void(ITransactionBase&, TypeEvenementTransaction)>;

inline constexpr char16_t kMessageOubliFinTransaction[] = u"GestionOubliFinTransaction";
inline constexpr char16_t kMessageTransactionBaseDistante[] =
    u"Il est impossible de démarrer une transaction sur une base distante.";

// A transaction with the commands produced inside it.
class ITransactionNetBase : public ITransactionBase {
 public:
  static constexpr TGUID IID{"{4EFC033F-B288-4A2A-9452-AB8150493605}"};
  using Parent = ITransactionBase;

  virtual void AjouterCommandes(std::span<const TypeCommandeSerialisee> ACommandes) = 0;
  // The commands held back meanwhile are replayed when this transaction ends.
  virtual void RejouerCommandesEnFin() = 0;
};

class TNetBaseTrans;

// One transaction over a database and its in-memory base: it drives the in-memory base's
// transaction, tells the subscribers, and hands its commands to its parent or, outermost, to the
// database. Counted; current from its creation until it ends.
class TNetTransaction : public TImplemente<TObjetInterfacable, ITransactionNetBase> {
 public:
  KZ_CLASSE(TNetTransaction, TObjetInterfacable)

  TNetTransaction(TNetBaseTrans& ABase, bool ASimulation);
  ~TNetTransaction() override;

  int32_t Niveau() override { return FNiveau; }
  void Rollback() override;
  void Commit() override;
  void DemarrerTransaction(IPtr<ITransactionBase>& ATransaction, bool ASimulation) override;
  IPtr<ITransactionBase> GetTransactionParente() override { return FParent; }
  bool EstSimulation() override { return FCas != TypeCasSimuRollback::cRollbackHorsSimu; }
  TypeCasSimuRollback CasSimulation() const { return FCas; }
  void AjouterCommandes(std::span<const TypeCommandeSerialisee> ACommandes) override {
    FCommandes.insert(FCommandes.end(), ACommandes.begin(), ACommandes.end());
  }
  void RejouerCommandesEnFin() override { FRejouer = true; }
  const std::vector<TypeCommandeSerialisee>& Commandes() const { return FCommandes; }

 private:
  // The transaction being ended must be the current one: otherwise the inner ones and this one
  // are rolled back and "GestionOubliFinTransaction" raised.
  void VerifierFinTransaction();
  void Terminer();

  TNetBaseTrans& FBase;
  int32_t FNiveau = 0;
  IPtr<ITransactionBase> FParent;
  TypeTransactionBaseXi FXi;
  TypeCasSimuRollback FCas = TypeCasSimuRollback::cRollbackHorsSimu;
  bool FRejouer = false;
  bool FTerminee = false;
  std::vector<TypeCommandeSerialisee> FCommandes;
};

// A database object with nested transactions: the transaction manager of its in-memory base.
class TNetBaseTrans : public TImplemente<TNetBase, IBaseTrans> {
 public:
  KZ_CLASSE(TNetBaseTrans, TNetBase)
  using TImplemente::TImplemente;
  ~TNetBaseTrans() override;

  // A non-simulation transaction of a base bound to a remote endpoint raises.
  void DemarrerTransaction(IPtr<ITransactionBase>& ATransaction, bool ASimulation) override;
  IPtr<ITransactionBase> GetTransactionCourante() override { return FTransaction; }
  void SetTransactionCourante(const IPtr<IInterface>& ATransaction) override;
  bool ModificationsSimulees() override;
  TPublisherBaseXi* GetGestionnaireEvenements() override;
  bool TransactionEnCours() override { return FTransaction != nullptr; }
  // Every open transaction is rolled back first, innermost first.
  void Flush() override;
  void AffecterControleur(IPtr<IEcrivainDirectCommandesModifications> ADirect,
                          IPtr<INotifiantCommandesModifications> ANotifiant) override;

  void EntrerSimulation();
  void SortirSimulation();
  // To the direct writer (forced, or while the controller is active) and, while it is active, to
  // the notifier.
  void DiffuserCommandes(std::span<const TypeCommandeSerialisee> ACommandes, bool AForcer);
  void RejouerCommandesRetenues();
  // The outermost open transaction, null without one.
  IPtr<ITransactionNetBase> TransactionRacine();
  // What the in-memory base holds of this one: it forwards here while this base lives, so that
  // the owner's release frees this base at once.
  IPtr<IBaseTrans> GetRelaisBaseTrans();

 protected:
  void AffecterBaseXi(TBaseXi* ABaseXi) override;
  virtual IPtr<ITransactionBase> CreerTransaction(bool ASimulation);

 private:
  class TRelais;

  IPtr<IBaseTrans> FRelais;
  TRelais* FRelaisObjet = nullptr;  // FRelais, to cut it off when this base goes
  IPtr<IEcrivainDirectCommandesModifications> FEcrivain;
  IPtr<INotifiantCommandesModifications> FNotifiant;
  IPtr<ITransactionNetBase> FTransaction;
};

// The persisted table of a transactional database: it announces each article operation to the
// in-memory base's subscribers (codes 1 to 6), and refuses commands from outside while a
// transaction is open, asking the outermost one to replay them when it ends.
class TNetXiTrans : public TNetXi {
 public:
  KZ_CLASSE(TNetXiTrans, TNetXi)
  using TNetXi::TNetXi;

  IPtr<IResultat> ExecuterCommande(IInterface* ACommande) override;

 protected:
  void AvantCreation(const void* AContenu, uint32_t AIdent) override;
  void ApresCreation(uint32_t ANumero) override;
  void AvantModification(uint32_t ANumero, const void* AContenu) override;
  void ApresModification(uint32_t ANumero) override;
  void AvantSuppression(std::span<const uint32_t> ANumeros) override;
  void ApresSuppression(std::span<const uint32_t> ANumeros) override;

 private:
  void Annoncer(uint8_t ACode, std::span<const uint32_t> ANumeros, const void* AContenu);
  TNetBaseTrans* BaseTrans() const;
};
