/*
 * Tells peers why they are being disconnected, by two routes that text commands drive. A peer may
 * hand over a callback, which the service keeps for a later command; the notices instead go
 * through a proxy added to the server's multiple invokers. DeclarerNotificationsDeconnexion must
 * therefore run before a notice command, which looks its invoker up in that same manager.
 */
#include "tools/serveur-principal/DeconnexionServeurPrincipal.h"

#include <cstdlib>
#include <sstream>

#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"

void TServiceSignalementCallbackRaisonDeconnexion::FournirCallback(
    const IPtr<ICallbackRaisonDeconnexion>& ACallback) {
  FJournal.Noter("FournirCallback");
  // There is one slot: a second callback replaces the first, and a null one empties it.
  Callback = ACallback;
}

void TServiceSignalementCallbackRaisonDeconnexion::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceSignalementCallbackRaisonDeconnexion>(
      DecrireService<IServiceSignalementCallbackRaisonDeconnexion>(0), kTypeClientTous, false));
}

void DeclarerNotificationsDeconnexion(TInterlocuteur& AServeur) {
  const IPtr<IProxyServiceInvocable> proxy =
      TProxyGeneriqueServiceInvocable::CreerPour<INotifCSDeconnexion>(
          CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
              KzDeclarationDe<INotifCSDeconnexion>::Declaration(), 0),
          kTypeClientTous, true);
  proxy->SetInvocateur(InstancierInvocateurNotification(
      IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(&AServeur)), kTypeClientTous));
  AServeur.GetGestionnaireInvocateursMultiples().AjouterProxy(proxy, apiInvocateurDelencheProxy);
}

bool AppliquerCommandeDeconnexion(const std::string& ACommande, TInterlocuteur& AServeur,
                                  TServiceSignalementCallbackRaisonDeconnexion& AService) {
  // Numbers left out stay 0: "blacklistage 2 60" gives mode 2 and delai 60, "liberer-callback"
  // leaves both at 0.
  std::istringstream lecture(ACommande);
  std::string nom;
  unsigned mode = 0;
  long long delai = 0;
  lecture >> nom >> mode >> delai;
  // The lookup is deferred, so only the two notice commands touch the invoker.
  const auto notices = [&] {
    return AServeur.GetGestionnaireInvocateursMultiples()
        .GetInvocateur<INotifCSDeconnexion>()
        ->GetInvocateurDe<INotifCSDeconnexion>();
  };
  // With no callback held, raison-deconnexion ends in false just as an unknown name does;
  // liberer-callback returns true even when the slot is already empty.
  if (nom == "deconnexion-imminente")
    notices()->SurDeconnexionImminente(static_cast<uint8_t>(mode));
  else if (nom == "blacklistage")
    notices()->SurNotificationBlacklistage(static_cast<uint8_t>(mode), delai);
  else if (nom == "raison-deconnexion" && AService.Callback)
    AService.Callback->SurDeconnexionParLeServeur(static_cast<uint8_t>(mode));
  else if (nom == "liberer-callback")
    AService.Callback = nullptr;
  else
    return false;
  return true;
}
