/*
 * Picks the program's run mode from the command line, checks that the relay is started under its
 * service, and holds the registry object and key the process shares. ChoisirModeVevezo tests the
 * arguments in a fixed order, and the first match decides. VerifierLancementEnService judges
 * conditions handed to it, so gathering them and deciding on them stay apart. The registry pair
 * lives in one local static that InitialiserRegistre fills and LibererRegistre, also run as the
 * module's finalisation, empties.
 */
#include "relay/application/ModesVevezo.h"

#include <string>

#include "CommunProduits/Application/ContexteExecution.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Lancement.h"
#include "CommunProduits/Systeme/Registre.h"
#include "relay/application/ServiceNTVesk.h"

// The Windows text sent the user to the "Start" menu; this one names what Linux has.
KZ_CHAINE_RESSOURCE(ModesVevezo, LancementHorsService,
                    u"Cette application doit fonctionner en tant que service systemd.\r\nPour la "
                    u"piloter, utilisez l'application d'administration accessible depuis votre "
                    u"menu des applications.");

namespace {

constexpr StringView kCommutateurContexte = u"Serveur";

bool EstMotInstallation(StringView AParametre) {
  const String majuscules = MajusculesInvariantes(AParametre);
  return majuscules == u"INSTALL" || majuscules == u"UNINSTALL";
}

String NomContexteLigneDeCommande() {
  return InstancierContexteExecution(kCommutateurContexte, 0, u"", true, false)->GetNom();
}

struct TypeRegistreApplication {
  std::unique_ptr<TRegistre> Registre;
  String Cle;
};

// Built on first use, so a call made during another file's static initialisation still finds it
// constructed.
TypeRegistreApplication& Registre() {
  static TypeRegistreApplication registre;
  return registre;
}

}  // namespace

TypeChoixModeVevezo ChoisirModeVevezo() {
  const String premier = TLigneDeCommande::ParamStr(1);
  if (premier == u"INSTALLATION_HB")
    return {TypeModeVevezo::InstallationHebergee, TLigneDeCommande::ParamStr(2), {}};
  // Searched on the whole line, so it wins over the first-parameter words tested below: "install
  // -maj" gives the update client, not the installer.
  if (TLigneDeCommande::ParametrePresent(u"maj"))
    return {TypeModeVevezo::ClientMiseAJour, {}, NomContexteLigneDeCommande()};
  if (premier == u"FERMETUREAPPSOEURS")
    return {TypeModeVevezo::FermetureApplicationsSoeurs, {}, {}};
  if (premier == u"SIGNALEMENT_APPADMIN")
    return {TypeModeVevezo::SignalementAppAdmin, {}, NomContexteLigneDeCommande()};
  if (EstMotInstallation(premier))
    return {TypeModeVevezo::InstallationService, {}, NomContexteLigneDeCommande()};
  // An unknown or mistyped first word, such as "instal", also ends here and raises nothing.
  return {TypeModeVevezo::Relais, {}, NomContexteLigneDeCommande()};
}

TypeConditionsLancementVevezo ConditionsLancementVevezo() {
  return {DebogueurPresent(), TSingletonServiceNTVesk::EstLance(),
          OptionsCommunProduits().autoriserlancementserveursansservicent};
}

void VerifierLancementEnService(const TypeConditionsLancementVevezo& AConditions) {
  if (AConditions.Debogueur || AConditions.Service || AConditions.SansServiceAutorise) return;
  throw Exception(ChargerChaine(ModesVevezo_RS_LancementHorsService));
}

String CheminCleRegistreApplication(StringView ANomApplication, const TypeVersion& AVersion) {
  // A version with fewer than two numbers reads the missing ones as 0, so the path keeps its
  // two-part form.
  const auto numero = [&](size_t AIndice) {
    return AIndice < AVersion.Numeros.size() ? AVersion.Numeros[AIndice] : 0u;
  };
  // Only the bits above the low 8 of the second number count: {3, 513} gives "3.2", and a second
  // number below 256 gives 0.
  const std::string version = std::to_string(numero(0)) + "." + std::to_string(numero(1) >> 8);
  return u"Software\\Morvane\\" + String(ANomApplication) + u"\\" +
         String(version.begin(), version.end()) + u"\\";
}

// A second call replaces the object, after which pointers taken earlier from RegistreApplication
// are no longer valid.
void InitialiserRegistre(StringView ANomApplication, const TypeVersion& AVersion) {
  Registre().Registre = std::make_unique<TRegistre>();
  Registre().Cle = CheminCleRegistreApplication(ANomApplication, AVersion);
}

bool RegistreExiste() { return Registre().Registre != nullptr; }

TRegistre* RegistreApplication() { return Registre().Registre.get(); }

const String& CleRegistreApplication() { return Registre().Cle; }

void LibererRegistre() {
  Registre().Registre.reset();
  Registre().Cle.clear();
}

const TModule ModuleRegistre{"Registre", nullptr, &LibererRegistre};
