/*
 * Drives an update from the user's side: compares versions, asks, downloads, installs and reports
 * failures in dialogs. Both runs look up the versions in a first try block, where a failure
 * returns false at once, then ask and install in a second one, whose errors go to
 * SignalerEchecInstallation. Resultat then answers true only when the program has been asked to
 * stop for the update. The secondary client deals with a server that needs another version by
 * launching or installing that one and ending the program.
 */
#include "console/coquille/ClientSvcMajGraphique.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Application/ProcessusExternes.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ErreursSvcMaj.h"
#include "console/coquille/FrameAfficHtml.h"

KZ_CHAINE_RESSOURCE(ClientSvcMajGraphique, InstallerTelechargee,
                    u"Une version plus récente est disponible. Voulez-vous l'installer ?");
KZ_CHAINE_RESSOURCE(ClientSvcMajGraphique, TelechargerEtInstaller,
                    u"Voulez-vous télécharger et installer une version plus récente ?");
KZ_CHAINE_RESSOURCE(ClientSvcMajGraphique, AutresInstances,
                    u"%s est lancé plusieurs fois. Acceptez-vous l'arrêt des autres processus "
                    u"pour mise à jour ?");
KZ_CHAINE_RESSOURCE(ClientSvcMajGraphique, DejaDerniereVersion,
                    u"Vous disposez déjà de la dernière version.");
KZ_CHAINE_RESSOURCE(ClientSvcMajGraphique, ConnexionImpossible,
                    u"Cette version ne vous permet pas de vous connecter.");
KZ_CHAINE_RESSOURCE(ClientSvcMajGraphique, CompatibleLancee,
                    u"La version compatible étant déjà installée, elle va être lancée.");
KZ_CHAINE_RESSOURCE(ClientSvcMajGraphique, InstallerCompatible,
                    u"Voulez-vous installer la version compatible %s ?");
KZ_CHAINE_RESSOURCE(ClientSvcMajGraphique, TitreEchec, u"Mise à jour impossible");
KZ_CHAINE_RESSOURCE(ClientSvcMajGraphique, ExplicationProxy,
                    u"Un proxy empêche la mise à jour automatique d'MORVANE de fonctionner "
                    u"correctement.");
KZ_CHAINE_RESSOURCE(ClientSvcMajGraphique, LancementImpossible,
                    u"Impossible de lancer %0:s (%1:d - %2:s).");

namespace {

String QuestionInstallation(bool ADisponible) {
  return ChargerChaine(ADisponible ? ClientSvcMajGraphique_RS_InstallerTelechargee
                                   : ClientSvcMajGraphique_RS_TelechargerEtInstaller);
}

}  // namespace

// The stop is looked up at each question, so one that arrives between two questions of the same
// run silences the second.
bool TClientSvcMajGraphique::Demander(StringView AQuestion) {
  if (FClientBasNiveau->ArretPourMajDemande()) return false;
  return ConfirmationSimple(AQuestion, u"") == mrYes;
}

void TClientSvcMajGraphique::Informer(StringView ATexte) {
  if (!FClientBasNiveau->ArretPourMajDemande()) ErreurSimple(ATexte);
}

// With 2.1 running and 2.2 found, the user is asked; with 2.1 found, only a manual run says that
// nothing newer exists. An automatic run also keeps lookup failures quiet.
bool TClientSvcMajGraphique::LancerMajDerniereVersion(bool AAutomatique) {
  TypeVersion propre;
  TypeVersion derniere;
  try {
    propre = FClientBasNiveau->GetInformationApplication()->GetVersionApplication();
    derniere = FClientBasNiveau->ChercherDerniereVersion(!AAutomatique);
    // Recorded before any question, so the target is set even when an automatic run ends just
    // below because updates at start are off.
    FClientBasNiveau->SetVersionCible(derniere);
  } catch (const EAbort&) {
    return false;
  } catch (const std::exception& e) {
    if (!AAutomatique) Informer(MessageException(e));
    return false;
  }
  if (AAutomatique && !FClientBasNiveau->GetParametres().MajDemarrage) return Resultat();
  try {
    if (derniere > propre) {
      const bool disponible = FClientBasNiveau->VersionDisponible(derniere);
      // A refused stop is raised here, before the user is asked or anything is downloaded.
      VerifierArretPossible();
      if (Demander(QuestionInstallation(disponible))) Installer(derniere, disponible);
    } else if (!AAutomatique) {
      Informer(ChargerChaine(ClientSvcMajGraphique_RS_DejaDerniereVersion));
    }
  } catch (...) {
    SignalerEchecInstallation();
  }
  return Resultat();
}

bool TClientSvcMajGraphique::LancerMajVersion(const TypeVersion& AVersion, bool AConnexionPossible,
                                              bool AAutomatique) {
  TypeVersion cible;
  TypeVersion propre;
  try {
    cible = CalculerVersionCible(AVersion, AAutomatique);
    propre = FClientBasNiveau->GetInformationApplication()->GetVersionApplication();
  } catch (const EAbort&) {
    return false;
  } catch (const std::exception& e) {
    if (!AAutomatique) Informer(MessageException(e));
    return false;
  }
  // A release never installs a preliminary version, nor the reverse.
  if (!(cible > propre) || propre.EstVersionPreliminaire() != AVersion.EstVersionPreliminaire()) {
    // Nothing is to be installed, so the notification is turned off; leaving through Resultat
    // could turn it back on.
    FClientBasNiveau->SetNotificationMajProgrammee(false);
    if (!AAutomatique) Informer(ChargerChaine(ClientSvcMajGraphique_RS_DejaDerniereVersion));
    return false;
  }
  try {
    const bool disponible = FClientBasNiveau->VersionDisponible(cible);
    VerifierArretPossible();
    // An automatic run asks only for a version already downloaded, when updates at start are on,
    // unless this version cannot connect.
    if (AConnexionPossible && AAutomatique &&
        !(FClientBasNiveau->GetParametres().MajDemarrage && disponible))
      return false;
    // Empty when the connection is possible; otherwise the refusal stands on its own line above
    // the question.
    const String avant =
        AConnexionPossible ? String()
                           : ChargerChaine(ClientSvcMajGraphique_RS_ConnexionImpossible) + u"\r\n";
    if (Demander(avant + QuestionInstallation(disponible))) Installer(cible, disponible);
  } catch (...) {
    SignalerEchecInstallation();
  }
  return Resultat();
}

