/*
 * Sends one notification to several peers, as a separate request to each image identifier that
 * AutoriserEnvoiNotification accepts. The requests carry exchange number 0 and the call returns an
 * empty block.
 */
#include "CommunProduits/Communication/Interlocuteurs/InvocateurNotificationInterlocuteur.h"

#include <cassert>

#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

TBytes TInvocateurNotificationInterlocuteur::Invoquer(const TGUID& AGuidService, int32_t ANumero,
                                                      TBytes ABlocParametres,
                                                      int32_t AAutorisations, bool AAsynchrone) {
  assert(EstThreadPrincipal());
  (void)AAsynchrone;
  const IPtr<IInterlocuteur> interlocuteur = GetInterlocuteur();
  const int32_t autorisations = AAutorisations | kMessageNotification | kMessageVenuDUnCanal;
  // The exclusive target serves one notification, whether it could be sent or not.
  struct TFinCibleExclusive {
    IInterlocuteur& Interlocuteur;
    bool Active;
    // Runs on every way out, exceptions included. The guard is built before the annexes, so a
    // failure while building them also resets the exclusive target to the null GUID.
    ~TFinCibleExclusive() {
      if (Active) Interlocuteur.SetIdCibleExclusive(TGUID());
    }
  } finCibleExclusive{*interlocuteur, (AAutorisations & kMessageCibleExclusive) != 0};
  // Built once, so the accepted peers get the same annexes; these and ABlocParametres are passed
  // without a move because the next send needs them again.
  const TBytes annexes = interlocuteur->ConstruireDonneesAnnexes(autorisations);
  const TGUID source = interlocuteur->GetIdentifiant();
  // A copy: the peers may change while the sends run.
  for (const TGUID& id : interlocuteur->GetIdentifiantsImages())
    if (interlocuteur->AutoriserEnvoiNotification(id, autorisations))
      interlocuteur->TraiterRequete(source, id, 0, autorisations, AGuidService, ANumero,
                                    ABlocParametres, annexes);
  return {};
}
