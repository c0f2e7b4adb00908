/*
 * Routes remote file-system calls to a worker chosen by target name. The constructor puts the
 * relay's own worker in the map under the empty name, and EnregistrementCible adds, replaces or
 * removes the named ones. Each file operation first asks Worker for its target, then passes its
 * other arguments on unchanged; without a worker it stops there. Results go from the worker
 * straight to the caller's callbacks, so nothing here waits for an answer or looks at it.
 * DeclarerServiceSystemeFichiers ties this together: interfaces first, then the settings, then the
 * service.
 */
#include "relay/administration/SystemeFichiersService.h"

#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "relay/administration/SystemeFichiersTravailleur.h"

void EnregistrerInterfacesSystemeFichiers() {
  // The lambda runs while the static is initialised, so on the first call only; C++ makes
  // concurrent first calls wait for it to finish. The returned true carries no information, it
  // just gives the static a value to hold.
  static const bool enregistre = [] {
    TRegistreServicesInvocables::Enregistrer<IServiceSystemeFichiersADistance>();
    TRegistreServicesInvocables::Enregistrer<ICallbackWorkerServiceSystemeFichiersADistance>();
    TRegistreServicesInvocables::Enregistrer<ICallbackInfoServeur>();
    TRegistreServicesInvocables::Enregistrer<ICallbackPartageMemorises>();
    TRegistreServicesInvocables::Enregistrer<ICallbackAccesChemin>();
    TRegistreServicesInvocables::Enregistrer<ICallbackListeRepertoire>();
    TRegistreServicesInvocables::Enregistrer<ICallbackListeRepertoiresEtFichiers>();
    TRegistreServicesInvocables::Enregistrer<ICallbackContenuFichier>();
    return true;
  }();
  (void)enregistre;
}

TServiceSystemeFichiersADistance::TServiceSystemeFichiersADistance(
    TListeProxiesServicesInvocables& AListe,
    IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
    IPtr<IPersistanceParametresApplicatif> AParametres)
    : TImplemente(AListe, std::move(AAccesseurSession)) {
  // Without AParametres the map starts empty. As EnregistrementCible refuses the empty name, calls
  // for the relay itself then keep ending in "Cible manquante".
  if (AParametres)
    FWorkers[String()] = CreerReference<ICallbackWorkerServiceSystemeFichiersADistance,
                                        TCallbackWorkerServiceSystemeFichiersADistance>(
        std::move(AParametres));
}

// The proxy is published for kTypeClientTous, so what limits the use of the service is the
// administration right checked again at each call, in Worker and in EnregistrementCible.
void TServiceSystemeFichiersADistance::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceSystemeFichiersADistance>(
      DecrireService<IServiceSystemeFichiersADistance>(0), kTypeClientTous, false));
}

IPtr<ICallbackWorkerServiceSystemeFichiersADistance> TServiceSystemeFichiersADistance::Worker(
    const String& ACible, const IPtr<ICallbackStatutOperation>& AStatut) {
  // Checked before the lookup, so that a session without the right cannot learn from the answer
  // which targets exist.
  VerifierDroitAdministration(&IDroitAdministrationServeur::PeutAdministrerApplicatif);
  // find and not operator[], which would insert a null worker for each unknown name. With "" and
  // "A" registered, asking for "B" signals the failure, returns null and leaves the map at two
  // entries.
  const auto trouve = FWorkers.find(ACible);
  if (trouve != FWorkers.end()) return trouve->second;
  if (AStatut) AStatut->SignalerEchec(u"Cible manquante");
  return nullptr;
}

void TServiceSystemeFichiersADistance::EnregistrementCible(
    const String& ACible, const IPtr<ICallbackWorkerServiceSystemeFichiersADistance>& AWorker) {
  VerifierDroitAdministration(&IDroitAdministrationServeur::PeutAdministrerApplicatif);
  // Keeps the empty key for the constructor alone. It has to come before the map is touched, as a
  // null worker sent under that name would otherwise erase the relay's own.
  VerifierDroit(!ACible.empty());
  // A null worker would take calls and answer none: the name becomes a missing target.
  if (AWorker)
    FWorkers[ACible] = AWorker;
  else
    FWorkers.erase(ACible);
}

void TServiceSystemeFichiersADistance::GetInfosServeur(
    const String& ACible, const IPtr<ICallbackInfoServeur>& ACallback,
    const IPtr<ICallbackStatutOperation>& ACallbackAttente) {
  // The pattern of all the forwarding methods: the worker is held by value, so it stays alive
  // during the call even if its map entry is replaced or erased meanwhile. On null the failure has
  // already been signalled, and ACallback is not called.
  if (const auto worker = Worker(ACible, ACallbackAttente))
    worker->GetInfosServeur(ACallback, ACallbackAttente);
}

