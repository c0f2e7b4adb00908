#pragma once

// A managed server whose kind answers nothing: for the tests and benchmarks that use only what the
// managed server's base and TBase do.

#include <array>
#include <cstdint>
#include <memory>

#include "console/application/GestionServeurAdministre.h"

template <class TBase>
class TServeurAdministreMuetEssai : public TBase {
 public:
  using TBase::TBase;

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
};
