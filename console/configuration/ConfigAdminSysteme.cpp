/*
 * Runs the machine-level jobs described by a TypeParamConfigAdminWindows: rights on a
 * configuration folder, copy of the HTTP client configuration to the system, URL reservation and
 * Windows service actions. ExecuterTravaux chains them in that order and turns an exception into a
 * deferred message and a false result, so a job that throws stops those after it. Folder and
 * service jobs check their target first, then most work passes through a replaceable guard that is
 * told the operation's name before anything changes. Outcomes reach the user through
 * ISortieConfigAdmin, shown at once or deferred. Free functions at the end filter URL reservations
 * and convert their SDDL text for an editor.
 */
#include "console/configuration/ConfigAdminSysteme.h"

#include <climits>
#include <cstdlib>
#include <string>

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/DossiersSysteme.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/SurchargeDossiers.h"
#include "CommunProduits/Transports/DroitsWindows.h"

KZ_CHAINE_RESSOURCE(ConfigAdminSysteme, DroitsModifies,
                    u"Les droits sur le dossier \"%0:s\" ont été modifiés avec succès");
KZ_CHAINE_RESSOURCE(ConfigAdminSysteme, EchecDroits,
                    u"Échec de la modification des droits sur le dossier \"%0:s\" (0x%1:.8x) : "
                    u"%2:s");
KZ_CHAINE_RESSOURCE(ConfigAdminSysteme, ParametreIncorrect, u"Paramètre incorrect");
KZ_CHAINE_RESSOURCE(ConfigAdminSysteme, ServeurHttpIndisponible,
                    u"Le service de configuration du serveur HTTP n'est pas disponible sur ce "
                    u"système, vous devez utiliser un poste sous Microsoft Windows.");
KZ_CHAINE_RESSOURCE(ConfigAdminSysteme, OperationTarde,
                    u"L'opération sur le service %s tarde à être effectuée.\r\nPeut-être s'agit-il "
                    u"d'un message bloquant sur le service dans l'attente d'une réponse ?");
KZ_CHAINE_RESSOURCE(ConfigAdminSysteme, EnCoursDeMiseAJour,
                    u"L'application associée au service %s est en cours de mise à jour.\r\n\r\n"
                    u"Veuillez patienter");
KZ_CHAINE_RESSOURCE(ConfigAdminSysteme, MaximumInstances,
                    u"Le nombre maximum d'instances de cette application est atteint sur ce poste");
KZ_CHAINE_RESSOURCE(ConfigAdminSysteme, MemeLigneDeCommande,
                    u"Impossible de lancer 2 serveurs avec la même ligne de commande.");
KZ_CHAINE_RESSOURCE(ConfigAdminSysteme, OperationImpossible,
                    u"L'opération sur le service %s n'a pas pu être effectuée !");
KZ_CHAINE_RESSOURCE(ConfigAdminSysteme, ServiceInstalle,
                    u"Le service Windows %s a bien été installé. Vous pouvez le démarrer.");
KZ_CHAINE_RESSOURCE(ConfigAdminSysteme, ServiceDesinstalle,
                    u"Le service Windows %s a bien été désinstallé.");
KZ_CHAINE_RESSOURCE(ConfigAdminSysteme, RenouvelerPlusTard,
                    u"Veuillez renouveler l'opération plus tard.");

