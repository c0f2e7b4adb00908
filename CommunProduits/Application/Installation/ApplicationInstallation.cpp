/*
 * Installs or uninstalls the running executable on a Linux host, as chosen by the first word of
 * the command line. Initialiser turns the command line into fields, so it must run before
 * Executer, which picks Installer or Desinstaller from them. Installer prepares the shared
 * folders, tries the firewall rule, records a startup language, calls the subclass hook, then
 * writes the file associations and handles the service option. Folder and group failures are
 * thrown as exceptions, while a missing firewall rule is only reported. The SurEchec methods turn
 * a failure into the process exit code.
 */
#include "CommunProduits/Application/Installation/ApplicationInstallation.h"

#include <grp.h>
#include <sys/stat.h>

#include <cstdio>
#include <span>
#include <string>

#include "CommunProduits/Application/Traduction/ChangementDeLangue.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Nombres/Mathematique.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/ParametresPlateforme.h"
#include "CommunProduits/Plateforme/Processus.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "CommunProduits/Transports/DroitsWindows.h"

namespace {

// Separate codes let a calling script tell a failed initialisation, such as an unknown first word,
// from a failure during execution or finalisation.
constexpr int32_t kCodeLigneDeCommandeRefusee = 64;
constexpr int32_t kCodeEchecInstallation = 70;
// The shared folders: the administrators' group only, its new files its own (setgid).
constexpr mode_t kModeDossierPartage = 02770;

// Folds A to Z only, by adding 32 to the code unit: "INSTALL" equals "install", whereas "É" and
// "é" stay different. No locale is involved, so the accepted command words are the same on every
// machine.
bool EgalSansCasseAscii(StringView A, StringView B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    const auto bas = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    if (bas(A[i]) != bas(B[i])) return false;
  }
  return true;
}

void EcrireLigneInstallation(const String& ALigne) {
  std::fprintf(stdout, "%s\n", EnUtf8(ALigne).c_str());
  // Flushed per line because stdout is block-buffered when redirected, and the text would
  // otherwise appear late in a pipe or log.
  std::fflush(stdout);
}

String NomSansDossier(StringView AChemin) {
  const size_t barre = AChemin.rfind(u'/');
  // A path without a slash is returned whole; "/opt/app/serveur.bin" gives "serveur.bin".
  return String(barre == StringView::npos ? AChemin : AChemin.substr(barre + 1));
}

// Asked of the name service each time: a group made a moment ago must be seen.
bool GroupeExiste(const std::string& ANom) {
  group g;
  group* trouve = nullptr;
  std::string tampon(16384, '\0');
  // getgrnam_r also returns 0 when the group does not exist and then leaves the result pointer
  // null, so both must be tested.
  return getgrnam_r(ANom.c_str(), &g, tampon.data(), tampon.size(), &trouve) == 0 && trouve;
}

[[noreturn]] void EchecDossier(StringView AChemin, uint32_t ACode) {
  throw Exception(Format(u"Préparation de %s impossible : %s", {AChemin, TexteErreurFichier(ACode)}));
}

// The administrators' group, declared to systemd-sysusers as the relay's installation declares
// its user, when the name service does not know it.
void CreerGroupeAdministrateurs() {
  const String groupe = GroupeAdministrateurs();
  if (GroupeExiste(EnUtf8(groupe))) return;
  const String dossier = CheminSysteme(u"/etc/sysusers.d");
  const String declaration = dossier + u"/" + groupe + u".conf";
  // An existing declaration is kept as it is and simply applied again; only a missing one is
  // written, after its folder.
  if (!FichierExiste(declaration)) {
    if (const uint32_t erreur = CreerDossiers(dossier, 0755)) EchecDossier(dossier, erreur);
    // In the sysusers format, "g" declares a group and "-" lets the tool choose its number.
    const std::string ligne = "g " + EnUtf8(groupe) + " -\n";
    if (const uint32_t erreur = EcrireFichierAtomique(
            declaration,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(ligne.data()), ligne.size()),
            0644))
      EchecDossier(declaration, erreur);
  }
  TSortiesProcessus sorties;
  const int erreur = ExecuterProcessusCapture(
      u"systemd-sysusers", {u"systemd-sysusers", declaration}, true, 64 * 1024, sorties);
  // A launch error and a non-zero exit both count as failure, and the group is looked up again so
  // that a tool reporting success without creating it is caught too.
  if (erreur != 0 || sorties.Fin.CodeSortie != 0 || !GroupeExiste(EnUtf8(groupe)))
    throw Exception(Format(u"Création du groupe %s impossible : %s",
                           {groupe, DepuisUtf8(sorties.Erreurs)}));
}

