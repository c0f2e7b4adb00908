#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Application/ApplicationVeskConsole.h"
#include "CommunProduits/Application/Installation/AssociationsFichiers.h"
#include "CommunProduits/Execution/Attente.h"

// The mode the product's installer runs as root: "install" or "uninstall" as the first parameter
// prepares the machine for the program or undoes it, then the process ends. Exit codes: 64 when
// the command line is refused, 70 when the run or the stop fails.
//
// Install: unless a server installation, the maker's common data folder and the machine data
// folder above it are given to the administrators' group (02770; the group is created first when
// missing) and hold an empty "install.txt"; then the firewall rule (no firewall layer here), the
// start-up language, the descendant's step, the file associations, and the service on request.
// Uninstall: the start-up languages, then the descendant's step. Firewall rules, event-log
// sources and file associations are never removed by this class.

enum class TypeGenreInstallation : uint8_t { GI_Standard, GI_Serveur, GI_Admin };

class TApplicationInstallation : public TApplicationVeskConsole {
 public:
  explicit TApplicationInstallation(const IPtr<IInformationApplication>& AInformation);

  // "install" or "uninstall", in any letter case: the factory asks before choosing the class.
  static bool GereCePremierParametre(StringView AParametre);

  // The executable's name without extension, then " (http.sys)" for an HTTP server, else
  // " (%X)" with the CRC of the full path.
  static String NomRegleParefeu(StringView ACheminExecutable, TypeGenreApplicationVesk AGenre);

 protected:
  void Initialiser() override;
  void Executer() override;
  void SurEchecInitialisation(StringView AClasse, StringView AMessage) override;
  void SurEchecExecution(StringView AClasse, StringView AMessage) override;
  void SurEchecFinalisation(StringView AClasse, StringView AMessage) override;

  virtual void InstallerSpecifique(IDossierSpecial& ADossierSpecial,
                                   IInformationApplication& AInformation,
                                   TypeGenreInstallation AGenre);
  virtual void DesinstallerSpecifique(IDossierSpecial& ADossierSpecial,
                                      IInformationApplication& AInformation,
                                      TypeGenreInstallation AGenre);
  // Raises "Option --service non supportée": the relay's descendant installs its unit.
  virtual void InstallerService(const IPtr<IAttente>& AAttente,
                                IInformationApplication& AInformation);
  virtual std::vector<Type_AssociationExtension> GetAssociationsExtensions(uint16_t ALangue);

  // The wait registered in the extension dictionary; null when none and AAutoriserNil.
  IPtr<IAttente> GetAttente(bool AAutoriserNil);

  const String& CheminVersCetExe() const { return FCheminVersCetExe; }
  TypeGenreInstallation TypeInstallation() const { return FTypeInstallation; }

  std::vector<Type_AssociationExtension> FAssociationsExtensions;

 private:
  void Installer(const IPtr<IAttente>& AAttente, IDossierSpecial& ADossierSpecial,
                 IInformationApplication& AInformation);
  void Desinstaller(IDossierSpecial& ADossierSpecial, IInformationApplication& AInformation);
  void PreparerDossierCommun(IDossierSpecial& ADossierSpecial);
  void AjouterRegleParefeu(IInformationApplication& AInformation);

  String FCheminVersCetExe;
  bool FDesinstaller = false;
  TypeGenreInstallation FTypeInstallation = TypeGenreInstallation::GI_Standard;
  uint16_t FLanguage = 0;
  bool FInstallService = false;
};