namespace {

// Null means the real test, EstMembreAdministrateurs.
TypeTestAdministrateurConfigAdmin GTestAdministrateur = nullptr;

// A function-local static is built on first use, so the guard can be set or called from other
// static initialisers without depending on their order.
TypeGardeTravailAdministrateur& GardeTravail() {
  static TypeGardeTravailAdministrateur garde;
  return garde;
}

// Must come after the checks on the target and before the first change: a guard that throws then
// stops the operation with nothing done. An unset guard lets the work go on.
void AvantTravailAdministrateur(StringView AOperation) {
  if (const TypeGardeTravailAdministrateur& garde = GardeTravail()) garde(AOperation);
}

[[noreturn]] void RefuserParametre() {
  throw Exception(ChargerChaine(ConfigAdminSysteme_RS_ParametreIncorrect));
}

// These states make MessageEchecChangementService report a slow operation instead of a failed one.
bool EstEnAttente(uint32_t AEtat) { return AEtat == 2 || AEtat == 3 || AEtat == 5 || AEtat == 6; }

// realpath of the longest existing part, then the rest as written.
bool Resoudre(const std::string& AChemin, std::string& AResolu) {
  // Only absolute paths are accepted, so the result never depends on the current directory.
  if (AChemin.empty() || AChemin.front() != '/') return false;
  std::string existant = AChemin;
  std::string reste;
  char tampon[PATH_MAX];
  // Each failed realpath moves the last component from existant to the front of reste. For
  // "/srv/a/b/c" where only "/srv/a" exists and links to "/data/a", reste becomes "/c", then
  // "/b/c", and the result is "/data/a/b/c".
  while (realpath(existant.c_str(), tampon) == nullptr) {
    const size_t barre = existant.find_last_of('/');
    if (barre == std::string::npos || existant == "/") return false;
    const std::string partie = existant.substr(barre + 1);
    // A ".." below a component that could not be resolved has no reliable parent, and keeping it
    // as text would let the path climb out of a folder it seems to be in.
    if (partie == "..") return false;
    // Empty parts (doubled or trailing slashes) and "." are dropped, so equal folders give equal
    // text for the comparisons made later.
    if (!partie.empty() && partie != ".") reste = "/" + partie + reste;
    existant = barre == 0 ? std::string("/") : existant.substr(0, barre);
  }
  AResolu = tampon;
  // The root is emptied before the rest is appended, otherwise "/" and "/x" would give "//x"; it
  // is put back below when there is no rest.
  if (AResolu == "/") AResolu.clear();
  AResolu += reste;
  if (AResolu.empty()) AResolu = "/";
  return true;
}

// Purely textual, so both paths must already have gone through Resoudre. The character after the
// prefix must be a slash: "/a/b/c" is in "/a/b", "/a/bc" is not. The folder itself counts as
// inside, and an empty or root ADossier contains nothing.
bool EstDansDossier(const std::string& AChemin, const std::string& ADossier) {
  if (ADossier.empty() || ADossier == "/") return false;
  return AChemin == ADossier || (AChemin.size() > ADossier.size() &&
                                 AChemin.starts_with(ADossier) && AChemin[ADossier.size()] == '/');
}

// AAvant must not be empty, or the search would never advance. Replaced text is not searched
// again, since debut moves in the source and not in the result.
String RemplacerTout(StringView ATexte, StringView AAvant, StringView AApres) {
  String resultat;
  size_t debut = 0;
  for (size_t pos = ATexte.find(AAvant); pos != StringView::npos;
       pos = ATexte.find(AAvant, debut)) {
    resultat.append(ATexte.substr(debut, pos - debut)).append(AApres);
    debut = pos + AAvant.size();
  }
  resultat.append(ATexte.substr(debut));
  return resultat;
}

}  // namespace

bool EstAdministrateurConfigAdmin() {
  return GTestAdministrateur != nullptr ? GTestAdministrateur() : EstMembreAdministrateurs();
}

void DefinirTestAdministrateurConfigAdmin(TypeTestAdministrateurConfigAdmin ATest) {
  GTestAdministrateur = ATest;
}

void DefinirGardeTravailAdministrateur(TypeGardeTravailAdministrateur AGarde) {
  GardeTravail() = std::move(AGarde);
}

// Accepts a folder, existing or not, only if its resolved path lies in one of two roots: the
// program's subfolder of the common data, or the machine data folder. AResolu is written only on
// success; callers should work on it and not on the text they passed.
bool ResoudreDossierEditeur(StringView ADossier, String& AResolu) {
  std::string resolu;
  if (!Resoudre(EnUtf8(ADossier), resolu)) return false;
  String donneesCommunes;
  String documents;
  LireSurchargesRepertoires(donneesCommunes, documents);
  const String machine = DossierDonneesMachine();
  // Without an override the common data is the machine folder. With one, the machine folder still
  // stays accepted as the second root.
  if (donneesCommunes.empty()) donneesCommunes = machine;
  for (const String& racine : {donneesCommunes + u"/Morvane", machine}) {
    // The roots are resolved too: if one is reached through a link, its written form would not
    // prefix the resolved folder.
    std::string racineResolue;
    if (Resoudre(EnUtf8(racine), racineResolue) && EstDansDossier(resolu, racineResolue)) {
      AResolu = DepuisUtf8(resolu);
      return true;
    }
  }
  return false;
}

bool DemandeTravailAdministrateur(const TypeParamConfigAdminWindows& AParametres) {
  // UrlAReserver alone does not count as work here; ReserverUrl can only throw.
  return !AParametres.DossierConfig.empty() || AParametres.ChangerConfigHttpSysteme ||
         AParametres.ServiceWindows.Action != GASW_Aucune;
}

String MessageEchecChangementService(StringView ATitre, uint32_t AEtatDemande, uint32_t AEtatObtenu,
                                     uint32_t ACodeSortie) {
  // Tested before the exit code: while the service is still changing state, the code does not yet
  // explain a failure.
  if (EstEnAttente(AEtatObtenu))
    return Format(ChargerChaine(ConfigAdminSysteme_RS_OperationTarde), {ATitre});
  // The exit codes are read only when a start was requested; for another request, 1000 gives the
  // general message like any other code.
  if (AEtatDemande == EtatsServiceNT::Demarre) {
    switch (ACodeSortie) {
      case 1000:
        return Format(ChargerChaine(ConfigAdminSysteme_RS_EnCoursDeMiseAJour), {ATitre});
      case 1001:
        return ChargerChaine(ConfigAdminSysteme_RS_MaximumInstances);
      case 1002:
        return ChargerChaine(ConfigAdminSysteme_RS_MemeLigneDeCommande);
      default:
        break;
    }
  }
  return Format(ChargerChaine(ConfigAdminSysteme_RS_OperationImpossible), {ATitre});
}

