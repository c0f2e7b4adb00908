#include "console/application/FormePrincipaleAdminServeur.h"

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "console/coquille/BoutonAssistance.h"
#include "console/coquille/FicheAssistance.h"
#include "console/coquille/FournisseurAssistanceSansAction.h"

TFormePrincipaleAdminServeur::TFormePrincipaleAdminServeur(TCleComposant ACle, TComponent* AOwner)
    : TKzFenetrePrincipaleCommune(ACle, AOwner, CreateNew) {}

void TFormePrincipaleAdminServeur::DoCreate() {
  TKzFenetrePrincipaleCommune::DoCreate();
  SetCaption(
      TSingletonDictionnaireExtensions::Get<IInformationApplication>()->GetLibelleApplication());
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
  FVerrouillage =
      TSingletonDictionnaireExtensions::Get<IVerrouillageAdministrationAuthentification>(true);
  if (FVerrouillage) {
    FVerrouillage->InitialiserBoutonVerrou(*FBoutonVerrou);
    FVerrouillage->MettreAJourBoutonVerrou(*FBoutonVerrou);
    FVerrouillage->GetEvenementChangementVerrouillage()->Ajouter(
        TEvenementNotificationChangementVerrouillageIU(
            this, &TFormePrincipaleAdminServeur::SurChangementVerrou));
  }
  if (const auto skins = TSingletonDictionnaireExtensions::Get<IGestionSkin>(true)) {
    // No server is active yet to give the window its colours: the neutral skin's.
    skins->SetJeuCouleursFenetre(skins->GetJeuCouleursSkin(1));
    CreerComposantDans(FBoutonAssistance, FPanelTitre, skins);
    FBoutonAssistance->OnClick =
        TNotifyEvent(this, &TFormePrincipaleAdminServeur::SurClicAssistance);
  }
  TServicesApplication::Ajouter(IPtr<IServiceVesk>(this), dsiIdle, psiIndifferent, true);
}

void TFormePrincipaleAdminServeur::AvantDestruction() {
  if (FVerrouillage) {
    FVerrouillage->ActiverVerrouillageAuto(false);
    FVerrouillage->GetEvenementChangementVerrouillage()->Retirer(
        TEvenementNotificationChangementVerrouillageIU(
            this, &TFormePrincipaleAdminServeur::SurChangementVerrou));
    FVerrouillage = nullptr;
  }
  TKzFenetrePrincipaleCommune::AvantDestruction();
}

void TFormePrincipaleAdminServeur::AvantAffichage() {
  if (FVerrouillage) FVerrouillage->ActiverVerrouillageAuto(true);
}

void TFormePrincipaleAdminServeur::SurClicVerrou(TObject*) {
  if (!FVerrouillage) return;
  if (!FVerrouillage->EstVerrouille()) FVerrouillage->SetVerrouille(true);
  FVerrouillage->MettreAJourBoutonVerrou(*FBoutonVerrou);
}

void TFormePrincipaleAdminServeur::SurChangementVerrou(bool) {
  FVerrouillage->MettreAJourBoutonVerrou(*FBoutonVerrou);
}

void TFormePrincipaleAdminServeur::SurClicAssistance(TObject*) {
  const auto fournisseur = CreerReference<TFournisseurAssistanceSansAction>();
  TFicheAssistance::Afficher(this, *FBoutonAssistance->GetGestionSkin(), *fournisseur);
}
