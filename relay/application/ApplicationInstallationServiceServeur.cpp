/*
 * Adds the relay's own steps to the common install and uninstall. Installing runs the base steps,
 * makes the machine declarations and records the version; a separate hook creates and starts the
 * unit, unless FInstallerService is false. Uninstalling works on a list of this executable's units
 * rather than on the single configured name. The function that records the version stands outside
 * the class because the application that only reports a version calls it too.
 */
#include "relay/application/ApplicationInstallationServiceServeur.h"

#include "CommunProduits/Application/PersistanceInfosServeursAdministres.h"
#include "CommunProduits/Execution/AttenteBloquante.h"
#include "CommunProduits/GestionServices/ServiceControlManager.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "relay/application/DeclarationsSystemeVevezo.h"

// Builds the store for this one call and gives it the running executable's path and version.
// AInformation is dereferenced here, so it must not be null.
void EnregistrerVersionInstallation(const IPtr<IInformationApplication>& AInformation,
                                    IDossierSpecial& ADossierSpecial,
                                    StringView AIdentifiantAdmin) {
  TPersistanceInfosServeursAdministres(AInformation, ADossierSpecial, AIdentifiantAdmin)
      .MettreAJourVersionInstallation(CheminExecutable(), AInformation->GetVersionApplication());
}

TApplicationInstallationServiceServeur::TApplicationInstallationServiceServeur(
    const IPtr<IInformationApplication>& AInformation,
    const IPtr<IParametresServicesNT>& AParametresServicesNT, bool AInstallerService,
    StringView AIdentifiantAdmin)
    : TApplicationInstallation(AInformation),
      FIdentifiantAdmin(AIdentifiantAdmin),
      FParametresServicesNT(AParametresServicesNT),
      FInstallerService(AInstallerService) {}

void TApplicationInstallationServiceServeur::InstallerSpecifique(
    IDossierSpecial& ADossierSpecial, IInformationApplication& AInformation,
    TypeGenreInstallation AGenre) {
  TApplicationInstallation::InstallerSpecifique(ADossierSpecial, AInformation, AGenre);
  InstallerDeclarationsSystemeVevezo();
  EnregistrerVersionInstallation(GetInformationApplication(false), ADossierSpecial,
                                 FIdentifiantAdmin);
}

void TApplicationInstallationServiceServeur::DesinstallerSpecifique(
    IDossierSpecial& ADossierSpecial, IInformationApplication& AInformation,
    TypeGenreInstallation AGenre) {
  TApplicationInstallation::DesinstallerSpecifique(ADossierSpecial, AInformation, AGenre);
  const IPtr<IAttente> attente = CreerReference<IAttente, TAttenteBloquante>();
  // Listed once, so both loops below work on the same units even though the first one changes
  // their state.
  const std::vector<TypeInfosServiceNT> services =
      TServiceControlManager::ListerServicesVesk(u"", CheminVersCetExe(), false);
  uint32_t etat = 0;
  uint32_t code = 0;
  // Stopping is a full pass of its own. With three units, a failure to stop the second ends the
  // mode before any of them is deleted.
  for (const TypeInfosServiceNT& service : services)
    TServiceControlManager::ChangerEtatServiceNT(service.Ident, EtatsServiceNT::Arrete, attente,
                                                 etat, code);
  // Asking for the state Inconnu is what deletes a unit.
  for (const TypeInfosServiceNT& service : services)
    TServiceControlManager::ChangerEtatServiceNT(service.Ident, EtatsServiceNT::Inconnu, attente,
                                                 etat, code);
}

// An existing unit skips creation through the short-circuit and goes straight to the start. If
// creation fails, the method returns without trying to start anything.
void TApplicationInstallationServiceServeur::InstallerService(
    const IPtr<IAttente>& AAttente, IInformationApplication& AInformation) {
  (void)AInformation;
  if (!FInstallerService) return;
  IParametresServicesNT& parametres = *FParametresServicesNT;
  const String nom = parametres.GetIdentifiant();
  // The unit always runs as the service user: no account or password reaches it.
  if (!TServiceControlManager::ServiceNTEstInstalle(nom) &&
      !TServiceControlManager::InstallerServiceNT(
          nom, parametres.GetTitre(), parametres.GetDescription(), CheminVersCetExe(),
          parametres.GetParametresLigneDeCommande(), u"", u"", parametres.GetDependances(), true,
          true, ConfinementUniteVevezo()))
    return;
  try {
    uint32_t etat = 0;
    uint32_t code = 0;
    // The caller's wait object is used when there is one; a null AAttente is replaced by a
    // blocking wait.
    TServiceControlManager::ChangerEtatServiceNT(
        nom, EtatsServiceNT::Demarre,
        AAttente ? AAttente : CreerReference<IAttente, TAttenteBloquante>(), etat, code);
  } catch (const std::exception&) {
    // The unit is installed; it starts with the machine.
  }
}
