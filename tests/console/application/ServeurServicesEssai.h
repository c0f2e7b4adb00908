#pragma once

// A managed server that publishes, in the test's process, the services the test gives it: the
// settings managers' edge cases without a relay.

#include <map>
#include <utility>

#include "console/application/GestionServeurAdministre.h"

class TServeurServicesEssai final : public TGestionServeurAdministre {
 public:
  KZ_CLASSE(TServeurServicesEssai, TGestionServeurAdministre)
  TServeurServicesEssai()
      : TGestionServeurAdministre(nullptr, nullptr,
                                  CreerReference<IInformationApplication, TInformationApplication>(
                                      u"VevezoQov", TypeProduitMorvane::PKW_QOV,
                                      TypeGenreApplicationVesk::GAI_Vevezo, TypeVersion{2026, 2},
                                      TypePlateforme::win64, TypePaysDistribution::FRANCE,
                                      kSourceEnvironnementAucune),
                                  false, u"Relais", u"RelaisGrand",
                                  TypeGenreApplicationVesk::GAI_Vevezo, nullptr) {}

  template <Interface I>
  void Publier(IPtr<I> AService) {
    FServices[I::IID] = std::move(AService);
  }
  void Retirer(const TGUID& AGuid) { FServices.erase(AGuid); }

  bool TryGetService(const TGUID& AGuid, IPtr<IInterface>& AService) override {
    const auto service = FServices.find(AGuid);
    AService = service == FServices.end() ? nullptr : service->second;
    return AService != nullptr;
  }
  uint8_t GetGenre() override { return 2; }
  bool Authentifier() override { return true; }

 protected:
  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    return std::make_unique<TCollectionAffichage>(nullptr);
  }
  void EnregistrerFabriquesSessions() override {}
  void MettreAJourActionConnexion(TObject*) override {}
  void ExecuterActionConnexion(TObject*) override {}
  std::array<bool, 3> GetIndicateursPublication() override { return {}; }
  uint8_t GetCodeAcces() override { return 0; }
  uint8_t GetEtatConnexionServeurPrincipal() override { return 0; }
  String GetTexteAccesRefuse() override { return {}; }
  String GetTexteAccesRefuseLocal() override { return {}; }

 private:
  std::map<TGUID, IPtr<IInterface>> FServices;
};
