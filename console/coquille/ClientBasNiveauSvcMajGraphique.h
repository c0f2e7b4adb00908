#pragma once

#include "CommunProduits/ServicesServeur/MiseAJour/ClientBasNiveauSvcMaj.h"

// The low-level update client of a program with windows: a remote call that lasts shows the wait
// window after 3000 ms, and the update service's request to stop is refused during an inline
// edit, else confirmed by the user in a box that confirms by itself after 20 seconds. Without a
// stop given by its creator, the stop ends the application's loop. Main thread.
class TClientBasNiveauSvcMajGraphique final : public TClientBasNiveauSvcMaj {
 public:
  KZ_CLASSE(TClientBasNiveauSvcMajGraphique, TClientBasNiveauSvcMaj)
  static constexpr uint32_t kDelaiConfirmationArret = 20000;

  // Its calls wait through ACreation.GestionAttente when given, else the wait window.
  explicit TClientBasNiveauSvcMajGraphique(TypeCreationClientSvcMaj ACreation);

  bool AutoriserArretPourMaj(bool AConfirmer, String& ARaisonRefus) override;
};
