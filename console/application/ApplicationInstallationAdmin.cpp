/*
 * Runs the common installation, then, for a standard one, creates the list of remotely
 * administered servers over the application's settings just long enough to set its active flag.
 */
#include "console/application/ApplicationInstallationAdmin.h"

#include "console/application/ListeServeursAdministresADistance.h"

void TApplicationInstallationAdmin::InstallerSpecifique(IDossierSpecial& ADossierSpecial,
                                                        IInformationApplication& AInformation,
                                                        TypeGenreInstallation AGenre) {
  TApplicationInstallation::InstallerSpecifique(ADossierSpecial, AInformation, AGenre);
  // The common part has already run by here, for each kind of install.
  if (AGenre != TypeGenreInstallation::GI_Standard) return;
  CreerReference<TListeServeursAdministresADistance>(
      TPersistanceParametresApplicatif::CreateDansDossierApplication(AInformation, ADossierSpecial,
                                                                     nullptr),
      nullptr, std::vector<uint16_t>{})
      ->SetActive(true);
}
