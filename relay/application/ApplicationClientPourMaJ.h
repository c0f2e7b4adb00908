#pragma once

// The update mode of the relay program (switch "maj"): windowless, it connects to the local
// update service and, when a main server was stored during normal operation, once to that server
// through its client machine, which decides whether to ask the service for the server's version;
// without a stored server it asks the service to install the version it offers. Then it ends. The
// installation itself is the update service's. Thread: the main thread.

#include "CommunProduits/Application/ApplicationVeskVcl.h"
#include "CommunProduits/Application/Diagnostics/TraceSimple.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Internet/DescriptionServeur.h"
#include "relay/connexions/ConnecteurServeurPrincipal.h"

class TApplicationClientPourMaJ final : public TApplicationVeskVcl {
 public:
  TApplicationClientPourMaJ(const IPtr<IInformationApplication>& AInformationApplication,
                            const IPtr<IContexteExecution>& AContexteExecution,
                            const TypeProduitsMorvane& AProduitsCompatibles,
                            const TypeGenresApplicationVesk& AApplicationsCompatibles);

 protected:
  void Initialiser() override;
  void Demarrer() override;
  void Arreter() override;
  void Finaliser() override;

 private:
  // The servers whose versions the machine compares with its own.
  const TypeProduitsMorvane FProduitsCompatibles;
  const TypeGenresApplicationVesk FApplicationsCompatibles;
  IPtr<IGestionClient> FModuleClientDonnees;
  IPtr<IInterlocuteur> FInterlocuteurApp;
  TTraceSimple* FTrace = nullptr;
};
