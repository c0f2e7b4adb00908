/*
 * Keeps the list of exchanges being waited for and interrupts them together when a descendant's
 * check decides to. The idle service is active only while the list holds something: the first
 * registration starts it and the last withdrawal stops it. An interruption does not empty the
 * list; each caller withdraws its own exchange as its wait ends, and the last withdrawal lifts the
 * refusal of new ones.
 */
#include "CommunProduits/Communication/Interlocuteurs/GestionAttenteMaxInterlocuteur.h"

#include <cassert>
#include <exception>

#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

void TInfoEchangeInterlocuteur::Interrompre(const String& AMessage) {
  FInterlocuteur->InterrompreAttente(FIdSource, FIdCible, FNumeroEchange, FAutorisations, AMessage);
}

bool TServiceAttenteMaxInterlocuteur::Executer() {
  if (FGestion) {
    // The check may release the manager's last outside reference.
    IPtr<IGestionAttenteMaxInterlocuteur> garde(FGestion);
    FGestion->VerifierAttentes();
  }
  return true;
}

TGestionAttenteMaxInterlocuteur::TGestionAttenteMaxInterlocuteur()
    : TImplemente(true), FService(CreerReference<TServiceAttenteMaxInterlocuteur>(this)) {
  // The service points back to the manager without counting it, so its registration does not keep
  // the manager alive.
  TServicesApplication::Ajouter(IPtr<IServiceVesk>(FService.get()), dsiIdle, psiIndifferent, false);
}

TGestionAttenteMaxInterlocuteur::~TGestionAttenteMaxInterlocuteur() {
  // Detached first, so that a run still to come finds no manager instead of one half destroyed.
  FService->Detacher();
  FService->SetActif(false);
  TServicesApplication::Enlever(FService.get());
}

void TGestionAttenteMaxInterlocuteur::AjouterEchange(const IPtr<IInterlocuteur>& AInterlocuteur,
                                                     const TGUID& AIdSource, const TGUID& AIdCible,
                                                     int32_t ANumeroEchange,
                                                     int32_t AAutorisations) {
  assert(EstThreadPrincipal());
  if (FInterruptionEnCours) throw Exception(u"Interruption en cours.");
  FEchanges.emplace_back(CreerReference<TInfoEchangeInterlocuteur>(
      AInterlocuteur, AIdSource, AIdCible, ANumeroEchange, AAutorisations));
  // Only the step from 0 to 1 starts the check; a second exchange finds it already running.
  if (FEchanges.size() == 1) DebutSurveillance();
}

void TGestionAttenteMaxInterlocuteur::RetirerEchange(const IPtr<IInterlocuteur>& AInterlocuteur,
                                                     int32_t ANumeroEchange) {
  assert(EstThreadPrincipal());
  for (auto it = FEchanges.begin(); it != FEchanges.end(); ++it) {
    // Both the number and the object must match, as two interlocutors may each have an exchange
    // with the same number.
    if ((*it)->GetNumeroEchange() != ANumeroEchange ||
        (*it)->GetInterlocuteur().get() != AInterlocuteur.get())
      continue;
    // The entry holds its interlocutor: it is released once the list no longer refers to it.
    const IPtr<IInfoEchangeInterlocuteur> retire = std::move(*it);
    FEchanges.erase(it);
    if (FEchanges.empty()) FinSurveillance();
    return;
  }
}

void TGestionAttenteMaxInterlocuteur::Interrompre(const String& AMessage) {
  assert(EstThreadPrincipal());
  if (FInterruptionEnCours) return;
  // Callers that stop waiting may drop the last outside reference, and members are still used
  // after the walk.
  auto garde = ReferenceVers<IGestionAttenteMaxInterlocuteur>(this);
  FInterruptionEnCours = true;
  // Interrupted callers withdraw their exchanges while this walk goes on.
  const std::vector<IPtr<IInfoEchangeInterlocuteur>> echanges = FEchanges;
  std::exception_ptr premiereErreur;
  for (const IPtr<IInfoEchangeInterlocuteur>& echange : echanges) {
    try {
      echange->Interrompre(AMessage);
    } catch (...) {
      // Only the first failure is kept: if the second of three exchanges raises, the third is
      // still interrupted before the rethrow.
      if (!premiereErreur) premiereErreur = std::current_exception();
    }
  }
  // Nobody is left to withdraw an exchange and end the interruption.
  if (FEchanges.empty()) FInterruptionEnCours = false;
  if (premiereErreur) std::rethrow_exception(premiereErreur);
}

void TGestionAttenteMaxInterlocuteur::DebutSurveillance() { FService->SetActif(true); }

void TGestionAttenteMaxInterlocuteur::FinSurveillance() {
  // Also reached from inside Interrompre's walk, when the last caller withdraws before the walk
  // ends.
  FInterruptionEnCours = false;
  FService->SetActif(false);
}
