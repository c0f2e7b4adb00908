#pragma once

#include <cstdint>

#include "CommunProduits/Communication/Connecteurs/InterfacesConnecteurs.h"
#include "CommunProduits/Execution/ServiceVesk.h"

// Starts a managed server's connector again every 4 s, for as long as it is registered and
// active: a connector whose thread runs is left alone by its own Demarrer. Always reports itself
// done. Reads the injectable clock.
//
// Thread: main thread, at idle time.
class TServiceReconnexionServeurAdministre final : public TServiceVeskNonReentrant {
 public:
  KZ_CLASSE(TServiceReconnexionServeurAdministre, TServiceVeskNonReentrant)
  static constexpr int64_t kIntervalle = 4000;

  explicit TServiceReconnexionServeurAdministre(IPtr<IConnecteurServiceCommunication> AConnecteur);

  bool Executer() override;

  int64_t GetEcheance() const { return FEcheance; }

 private:
  const IPtr<IConnecteurServiceCommunication> FConnecteur;
  int64_t FEcheance;
};