void TServiceSystemeFichiersADistance::GetPartageMemorises(
    const String& ACible, const IPtr<ICallbackPartageMemorises>& ACallback,
    const IPtr<ICallbackStatutOperation>& ACallbackAttente) {
  if (const auto worker = Worker(ACible, ACallbackAttente))
    worker->GetPartageMemorises(ACallback, ACallbackAttente);
}

void TServiceSystemeFichiersADistance::TestAccesChemin(
    const String& ACible, const String& AChemin, bool ACheminEstUnFichier,
    bool AVerifierDroitEcrire, const IPtr<ICallbackAccesChemin>& ACallback,
    const IPtr<ICallbackStatutOperation>& ACallbackAttente) {
  // The path is passed on as received: it has a meaning only on the target's machine.
  if (const auto worker = Worker(ACible, ACallbackAttente))
    worker->TestAccesChemin(AChemin, ACheminEstUnFichier, AVerifierDroitEcrire, ACallback,
                            ACallbackAttente);
}

void TServiceSystemeFichiersADistance::GetRepertoiresFils(
    const String& ACible, const String& ARepertoirePere, bool AFichiersCaches,
    const IPtr<ICallbackListeRepertoire>& ACallback,
    const IPtr<ICallbackStatutOperation>& ACallbackAttente) {
  if (const auto worker = Worker(ACible, ACallbackAttente))
    worker->GetRepertoiresFils(ARepertoirePere, AFichiersCaches, ACallback, ACallbackAttente);
}

void TServiceSystemeFichiersADistance::GetRepertoiresEtFichiers(
    const String& ACible, const String& ARepertoirePere, const std::vector<String>& AFiltres,
    bool AFichiersCaches, const IPtr<ICallbackListeRepertoiresEtFichiers>& ACallback,
    const IPtr<ICallbackStatutOperation>& ACallbackAttente) {
  if (const auto worker = Worker(ACible, ACallbackAttente))
    worker->GetRepertoiresEtFichiers(ARepertoirePere, AFiltres, AFichiersCaches, ACallback,
                                     ACallbackAttente);
}

void TServiceSystemeFichiersADistance::CreerDossier(
    const String& ACible, const String& ADossierPere, const String& ANouveauRepertoire,
    const IPtr<ICallbackStatutOperation>& ACallback) {
  // Operations without a result have a single callback, which receives either the missing target's
  // failure or the worker's own outcome.
  if (const auto worker = Worker(ACible, ACallback))
    worker->CreerDossier(ADossierPere, ANouveauRepertoire, ACallback);
}

void TServiceSystemeFichiersADistance::RenommerDossier(
    const String& ACible, const String& ADossierPere, const String& AAncienNom,
    const String& ANouveauNom, const IPtr<ICallbackStatutOperation>& ACallback) {
  if (const auto worker = Worker(ACible, ACallback))
    worker->RenommerDossier(ADossierPere, AAncienNom, ANouveauNom, ACallback);
}

void TServiceSystemeFichiersADistance::EditerPartage(
    const String& ACible, const String& ANomPartage, bool APartage,
    const IPtr<ICallbackStatutOperation>& ACallback) {
  if (const auto worker = Worker(ACible, ACallback))
    worker->EditerPartage(ANomPartage, APartage, ACallback);
}

void TServiceSystemeFichiersADistance::RecupererContenuFichier(
    const String& ACible, const String& AChemin, const IPtr<ICallbackContenuFichier>& ACallback,
    const IPtr<ICallbackStatutOperation>& ACallbackAttente) {
  if (const auto worker = Worker(ACible, ACallbackAttente))
    worker->RecupererContenuFichier(AChemin, ACallback, ACallbackAttente);
}

void TServiceSystemeFichiersADistance::EnregistrerContenuFichier(
    const String& ACible, const String& AChemin, const TBytes& AContenu,
    const IPtr<ICallbackStatutOperation>& ACallback) {
  if (const auto worker = Worker(ACible, ACallback))
    worker->EnregistrerContenuFichier(AChemin, AContenu, ACallback);
}

void DeclarerServiceSystemeFichiers(TListeProxiesServicesInvocables& AListe,
                                    const TypeDependancesServicesAdministration& ADependances) {
  // Comes before the service is created, so that its proxy is not published while the interfaces
  // it exchanges are still unregistered.
  EnregistrerInterfacesSystemeFichiers();
  IPtr<IPersistanceParametresApplicatif> parametres;
  // With no Parametres the pointer stays null and the service is still declared, serving only the
  // targets that peers register.
  if (ADependances.Parametres)
    parametres = ADependances.Parametres->GetPersistance(TypeNiveauDossierSpecial::NDS_Application);
  CreerServiceInvocable<TServiceSystemeFichiersADistance>(AListe, ADependances.AccesseurSession,
                                                          std::move(parametres));
}
