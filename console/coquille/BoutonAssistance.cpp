/*
 * Builds a button coloured from the skin service's window colours, which places itself in the
 * title panel that owns it.
 */
#include "console/coquille/BoutonAssistance.h"

#include "CommunProduits/Base/ChainesRessources.h"

KZ_CHAINE_RESSOURCE(BoutonAssistance, Caption, u"Assistance");

// ASkins is copied, not moved, into the delegated call, since the same argument list still reads
// the colours through it.
TBoutonAssistance::TBoutonAssistance(TCleComposant ACle, TComponent* AOwner,
                                     IPtr<IGestionSkin> ASkins)
    : TBoutonAssistance(ACle, AOwner, ASkins, ASkins->GetJeuCouleursFenetre()) {}

TBoutonAssistance::TBoutonAssistance(TCleComposant ACle, TComponent* AOwner,
                                     IPtr<IGestionSkin> ASkins, const TJeuxCouleurs& AJeu)
    : TBoutonSansImageEcranPrincipaux(ACle, AOwner, ChargerChaine(BoutonAssistance_RS_Caption),
                                      AJeu.CouleurSombre, AJeu.CouleurMoyen, AJeu.CouleurSombre),
      FSkins(std::move(ASkins)) {
  SetName(u"BtnAssistanceAdminConnexionSrvEcranPri");
}

void TBoutonAssistance::AfterConstruction() {
  // With another owner or none the cast gives null, and the button is not placed here.
  TBoutonSansImageEcranPrincipaux::AfterConstruction();
  // Its parent's height less 4 comes with the parent (TBoutonSansImageEcranPrincipaux).
  if (auto* titre = dynamic_cast<TKzPanelTitre*>(GetOwner())) titre->AjouterControle(this, 1, 5);
}
