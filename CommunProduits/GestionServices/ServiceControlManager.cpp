/*
 * Installs, lists, starts, stops and removes services by editing unit files and sending commands
 * to the object that GestionnaireSystemd() returns. Two sources are combined: the unit file gives
 * titles and command lines, systemd gives states and start modes, so a service can have a file and
 * still be unknown to systemd. Changes to a file are followed by "daemon-reload", without which
 * systemd keeps the old definition. Most operations report failure as false; ChangerEtatServiceNT
 * raises exceptions instead when a call fails.
 */
#include "CommunProduits/GestionServices/ServiceControlManager.h"

#include <unistd.h>

#include <algorithm>
#include <span>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Execution/ConditionAttenteDelai.h"
#include "CommunProduits/GestionServices/GestionnaireSystemd.h"
#include "CommunProduits/GestionServices/UniteSystemd.h"
#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/Lancement.h"

namespace {

constexpr uint32_t kServiceInexistant = 1060;  // ERROR_SERVICE_DOES_NOT_EXIST
constexpr int64_t kPause = 1000;
// In milliseconds, like the unit's own delays; it serves when the request has no such delay or the
// delay is not positive.
constexpr int64_t kPatienceParDefaut = 10000;
constexpr uint64_t kTailleUniteMax = 1 << 20;

// The name goes into the path as it is, so it must have passed EstNomUniteValide first: that check
// refuses "/", which keeps the file inside the units folder.
String CheminUnite(StringView AIdent) {
  return CheminSysteme(u"/etc/systemd/system/" + String(AIdent) + u".service");
}

String NomUnite(StringView AIdent) { return String(AIdent) + u".service"; }

bool LireTexteUnite(StringView AIdent, String& ATexte) {
  std::vector<uint8_t> octets;
  if (!EstNomUniteValide(AIdent) || LireFichierEntier(CheminUnite(AIdent), octets, kTailleUniteMax) != 0)
    return false;
  ATexte = DepuisUtf8(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
  return true;
}

// Does not check the name: InstallerServiceNT does so itself, and ChangerDescriptionServiceNT does
// so by reading the unit first.
bool EcrireTexteUnite(StringView AIdent, StringView ATexte) {
  const std::string utf8 = EnUtf8(ATexte);
  return CreerDossiers(CheminSysteme(u"/etc/systemd/system"), 0755) == 0 &&
         EcrireFichierAtomique(CheminUnite(AIdent),
                               std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()),
                               0644) == 0;
}

// Drops the error text and gives only success or failure; Executer is the variant that raises.
bool Commande(std::initializer_list<StringView> AArguments) {
  String erreur;
  return GestionnaireSystemd().Commande(std::vector<String>(AArguments.begin(), AArguments.end()),
                                        erreur) == 0;
}

// Whatever is not listed, such as "inactive" or "failed", counts as stopped. A service that
// crashed is thus told from one that was stopped only by its exit status.
uint32_t EtatDepuisSystemd(const TypeEtatUniteSystemd& AEtat) {
  if (!AEtat.Trouvee) return EtatsServiceNT::Inconnu;
  if (AEtat.EtatActif == u"active" || AEtat.EtatActif == u"reloading") return EtatsServiceNT::Demarre;
  if (AEtat.EtatActif == u"activating") return EtatsServiceNT::Demarrage;
  if (AEtat.EtatActif == u"deactivating") return EtatsServiceNT::Arret;
  return EtatsServiceNT::Arrete;
}

uint32_t ModeDepuisSystemd(const TypeEtatUniteSystemd& AEtat) {
  const String& f = AEtat.EtatFichier;
  if (f == u"enabled" || f == u"enabled-runtime" || f == u"alias" || f == u"indirect" ||
      f == u"generated")
    return 2;
  if (f == u"disabled" || f == u"static") return 3;
  if (f == u"masked") return 4;
  return 5;
}

// AEtat is cleared first so that nothing from an earlier reading survives a failure. The 0
// returned for a refused name or a failed query is also Inconnu, so callers can't tell these from
// a unit that does not exist.
uint32_t LireEtat(StringView AIdent, TypeEtatUniteSystemd& AEtat) {
  AEtat = {};
  if (!EstNomUniteValide(AIdent) || !GestionnaireSystemd().LireEtat(AIdent, AEtat)) return 0;
  return EtatDepuisSystemd(AEtat);
}

// An empty text is replaced by the system's message for the code. For code 1060 raised by
// "OpenService", the message starts with "Erreur interne (OpenService, 0x00000424)".
[[noreturn]] void RaiserErreur(uint32_t ACode, StringView ATexte, StringView AAppel) {
  const String texte = ATexte.empty() ? MessageErreurSysteme(ACode) : String(ATexte);
  throw Exception(Format(kPatternErreurInterne, {ACode, texte, AAppel}));
}

void Executer(std::initializer_list<StringView> AArguments, StringView AAppel) {
  String erreur;
  const uint32_t code = GestionnaireSystemd().Commande(
      std::vector<String>(AArguments.begin(), AArguments.end()), erreur);
  if (code != 0) RaiserErreur(code, erreur, AAppel);
}

// EtatDepuisSystemd gives only 0 to 4, so of these values only 2 and 3 come from a reading; 5 and
// 6 belong to the Windows numbering that the texts below also cover.
bool EstTransitoire(uint32_t AEtat) { return AEtat == 2 || AEtat == 3 || AEtat == 5 || AEtat == 6; }

}  // namespace