void PartagerDossier(const String& AChemin) {
  if (const uint32_t erreur = AccorderControleTotalUtilisateurs(AChemin, true))
    EchecDossier(AChemin, erreur);
  // Set last, so the mode ends at exactly 02770 whatever the preceding call left; chmod is not
  // filtered by the umask.
  if (chmod(EnUtf8(AChemin).c_str(), kModeDossierPartage) != 0)
    EchecDossier(AChemin, DerniereErreurSysteme());
}

// No firewall layer on this platform: rules are left to the administrator (see the README).
uint32_t AjouterRegleParefeuSysteme(StringView ANom, StringView AApplication) {
  (void)ANom;
  (void)AApplication;
  // Reported as a returned code, not an exception, so the installation can go on:
  // AjouterRegleParefeu prints it, and Desinstaller ignores the one from its removal call.
  return CodesErreur::NonSupporte;
}

uint32_t SupprimerRegleParefeuSysteme(StringView ANom) {
  (void)ANom;
  return CodesErreur::NonSupporte;
}

}  // namespace

TApplicationInstallation::TApplicationInstallation(
    const IPtr<IInformationApplication>& AInformation)
    : TApplicationVeskConsole(AInformation, {}, true), FCheminVersCetExe(CheminExecutable()) {}

// Must accept the same words as Initialiser, which throws on any other.
bool TApplicationInstallation::GereCePremierParametre(StringView AParametre) {
  return EgalSansCasseAscii(AParametre, u"install") || EgalSansCasseAscii(AParametre, u"uninstall");
}

// Installation and removal both compute the name here, so the result must depend only on the path
// and the kind. "/opt/a/serveur.bin" gives "serveur" followed by the hexadecimal checksum of the
// full path, which tells apart copies in different folders. The HTTP server gets a fixed suffix
// instead.
String TApplicationInstallation::NomRegleParefeu(StringView ACheminExecutable,
                                                 TypeGenreApplicationVesk AGenre) {
  String nom = NomSansDossier(ACheminExecutable);
  if (const size_t point = nom.rfind(u'.'); point != String::npos) nom.resize(point);
  if (AGenre == TypeGenreApplicationVesk::GAI_ServeurHttp) return nom + u" (http.sys)";
  return Format(u"%s (%x)", {nom, TMethodesMathematique::Crc32_Old(ACheminExecutable)});
}

void TApplicationInstallation::Initialiser() {
  TApplicationVeskConsole::Initialiser();
  const String action = TLigneDeCommande::ParamStr(1);
  if (EgalSansCasseAscii(action, u"install"))
    FDesinstaller = false;
  else if (EgalSansCasseAscii(action, u"uninstall"))
    FDesinstaller = true;
  else
    throw Exception(u"Paramètre non géré " + action);
  // "serveur" wins if both words are present. With neither, the field keeps its earlier value.
  if (TLigneDeCommande::ParametrePresent(u"serveur"))
    FTypeInstallation = TypeGenreInstallation::GI_Serveur;
  else if (TLigneDeCommande::ParametrePresent(u"admin"))
    FTypeInstallation = TypeGenreInstallation::GI_Admin;
  if (String langue; TLigneDeCommande::ValeurParam(u"lang", langue))
    FLanguage = static_cast<uint16_t>(TexteEnEntier32(langue));
  FInstallService = TLigneDeCommande::ParametrePresent(u"service");
}

