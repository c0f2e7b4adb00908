/*
 * Turns each call on a peer's callback into a request sent through the interlocutor's
 * TraiterRequete, under the exchange number given at construction. A subscriber watches for the
 * loss of the target's image and sets FCibleDisparue, which both Invoquer and the destructor read
 * before sending. Destruction cuts the subscriber off, unsubscribes it, then sends the closing
 * request.
 */
#include "CommunProduits/Communication/Interlocuteurs/InvocateurCallbackInterlocuteur.h"

#include <cassert>
#include <exception>

#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

void TAbonneInterlocuteurPourCallback::SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) {
  // FInvocateur is null once Detacher has run, so it is tested before anything is read through it.
  if (FInvocateur && !FInvocateur->GetCibleDisparue() && AIdentifiant == FInvocateur->GetIdCible())
    FInvocateur->MarquerCibleDisparue();
}

TInvocateurCallbackInterlocuteur::TInvocateurCallbackInterlocuteur(
    IPtr<IInterlocuteur> AInterlocuteur, uint32_t ATypeClient, const TGUID& AIdCible,
    int32_t ANumeroEchange, int32_t AAutorisations)
    : TInvocateurInterlocuteur(std::move(AInterlocuteur), ATypeClient, true),
      FIdCible(AIdCible),
      FNumeroEchange(ANumeroEchange),
      FAutorisations(AAutorisations | kMessageSansReponse | kMessageVenuDUnCanal),
      FAbonne(CreerReference<TAbonneInterlocuteurPourCallback>(this)) {
  GetInterlocuteur()->GetAbonnes()->Ajouter(IPtr<IInterface>(FAbonne->CommeInterface()), true);
}

TInvocateurCallbackInterlocuteur::~TInvocateurCallbackInterlocuteur() {
  // Comes before Retirer: the subscriber holds a bare pointer to this object, and a notification
  // under way could still reach it.
  FAbonne->Detacher();
  const IPtr<IInterlocuteur>& interlocuteur = GetInterlocuteur();
  // An exception leaving a destructor would end the program, so unsubscribing and the last send
  // share this guard.
  try {
    interlocuteur->GetAbonnes()->Retirer(IPtr<IInterface>(FAbonne->CommeInterface()));
    if (!FCibleDisparue)
      interlocuteur->TraiterRequete(interlocuteur->GetIdentifiant(), FIdCible, FNumeroEchange,
                                    FAutorisations, TGUID(), -1, {},
                                    interlocuteur->ConstruireDonneesAnnexes(FAutorisations));
  } catch (const std::exception&) {
    // The peer or the route is gone: nobody is left to tell.
  }
}

TBytes TInvocateurCallbackInterlocuteur::Invoquer(const TGUID& AGuidService, int32_t ANumero,
                                                  TBytes ABlocParametres, int32_t AAutorisations,
                                                  bool AAsynchrone) {
  assert(EstThreadPrincipal());
  (void)AAsynchrone;
  // A call to a vanished target returns an empty block, the same result as a call that was sent.
  if (FCibleDisparue) return {};
  const IPtr<IInterlocuteur> interlocuteur = GetInterlocuteur();
  // Flags are only added: with 0 here and 0 at construction, the call still carries 0x81000. The
  // annexes are built from this combined value.
  const int32_t autorisations = AAutorisations | FAutorisations;
  interlocuteur->TraiterRequete(interlocuteur->GetIdentifiant(), FIdCible, FNumeroEchange,
                                autorisations, AGuidService, ANumero, ABlocParametres,
                                interlocuteur->ConstruireDonneesAnnexes(autorisations));
  return {};
}
