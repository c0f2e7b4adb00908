/*
 * Adds windows to the low-level update client: the constructor fills in what its creator left out,
 * and AutoriserArretPourMaj answers the request to stop. That answer passes up to three gates in
 * order: no inline edit, the user's agreement when it is asked for, then the base class. The first
 * refusal ends it with its reason.
 */
#include "console/coquille/ClientBasNiveauSvcMajGraphique.h"

#include "CommunProduits/Affichage/Controles/GestionSaisies.h"
#include "CommunProduits/Affichage/Dialogues/PatienceInterlocuteur.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Widgets/Dialogues/BoitesCasesACocher.h"
#include "CommunProduits/Affichage/Widgets/Dialogues/DelaiBoite.h"
#include "CommunProduits/Base/ChainesRessources.h"

KZ_CHAINE_RESSOURCE(ClientBasNiveauSvcMajGraphique, SaisieEnCours, u"Une saisie est en cours.");
KZ_CHAINE_RESSOURCE(ClientBasNiveauSvcMajGraphique, ConfirmationArret,
                    u"Le service de mise à jour demande l'arrêt de l'application pour installer "
                    u"une version plus récente. Cliquez sur \"Annuler\" si vous souhaitez "
                    u"annuler cette installation.");
KZ_CHAINE_RESSOURCE(ClientBasNiveauSvcMajGraphique, InstallationAnnulee,
                    u"L'installation a été annulée par l'utilisateur.");

namespace {

// ACreation is a copy, so filling in the stop leaves the caller's record unchanged.
TypeCreationClientSvcMaj CreationGraphique(TypeCreationClientSvcMaj ACreation) {
  if (!ACreation.TerminerApplication)
    ACreation.TerminerApplication = [] { Application()->Terminate(); };
  return ACreation;
}

IPtr<IGestionAttenteMaxInterlocuteur> GestionAttenteGraphique(
    const TypeCreationClientSvcMaj& ACreation) {
  if (ACreation.GestionAttente) return ACreation.GestionAttente;
  return CreerReference<IGestionAttenteMaxInterlocuteur, TPatienceInterlocuteur>(true);
}

}  // namespace

// Both helpers read the same record and neither moves from it, so the order in which the two
// arguments are evaluated does not matter.
TClientBasNiveauSvcMajGraphique::TClientBasNiveauSvcMajGraphique(TypeCreationClientSvcMaj ACreation)
    : TClientBasNiveauSvcMaj(CreationGraphique(ACreation), GestionAttenteGraphique(ACreation)) {}

bool TClientBasNiveauSvcMajGraphique::AutoriserArretPourMaj(bool AConfirmer, String& ARaisonRefus) {
  // Tested first and whatever AConfirmer says, so an edit under way refuses the stop even when no
  // confirmation is wanted.
  if (TSingletonGestionSaisies::EstEnSaisie()) {
    ARaisonRefus = ChargerChaine(ClientBasNiveauSvcMajGraphique_RS_SaisieEnCours);
    return false;
  }
  if (AConfirmer) {
    auto* boite = CreerComposant<TKzConfirmationNCheckBoxAvecDelai>(Application()->GetMainForm(),
                                                                    TKzBDBoutons{KzBOK, KzBCancel});
    // Kept outside the box, because the box is destroyed before the answer is tested.
    bool confirme = false;
    try {
      Supports<INCheckBoxable>(boite)->SetTexteMessage(
          ChargerChaine(ClientBasNiveauSvcMajGraphique_RS_ConfirmationArret));
      boite->GetDelai()->SetDelai(kDelaiConfirmationArret);
      boite->Executer(true);
      // The countdown's end presses OK; the close box stops nothing either.
      confirme = boite->BoutonPresse == KzBOK;
    } catch (...) {
      Detruire(boite);
      throw;
    }
    Detruire(boite);
    if (!confirme) {
      ARaisonRefus = ChargerChaine(ClientBasNiveauSvcMajGraphique_RS_InstallationAnnulee);
      return false;
    }
  }
  return TClientBasNiveauSvcMaj::AutoriserArretPourMaj(AConfirmer, ARaisonRefus);
}
