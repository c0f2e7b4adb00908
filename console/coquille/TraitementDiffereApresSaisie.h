#pragma once

#include "CommunProduits/Application/TraitementDiffere.h"

class TWinControl;

// Work that waits until no inline edit runs and no other window of the program is open: creating
// it already ends the edit and closes those windows (FermetureFenetres.h), and each pass of its
// queue closes what has appeared since; it runs at the first pass that finds nothing to close.
// Descendants give Executer. Thread: main thread.
class TTraitementDiffereApresSortieSaisieEtFermetureFiches : public TTraitementDiffere {
 public:
  KZ_CLASSE(TTraitementDiffereApresSortieSaisieEtFermetureFiches, TTraitementDiffere)
  // AAGarder (usually the main form) stays open; null: only the main form stays, and the
  // processing runs at the first pass without waiting. It must outlive the processing's run.
  explicit TTraitementDiffereApresSortieSaisieEtFermetureFiches(TWinControl* AAGarder);

  uint8_t Etat(bool AArretEnCours) override;

 private:
  TWinControl* FAGarder;
};
