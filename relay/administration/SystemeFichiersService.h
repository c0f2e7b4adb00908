#pragma once

// The remotely callable file system of the relay's machine, and of any peer that registers a
// worker under a target name of its own: each call is forwarded to the worker of its target and
// answered through its callbacks only. The session must hold the permission to administer the
// application, checked before any callback is called. Main thread.

#include <map>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/ServicesServeur/ServiceInvocableAvecSession.h"
#include "relay/administration/ServicesAdministration.h"
#include "relay/administration/SystemeFichiersInterfaces.h"

class TServiceSystemeFichiersADistance final
    : public TImplemente<TServiceInvocableAvecSession, IServiceSystemeFichiersADistance> {
 public:
  KZ_CLASSE(TServiceSystemeFichiersADistance, TServiceInvocableAvecSession)
  // With AParametres, the relay's own worker serves the empty target and keeps the remembered
  // shares in that file.
  TServiceSystemeFichiersADistance(TListeProxiesServicesInvocables& AListe,
                                   IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
                                   IPtr<IPersistanceParametresApplicatif> AParametres);

  // A new worker replaces the one of the same name; a null one removes it. The empty name, the
  // relay's own, is refused with "Droits insuffisants": no peer may take the relay's file
  // operations over.
  void EnregistrementCible(
      const String& ACible,
      const IPtr<ICallbackWorkerServiceSystemeFichiersADistance>& AWorker) override;
  void GetInfosServeur(const String& ACible, const IPtr<ICallbackInfoServeur>& ACallback,
                       const IPtr<ICallbackStatutOperation>& ACallbackAttente) override;
  void GetPartageMemorises(const String& ACible, const IPtr<ICallbackPartageMemorises>& ACallback,
                           const IPtr<ICallbackStatutOperation>& ACallbackAttente) override;
  void TestAccesChemin(const String& ACible, const String& AChemin, bool ACheminEstUnFichier,
                       bool AVerifierDroitEcrire, const IPtr<ICallbackAccesChemin>& ACallback,
                       const IPtr<ICallbackStatutOperation>& ACallbackAttente) override;
  void GetRepertoiresFils(const String& ACible, const String& ARepertoirePere, bool AFichiersCaches,
                          const IPtr<ICallbackListeRepertoire>& ACallback,
                          const IPtr<ICallbackStatutOperation>& ACallbackAttente) override;
  void GetRepertoiresEtFichiers(const String& ACible, const String& ARepertoirePere,
                                const std::vector<String>& AFiltres, bool AFichiersCaches,
                                const IPtr<ICallbackListeRepertoiresEtFichiers>& ACallback,
                                const IPtr<ICallbackStatutOperation>& ACallbackAttente) override;
  void CreerDossier(const String& ACible, const String& ADossierPere,
                    const String& ANouveauRepertoire,
                    const IPtr<ICallbackStatutOperation>& ACallback) override;
  void RenommerDossier(const String& ACible, const String& ADossierPere, const String& AAncienNom,
                       const String& ANouveauNom,
                       const IPtr<ICallbackStatutOperation>& ACallback) override;
  void EditerPartage(const String& ACible, const String& ANomPartage, bool APartage,
                     const IPtr<ICallbackStatutOperation>& ACallback) override;
  void RecupererContenuFichier(const String& ACible, const String& AChemin,
                               const IPtr<ICallbackContenuFichier>& ACallback,
                               const IPtr<ICallbackStatutOperation>& ACallbackAttente) override;
  void EnregistrerContenuFichier(const String& ACible, const String& AChemin,
                                 const TBytes& AContenu,
                                 const IPtr<ICallbackStatutOperation>& ACallback) override;

 protected:
  void DeclarerProxy() override;

 private:
  // After the rights check: the target's worker, or null once "Cible manquante" went to
  // AStatut.
  IPtr<ICallbackWorkerServiceSystemeFichiersADistance> Worker(
      const String& ACible, const IPtr<ICallbackStatutOperation>& AStatut);

  std::map<String, IPtr<ICallbackWorkerServiceSystemeFichiersADistance>> FWorkers;
};

// The service's, the worker's and the callbacks' interfaces, so that proxies of them read back from
// a peer concord. Once per process.
void EnregistrerInterfacesSystemeFichiers();

// The remote file system (its interfaces registered), its own worker keeping its shares in the relay's settings file (the
// application level of ADependances.Parametres).
void DeclarerServiceSystemeFichiers(TListeProxiesServicesInvocables& AListe,
                                    const TypeDependancesServicesAdministration& ADependances);
