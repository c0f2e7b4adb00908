#pragma once

// The relay's client of the local update service: as the other programs without a screen, except
// that it refuses a stop for an update while the relay's base is in exclusive use. Main thread.

#include "CommunProduits/ServicesServeur/MiseAJour/ClientBasNiveauSvcMaj.h"

class TClientBasNiveauSvcMajNonGraphiqueAvecBase final : public TClientBasNiveauSvcMaj {
 public:
  KZ_CLASSE(TClientBasNiveauSvcMajNonGraphiqueAvecBase, TClientBasNiveauSvcMaj)

  // Remote calls end at the library's maximum execution time (its own TTimeoutInterlocuteur).
  explicit TClientBasNiveauSvcMajNonGraphiqueAvecBase(TypeCreationClientSvcMaj ACreation);

  // False with "Le serveur est en mode usage exclusif." while the registered exclusive-use state
  // (IConsultationEtatModeExclusif) reports an exclusive use; otherwise true with no text.
  bool AutoriserArretPourMaj(bool AConfirmer, String& ARaisonRefus) override;
};
