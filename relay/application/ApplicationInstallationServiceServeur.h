#pragma once

// "install" and "uninstall" of the relay: the common installation, plus the relay's unit (made,
// enabled and started; an existing one is only started), the machine declarations its units
// need, and the installed version recorded for the consoles. Uninstall stops every unit of this
// executable, whatever its context, then deletes them all; the first failure ends the mode.

#include "CommunProduits/Application/Installation/ApplicationInstallation.h"
#include "CommunProduits/GestionServices/ParametresServicesNT.h"

// Records this executable's version in the consoles' list of managed servers
// ("ListeServeursAdministrables.xml" of the component AIdentifiantAdmin).
void EnregistrerVersionInstallation(const IPtr<IInformationApplication>& AInformation,
                                    IDossierSpecial& ADossierSpecial, StringView AIdentifiantAdmin);

class TApplicationInstallationServiceServeur : public TApplicationInstallation {
 public:
  TApplicationInstallationServiceServeur(const IPtr<IInformationApplication>& AInformation,
                                         const IPtr<IParametresServicesNT>& AParametresServicesNT,
                                         bool AInstallerService, StringView AIdentifiantAdmin);

 protected:
  void InstallerSpecifique(IDossierSpecial& ADossierSpecial, IInformationApplication& AInformation,
                           TypeGenreInstallation AGenre) override;
  void DesinstallerSpecifique(IDossierSpecial& ADossierSpecial,
                              IInformationApplication& AInformation,
                              TypeGenreInstallation AGenre) override;
  void InstallerService(const IPtr<IAttente>& AAttente,
                        IInformationApplication& AInformation) override;

 private:
  String FIdentifiantAdmin;
  IPtr<IParametresServicesNT> FParametresServicesNT;
  bool FInstallerService;
};
