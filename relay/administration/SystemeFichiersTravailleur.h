#pragma once

// The relay's own file worker, registered under the empty target: the machine's identity, disks
// and remembered shares, folder creation and renaming, and the shares' settings on the main
// thread; path tests, listings and whole-file reads and writes on worker threads, bounded by its
// queue. It reaches what the relay's service user may.

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "relay/administration/SystemeFichiersInterfaces.h"
#include "relay/administration/SystemeFichiersRequetes.h"

// The shares remembered in AParametres, node "PARTAGESRESEAUX" of the file itself (not of a
// configuration model): one per "PARTAGE" child, Chemin its text, Nom empty.
TypeDisquesOuPartages PartagesMemorises(IPersistanceParametresApplicatif& AParametres);

class TCallbackWorkerServiceSystemeFichiersADistance final
    : public TImplemente<TObjetInterfacable, ICallbackWorkerServiceSystemeFichiersADistance> {
 public:
  KZ_CLASSE(TCallbackWorkerServiceSystemeFichiersADistance, TObjetInterfacable)
  explicit TCallbackWorkerServiceSystemeFichiersADistance(
      IPtr<IPersistanceParametresApplicatif> AParametres)
      : TImplemente(true), FParametres(std::move(AParametres)) {}

  void GetInfosServeur(const IPtr<ICallbackInfoServeur>& ACallback,
                       const IPtr<ICallbackStatutOperation>& ACallbackAttente) override;
  void GetPartageMemorises(const IPtr<ICallbackPartageMemorises>& ACallback,
                           const IPtr<ICallbackStatutOperation>& ACallbackAttente) override;
  void TestAccesChemin(const String& AChemin, bool ACheminEstUnFichier, bool AVerifierDroitEcrire,
                       const IPtr<ICallbackAccesChemin>& ACallback,
                       const IPtr<ICallbackStatutOperation>& ACallbackAttente) override;
  void GetRepertoiresFils(const String& ARepertoirePere, bool AFichiersCaches,
                          const IPtr<ICallbackListeRepertoire>& ACallback,
                          const IPtr<ICallbackStatutOperation>& ACallbackAttente) override;
  void GetRepertoiresEtFichiers(const String& ARepertoirePere, const std::vector<String>& AFiltres,
                                bool AFichiersCaches,
                                const IPtr<ICallbackListeRepertoiresEtFichiers>& ACallback,
                                const IPtr<ICallbackStatutOperation>& ACallbackAttente) override;
  void CreerDossier(const String& ADossierPere, const String& ANouveauRepertoire,
                    const IPtr<ICallbackStatutOperation>& ACallback) override;
  void RenommerDossier(const String& ADossierPere, const String& AAncienNom,
                       const String& ANouveauNom,
                       const IPtr<ICallbackStatutOperation>& ACallback) override;
  // The share's text is compared in code, exactly: it never becomes part of an XPath.
  void EditerPartage(const String& ANomPartage, bool APartage,
                     const IPtr<ICallbackStatutOperation>& ACallback) override;
  void RecupererContenuFichier(const String& AChemin, const IPtr<ICallbackContenuFichier>& ACallback,
                               const IPtr<ICallbackStatutOperation>& ACallbackAttente) override;
  void EnregistrerContenuFichier(const String& AChemin, const TBytes& AContenu,
                                 const IPtr<ICallbackStatutOperation>& ACallback) override;

  TFileRequetesFichiers& File() { return FFile; }

 private:
  const IPtr<IPersistanceParametresApplicatif> FParametres;
  TFileRequetesFichiers FFile;
};
