/*
 * Runs the update settings frame against a remote service: the page hands itself to the graphical
 * update client as its low-level client, and the calls it gets go on to FService. Initialisation
 * registers it for refreshes, reads the remote values and only then starts the frame. Target
 * version, parameters and connected flag are answered from fields that Actualiser fills and the
 * two setters keep in step. The other queries and actions defined here are remote calls made each
 * time.
 */
#include "console/application/FrameConfigMajAS.h"

#include "console/coquille/ClientSvcMajGraphique.h"

TFrameConfigMajAS::TFrameConfigMajAS(TCleComposant ACle, TComponent* AOwner,
                                     TGestionServeurAdministre& AServeur)
    : TImplemente(ACle, AOwner), FServeur(AServeur) {}

void TFrameConfigMajAS::InitialiserFrame() {
  TFrameConfigMaj::InitialiserFrame();
  FServeur.AjouterActualisable(IPtr<IActualisable>(this), false);
  // Must come before Initialiser: it sets FService, which nearly every forwarded call
  // dereferences, and fills the cached values the frame may ask for as soon as it has its client.
  Actualiser();
  SetAlign(alClient);
  Initialiser(
      CreerReference<IClientSvcMaj, TClientSvcMajGraphique>(IPtr<IClientBasNiveauSvcMaj>(this)));
}

void TFrameConfigMajAS::AvantDestruction() {
  // Unregistered first, so that no refresh reaches a page being torn down. FService goes last, so
  // a call that the base teardown makes on this client still finds it.
  FServeur.EnleverActualisable(this, false);
  TFrameConfigMaj::AvantDestruction();
  FService = nullptr;
}

void TFrameConfigMajAS::Actualiser() {
  FService = FServeur.GetService<IServiceASConfigMaj>();
  FService->GetInformations(FParametres, FConnecte, FMeilleureVersion);
}

IPtr<IInformationApplication> TFrameConfigMajAS::GetInformationApplication() {
  return FServeur.GetInformationApplication();
}

void TFrameConfigMajAS::SetParametres(const TypeParamClientSvcMaj& AParametres) {
  // The remote write comes first: if it throws, FParametres keeps the former value and the page
  // goes on showing what was last read or accepted.
  FService->SetParam(AParametres);
  FParametres = AParametres;
}

void TFrameConfigMajAS::SetVersionCible(const TypeVersion& AVersion) {
  FService->SetMeilleureVersion(AVersion);
  FMeilleureVersion = AVersion;
}

TypeVersion TFrameConfigMajAS::ChercherDerniereVersion(bool AForcerInterrogation) {
  TypeVersion version;
  // The version found is only returned. FMeilleureVersion, and so GetVersionCible, stays as it was
  // until SetVersionCible or the next Actualiser.
  FService->ChercherDerniereVersionEx(AForcerInterrogation, version);
  return version;
}

bool TFrameConfigMajAS::VersionDisponible(const TypeVersion& AVersion) {
  return FService->VersionDisponible(AVersion);
}

void TFrameConfigMajAS::TelechargerVersion(const TypeVersion& AVersion) {
  FService->TelechargerVersion(AVersion);
}

int32_t TFrameConfigMajAS::NombreAutresClientsDeMemeExecutable() {
  return FService->NombreAutresClientsDeMemeExecutable();
}

void TFrameConfigMajAS::InstallerVersion(const TypeVersion& AVersion) {
  FService->InstallerVersion(AVersion);
}

bool TFrameConfigMajAS::ServiceTelechargementAccessible() {
  return FService->ServiceTelechargementAccessible();
}

bool TFrameConfigMajAS::DroitDEcrireDans(const String& ACheminUnc) {
  return FService->DroitDEcrireDans(ACheminUnc);
}

String TFrameConfigMajAS::GetJournal(const String& ACategories, int32_t AIndiceJournal) {
  return FService->GetJournal(ACategories, AIndiceJournal);
}

bool TFrameConfigMajAS::ArretPossiblePourMaj(String& ARaisonRefus) {
  return FService->ArretPossiblePourDemandeMaj(ARaisonRefus);
}

// FConnecte is not touched here; EstConnecte gives its former answer until the next Actualiser.
void TFrameConfigMajAS::Connecter() { FService->AttendreConnexionServiceMaj(); }

bool TFrameConfigMajAS::MajProgrammee(TypeProduitMorvane& AProduit,
                                      TypeGenreApplicationVesk& AGenreApp, TypeVersion& AVersion,
                                      int32_t& ANbSecondesAvantMaj,
                                      TypeNatureDelaiAvantMaj& ANatureDelai) {
  return FService->MajProgrammee(AProduit, AGenreApp, AVersion, ANbSecondesAvantMaj, ANatureDelai);
}

TControl* TInstanciateurConfigMajAS::CreerFrame(TComponent* AOwner) {
  return CreerComposant<TFrameConfigMajAS>(AOwner, FServeur);
}
