#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// An object outside the tables that takes part in the database's nested transactions: it keeps a
// chain of saved copies of its state, one per level in which it changed, restored on rollback and
// dropped on commit. Levels come strictly nested from the database; the object never opens one.
// Thread: the database's.
class TObjetTransactionnel : public TObjetInterfacable {
 public:
  KZ_CLASSE(TObjetTransactionnel, TObjetInterfacable)

  using TObjetInterfacable::TObjetInterfacable;

  // Hooks, empty here.
  virtual void AnnulerHorsTransaction() {}
  virtual void Vider() {}

  virtual void DebutTransaction() { ++FNiveauxSansCopie; }
  virtual void ValiderTransaction();
  virtual void AnnulerTransaction();
  bool EnTransaction() const { return FNiveauxSansCopie > 0 || FDerniereCopie; }

 protected:
  // A saved copy: the state before the first change of its level (held by the concrete class's
  // copy type), the number of copy-less levels open below that level, and the previous copy.
  struct TCopie {
    virtual ~TCopie() = default;
    int32_t NiveauxSansCopie = 0;
    std::unique_ptr<TCopie> Precedente;
  };

  // To call before the state changes: in a level that has no copy yet, saves one.
  void SauvegarderAvantModification();
  // A copy holding the current state.
  virtual std::unique_ptr<TCopie> CopierEtatCourant() const = 0;
  // Takes the state back from a copy.
  virtual void CopierEtat(const TCopie& ASource) = 0;
  // Called on a copy just before it is freed; empty here.
  virtual void AvantLiberationCopie(TCopie& ACopie) { (void)ACopie; }
  // Rolls back every level still open: a class holding state calls it in its destructor, while
  // its CopierEtat still runs.
  void AnnulerToutesTransactions() {
    while (EnTransaction()) AnnulerTransaction();
  }

 private:
  int32_t FNiveauxSansCopie = 0;
  std::unique_ptr<TCopie> FDerniereCopie;
};

// The state of a concrete transactional object: a copyable struct, copied whole on each save and
// restore. Destroying the object inside transactions restores every saved state first.
template <class TEtat>
class TObjetTransactionnelAvecEtat : public TObjetTransactionnel {
 public:
  using TObjetTransactionnel::TObjetTransactionnel;
  ~TObjetTransactionnelAvecEtat() override { AnnulerToutesTransactions(); }

  const TEtat& Etat() const { return FEtat; }

 protected:
  // The state to change, saved first when the level has no copy yet.
  TEtat& EtatAModifier() {
    SauvegarderAvantModification();
    return FEtat;
  }

  struct TCopieEtat : TCopie {
    explicit TCopieEtat(TEtat AEtat) : Etat(std::move(AEtat)) {}
    TEtat Etat;
  };
  std::unique_ptr<TCopie> CopierEtatCourant() const override {
    return std::make_unique<TCopieEtat>(FEtat);
  }
  void CopierEtat(const TCopie& ASource) override {
    FEtat = static_cast<const TCopieEtat&>(ASource).Etat;
  }

 private:
  TEtat FEtat{};
};

// The transactional objects of a database, not owned; null entries are skipped.
class TListeObjetsTransactionnels {
 public:
  void Ajouter(TObjetTransactionnel* AObjet) { FObjets.push_back(AObjet); }
  const std::vector<TObjetTransactionnel*>& Objets() const { return FObjets; }

  void Vider() { PourChaque(&TObjetTransactionnel::Vider); }
  void DebutTransaction() { PourChaque(&TObjetTransactionnel::DebutTransaction); }
  void ValiderTransaction() { PourChaque(&TObjetTransactionnel::ValiderTransaction); }
  void AnnulerTransaction() { PourChaque(&TObjetTransactionnel::AnnulerTransaction); }

 private:
  void PourChaque(void (TObjetTransactionnel::*AOperation)()) {
    for (TObjetTransactionnel* objet : FObjets)
      if (objet) (objet->*AOperation)();
  }

  std::vector<TObjetTransactionnel*> FObjets;
};
