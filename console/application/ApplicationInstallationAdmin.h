#pragma once

#include "CommunProduits/Application/Installation/ApplicationInstallation.h"

// "install" and "uninstall" of the console: the common installation, and for a standard install
// (neither "-serveur" nor "-admin") the remote-administration mode turned on in the console's
// settings file, so that a console installed alone starts on the servers administered at a
// distance. Uninstall leaves that file as it is.
class TApplicationInstallationAdmin final : public TApplicationInstallation {
 public:
  using TApplicationInstallation::TApplicationInstallation;

 protected:
  void InstallerSpecifique(IDossierSpecial& ADossierSpecial, IInformationApplication& AInformation,
                           TypeGenreInstallation AGenre) override;
};