String EtatEnChaine(uint32_t AEtat) {
  static const char16_t* const kTextes[] = {u"Arrêté", u"Démarrage en cours", u"Arrêt en cours",
                                            u"Démarré", u"Redémarrage en cours",
                                            u"Va être suspendu", u"Suspendu"};
  // The table starts at state 1: state 4 reads entry 3, "Démarré". State 0 and values above 7 give
  // an empty text.
  return AEtat >= 1 && AEtat <= 7 ? kTextes[AEtat - 1] : u"";
}

String ModeDemarrageEnChaine(uint32_t AMode) {
  if (AMode <= 2) return u"Automatique";
  if (AMode == 3) return u"Manuel";
  if (AMode == 4) return u"Désactivé";
  return u"";
}

bool TServiceControlManager::InstallerServiceNT(
    StringView AIdentifiant, StringView ATitre, StringView ADescription, StringView AExecutable,
    StringView AParametresLigneDeCommande, StringView ANomCompte, StringView AMotDePasse,
    const std::vector<String>& ADependances, bool AAjouterPrefixeVesk, bool ADebutDiffere,
    const TypeConfinementUnite& AConfinement) {
  (void)AMotDePasse;
  IGestionnaireSystemd& systemd = GestionnaireSystemd();
  // Checked before anything is written, so a refusal here leaves the disk as it was.
  if (!systemd.Disponible() || !systemd.Administrateur() || !EstNomUniteValide(AIdentifiant))
    return false;
  TypeDefinitionUnite definition;
  // This prefix is what ListerServicesVesk looks for: a unit installed without it, and whose title
  // does not already begin so, is neither listed nor removed in bulk.
  definition.Titre = (AAjouterPrefixeVesk ? String(kPrefixeServicesVesk) : String()) + String(ATitre);
  definition.Description = ADescription;
  definition.Executable = AExecutable;
  definition.Arguments = DecouperLigneDeCommande(AParametresLigneDeCommande);
  definition.Arguments.push_back(u"-svc");
  definition.Compte = ANomCompte;
  definition.Dependances = ADependances;
  definition.DebutDiffere = ADebutDiffere;
  definition.Confinement = AConfinement;
  String texte;
  // The order matters: a refused definition writes nothing, and systemd must reload before it can
  // enable the new unit. Since the chain stops at the first failure, false may also come with the
  // file already in place.
  return TexteUniteService(definition, texte) && EcrireTexteUnite(AIdentifiant, texte) &&
         Commande({u"daemon-reload"}) && Commande({u"enable", NomUnite(AIdentifiant)});
}

bool TServiceControlManager::DesinstallerServiceNT(StringView AIdentService) {
  IGestionnaireSystemd& systemd = GestionnaireSystemd();
  if (!systemd.Disponible() || !systemd.Administrateur() || !EstNomUniteValide(AIdentService))
    return false;
  // A unit that systemd has not loaded yet has nothing to disable.
  if (ServiceNTEstInstalle(AIdentService) && !Commande({u"disable", NomUnite(AIdentService)}))
    return false;
  // The file goes only after "disable", which needs its [Install] section to find the links to
  // remove. The reload then makes systemd forget the definition. Nothing here stops a running
  // service.
  return unlink(EnUtf8(CheminUnite(AIdentService)).c_str()) == 0 && Commande({u"daemon-reload"});
}

