#pragma once

// A managed server that publishes, in the test's process, the services the test gives it: the
// settings managers' edge cases without a relay.

#include <map>
#include <utility>

#include "tests/console/application/ServeurAdministreMuetEssai.h"

class TServeurServicesEssai final : public TServeurAdministreMuetEssai<TGestionServeurAdministre> {
 public:
  KZ_CLASSE(TServeurServicesEssai, TGestionServeurAdministre)
  TServeurServicesEssai()
      : TServeurAdministreMuetEssai(
            nullptr, nullptr,
            CreerReference<IInformationApplication, TInformationApplication>(
                u"VevezoQov", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
                TypeVersion{2026, 2}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
                kSourceEnvironnementAucune),
            false, u"Relais", u"RelaisGrand", TypeGenreApplicationVesk::GAI_Vevezo, nullptr) {}

  template <Interface I>
  void Publier(IPtr<I> AService) {
    FServices[I::IID] = std::move(AService);
  }
  void Retirer(const TGUID& AGuid) { FServices.erase(AGuid); }
  // As if reached through the local socket.
  void SetEstLocal(bool AEstLocal) { FEstLocal = AEstLocal; }

  bool TryGetService(const TGUID& AGuid, IPtr<IInterface>& AService) override {
    const auto service = FServices.find(AGuid);
    AService = service == FServices.end() ? nullptr : service->second;
    return AService != nullptr;
  }
  uint8_t GetGenre() override { return 2; }
  bool Authentifier() override { return true; }

 private:
  std::map<TGUID, IPtr<IInterface>> FServices;
};
