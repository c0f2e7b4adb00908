#include "console/application/ApplicationAdminServeur.h"

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "console/application/FormePrincipaleAdminServeur.h"
#include "console/coquille/GestionRapportErreurAppGraphique.h"
#include "console/coquille/VerrouillageAdminAS.h"

namespace {

const TGUID kGuidsVerrouillage[] = {IVerrouillageAdministrationAuthentification::IID,
                                    IVerrouillageAdminAS::IID};

}  // namespace

TApplicationAdminServeur::TApplicationAdminServeur(
    const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<IContexteExecution>& AContexteExecution)
    : TApplicationCommuneGraphique(AInformationApplication, AContexteExecution, false) {}

void TApplicationAdminServeur::Initialiser() {
  TApplicationCommuneGraphique::Initialiser();
  const IPtr<IInformationApplication> information = GetInformationApplication(false);
  IDossierSpecial& dossierSpecial = *GetDossierSpecial(false);
  const IPtr<IPersistanceParametresApplicatif> parametres(
      TPersistanceParametresApplicatif::CreateDansDossierApplication(*information, dossierSpecial,
                                                                     nullptr));
  TSingletonDictionnaireExtensions::Get<IListePersistanceParametresApplicatif>()
      ->AjouterPersistance(parametres);
  const auto sessions = CreerReference<ISessionsClientsHttp, TSessionsClientsHttp>(
      *information, dossierSpecial, false);
  AjouterExtension(ISessionsClientsHttp::IID, sessions);
  AjouterExtension(IGestionRapportErreur::IID,
                   CreerReference<IGestionRapportErreur, TGestionRapportErreurAppGraphique>(
                       *GetBouclePrincipale(), information, sessions));
  AjouterExtension(IGestionTraitementDiffere::IID,
                   CreerReference<IGestionTraitementDiffere, TGestionTraitementDiffere>(
                       [boucle = GetBouclePrincipale()] {
                         return boucle->GetTerminaisonEnCours();
                       }));
  // No managed-server registry yet: the lock follows the active entity alone.
  AjouterExtensions(kGuidsVerrouillage,
                    CreerReference<IVerrouillageAdministrationAuthentification,
                                   TVerrouillageAdminAS>(IPtr<IGestionServeursAdministres>(),
                                                         parametres, nullptr));
}

void TApplicationAdminServeur::Finaliser() {
  for (const TGUID& guid : kGuidsVerrouillage) SupprimerExtension(guid);
  SupprimerExtension(IGestionTraitementDiffere::IID);
  SupprimerExtension(IGestionRapportErreur::IID);
  SupprimerExtension(ISessionsClientsHttp::IID);
  TApplicationCommuneGraphique::Finaliser();
}

void TApplicationAdminServeur::Demarrer() {
  TFormePrincipaleAdminServeur* forme = nullptr;
  CreerFiche(forme);
  forme->Show();
}