void TServiceControlManager::DesinstallerServicesVesk(StringView ACritereTitre,
                                                      const IPtr<IAttente>& AAttente,
                                                      String& AMessage) {
  // Indexed directly by state, so entry 0 is for a unit that systemd does not know; state 4 gives
  // "est lancé".
  static const char16_t* const kLignes[] = {
      u"Le service %s a été supprimé, il n'est plus enregistré comme service Windows.",
      u"Le service %s est arrêté, vous devez recommencer l'opération ou redémarrer la machine.",
      u"Le service %s est en cours de démarrage ...",
      u"Le service %s est en cours d'arrêt ...",
      u"Le service %s est lancé ...",
      u"Le service %s est en cours de redémarrage ...",
      u"Le service %s va être suspendu ...",
      u"Le service %s est suspendu ...",
  };
  AMessage.clear();
  // The list is complete before the first removal, so deleting files does not disturb the folder's
  // reading. It also fixes each state as it was before the removal, and that state chooses the
  // line.
  for (const TypeInfosServiceNT& infos : ListerServicesVesk(ACritereTitre, u"", true)) {
    DesinstallerServiceNT(infos.Ident);
    AttendreDelai(AAttente, kPause, 0);
    if (infos.Etat >= std::size(kLignes)) continue;
    if (!AMessage.empty()) AMessage += u"\r\n";
    AMessage += Format(kLignes[infos.Etat], {infos.Titre});
  }
}

// Success means that the unit file could be read. A file that systemd has not loaded still gives
// true, with state 0 and mode 5.
bool TServiceControlManager::GetInfosServiceNT(StringView AIdentifiantServiceNT,
                                               TypeInfosServiceNT& AInfos, bool AAvecVersion) {
  AInfos = {};
  String texte;
  if (!LireTexteUnite(AIdentifiantServiceNT, texte)) return false;
  const TypeUniteLue unite = LireUniteService(texte);
  TypeEtatUniteSystemd etat;
  AInfos.Ident = AIdentifiantServiceNT;
  AInfos.Titre = unite.Titre;
  AInfos.Description = unite.Description;
  AInfos.Executable = LigneDeCommandeAffichee(unite.LigneDeCommande);
  if (AAvecVersion && !unite.LigneDeCommande.empty()) {
    // An executable that is missing or has no readable version must not hide the service: only its
    // version stays empty.
    try {
      AInfos.Version = VersionFichier(unite.LigneDeCommande.front());
    } catch (const Exception&) {
      AInfos.Version = {};
    }
  }
  // Must come before the next line, which reads the etat filled here.
  AInfos.Etat = LireEtat(AIdentifiantServiceNT, etat);
  AInfos.ModeDemarrage = etat.Trouvee ? ModeDepuisSystemd(etat) : 5;
  return true;
}

std::vector<TypeInfosServiceNT> TServiceControlManager::ListerServicesVesk(StringView ACritereTitre,
                                                                           StringView AFichierExe,
                                                                           bool AAvecVersionExe) {
  std::vector<TypeInfosServiceNT> services;
  std::vector<TEntreeDossier> entrees;
  ListerDossier(CheminSysteme(u"/etc/systemd/system"), u"*.service", entrees);
  for (const TEntreeDossier& entree : entrees) {
    if (entree.EstDossier || !entree.Nom.ends_with(u".service")) continue;
    TypeInfosServiceNT infos;
    // ".service" has 8 characters: "abc.service" gives "abc". A file named just ".service" gives
    // an empty name, which GetInfosServiceNT refuses.
    const String ident = entree.Nom.substr(0, entree.Nom.size() - 8);
    if (!GetInfosServiceNT(ident, infos, AAvecVersionExe) ||
        !infos.Titre.starts_with(kPrefixeServicesVesk))
      continue;
    if (!ACritereTitre.empty() && infos.Titre.find(ACritereTitre) == String::npos &&
        infos.Ident.find(ACritereTitre) == String::npos)
      continue;
    // infos.Executable can't be used here: it is the display form and begins with a quote, so no
    // path would match its start. The words are read again from the file, and a failed reading
    // leaves none, which excludes the unit.
    if (!AFichierExe.empty()) {
      String texte;
      LireTexteUnite(ident, texte);
      const std::vector<String> mots = LireUniteService(texte).LigneDeCommande;
      const String exe = mots.empty() ? String() : MinusculesInvariantes(mots.front());
      if (!exe.starts_with(MinusculesInvariantes(AFichierExe))) continue;
    }
    services.push_back(std::move(infos));
  }
  std::stable_sort(services.begin(), services.end(),
                   [](const TypeInfosServiceNT& A, const TypeInfosServiceNT& B) { return A.Titre < B.Titre; });
  return services;
}

