#include "CommunProduits/Communication/Interlocuteurs/InvocateurServiceInterlocuteur.h"

#include <cassert>

#include "CommunProduits/Communication/Interlocuteurs/AbonneReponseServiceInvocableSynchrone.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

namespace {

// The longest sleep between two checks of a watched wait: the maximum wait's idle check must run.
constexpr int64_t kDelaiVerificationAttenteMax = 500;

}  // namespace

TBytes TInvocateurServiceInterlocuteur::Invoquer(const TGUID& AGuidService, int32_t ANumero,
                                                 TBytes ABlocParametres, int32_t AAutorisations,
                                                 bool AAsynchrone) {
  assert(EstThreadPrincipal());
  // The wait runs the application, which may release this invoker or its interlocutor.
  const auto garde = ReferenceVers<IInvocateurService>(this);
  const IPtr<IInterlocuteur> interlocuteur = GetInterlocuteur();
  const TGUID source = interlocuteur->GetIdentifiant();
  const TBytes annexes = interlocuteur->ConstruireDonneesAnnexes(AAutorisations);
  if (AAsynchrone) {
    interlocuteur->TraiterRequete(source, FIdCible, 0, AAutorisations, AGuidService, ANumero,
                                  ABlocParametres, annexes);
    return {};
  }

  const auto abonne = CreerReference<TAbonneReponseServiceInvocableSynchrone>(
      (AAutorisations & kAttenteNonInterruptibleParArret) == 0);
  const IPtr<IGestionnaireReponsesServicesInvocables> reponses =
      interlocuteur->GetGestionnaireReponses();
  const int32_t numero = reponses->Ajouter(abonne, FIdCible);
  try {
    interlocuteur->TraiterRequete(source, FIdCible, numero, AAutorisations, AGuidService, ANumero,
                                  ABlocParametres, annexes);
    // Not kept for the time of the wait.
    TBytes().swap(ABlocParametres);
    if (FGestionAttenteMax)
      FGestionAttenteMax->AjouterEchange(interlocuteur, source, FIdCible, numero, AAutorisations);
  } catch (...) {
    // Nobody will wait for this exchange.
    reponses->Annuler(numero, false, String());
    throw;
  }
  if (!FGestionAttenteMax) return abonne->Attendre(FAttente, 0);
  TBytes reponse;
  try {
    reponse = abonne->Attendre(FAttente, kDelaiVerificationAttenteMax);
  } catch (...) {
    FGestionAttenteMax->RetirerEchange(interlocuteur, numero);
    throw;
  }
  FGestionAttenteMax->RetirerEchange(interlocuteur, numero);
  return reponse;
}
