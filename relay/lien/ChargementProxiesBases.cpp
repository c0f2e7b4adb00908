/*
 * Each queued loader looks up its interlocutor by role and has it load its proxies between two
 * hooks that a subclass may override. The subscriber hears of it after the second hook, so an
 * error in either hook or in the load means no notice. Such an error meets the loader's own filter
 * first, then the list's journal, then the caller.
 */
#include "relay/lien/ChargementProxiesBases.h"

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/ServicesServeur/GestionDonneesAnnexesSession.h"

void TChargementProxiesBase::Charger(IAbonneChargementProxies* AAbonne) {
  const IPtr<IInterlocuteur> interlocuteur = GetInterlocuteurParRole(FRolePublic, FRoleRepli);
  if (!interlocuteur) {
    // Raised outside the try block, so DoitPropagerErreur has no say over a missing mandatory
    // interlocutor.
    if (FObligatoire) throw CreerExceptionInterlocuteurNonTrouve();
    return;
  }
  if (interlocuteur->ProxiesCharges()) return;
  try {
    AvantChargement(*interlocuteur);
    interlocuteur->ChargerProxies(nullptr);
    ApresChargement(*interlocuteur);
    if (AAbonne) AAbonne->SurChargementProxies(interlocuteur);
  } catch (const Exception& erreur) {
    if (DoitPropagerErreur(erreur)) throw;
  }
}

void TChargementProxiesBaseUti::AvantChargement(IInterlocuteur& AInterlocuteur) {
  const auto contexte = CreerReference<IContexteSerialisation, TContexteSerialisation>(
      AInterlocuteur.GetContexteSerialisationParent());
  // The registry goes into a new context created from the present parent, which must be installed
  // before ChargerProxies runs; hence this hook.
  contexte->SetInterface(kNomContexteGestionSessions, FGestionSessions.get());
  AInterlocuteur.SetContexteSerialisationParent(contexte);
}

void TChargementProxiesBases::AjouterProxiesBaseUti(
    const IPtr<IGestionSessionsUtilisateurs>& AGestionSessions) {
  AjouterProxiesACharger(
      CreerReference<IChargementProxiesBase, TChargementProxiesBaseUti>(AGestionSessions));
}

void TChargementProxiesBases::AjouterProxiesVevezo(bool AObligatoire) {
  AjouterProxiesACharger(
      CreerReference<IChargementProxiesBase, TChargementProxiesBaseVevezo>(AObligatoire));
}

void TChargementProxiesBases::ChargerProxiesBasesEx() {
  IPtr<IAbonneChargementProxies> abonne;
  if (FGestionGlobaleEvenements)
    abonne = FGestionGlobaleEvenements->GetGestionnaireInvocateurs()
                 ->GetInvocateur<IAbonneChargementProxies>()
                 ->GetInvocateurDe<IAbonneChargementProxies>();
  try {
    // Loaders receive a bare pointer, null without a subscriber; abonne holds the reference until
    // the loop ends.
    for (const IPtr<IChargementProxiesBase>& chargement : FProxiesBasesACharger)
      chargement->Charger(abonne.get());
  } catch (const Exception& erreur) {
    if (FJournalException) FJournalException->TracerException(erreur, u"TryChargerProxiesBases");
    throw;
  }
}
