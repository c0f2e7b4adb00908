#pragma once

// The choice of the relay program's mode from its command line, the check that keeps the relay
// itself inside its service, and the relay's registry key.

#include <cstdint>
#include <memory>

#include "CommunProduits/Base/ModulesProgramme.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Systeme/Versions.h"

class TRegistre;

enum class TypeModeVevezo : uint8_t {
  InstallationHebergee,         // first parameter "INSTALLATION_HB"
  ClientMiseAJour,              // the switch "maj" anywhere
  FermetureApplicationsSoeurs,  // first parameter "FERMETUREAPPSOEURS"
  SignalementAppAdmin,          // first parameter "SIGNALEMENT_APPADMIN"
  InstallationService,          // first parameter "install" or "uninstall", case ignored
  Relais,
};

struct TypeChoixModeVevezo {
  TypeModeVevezo Mode = TypeModeVevezo::Relais;
  // The hosted installation's parameter text (the second parameter).
  String ParametreInstallation;
  // The execution context of the modes that take one from the command line: the value of the
  // switch "Serveur", else the program's default name. Empty for the other modes.
  String NomContexte;
};

// A function of the captured argument list alone (TLigneDeCommande), in this order: the first
// parameter "INSTALLATION_HB" (with this case), the switch "maj" ("-" or "/", with this case)
// anywhere, "FERMETUREAPPSOEURS", "SIGNALEMENT_APPADMIN" or an installer word, else the relay.
TypeChoixModeVevezo ChoisirModeVevezo();

// What may let the relay run outside its service.
struct TypeConditionsLancementVevezo {
  bool Debogueur = false;            // a debugger traces the process
  bool Service = false;              // the service host runs it, or the switch "svc" says so
  bool SansServiceAutorise = false;  // the option "autoriserlancementserveursansservicent"
};
// The process's own conditions.
TypeConditionsLancementVevezo ConditionsLancementVevezo();
// Raises the service text unless one condition holds.
void VerifierLancementEnService(const TypeConditionsLancementVevezo& AConditions);

// "Software\Morvane\<name>\<first number>.<second number shifted right by 8>\".
String CheminCleRegistreApplication(StringView ANomApplication, const TypeVersion& AVersion);
// The process-wide registry object and key of the relay, from InitialiserRegistre until
// LibererRegistre (empty outside). Main thread.
void InitialiserRegistre(StringView ANomApplication, const TypeVersion& AVersion);
bool RegistreExiste();
TRegistre* RegistreApplication();
const String& CleRegistreApplication();
void LibererRegistre();
// Its finalisation frees the registry object. Programs list it after the library's modules.
extern const TModule ModuleRegistre;
