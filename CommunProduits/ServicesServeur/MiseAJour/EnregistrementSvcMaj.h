#pragma once

// The update service's remote interfaces and the client's own, in the registry of invocable
// services, and how either side describes what it publishes.

#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Serialisation/Descriptions/DeclarationService.h"

// With the errors the service answers with and the events of its journal. Once per process; a
// second call changes nothing.
void EnregistrerInterfacesSvcMaj();

// A service published on the update service's channel: every method under the built-in key, as
// every version 3 message travels. No service-level option: this framework's 64 would hand each
// message back to its sender.
template <class I>
IPtr<IInfoServiceInvocable> DescriptionServiceSvcMaj() {
  const auto info = CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
      KzDeclarationDe<I>::Declaration(), 0);
  for (int32_t numero = 3; numero < info->NombreMethodes(); ++numero)
    info->GetMethode(numero)->SetAutorisationsSpeciales(kMessageChiffrementInterne);
  return info;
}
