/*
 * Turns the login events of a managed server into actions on its user sessions. The object is
 * subscribed from its constructor to its destructor; a successful login opens a session, and a
 * ready user base queues a deferred treatment. That treatment's Etat answers 0 to run, 1 to wait
 * or 2 to be dropped, and Executer then logs in again with the stored credentials.
 */
#include "console/application/GestionCreationSessionUtilisateur.h"

#include "CommunProduits/Base/Guid.h"

TGestionCreationSessionUtilisateur::TGestionCreationSessionUtilisateur(
    TGestionServeurAdministreSignale& AEntite)
    : TImplemente(false), FEntite(AEntite) {
  FEntite.GetInvocateurEvenementsLogin()->Ajouter(IPtr<IInterface>(CommeInterface()));
}

TGestionCreationSessionUtilisateur::~TGestionCreationSessionUtilisateur() {
  // The subscription must end here: the object is not counted, so an entry left in the invoker
  // would not keep it alive and would point to a destroyed subscriber.
  FEntite.GetInvocateurEvenementsLogin()->Retirer(IPtr<IInterface>(CommeInterface()));
}

void TGestionCreationSessionUtilisateur::SurServeurBaseUtilisateursPret() {
  // Locking erases the stored credentials, so a silent login on a locked entity would have nothing
  // to send.
  if (!FEntite.EstConnecte() || FEntite.EstVerrouille()) return;
  if (const IPtr<IGestionTraitementDiffere>& gestion = FEntite.GetGestionTraitementDiffere())
    gestion->Ajouter(
        CreerReference<ITraitementDiffere, TTraitementDiffereCreerSessionComplete>(FEntite),
        true);
}

void TGestionCreationSessionUtilisateur::SurReussiteLogin(const TypeLoginOffusque&,
                                                          const TGUID& AIdSession,
                                                          uint32_t AIdentUtilisateur) {
  const IPtr<IInformationApplication>& information = FEntite.GetInformationApplication();
  FEntite.GetSessions()->OuvrirSessionClientExecutable(
      information->GetProduit(), information->GetGenreApplication(),
      information->GetVersionApplication(), u"", true, TGUID(), false, AIdSession, NouveauGuid(),
      TGUID(), nullptr, static_cast<uint8_t>(TypeStatutConnexion::DemandeModif),
      static_cast<uint8_t>(TypeStatutConnexion::AutoriseModif), 0, AIdentUtilisateur, 0,
      ML_ModeAdministratif, true, 0);
}

void TGestionCreationSessionUtilisateur::SurDeLogin(bool ASurVerrouillage) {
  // Only a lock, which passes true, is told to the relay. A service that cannot be found is passed
  // over, so that locking goes on without it.
  if (!ASurVerrouillage) return;
  IPtr<IServiceASAuthentificationAsync> service;
  if (FEntite.TryGetService(service)) service->SeDeloguer();
}

TTraitementDiffereCreerSessionComplete::TTraitementDiffereCreerSessionComplete(
    TGestionServeurAdministreSignale& AEntite)
    : TTraitementDiffereAbonneEntiteAdministrable(&AEntite) {
  FNom = u"TTraitementDiffereCreerSessionComplete";
}

TGestionServeurAdministreSignale* TTraitementDiffereCreerSessionComplete::Entite() const {
  // Only ever made on a signalled managed server.
  return static_cast<TGestionServeurAdministreSignale*>(GetEntite());
}

uint8_t TTraitementDiffereCreerSessionComplete::Etat(bool AArretEnCours) {
  TGestionServeurAdministreSignale* entite = Entite();
  if (AArretEnCours || !entite) return 2;
  try {
    IPtr<IServiceASAuthentification> service;
    if (!entite->TryGetService(service)) return 1;
    switch (service->BaseUtilisateursPrete()) {
      case EBUP_Prete:
        return 0;
      case EBUP_EnAttente:
        return 1;
      default:
        return 2;
    }
  } catch (const Exception&) {
    // An error counts as "not yet" rather than as a refusal, so the treatment stays queued and
    // asks again.
    return 1;
  }
}

void TTraitementDiffereCreerSessionComplete::Executer() {
  // The entity is looked up again, since it may have gone after Etat answered 0.
  if (TGestionServeurAdministreSignale* entite = Entite()) entite->ReconnecterAvecCreditsStockes(true);
}
