#pragma once

// The server's slow call: each Patienter waits in the server's own wait, which keeps serving, so
// that a client sees a call stay unanswered for as long as a test wants. Thread: the application's.

#include <cstdint>
#include <functional>

#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/Execution/Attente.h"
#include "tools/appels/ServicesAppels.h"

class TServiceAppelLent final : public TImplemente<TServiceInvocable, IServiceAppelLent> {
 public:
  KZ_CLASSE(TServiceAppelLent, TServiceInvocable)

  // AEnService reads the server's input and answers false once the server stops, which ends the
  // waits under way; a change of ALiberations (the server's count of "liberer" lines, which
  // outlives the service) ends them too.
  TServiceAppelLent(TListeProxiesServicesInvocables& AListe, IPtr<IAttente> AAttente,
                    std::function<bool()> AEnService, const uint64_t& ALiberations);

  void Patienter(int32_t ADelaiMaxMs) override;

 protected:
  void DeclarerProxy() override;

 private:
  IPtr<IAttente> FAttente;
  std::function<bool()> FEnService;
  const uint64_t& FLiberations;
};
