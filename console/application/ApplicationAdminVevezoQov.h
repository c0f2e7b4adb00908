#pragma once

#include "console/application/ApplicationAdminServeur.h"

// The product QOV's console, the one the program starts: the neutral console with the duration
// tool, the UDP search settings (port 55200 and the discovery groups by default) and the
// product's identity: its pictures, its colour set "Jeu couleur identité QOV", its "Ajouter un
// relais ..." menu and no limit on the number of servers. Thread: main thread.
class TApplicationAdminVevezoQov : public TApplicationAdminServeur {
 public:
  // The UDP port the console searches servers on by default.
  static constexpr uint16_t kPortRechercheUdpParDefaut = 55200;

  using TApplicationAdminServeur::TApplicationAdminServeur;

  // The product's colour set.
  static TJeuxCouleurs JeuCouleursIdentite();

 protected:
  void Initialiser() override;
  void Finaliser() override;
  void Personnaliser(const IPtr<ISessionsClientsHttp>& ASessions, const IPtr<IAttente>& AAttente,
                     bool AModeDistant, const IPtr<IRefJsonObject>& AInfoProtection,
                     TypePersonnalisationAffichage& AAffichage,
                     TypePersonnalisationInstanciationServeursAdministres& AInstanciation) override;
  // In remote mode, the banner of the servers administered at a distance, first in the server
  // bar; its entity comes with its page.
  void PersonnaliserInstanciateurServeurs(TypePersonnalisationInstanciateurServeurs& AResultat,
                                          const IPtr<ISessionsClientsHttp>& ASessions,
                                          const IPtr<IAttente>& AAttente, bool AModeDistant,
                                          const IPtr<IRefJsonObject>& AInfoProtection) override;
};