TConfigAdminSysteme::TConfigAdminSysteme(ISortieConfigAdmin& ASortie, IPtr<IAttente> AAttente)
    : FSortie(ASortie), FAttente(std::move(AAttente)) {}

// Resolves and checks the folder, creates it, checks it again, then grants the rights. Throws on
// refusal or failure; success is only announced through a deferred message.
void TConfigAdminSysteme::ModifierDroitsDossier(StringView ADossier) {
  String dossier;
  if (!ResoudreDossierEditeur(ADossier, dossier)) RefuserParametre();
  AvantTravailAdministrateur(u"DossierConfig");
  // From here 0 means success, and the first non-zero code skips the remaining steps to reach the
  // single throw below.
  uint32_t code = CreerDossiers(dossier, 0750);
  // Created through a link planted meanwhile: the check holds on what now exists.
  String verifie;
  if (code == 0 && (!ResoudreDossierEditeur(dossier, verifie) || verifie != dossier))
    RefuserParametre();
  if (code == 0) code = AccorderControleTotalUtilisateurs(dossier, true);
  if (code != 0)
    throw Exception(Format(ChargerChaine(ConfigAdminSysteme_RS_EchecDroits),
                           {String(ADossier), code, MessageErreurSysteme(code)}));
  FSortie.Differer(Format(ChargerChaine(ConfigAdminSysteme_RS_DroitsModifies), {String(ADossier)}),
                   kGenreMessageErreur);
}

void TConfigAdminSysteme::CopierConfigHttpSysteme(const IPtr<IConfigClientsHttp>& AConfiguration) {
  // With no configuration there is nothing to copy, so the guard is not called either.
  if (!AConfiguration) return;
  AvantTravailAdministrateur(u"ChangerConfigHttpSysteme");
  AConfiguration->CopierConfigVeskVersConfigSysteme();
}

// Always throws; ExecuterTravaux turns this into a deferred message, and a service action in the
// same request is then not run.
void TConfigAdminSysteme::ReserverUrl(StringView) {
  throw Exception(ChargerChaine(ConfigAdminSysteme_RS_ServeurHttpIndisponible));
}

bool TConfigAdminSysteme::ChangerEtatService(const TypeInfosServiceNT& AService,
                                             uint32_t AEtatDemande) {
  // Outside the try block, so a refused service or a guard that throws reaches the caller and
  // ApresChangementService is not called.
  VerifierServiceEditeur(AService.Ident);
  AvantTravailAdministrateur(u"ServiceWindows");
  uint32_t etatObtenu = 0;
  uint32_t codeSortie = 0;
  bool reussi = false;
  String erreur;
  // The exception is kept as text so that ApresChangementService runs whether the change
  // succeeded, failed or threw.
  try {
    reussi = TServiceControlManager::ChangerEtatServiceNT(AService.Ident, AEtatDemande, FAttente,
                                                          etatObtenu, codeSortie);
  } catch (const std::exception& e) {
    erreur = MessageException(e);
  }
  FSortie.ApresChangementService();
  if (!erreur.empty()) {
    FSortie.Afficher(
        Format(ChargerChaine(ConfigAdminSysteme_RS_OperationImpossible), {AService.Titre}) +
        u"\r\n" + erreur);
    return false;
  }
  if (!reussi)
    FSortie.Afficher(
        MessageEchecChangementService(AService.Titre, AEtatDemande, etatObtenu, codeSortie));
  return reussi;
}

// An unknown name gives false without a message; a known one goes through the checks of
// ChangerEtatService.
bool TConfigAdminSysteme::ChangerEtatServiceParNom(StringView ANom, uint32_t AEtatDemande) {
  TypeInfosServiceNT infos;
  if (!TServiceControlManager::GetInfosServiceNT(ANom, infos, false)) return false;
  return ChangerEtatService(infos, AEtatDemande);
}

