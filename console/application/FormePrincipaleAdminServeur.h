#pragma once

#include "CommunProduits/Affichage/Controles/DonneesSkin.h"
#include "CommunProduits/Affichage/Controles/InterfaceMonsieurFiche.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "console/application/ListeServeursAdministresADistance.h"
#include "console/application/PersonnalisationAdminServeur.h"
#include "console/coquille/FenetrePrincipaleCommune.h"
#include "console/coquille/ServeursAdministres.h"
#include "console/coquille/VerrouillageAdmin.h"

class TBoutonAssistance;
class TKzFlatBoutonImage;
class TKzPanelTitre;

// What the application hands its main window once made.
struct TypeServicesFormePrincipaleAdminServeur {
  IPtr<ISessionsClientsHttp> Sessions;
  IPtr<IAttente> Attente;
  IPtr<IGestionTraitementDiffere> TraitementDiffere;
  IPtr<IListeServeursAdministresADistance> ListeServeursADistance;
  IPtr<IVerrouillageAdministrationAuthentification> Verrouillage;  // null: no lock button action
  IPtr<IGestionServeursAdministres> GestionServeursAdministres;
  IPtr<IGestionSkin> GestionSkin;  // null: no "Assistance" button
  IPtr<IInformationApplication> Information;
  IPtr<IMonsieurFiche> MonsieurFiche;
};

// The console's main window, least form: captioned with the application's display name, a title
// band across its top with the lock button and the "Assistance" button (a panel without actions
// yet); an idle application service of indifferent priority while it lives; the automatic lock
// armed once it shows. It keeps the services and the look the application hands it; the server
// bar, the pages and the banners come later. Thread: main thread.
class TFormePrincipaleAdminServeur : public TKzFenetrePrincipaleCommune {
 public:
  KZ_CLASSE(TFormePrincipaleAdminServeur, TKzFenetrePrincipaleCommune)
  TFormePrincipaleAdminServeur(TCleComposant ACle, TComponent* AOwner);

  // Once, before it shows.
  void DefinirServices(const TypeServicesFormePrincipaleAdminServeur& AServices);
  // ADistance: the console administers servers at a distance.
  void Personnaliser(bool ADistance, const TypePersonnalisationAffichage& AAffichage);

  const TypeServicesFormePrincipaleAdminServeur& GetServices() const { return FServices; }
  bool GetADistance() const { return FADistance; }
  const TypePersonnalisationAffichage& GetPersonnalisation() const { return FPersonnalisation; }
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

  TypeServicesFormePrincipaleAdminServeur FServices;  // released before the form goes
  TypePersonnalisationAffichage FPersonnalisation;
  bool FADistance = false;
  TKzPanelTitre* FPanelTitre = nullptr;            // owned by the form
  TKzFlatBoutonImage* FBoutonVerrou = nullptr;     // owned by the form
  TBoutonAssistance* FBoutonAssistance = nullptr;  // owned by the title panel
};
