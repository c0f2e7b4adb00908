#pragma once

#include "console/coquille/FenetrePrincipaleCommune.h"

class TKzPanelTitre;

// The console's main window, least form: captioned with the application's display name, a title
// band across its top; an idle application service of indifferent priority while it lives.
// Thread: main thread.
class TFormePrincipaleAdminServeur : public TKzFenetrePrincipaleCommune {
 public:
  KZ_CLASSE(TFormePrincipaleAdminServeur, TKzFenetrePrincipaleCommune)
  TFormePrincipaleAdminServeur(TCleComposant ACle, TComponent* AOwner);

  TKzPanelTitre* GetPanelTitre() const { return FPanelTitre; }

 protected:
  void DoCreate() override;
  void ActualiserPeriodiquement() override {}

 private:
  TKzPanelTitre* FPanelTitre = nullptr;  // owned by the form
};
