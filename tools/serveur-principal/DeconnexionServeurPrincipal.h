#pragma once

// The stand-in main server's side of its peers' disconnection reasons: the service that receives
// a relay's callback, and the notices of an imminent disconnection or a blacklisting sent to every
// peer. Thread: the application's.

#include <cstdint>
#include <string>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

class TServiceSignalementCallbackRaisonDeconnexion
    : public TImplemente<TServiceInvocable, IServiceSignalementCallbackRaisonDeconnexion> {
 public:
  KZ_CLASSE(TServiceSignalementCallbackRaisonDeconnexion, TServiceInvocable)
  TServiceSignalementCallbackRaisonDeconnexion(TListeProxiesServicesInvocables& AListe,
                                               TJournalServeurPrincipal& AJournal)
      : TImplemente(AListe), FJournal(AJournal) {}

  void FournirCallback(const IPtr<ICallbackRaisonDeconnexion>& ACallback) override;

  // The last callback given, null once released.
  IPtr<ICallbackRaisonDeconnexion> Callback;

 protected:
  void DeclarerProxy() override;

 private:
  TJournalServeurPrincipal& FJournal;
};

// Declares on AServeur's invokers the notices of INotifCSDeconnexion, which then go to every peer
// AServeur knows.
void DeclarerNotificationsDeconnexion(TInterlocuteur& AServeur);

// Applies a command of the standard input about disconnections; false when ACommande is none:
//   deconnexion-imminente M   notice SurDeconnexionImminente(M)
//   blacklistage M D          notice SurNotificationBlacklistage(M, D)
//   raison-deconnexion M      the callback's SurDeconnexionParLeServeur(M)
//   liberer-callback          the callback released
bool AppliquerCommandeDeconnexion(const std::string& ACommande, TInterlocuteur& AServeur,
                                  TServiceSignalementCallbackRaisonDeconnexion& AService);
