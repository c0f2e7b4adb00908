#pragma once

#include "console/coquille/FenetrePrincipaleCommune.h"
#include "console/coquille/VerrouillageAdmin.h"

class TBoutonAssistance;
class TKzFlatBoutonImage;
class TKzPanelTitre;

// The console's main window, least form: captioned with the application's display name, a title
// band across its top with the lock button and the "Assistance" button (a panel without actions
// yet); an idle application service of indifferent priority while it lives; the automatic lock
// armed once it shows. Thread: main thread.
class TFormePrincipaleAdminServeur : public TKzFenetrePrincipaleCommune {
 public:
  KZ_CLASSE(TFormePrincipaleAdminServeur, TKzFenetrePrincipaleCommune)
  TFormePrincipaleAdminServeur(TCleComposant ACle, TComponent* AOwner);

  TKzPanelTitre* GetPanelTitre() const { return FPanelTitre; }
  TKzFlatBoutonImage* GetBoutonVerrou() const { return FBoutonVerrou; }
  TBoutonAssistance* GetBoutonAssistance() const { return FBoutonAssistance; }

 protected:
  void AvantDestruction() override;
  void DoCreate() override;
  void AvantAffichage() override;
  void ActualiserPeriodiquement() override {}

 private:
  // Unlocked, the console locks; locked, the active server's entity would authenticate the user
  // again, and there is none yet.
  void SurClicVerrou(TObject* ASender);
  void SurChangementVerrou(bool AVerrou);
  void SurClicAssistance(TObject* ASender);

  IPtr<IVerrouillageAdministrationAuthentification> FVerrouillage;  // null without one registered
  TKzPanelTitre* FPanelTitre = nullptr;                              // owned by the form
  TKzFlatBoutonImage* FBoutonVerrou = nullptr;                       // owned by the form
  TBoutonAssistance* FBoutonAssistance = nullptr;                    // owned by the title panel
};
