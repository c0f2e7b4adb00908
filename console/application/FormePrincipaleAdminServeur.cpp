#include "console/application/FormePrincipaleAdminServeur.h"

#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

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
  TServicesApplication::Ajouter(IPtr<IServiceVesk>(this), dsiIdle, psiIndifferent, true);
}