// Asks systemd, not the folder: a unit file written but not yet loaded counts as not installed.
bool TServiceControlManager::ServiceNTEstInstalle(StringView AIdentService) {
  return EtatDuServiceNT(AIdentService) != EtatsServiceNT::Inconnu;
}

uint32_t TServiceControlManager::EtatDuServiceNT(StringView AIdentService) {
  TypeEtatUniteSystemd etat;
  return LireEtat(AIdentService, etat);
}

bool TServiceControlManager::ChangerEtatServiceNT(StringView AIdentService, uint32_t AEtatDemande,
                                                  const IPtr<IAttente>& AAttente,
                                                  uint32_t& AEtatObtenu,
                                                  uint32_t& AExitCodeSpecifique) {
  AExitCodeSpecifique = 0;
  IGestionnaireSystemd& systemd = GestionnaireSystemd();
  if (!systemd.Disponible()) RaiserErreur(CodesErreur::FichierIntrouvable, u"", u"OpenSCManager");
  if (!systemd.Administrateur()) RaiserErreur(CodesErreur::AccesRefuse, u"", u"OpenSCManager");
  TypeEtatUniteSystemd etat;
  AEtatObtenu = LireEtat(AIdentService, etat);
  if (AEtatObtenu == EtatsServiceNT::Inconnu) RaiserErreur(kServiceInexistant, u"", u"OpenService");
  // A deletion request (0) never ends here, since a service in state 0 has just raised an error.
  if (AEtatObtenu == AEtatDemande) return true;
  const String unite = NomUnite(AIdentService);
  // Stays 0 for a deletion and for states without a command, which then get the default patience.
  int64_t patience = 0;
  switch (AEtatDemande) {
    case EtatsServiceNT::Inconnu:
      Executer({u"disable", unite}, u"DeleteService");
      if (unlink(EnUtf8(CheminUnite(AIdentService)).c_str()) != 0)
        RaiserErreur(DerniereErreurSysteme(), u"", u"DeleteService");
      Executer({u"daemon-reload"}, u"DeleteService");
      break;
    case EtatsServiceNT::Arrete:
      // With "--no-block" the command returns once the job is queued. The waiting is done below,
      // through AAttente and with this method's own deadline.
      Executer({u"stop", u"--no-block", unite}, u"ControlService");
      patience = etat.DelaiArretMs;
      break;
    case EtatsServiceNT::Demarre:
      Executer({u"start", u"--no-block", unite}, u"StartService");
      patience = etat.DelaiDemarrageMs;
      break;
    default:
      break;
  }
  // Gives systemd time to begin the job. Read at once, a service being started could still be
  // "inactive", which is not transitional, and the loop would end before the start had begun.
  AttendreDelai(AAttente, kPause, 0);
  AEtatObtenu = LireEtat(AIdentService, etat);
  if (patience <= 0) patience = kPatienceParDefaut;
  // systemd reports no progress: the deadline never moves.
  const int64_t echeance = MaintenantTick() + patience;
  // Any settled state ends the wait, even one that was not asked for: a start that goes from
  // "activating" to "failed" returns without using up the deadline. With a start delay of 90000,
  // the loop gives up about 90 seconds after the first pause.
  while (EstTransitoire(AEtatObtenu) && MaintenantTick() <= echeance) {
    AttendreDelai(AAttente, kPause, 0);
    AEtatObtenu = LireEtat(AIdentService, etat);
  }
  if (AEtatObtenu == AEtatDemande) return true;
  if (AEtatDemande == EtatsServiceNT::Demarre)
    AExitCodeSpecifique = static_cast<uint32_t>(CodeDepuisStatutSortie(etat.StatutSortie));
  return false;
}

// Only the file's description line changes, and the service is not restarted. A unit without that
// line is left untouched and gives false.
bool TServiceControlManager::ChangerDescriptionServiceNT(StringView AIdentService,
                                                         StringView ADescription) {
  String texte;
  return LireTexteUnite(AIdentService, texte) && RemplacerDescriptionUnite(texte, ADescription) &&
         EcrireTexteUnite(AIdentService, texte) && Commande({u"daemon-reload"});
}
