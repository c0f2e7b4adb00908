/*
 * Builds the invokers through which an interlocutor calls its peer, picking the class from the
 * exchange number. The client kind goes into each of them; the wait objects go only into service
 * invokers. Notification invokers come from a free function instead, because they need nothing the
 * factory holds beyond the client kind, which the caller passes.
 */
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"

#include "CommunProduits/Communication/Interlocuteurs/InvocateurCallbackInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateurNotificationInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateurServiceInterlocuteur.h"

IPtr<IInvocateurService> TFabriqueInvocateursInterlocuteurs::Instancier(
    const IPtr<IInterlocuteur>& AInterlocuteur, const TGUID& AIdCible, int32_t ANumeroEchange,
    int32_t AAutorisations) {
  if (ANumeroEchange != 0)
    return CreerReference<IInvocateurService, TInvocateurCallbackInterlocuteur>(
        AInterlocuteur, FTypeClient, AIdCible, ANumeroEchange, AAutorisations);
  // Service invokers made here are all given the same wait object and the same maximum-wait
  // manager, so their exchanges are watched and interrupted together.
  return CreerReference<IInvocateurService, TInvocateurServiceInterlocuteur>(
      AInterlocuteur, FTypeClient, AIdCible, FAttente, FGestionAttenteMax);
}

IPtr<IInvocateurService> InstancierInvocateurNotification(
    const IPtr<IInterlocuteur>& AInterlocuteur, uint32_t ATypeClient) {
  return CreerReference<IInvocateurService, TInvocateurNotificationInterlocuteur>(AInterlocuteur,
                                                                                  ATypeClient);
}
