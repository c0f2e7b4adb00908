#pragma once

#include <functional>

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/LiaisonInterlocuteursEssai.h"

namespace IntermediairesEssai {

// A proxy of the test service in ALocale, calling ACible through AAppelant's interlocutor with
// AAttendre; ASpeciales: the caller's special flags of each method.
inline IPtr<ServicesEssai::IServiceEssai> ProxyEssai(
    TListeProxiesServicesInvocables& ALocale, IPtr<TInterlocuteur> AAppelant, const TGUID& ACible,
    std::function<void(const std::function<bool()>&)> AAttendre,
    std::initializer_list<std::pair<const char16_t*, int32_t>> ASpeciales = {{u"Lever", 256}},
    int32_t AAutorisations = 0) {
  IPtr<IInfoServiceInvocable> info = ServicesEssai::DescriptionEssai(AAutorisations);
  for (const auto& [methode, speciales] : ASpeciales)
    info->ChercherMethode(methode)->SetAutorisationsSpeciales(speciales);
  IPtr<IProxyServiceInvocable> proxy =
      TProxyGeneriqueServiceInvocable::CreerPour<ServicesEssai::IServiceEssai>(
          info, kTypeClientTous, false);
  proxy->SetInvocateur(CreerReference<IInvocateurService, InterlocuteursEssai::TInvocateurEssai>(
      std::move(AAppelant), ACible, nullptr, std::move(AAttendre)));
  ALocale.AjouterProxy(proxy);
  return Supports<ServicesEssai::IServiceEssai>(proxy);
}

}  // namespace IntermediairesEssai