IPtr<IAttente> TApplicationInstallation::GetAttente(bool AAutoriserNil) {
  return TSingletonDictionnaireExtensions::Get<IAttente>(AAutoriserNil);
}

void TApplicationInstallation::Executer() {
  const IPtr<IAttente> attente = GetAttente(true);
  const IPtr<IInformationApplication> information = GetInformationApplication(false);
  IPtr<IDossierSpecial> dossierSpecial = GetDossierSpecial(true);
  // A registered folder service takes precedence; the default one is built only when there is
  // none.
  if (!dossierSpecial)
    dossierSpecial = CreerReference<IDossierSpecial, TDossierSpecial>(information);
  if (FDesinstaller)
    Desinstaller(*dossierSpecial, *information);
  else
    Installer(attente, *dossierSpecial, *information);
}

void TApplicationInstallation::Installer(const IPtr<IAttente>& AAttente,
                                         IDossierSpecial& ADossierSpecial,
                                         IInformationApplication& AInformation) {
  // Each restricted type skips one step: a server installation leaves the common folder alone, an
  // admin one adds no firewall rule, and any other type does both.
  if (FTypeInstallation != TypeGenreInstallation::GI_Serveur) PreparerDossierCommun(ADossierSpecial);
  if (FTypeInstallation != TypeGenreInstallation::GI_Admin) AjouterRegleParefeu(AInformation);
  // Zero means no language to record. Otherwise the language is stored at machine level (first
  // argument true) and this executable's entry at the other level is removed.
  if (FLanguage != 0) {
    EnregistrerLangueDemarrage(true, FCheminVersCetExe, FLanguage);
    SupprimerLangueDemarrage(false, FCheminVersCetExe);
  }
  // The system journal needs no registered source: TEventLogger's name is enough.
  InstallerSpecifique(ADossierSpecial, AInformation, FTypeInstallation);
  const String donnees = CheminSysteme(u"/usr/local/share");
  // Read after InstallerSpecifique, so a subclass may fill FAssociationsExtensions in that hook.
  const std::vector<Type_AssociationExtension> associations = GetAssociationsExtensions(FLanguage);
  for (const Type_AssociationExtension& association : associations)
    EcrireAssociation(donnees, FCheminVersCetExe, association);
  // Refreshed once after the whole list is written, and not at all when it is empty.
  if (!associations.empty()) ActualiserBasesAssociations(donnees);
  if (FInstallService) InstallerService(AAttente, AInformation);
}

void TApplicationInstallation::Desinstaller(IDossierSpecial& ADossierSpecial,
                                            IInformationApplication& AInformation) {
  SupprimerRegleParefeuSysteme(
      NomRegleParefeu(FCheminVersCetExe, AInformation.GetGenreApplication()));
  // Both levels are cleaned, although Installer writes only the machine one. The wider purge is
  // skipped for a server installation. The shared folders and the group are not removed by this
  // method.
  for (const bool machine : {true, false}) {
    SupprimerLangueDemarrage(machine, FCheminVersCetExe);
    if (FTypeInstallation != TypeGenreInstallation::GI_Serveur) PurgerLanguesDemarrage(machine);
  }
  DesinstallerSpecifique(ADossierSpecial, AInformation, FTypeInstallation);
}

