/*
 * Hosts the connected-users list of a managed server's main server under a title panel.
 * InitialiserFrame looks for the information service, creates the list on it and registers the
 * page with the entity; each refresh then rereads the list and rebuilds the title from what the
 * list reports. AvantDestruction undoes this in reverse, starting with the registration.
 */
#include "console/application/FrameUtilisateursConnectesAS.h"

#include "CommunProduits/Affichage/Plateforme/Descriptions.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "console/application/ActionUtilisateursConnectesAS.h"
#include "console/pages/FrameUtilisateursConnectes.h"

KZ_CHAINE_RESSOURCE(FrameUtilisateursConnectesAS, Titre, u"Liste des utilisateurs connectés");
KZ_CHAINE_RESSOURCE(FrameUtilisateursConnectesAS, ModeExclusif, u" (*)");

namespace {

// The page's description: its size; its controls are made by InitialiserFrame.
[[maybe_unused]] const bool kDescriptionFrameUtilisateursConnectesAS = [] {
  EnregistrerDescription<TFrameUtilisateursConnectesAS>(
      [](TFrameUtilisateursConnectesAS& ACadre) { ACadre.SetBounds(0, 0, 640, 320); });
  return true;
}();

}  // namespace

TFrameUtilisateursConnectesAS::TFrameUtilisateursConnectesAS(
    TCleComposant ACle, TComponent* AOwner, TGestionServeurAdministreSignale& AEntite,
    IPtr<IGestionColonneApplication> AGestionColonne)
    : TImplemente(ACle, AOwner), FEntite(AEntite), FGestionColonne(std::move(AGestionColonne)) {}

void TFrameUtilisateursConnectesAS::InitialiserFrame() {
  TImplemente::InitialiserFrame();
  CreerComposantDans(PanelTitreConnections, this);
  PanelTitreConnections->SetParent(this);
  PanelTitreConnections->SetAlign(alTop);

  // service stays null when there is no interlocutor or when it offers no such service. The list
  // is created all the same, so the other methods can use it without a test.
  IPtr<IServiceInfosServeur> service;
  IPtr<IInterlocuteur> serveurPrincipal;
  if (FEntite.GetInterlocuteur(kRoleServeurPrincipal, serveurPrincipal) && serveurPrincipal) {
    // The main server's services are learnt at the first call that needs them.
    if (!serveurPrincipal->ProxiesCharges()) serveurPrincipal->ChargerProxies(nullptr);
    service = serveurPrincipal->GetListeProxies().TryGetService<IServiceInfosServeur>();
  }
  FFrameUtilisateurs = CreerComposant<TFrameUtilisateurConnecte>(this, service);
  FFrameUtilisateurs->SetAction(
      CreerReference<IActionAffichageUtilisateurConnecte, TActionUtilisateursConnectesAS>(FEntite));
  FFrameUtilisateurs->SetParent(this);
  FFrameUtilisateurs->SetAlign(alClient);
  FFrameUtilisateurs->SetGestionColonneApplication(FGestionColonne);
  AfficherTitre();
  FEntite.AjouterActualisable(IPtr<IActualisable>(this), false);
}

void TFrameUtilisateursConnectesAS::AvantDestruction() {
  // Unregistered first, because Actualiser uses the list without a null check and must not be
  // called once it is destroyed. The list goes before the base's teardown, and its pointer is
  // cleared so that it does not dangle.
  FEntite.EnleverActualisable(this, false);
  if (FFrameUtilisateurs) Detruire(FFrameUtilisateurs);
  FFrameUtilisateurs = nullptr;
  TImplemente::AvantDestruction();
}

void TFrameUtilisateursConnectesAS::Actualiser() {
  // The list comes first: the title depends on the exclusive mode found by this read.
  FFrameUtilisateurs->Actualiser();
  AfficherTitre();
}

// Starts again from the plain title each time, so the mark is never added twice and disappears
// when the mode ends.
void TFrameUtilisateursConnectesAS::AfficherTitre() {
  String titre = ChargerChaine(FrameUtilisateursConnectesAS_RS_Titre);
  if (FFrameUtilisateurs->GetServeurModeExclusif())
    titre += ChargerChaine(FrameUtilisateursConnectesAS_RS_ModeExclusif);
  PanelTitreConnections->SetCaption(titre);
}

TControl* TInstanciateurUtilisateurConnectesAS::CreerFrame(TComponent* AOwner) {
  return CreerComposant<TFrameUtilisateursConnectesAS>(AOwner, FServeur, FGestionColonne);
}
