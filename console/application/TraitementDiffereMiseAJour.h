#pragma once

#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"
#include "CommunProduits/Systeme/Versions.h"

// The console brought to the version of a newer server it met: queued on the main loop by the
// compatibility check, so that the update does not start inside the interlocutor's event.
// Dropped when the application ends, and left undone when the update client aims already at a
// higher version or cannot update to a given one.
//
// Thread: main thread.
class TTraitementDiffereMiseAJour final : public TTraitementDiffere {
 public:
  KZ_CLASSE(TTraitementDiffereMiseAJour, TTraitementDiffere)
  // ACompatible: the console may still administer that server.
  TTraitementDiffereMiseAJour(const TypeVersion& AVersion, IPtr<IClientSvcMaj> AClientMiseAJour,
                              bool ACompatible);

  void Executer() override;

 private:
  TypeVersion FVersion;
  IPtr<IClientSvcMaj> FClientMiseAJour;
  bool FCompatible;
};
