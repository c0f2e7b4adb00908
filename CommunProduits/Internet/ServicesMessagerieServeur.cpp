/*
 * Registers the two mail service interfaces for remote calls, and looks up the sending service
 * among the proxies of one interlocutor.
 */
#include "CommunProduits/Internet/ServicesMessagerieServeur.h"

#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"

void EnregistrerServicesMessagerieServeur() {
  // The local static runs its initialiser once, even under concurrent calls, so later calls add
  // nothing.
  static const bool enregistre = [] {
    TRegistreServicesInvocables::Enregistrer<IServiceProfilsMessagerie>();
    TRegistreServicesInvocables::Enregistrer<IServiceEnvoiMailServeur>();
    return true;
  }();
  (void)enregistre;
}

bool TryGetServiceEnvoiMailServeur(const TListeProxiesServicesInvocables& AListe,
                                   IPtr<IServiceEnvoiMailServeur>& AService) {
  AService = AListe.TryGetService<IServiceEnvoiMailServeur>();
  return AService != nullptr;
}