// Creates the group first, since the folders are meant for it, then shares the company folder and
// its parent before creating the marker file, which thus inherits the folder's group through
// setgid.
void TApplicationInstallation::PreparerDossierCommun(IDossierSpecial& ADossierSpecial) {
  CreerGroupeAdministrateurs();
  String societe = ADossierSpecial.CheminDossier(TypeBaseDossierSpecial::bdsDonneesCommunes,
                                                 TypeNiveauDossierSpecial::NDS_Societe, 0, u"");
  while (societe.size() > 1 && societe.back() == u'/') societe.pop_back();
  // Trailing slashes must be gone by now: "/srv/commun/societe/" is trimmed to
  // "/srv/commun/societe", whose parent is "/srv/commun". Untrimmed, the last slash would give the
  // company folder itself.
  const String machine = societe.substr(0, societe.rfind(u'/'));
  if (const uint32_t erreur = CreerDossiersPartages(societe)) EchecDossier(societe, erreur);
  PartagerDossier(machine);
  PartagerDossier(societe);
  const String marqueur = societe + u"/install.txt";
  uint32_t erreur = 0;
  const auto fichier = TFichier::Ouvrir(marqueur, TypeOuvertureFichier::Creation,
                                        TypePartageFichier::Tout, erreur, 0660, false);
  if (!fichier) EchecDossier(marqueur, erreur);
  // The mode given at creation is reduced by the umask (0660 under 022 becomes 0640), so it is set
  // again on the open descriptor to keep group writing.
  if (fchmod(fichier->Descripteur(), 0660) != 0) EchecDossier(marqueur, DerniereErreurSysteme());
}

void TApplicationInstallation::AjouterRegleParefeu(IInformationApplication& AInformation) {
  const String nom = NomRegleParefeu(FCheminVersCetExe, AInformation.GetGenreApplication());
  // The HTTP server's rule targets "System" instead of this executable, matching the "(http.sys)"
  // suffix in its name.
  const uint32_t erreur = AjouterRegleParefeuSysteme(
      nom, AInformation.GetGenreApplication() == TypeGenreApplicationVesk::GAI_ServeurHttp
               ? StringView(u"System")
               : StringView(FCheminVersCetExe));
  if (erreur != 0)
    EcrireLigneInstallation(Format(u"Règle de pare-feu « %s » non ajoutée (%d) : aucun pare-feu n'est géré ici",
                       {nom, erreur}));
}

// Empty hook for subclasses, called after the language step and before the associations; its
// counterpart below ends Desinstaller.
void TApplicationInstallation::InstallerSpecifique(IDossierSpecial& ADossierSpecial,
                                                   IInformationApplication& AInformation,
                                                   TypeGenreInstallation AGenre) {
  (void)ADossierSpecial;
  (void)AInformation;
  (void)AGenre;
}

void TApplicationInstallation::DesinstallerSpecifique(IDossierSpecial& ADossierSpecial,
                                                      IInformationApplication& AInformation,
                                                      TypeGenreInstallation AGenre) {
  (void)ADossierSpecial;
  (void)AInformation;
  (void)AGenre;
}

void TApplicationInstallation::InstallerService(const IPtr<IAttente>& AAttente,
                                                IInformationApplication& AInformation) {
  (void)AAttente;
  (void)AInformation;
  // A subclass that supports services must override this method; here the option ends the run with
  // an error, after the other installation steps.
  throw Exception(u"Option --service non supportée");
}

std::vector<Type_AssociationExtension> TApplicationInstallation::GetAssociationsExtensions(
    uint16_t ALangue) {
  (void)ALangue;
  return FAssociationsExtensions;
}

// The inherited handling runs first, so the exit code set here comes after anything it does; the
// two handlers below follow the same order.
void TApplicationInstallation::SurEchecInitialisation(StringView AClasse, StringView AMessage) {
  TApplicationVeskConsole::SurEchecInitialisation(AClasse, AMessage);
  DefinirCodeSortieProcessus(kCodeLigneDeCommandeRefusee);
}

void TApplicationInstallation::SurEchecExecution(StringView AClasse, StringView AMessage) {
  TApplicationVeskConsole::SurEchecExecution(AClasse, AMessage);
  DefinirCodeSortieProcessus(kCodeEchecInstallation);
}

void TApplicationInstallation::SurEchecFinalisation(StringView AClasse, StringView AMessage) {
  TApplicationVeskConsole::SurEchecFinalisation(AClasse, AMessage);
  DefinirCodeSortieProcessus(kCodeEchecInstallation);
}
