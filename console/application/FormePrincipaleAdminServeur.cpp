#include "console/application/FormePrincipaleAdminServeur.h"

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "console/coquille/BoutonAssistance.h"
#include "console/coquille/FicheAssistance.h"
#include "console/coquille/FournisseurAssistanceSansAction.h"

TFormePrincipaleAdminServeur::TFormePrincipaleAdminServeur(TCleComposant ACle, TComponent* AOwner)
    : TKzFenetrePrincipaleCommune(ACle, AOwner, CreateNew) {}

void TFormePrincipaleAdminServeur::DoCreate() {
  TKzFenetrePrincipaleCommune::DoCreate();
  SetBounds(0, 0, 800, 600);
  CreerComposantDans(FPanelTitre, this);
  FPanelTitre->SetParent(this);
  FPanelTitre->SetAlign(alTop);
  FPanelTitre->SetNiveauTitre(TT_Principal);
  CreerComposantDans(FBoutonVerrou, this);
  FBoutonVerrou->SetParent(FPanelTitre);
  FBoutonVerrou->SetBounds(0, 0, 32, 32);
  FBoutonVerrou->OnClick = TNotifyEvent(this, &TFormePrincipaleAdminServeur::SurClicVerrou);
  FPanelTitre->AjouterControle(FBoutonVerrou, 1, 5);
  TServicesApplication::Ajouter(IPtr<IServiceVesk>(this), dsiIdle, psiIndifferent, true);
}

void TFormePrincipaleAdminServeur::DefinirServices(
    const TypeServicesFormePrincipaleAdminServeur& AServices) {
  FServices = AServices;
  if (FServices.Information) SetCaption(FServices.Information->GetLibelleApplication());
  if (const IPtr<IVerrouillageAdministrationAuthentification>& verrouillage =
          FServices.Verrouillage) {
    verrouillage->InitialiserBoutonVerrou(*FBoutonVerrou);
    verrouillage->MettreAJourBoutonVerrou(*FBoutonVerrou);
    verrouillage->GetEvenementChangementVerrouillage()->Ajouter(
        TEvenementNotificationChangementVerrouillageIU(
            this, &TFormePrincipaleAdminServeur::SurChangementVerrou));
  }
  if (const IPtr<IGestionSkin>& skins = FServices.GestionSkin) {
    // No server is active yet to give the window its colours: the neutral skin's.
    skins->SetJeuCouleursFenetre(skins->GetJeuCouleursSkin(1));
    CreerComposantDans(FBoutonAssistance, FPanelTitre, skins);
    FBoutonAssistance->OnClick =
        TNotifyEvent(this, &TFormePrincipaleAdminServeur::SurClicAssistance);
  }
}

void TFormePrincipaleAdminServeur::Personnaliser(bool ADistance,
                                                 const TypePersonnalisationAffichage& AAffichage) {
  FADistance = ADistance;
  FPersonnalisation = AAffichage;
}

void TFormePrincipaleAdminServeur::AvantDestruction() {
  if (const IPtr<IVerrouillageAdministrationAuthentification> verrouillage =
          std::move(FServices.Verrouillage)) {
    verrouillage->ActiverVerrouillageAuto(false);
    verrouillage->GetEvenementChangementVerrouillage()->Retirer(
        TEvenementNotificationChangementVerrouillageIU(
            this, &TFormePrincipaleAdminServeur::SurChangementVerrou));
  }
  FServices = {};
  TKzFenetrePrincipaleCommune::AvantDestruction();
}

void TFormePrincipaleAdminServeur::AvantAffichage() {
  if (FServices.Verrouillage) FServices.Verrouillage->ActiverVerrouillageAuto(true);
}

void TFormePrincipaleAdminServeur::SurClicVerrou(TObject*) {
  const IPtr<IVerrouillageAdministrationAuthentification>& verrouillage = FServices.Verrouillage;
  if (!verrouillage) return;
  if (!verrouillage->EstVerrouille()) verrouillage->SetVerrouille(true);
  verrouillage->MettreAJourBoutonVerrou(*FBoutonVerrou);
}

void TFormePrincipaleAdminServeur::SurChangementVerrou(bool) {
  FServices.Verrouillage->MettreAJourBoutonVerrou(*FBoutonVerrou);
}

void TFormePrincipaleAdminServeur::SurClicAssistance(TObject*) {
  const auto fournisseur = CreerReference<TFournisseurAssistanceSansAction>();
  TFicheAssistance::Afficher(this, *FBoutonAssistance->GetGestionSkin(), *fournisseur);
}