void TClientSvcMajGraphique::VerifierArretPossible() {
  String raison;
  if (!FClientBasNiveau->ArretPossiblePourMaj(raison)) throw Exception(raison);
}

// The question about other instances comes after the download, so answering No there skips only
// the installation.
void TClientSvcMajGraphique::Installer(const TypeVersion& AVersion, bool ADisponible) {
  if (!ADisponible) FClientBasNiveau->TelechargerVersion(AVersion);
  if (FClientBasNiveau->NombreAutresClientsDeMemeExecutable() != 0 &&
      !Demander(Format(ChargerChaine(ClientSvcMajGraphique_RS_AutresInstances),
                       {FClientBasNiveau->GetInformationApplication()->GetLibelleProduit()})))
    return;
  FClientBasNiveau->InstallerVersion(AVersion);
}

// Must be called from a catch block: the bare throw raises again the error being handled, so that
// it can be sorted by type, and with none being handled it would end the program. Handlers are
// tried in order, so the specific types come first. An EAbort ends without a message.
void TClientSvcMajGraphique::SignalerEchecInstallation() {
  try {
    throw;
  } catch (const EAbort&) {
  } catch (const EResultat& e) {
    IPtr<IResultat> resultat = const_cast<EResultat&>(e).GetResultat();
    // Only a result that carries a MIME type error gets the HTML page, with the proxy explanation
    // and the error's detail; other results show their message alone.
    if (const IPtr<IErreurTypeMimeNonValide> mime = Supports<IErreurTypeMimeNonValide>(resultat)) {
      if (!FClientBasNiveau->ArretPourMajDemande())
        AfficherErreurHtml(ChargerChaine(ClientSvcMajGraphique_RS_TitreEchec),
                           ChargerChaine(ClientSvcMajGraphique_RS_ExplicationProxy),
                           MessageException(e), mime->GetDetail());
    } else {
      Informer(MessageException(e));
    }
  } catch (const std::exception& e) {
    Informer(MessageException(e));
  } catch (...) {
    // Nothing known to show: the run still ends on its result.
  }
}

bool TClientSvcMajGraphique::Resultat() {
  // Read once, so the test and the returned value agree.
  const bool arret = FClientBasNiveau->ArretPourMajDemande();
  if (!arret) FClientBasNiveau->SetNotificationMajProgrammee(true);
  return arret;
}

bool TClientSvcMajGraphiqueSecondaire::TraiterVersionMajeure(const TypeVersion& AVersion) {
  const String connexion = ChargerChaine(ClientSvcMajGraphique_RS_ConnexionImpossible);
  // An empty path means the version is not installed, so the user is asked and the path comes from
  // the installation instead.
  String chemin = FClientBasNiveau->LaVersionEstInstallee(AVersion);
  if (!chemin.empty()) {
    Informer(connexion + u"\r\n" + ChargerChaine(ClientSvcMajGraphique_RS_CompatibleLancee));
  } else {
    const String nom = FClientBasNiveau->GetInformationApplication()->GetLibelleApplication() +
                       u" " + TypeVersion(AVersion, 4, true).EnChaine();
    if (!Demander(connexion + u"\r\n\r\n" +
                  Format(ChargerChaine(ClientSvcMajGraphique_RS_InstallerCompatible), {nom})))
      return false;
    chemin = FClientBasNiveau->InstallerVersionMajeure(AVersion);
    if (chemin.empty()) return false;
  }
  // Launched before this program ends: if the launch raises, Terminate is not reached and the
  // console stays open.
  LancerVersionCompatible(chemin);
  Application()->Terminate();
  return true;
}

// The first failed test gives the error: a relative path gives EINVAL, a missing file the ENOENT
// set by stat, a folder or a file without execute right EACCES. stat follows links, so a link to
// an executable file passes.
void LancerVersionCompatible(StringView AChemin) {
  const std::filesystem::path chemin(EnUtf8(AChemin));
  int erreur = 0;
  struct stat etat {};
  if (!chemin.is_absolute())
    erreur = EINVAL;
  else if (stat(chemin.c_str(), &etat) != 0)
    erreur = errno;
  else if (!S_ISREG(etat.st_mode) || access(chemin.c_str(), X_OK) != 0)
    erreur = EACCES;
  if (erreur != 0) {
    // The same converted code feeds both the number and the text of the message, so the two agree.
    const uint32_t code = CodeErreurDepuisErrno(erreur);
    throw Exception(Format(ChargerChaine(ClientSvcMajGraphique_RS_LancementImpossible),
                           {AChemin, code, MessageErreurSysteme(code)}));
  }
  LancerProcessusExterne(AChemin, {}, DepuisUtf8(chemin.parent_path().string()), u"open", false, 5,
                         true, nullptr, nullptr);
}
