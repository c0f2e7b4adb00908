/*
 * Takes the queue's answer from the closing call itself, which both closes windows and tells
 * whether to wait; a shutdown is tested first and closes nothing.
 */
#include "console/coquille/TraitementDiffereApresSaisie.h"

#include "console/coquille/FermetureFenetres.h"

TTraitementDiffereApresSortieSaisieEtFermetureFiches::
    TTraitementDiffereApresSortieSaisieEtFermetureFiches(TWinControl* AAGarder)
    : FAGarder(AAGarder) {
  SortirSaisieEtFermerFenetres(FAGarder);
}

uint8_t TTraitementDiffereApresSortieSaisieEtFermetureFiches::Etat(bool AArretEnCours) {
  if (AArretEnCours) return 2;
  if (FAGarder && SortirSaisieEtFermerFenetres(FAGarder)) return 1;
  return 0;
}
