/*
 * Carries out one install or uninstall order for the relay's unit, then ends. The constructor
 * turns the order's text, or built-in defaults, into FParam and registers the folder override.
 * Initialiser publishes the settings file and the web-administration object that writes through
 * it. Executer looks that object up, applies the settings and then acts on the unit. The override
 * has to be registered before Initialiser creates the settings file, because that file goes into
 * the application folder. Finaliser withdraws what Initialiser added.
 */
#include "relay/application/ApplicationInstallationHebergee.h"

#include <algorithm>

#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/GestionServices/ServiceControlManager.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Transports/DroitsWindows.h"
#include "relay/application/DeclarationsSystemeVevezo.h"
#include "relay/application/ParametresServiceWebAdmin.h"

KZ_CHAINE_RESSOURCE(ApplicationInstallationHebergee, PasAdministrateur,
                    u"Vous devez être un administrateur pour lancer l'application en mode "
                    u"installation hébergée");

namespace {

constexpr uint16_t kPortParDefaut = 8081;

// Compares whole segments, so "/srv/../x" is refused at its second segment while "/a..b" passes.
// The loop condition accepts debut equal to the size, which lets "/" and a trailing slash give one
// empty last segment.
bool EstCheminAbsoluSimple(StringView AChemin) {
  if (!AChemin.starts_with(u'/')) return false;
  for (size_t debut = 1; debut <= AChemin.size();) {
    // The last segment has no slash after it, so find returns npos. Capping it at the size ends
    // the loop; npos + 1 would wrap to 0 and start the scan again.
    const size_t fin = std::min(AChemin.find(u'/', debut), AChemin.size());
    if (AChemin.substr(debut, fin - debut) == u"..") return false;
    debut = fin + 1;
  }
  // An embedded null would cut the path short in any system call that takes a C string, so the
  // path used would differ from the one checked.
  return AChemin.find(u'\0') == StringView::npos;
}

String NomProgramme() {
  const String chemin = CheminExecutable();
  // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole string is the name.
  return chemin.substr(chemin.rfind(u'/') + 1);
}

}  // namespace

TApplicationInstallationHebergee::TApplicationInstallationHebergee(
    const String* ATexteParametres, const IPtr<IInformationApplication>& AInformation,
    const IPtr<IParametresServicesNT>& AParametresServicesNT,
    const IPtr<IContexteExecution>& AContexte, StringView AIDComposant)
    : TApplicationVeskConsole(AInformation, AContexte, true),
      FParametresServicesNT(AParametresServicesNT),
      FIDComposant(AIDComposant) {
  if (ATexteParametres) {
    FParam = LireParamInstallationHebergee(*ATexteParametres);
  } else {
    FParam.ConfigInstallationServiceNT.Action =
        TypeGenreActionInstallationHebergee::GAIH_Installation;
    // A non-zero port also makes Executer write the web-administration settings, so the default
    // order configures them as well as installing the unit.
    FParam.ConfigAdministrationDistance.PortEcoute = kPortParDefaut;
  }
  // Never used: the unit runs as the service user and takes no password.
  EffacerSecret(FParam.ConfigInstallationServiceNT.MotDePasse);
  const String& surcharge = FParam.ConfigDivers.SurchargeProgramData;
  // Leaves the constructor early: code added below this line would run only for orders that carry
  // an override.
  if (surcharge.empty()) return;
  if (!EstCheminAbsoluSimple(surcharge)) RaiserParametreIncorrect();
  GetSurchargeRepertoiresWindows(false)->AjouterSurcharge(NomProgramme(), surcharge);
}

void TApplicationInstallationHebergee::Initialiser() {
  TApplicationVeskConsole::Initialiser();
  AjouterExtension(IParametresServicesNT::IID, FParametresServicesNT);
  const IPtr<IInformationApplication> information = GetInformationApplication(false);
  const IPtr<IDossierSpecial> dossierSpecial = GetDossierSpecial(false);
  // Written as root, read by the relay: never world-readable (it may hold the login's trace).
  const IPtr<IPersistanceParametresApplicatif> fichier =
      TPersistanceParametresApplicatif::CreateDansDossierApplication(*information, *dossierSpecial,
                                                                     nullptr, 0600);
  // The list, the extension and the web-administration object below share this one file object, so
  // a setting written through one is seen by the others.
  TSingletonDictionnaireExtensions::Get<IListePersistanceParametresApplicatif>(false)
      ->AjouterPersistance(fichier);
  AjouterExtension(IPersistanceParametresApplicatif::IID, fichier);
  AjouterExtension(
      IGestionParametresServiceWebAdmin::IID,
      CreerReference<IGestionParametresServiceWebAdmin, TParametresServiceWebAdmin>(fichier));
}

void TApplicationInstallationHebergee::Executer() {
  // Checked before anything is written, so a refused caller leaves the settings and the unit as
  // they were.
  if (!EstMembreAdministrateurs())
    throw Exception(ChargerChaine(ApplicationInstallationHebergee_RS_PasAdministrateur));
  const TypeConfigAdministrationDistance& administration = FParam.ConfigAdministrationDistance;
  // Port 0 skips the whole block: the secure flag and the URL root of the order are then ignored
  // too. The block runs before the switch, so an order with GAIH_Aucune can change the settings
  // alone.
  if (administration.PortEcoute != 0) {
    const IPtr<IGestionParametresServiceWebAdmin> web =
        TSingletonDictionnaireExtensions::Get<IGestionParametresServiceWebAdmin>(false);
    web->SetSecurise(administration.EstSecurise);
    web->SetPortTcp(administration.PortEcoute);
    // An empty root keeps the one already held by the settings.
    if (!administration.RacineUrl.empty()) web->SetRacineUrl(administration.RacineUrl);
    web->SetAdministrable(1);
  }
  IParametresServicesNT& parametres = *FParametresServicesNT;
  const String nom = parametres.GetIdentifiant();
  switch (FParam.ConfigInstallationServiceNT.Action) {
    case TypeGenreActionInstallationHebergee::GAIH_Installation:
      // A unit already installed under this name is left untouched; repeating the order does not
      // rewrite it.
      if (!TServiceControlManager::ServiceNTEstInstalle(nom)) {
        InstallerDeclarationsSystemeVevezo();
        TServiceControlManager::InstallerServiceNT(
            nom, parametres.GetTitre(), parametres.GetDescription(), CheminExecutable(),
            parametres.GetParametresLigneDeCommande(), u"", u"", parametres.GetDependances(), true,
            true, ConfinementUniteVevezo());
      }
      break;
    case TypeGenreActionInstallationHebergee::GAIH_Desinstallation:
      if (!TServiceControlManager::DesinstallerServiceNT(nom))
        throw Exception(Format(u"Suppression du service %s impossible", {nom}));
      break;
    case TypeGenreActionInstallationHebergee::GAIH_Aucune:
      break;
  }
}

// Withdraws the extensions in the reverse order of Initialiser: the web-administration object goes
// before the file it was built on. The base class is finalised last.
void TApplicationInstallationHebergee::Finaliser() {
  FParametresServicesNT = nullptr;
  for (const TGUID& guid : {IGestionParametresServiceWebAdmin::IID,
                            IPersistanceParametresApplicatif::IID, IParametresServicesNT::IID})
    SupprimerExtension(guid);
  TApplicationVeskConsole::Finaliser();
}
