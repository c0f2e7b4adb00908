#pragma once

#include "console/application/TraitementDiffereEntite.h"

// Asks for the login of the server that became the active one, queued by the main window: when it
// runs, only for an entity still there, locked, shown, and while the main window is not
// minimised.
//
// Thread: main thread.
class TTraitementDiffereDeverrouillerGestionServeurAdministre final
    : public TTraitementDiffereAbonneEntiteAdministrable {
 public:
  KZ_CLASSE(TTraitementDiffereDeverrouillerGestionServeurAdministre,
            TTraitementDiffereAbonneEntiteAdministrable)
  explicit TTraitementDiffereDeverrouillerGestionServeurAdministre(TEntiteAdministrable& AEntite);

  void Executer() override;
};

// The application's main window is minimised; false without one.
bool FenetrePrincipaleMinimisee();
