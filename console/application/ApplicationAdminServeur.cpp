#include "console/application/ApplicationAdminServeur.h"

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "console/application/FormePrincipaleAdminServeur.h"

TApplicationAdminServeur::TApplicationAdminServeur(
    const IPtr<IInformationApplication>& AInformationApplication,
    const IPtr<IContexteExecution>& AContexteExecution)
    : TApplicationCommuneGraphique(AInformationApplication, AContexteExecution, false) {}

void TApplicationAdminServeur::Initialiser() {
  TApplicationCommuneGraphique::Initialiser();
  IInformationApplication& information = *GetInformationApplication(false);
  IDossierSpecial& dossierSpecial = *GetDossierSpecial(false);
  TSingletonDictionnaireExtensions::Get<IListePersistanceParametresApplicatif>()
      ->AjouterPersistance(TPersistanceParametresApplicatif::CreateDansDossierApplication(
          information, dossierSpecial, nullptr));
  AjouterExtension(
      IGestionTraitementDiffere::IID,
      CreerReference<IGestionTraitementDiffere, TGestionTraitementDiffere>(
          [boucle = GetBouclePrincipale()] { return boucle->GetTerminaisonEnCours(); }));
}

void TApplicationAdminServeur::Finaliser() {
  SupprimerExtension(IGestionTraitementDiffere::IID);
  TApplicationCommuneGraphique::Finaliser();
}

void TApplicationAdminServeur::Demarrer() {
  TFormePrincipaleAdminServeur* forme = nullptr;
  CreerFiche(forme);
  forme->Show();
}