bool TConfigAdminSysteme::ExecuterActionServiceWindows(
    const TypeParamGestionServiceWindows& AService, bool AModeSilencieux,
    bool ASansMessageReussite) {
  bool reussi = false;
  String message;
  // Each case sets reussi and, where there is something to announce, message. The message may be
  // set even after a failure, because it is shown only when reussi is true.
  switch (AService.Action) {
    case GASW_Aucune:
      return true;
    case GASW_Creation:
    case GASW_CreationDemarrage:
      AvantTravailAdministrateur(u"ServiceWindows");
      reussi = TServiceControlManager::InstallerServiceNT(
          AService.Identifiant, AService.Titre, AService.Description, AService.Executable,
          AService.LigneDeCommande, u"", u"", AService.Dependances, true, false);
      // The start is tried only after a successful installation, and its failure makes the whole
      // action fail although the service stays installed.
      if (reussi && AService.Action == GASW_CreationDemarrage)
        reussi = ChangerEtatServiceParNom(AService.Identifiant, EtatsServiceNT::Demarre);
      message =
          Format(ChargerChaine(ConfigAdminSysteme_RS_ServiceInstalle), {AService.NomApplication});
      break;
    case GASW_Suppression:
      VerifierServiceEditeur(AService.Identifiant);
      AvantTravailAdministrateur(u"ServiceWindows");
      reussi = TServiceControlManager::DesinstallerServiceNT(AService.Identifiant);
      message = Format(ChargerChaine(ConfigAdminSysteme_RS_ServiceDesinstalle),
                       {AService.NomApplication});
      break;
    case GASW_SuppressionServicesWindowsVesk:
      AvantTravailAdministrateur(u"ServiceWindows");
      TServiceControlManager::DesinstallerServicesVesk(AService.CritereTitre, FAttente, message);
      // The call's outcome is carried only by the message it fills; unless it throws, the action
      // counts as successful.
      reussi = true;
      break;
    case GASW_Demarrage:
      // Checked before the lookup by name, so an identifier outside the list throws instead of
      // just returning false.
      VerifierServiceEditeur(AService.Identifiant);
      reussi = ChangerEtatServiceParNom(AService.Identifiant, EtatsServiceNT::Demarre);
      break;
    case GASW_Arret:
      VerifierServiceEditeur(AService.Identifiant);
      reussi = ChangerEtatServiceParNom(AService.Identifiant, EtatsServiceNT::Arrete);
      break;
  }
  // AModeSilencieux silences only the messages of this method; ChangerEtatService shows its own
  // failures regardless.
  if (!AModeSilencieux) {
    if (!reussi)
      FSortie.Afficher(ChargerChaine(ConfigAdminSysteme_RS_RenouvelerPlusTard));
    else if (!ASansMessageReussite && !message.empty())
      FSortie.Afficher(message);
  }
  return reussi;
}

bool TConfigAdminSysteme::ExecuterTravaux(const TypeParamConfigAdminWindows& AParametres,
                                          const IPtr<IConfigClientsHttp>& AConfiguration) {
  try {
    if (!AParametres.DossierConfig.empty()) ModifierDroitsDossier(AParametres.DossierConfig);
    if (AParametres.ChangerConfigHttpSysteme) CopierConfigHttpSysteme(AConfiguration);
    if (!AParametres.UrlAReserver.empty()) ReserverUrl(AParametres.UrlAReserver);
    if (AParametres.ServiceWindows.Action != GASW_Aucune)
      return ExecuterActionServiceWindows(AParametres.ServiceWindows, AParametres.ModeSilencieux,
                                          AParametres.SansMessageReussite);
    return true;
  } catch (const std::exception& e) {
    FSortie.Differer(MessageException(e), kGenreMessageInformation);
    return false;
  }
}

// Returns only if the identifier exactly equals one in the list, read anew at each call; otherwise
// throws.
void TConfigAdminSysteme::VerifierServiceEditeur(StringView AIdentifiant) {
  for (const TypeInfosServiceNT& infos :
       TServiceControlManager::ListerServicesVesk(u"", u"", false))
    if (infos.Ident == AIdentifiant) return;
  RefuserParametre();
}

bool ReservationDansFiltre(const TypeReservationUrl& AReservation, StringView AFiltre) {
  // Every text starts with an empty string, so without this test an empty filter would match all
  // reservations instead of none.
  return !AFiltre.empty() &&
         StringView(AReservation.PrefixeUrlDecompose.ParamUrl).starts_with(AFiltre);
}

// For example "(A;;GA;;;WD)" becomes "(A;;GXGW;;;WD)"; SddlDepuisEditeur turns it back.
String SddlVersEditeur(StringView ASddl) { return RemplacerTout(ASddl, u"GA", u"GXGW"); }

String SddlDepuisEditeur(StringView ASddl) {
  String sddl = RemplacerTout(ASddl, u"GXGW", u"GA");
  // Only the first "D:AR" is shortened: "D:AR(A;;GA;;;WD)" becomes "D:(A;;GA;;;WD)".
  if (const size_t pos = sddl.find(u"D:AR"); pos != String::npos) sddl.replace(pos, 4, u"D:");
  return sddl;
}
