/*
 * Builds each notifier's multiple invoker once, at construction, for its own subscriber interface;
 * geiPoursuivre makes a call go on past a subscriber that raises.
 */
#include "CommunProduits/ServicesServeur/NotifieursSession.h"

TNotifieurChangementSession::TNotifieurChangementSession()
    : TImplemente(true),
      FInvocateur(
          InstancierInvocateurMultiple(EntreeServiceInvocable<INotifSession>(), geiPoursuivre)) {}

TNotifieurEventImpactantSession::TNotifieurEventImpactantSession()
    : TImplemente(true),
      FInvocateur(InstancierInvocateurMultiple(
          EntreeServiceInvocable<INotifImpactSessionsUtilisateur>(), geiPoursuivre)) {}
