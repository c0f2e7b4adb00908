/*
 * Opening a level only raises a counter; the state is copied at the first change and chained to
 * the previous copy. Commit and rollback each close the innermost level, taken from the counter
 * while it is positive and otherwise from the newest copy.
 */
#include "relay/base/Tables/ObjetsTransactionnels.h"

void TObjetTransactionnel::ValiderTransaction() {
  if (FNiveauxSansCopie > 0) {
    --FNiveauxSansCopie;
    return;
  }
  if (!FDerniereCopie) return;
  if (FDerniereCopie->NiveauxSansCopie > 0) {
    // The level below had no change: the copy now serves it.
    --FDerniereCopie->NiveauxSansCopie;
    return;
  }
  std::unique_ptr<TCopie> copie = std::move(FDerniereCopie);
  FDerniereCopie = std::move(copie->Precedente);
  AvantLiberationCopie(*copie);
}

void TObjetTransactionnel::AnnulerTransaction() {
  if (FNiveauxSansCopie > 0) {
    --FNiveauxSansCopie;
    return;
  }
  if (!FDerniereCopie) {
    AnnulerHorsTransaction();
    return;
  }
  std::unique_ptr<TCopie> copie = std::move(FDerniereCopie);
  CopierEtat(*copie);
  // With two levels open and one change, the copy holds 1: after the rollback one copy-less level
  // remains open.
  FNiveauxSansCopie = copie->NiveauxSansCopie;
  FDerniereCopie = std::move(copie->Precedente);
  AvantLiberationCopie(*copie);
}

void TObjetTransactionnel::SauvegarderAvantModification() {
  if (FNiveauxSansCopie <= 0) return;
  std::unique_ptr<TCopie> copie = CopierEtatCourant();
  copie->NiveauxSansCopie = FNiveauxSansCopie - 1;
  copie->Precedente = std::move(FDerniereCopie);
  FNiveauxSansCopie = 0;
  FDerniereCopie = std::move(copie);
}
