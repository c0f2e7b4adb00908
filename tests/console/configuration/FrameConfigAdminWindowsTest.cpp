/*
 * Drives the forms that administer the maker's services and checks what they list, ask, report and
 * change. A test fills a parameter record, creates a form and calls its Initialiser, then acts
 * through the frame's actions or a shortcut and reads back the list, the recorded messages and the
 * unit states. One fixture works over an in-memory systemd, the other over a substitute systemctl
 * found through PATH. The fixtures set process-wide hooks and write under RacineTests(), and their
 * destructors undo both. The forms belong to the tests, which destroy them before they end.
 */
#include "console/configuration/FrameConfigAdminWindows.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/GestionServices/GestionnaireSystemdMemoire.h"
#include "CommunProduits/Http/InfoProxyHttp.h"
#include "CommunProduits/Internet/ThreadConfigClientsHttp.h"
#include "CommunProduits/Plateforme/DossiersSysteme.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "CommunProduits/Plateforme/ParametresPlateforme.h"
#include "CommunProduits/Plateforme/Processus.h"
#include "CommunProduits/Systeme/Versions.h"
#include "console/configuration/FicheConfigAdminWindows.h"
#include "console/configuration/SessionsClientsHttpAppGraphique.h"
#include "tests/CommunProduits/Affichage/Controles/MessagesSimplesEssai.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/coquille/FichesConsoleEssai.h"

// Named: the file shares a unity batch with the program's other tests.
namespace FrameConfigAdminWindowsEssai {

namespace fs = std::filesystem;

// The lambda installed by the fixture captures nothing and reads this at each call, so a test
// changes its rights by assigning it. It must be set before the form is created, and the fixture's
// destructor puts true back for the next test.
bool GRoot = true;

// The frame on its form over the in-memory systemd: three of the maker's units, running, stopped
// and stopping.
class FrameConfigAdminWindows : public TFichesConsoleEssai {
 protected:
  FrameConfigAdminWindows() {
    // Set before the installations below, which must land in FSystemd: the at() calls that follow
    // throw if a unit is not there.
    DefinirGestionnaireSystemd(&FSystemd);
    DefinirTestAdministrateurConfigAdmin([] { return GRoot; });
    // The next to last argument of the installation is what puts "Vesk - " before the title, so
    // "Relais B" is later asked about as "Vesk - Relais B".
    for (const auto& [ident, titre] : {std::pair{u"relais-a", u"Relais A"},
                                       {u"relais-b", u"Relais B"},
                                       {u"relais-c", u"Relais C"}})
      EXPECT_TRUE(TServiceControlManager::InstallerServiceNT(
          ident, titre, u"Le relais", u"/usr/lib/vevezoqov/VevezoQov", u"-Serveur C6", u"", u"", {},
          true, false));
    // relais-b keeps the state that its installation leaves, which the tests take as stopped.
    FSystemd.Unites.at(u"relais-a").EtatActif = u"active";
    FSystemd.Unites.at(u"relais-c").EtatActif = u"deactivating";
    FSystemd.Unites.at(u"relais-c").DureeArretMs = -1;
  }
  // The hooks are cleared while FSystemd still exists, as the manager hook points to it. The unit
  // files go too, because RacineTests() is shared and a file left there would show up in the next
  // test's list.
  ~FrameConfigAdminWindows() override {
    GRoot = true;
    DefinirTestAdministrateurConfigAdmin(nullptr);
    DefinirGestionnaireSystemd(nullptr);
    fs::remove_all(RacineTests() / "etc/systemd/system");
  }

  // Returns the form and gives the result of Initialiser through AAfficher. When that result is
  // false the form still exists, so the test has to destroy it in both cases. FFiche keeps it for
  // Selectionner.
  TFicheConfigAdminWindowsSkinnee& Creer(const TypeParamConfigAdminWindows& AParametres,
                                         bool& AAfficher) {
    FFiche = CreerComposant<TFicheConfigAdminWindowsSkinnee>(nullptr);
    AAfficher = FFiche->Initialiser(AParametres, nullptr, FAttente);
    return *FFiche;
  }
  // AAffichages is a mask with one bit for each page: 1 << cawServices asks for the services
  // alone, and 3 for that page and the HTTP one.
  static TypeParamConfigAdminWindows Pages(uint8_t AAffichages) {
    TypeParamConfigAdminWindows parametres;
    parametres.Affichages = AAffichages;
    parametres.Titre = u"Administration";
    return parametres;
  }
  // ALignes are rows of the grid, so they count the fixed rows at the top. The old selection is
  // replaced, then both handlers are called directly, selection first, so that the captions and
  // enabled states can be read as soon as this returns.
  void Selectionner(const std::vector<uint32_t>& ALignes) {
    TKzSkinListe& liste = *FFiche->Frame->ListeServices;
    liste.ViderSelection();
    liste.AjouterLignesSelectionnees(ALignes);
    FFiche->Frame->ListeServicesSurSelection(nullptr);
    FFiche->Frame->ActionsServicesUpdate(nullptr);
  }

  // The order of these three fields matters: the substitution refers to the clock and the wait
  // object holds its address, so the clock must be built first and destroyed last.
  THorlogeManuelle FHorloge{1000000, 0};
  TSubstitutionHorloge FSubstitution{FHorloge};
  IPtr<IAttente> FAttente = CreerReference<IAttente, TAttenteEssai>(&FHorloge, 1000);
  TGestionnaireSystemdMemoire FSystemd;
  TEnregistrementMessagesEssai FMessages;
  // Not released by the fixture: each test that sets it calls Detruire on it.
  TFicheConfigAdminWindowsSkinnee* FFiche = nullptr;
};

TEST_F(FrameConfigAdminWindows, ServicesTab) {
  bool afficher = false;
  TFicheConfigAdminWindowsSkinnee& fiche = Creer(Pages(1 << cawServices), afficher);
  ASSERT_TRUE(afficher);
  TFrameConfigAdminWindows& frame = *fiche.Frame;
  EXPECT_EQ(frame.Onglets->GetActivePage(), frame.OngletServices);
  EXPECT_FALSE(frame.OngletReservations->GetTabVisible());
  // GetRowCount includes the fixed rows, hence fixes + 3 for three services. The first two
  // services are therefore the rows fixes and fixes + 1.
  const int32_t fixes = frame.ListeServices->GetFixedRows();
  EXPECT_EQ(frame.ListeServices->GetListe()->GetRowCount(), fixes + 3);
  // Green running, red stopped, orange stopping.
  Capturer(fiche, "config-admin-services-etats", 96);
  // One running and one stopped: start and stop both enabled, singular.
  Selectionner({static_cast<uint32_t>(fixes), static_cast<uint32_t>(fixes + 1)});
  // Each action counts only the units it can act on. Of the two selected, relais-a can be stopped
  // and relais-b started, so both captions are singular although the edit box speaks of two
  // services.
  EXPECT_TRUE(frame.ActionLancerService->GetEnabled());
  EXPECT_TRUE(frame.ActionArreterService->GetEnabled());
  EXPECT_EQ(frame.ActionLancerService->GetCaption(), u"Lancer le service");
  EXPECT_EQ(frame.ActionArreterService->GetCaption(), u"Arrêter le service");
  EXPECT_EQ(frame.EditExecutable->GetText(), u"2 services sélectionnés");
  Capturer(fiche, "config-admin-services", 96);
  // The edit stays inside its group box, whatever the box's width when it was made.
  for (TControl* controle = frame.EditExecutable; controle != frame.KzSkinGroupBoxInfoService;
       controle = controle->GetParent())
    EXPECT_LE(controle->GetLeft() + controle->GetWidth(), controle->GetParent()->GetClientWidth());

  // Starting asks about the stopped one by name; the list is reloaded and keeps the selection.
  FMessages.Service->Reponse = mrOui;
  // The answer is set beforehand, so the question is recorded and answered with yes without anyone
  // at the screen. relais-a already runs and is not asked about.
  frame.ActionLancerServiceExecute(nullptr);
  EXPECT_EQ(
      FMessages.Messages(),
      std::vector<std::string>{"|Voulez-vous vraiment démarrer le service Vesk - Relais B ?"});
  // Read from the systemd rather than from the list, to show that the unit itself was started.
  EXPECT_EQ(FSystemd.Unites.at(u"relais-b").EtatActif, u"active");
  EXPECT_EQ(frame.ListeServices->GetNombreLignesSelectionnees(), 2);

  // F5 reloads: a unit removed meanwhile leaves the list.
  fs::remove(RacineTests() / "etc/systemd/system/relais-c.service");
  // VK_F1 + 4 is F5, and true means that the form has handled the key. Only the unit's file was
  // removed, FSystemd still knows relais-c, so the row disappears because the reload follows the
  // files.
  EXPECT_TRUE(fiche.IsShortCut(ShortCut(VK_F1 + 4, 0)));
  EXPECT_EQ(frame.ListeServices->GetListe()->GetRowCount(), fixes + 2);
  Detruire(FFiche);
}

// The window of the tool's own program (root at a desktop): plain, the frame in the console's
// skin, F5 reloading the list; the stop request another process of this executable sends to all
// its instances closes it, as "Fermer" does.
TEST_F(FrameConfigAdminWindows, OwnProgramsWindowClosedByTheStopRequest) {
  // This is the other form class, so FFiche stays null and the helpers Creer and Selectionner,
  // which work through it, are not used here.
  auto* fiche = CreerComposant<TFicheConfigAdminWindows>(nullptr);
  ASSERT_TRUE(fiche->Initialiser(Pages(1 << cawServices), nullptr, FAttente));
  EXPECT_EQ(fiche->GetCaption(), u"Administration");
  TFrameConfigAdminWindows& frame = *fiche->Frame;
  EXPECT_EQ(frame.GetKzSkinData(), FSkins->GetSkinData(1));
  const int32_t fixes = frame.ListeServices->GetFixedRows();
  EXPECT_EQ(frame.ListeServices->GetListe()->GetRowCount(), fixes + 3);
  // Installed once the form is already filled: the fourth row can only come from the F5 below.
  EXPECT_TRUE(TServiceControlManager::InstallerServiceNT(u"relais-d", u"Relais D", u"",
                                                         u"/usr/lib/vevezoqov/VevezoQov", u"", u"",
                                                         u"", {}, true, false));
  EXPECT_TRUE(fiche->IsShortCut(ShortCut(VK_F1 + 4, 0)));
  EXPECT_EQ(frame.ListeServices->GetListe()->GetRowCount(), fixes + 4);
  Capturer(*fiche, "config-admin-fiche-programme", 96);

  // The request is sent by a child process, which is given this executable's path to designate the
  // instances to close.
  TProgrammeEnfantEssai demande(KZ_DEMANDE_ARRET, {EnUtf8(CheminExecutable())});
  ASSERT_TRUE(demande.Lance());
  // The end of the child only shows that the request has been sent. The window reacts later, on
  // its own message loop, so its closing is waited for separately.
  ASSERT_TRUE(demande.AttendreFin(20000));
  // The request comes through the listening thread, which posts it to the window.
  EXPECT_TRUE(AttendreProcessus([fiche] { return !fiche->GetVisible(); }, 30000));
  // Closing has only hidden the window: the object is still there and has to be destroyed by the
  // test.
  Detruire(fiche);
}

// What the initialisation shows, by record and rights; only the first pending message appears.
TEST_F(FrameConfigAdminWindows, InitialisationSequence) {
  // The bar at the start is part of the form in which FMessages.Messages() gives a message back.
  const std::string indisponible =
      "|Le service de configuration du serveur HTTP n'est pas disponible sur ce système, vous "
      "devez utiliser un poste sous Microsoft Windows.";
  const std::string lecture =
      "|Il faut être administrateur Windows pour modifier ces paramètres, vous ne pourrez que les "
      "consulter.";
  // Afficher is the expected result of Initialiser, and an empty Message means that nothing must
  // be shown.
  struct TCas {
    const char* Nom;
    bool Root;
    uint8_t Affichages;
    bool Afficher;
    std::string Message;
  };
  // With the HTTP page alone there is nothing left to show, so the result is false. With both
  // pages and no root rights, two notices could apply: the HTTP one comes first and is the only
  // one seen, and the services page still makes the result true.
  const TCas cas[] = {
      {"http, root", true, 1 << cawServeurHttp, false, indisponible},
      {"both, not root", false, 3, true, indisponible},
      {"services, not root", false, 1 << cawServices, true, lecture},
      {"services, root", true, 1 << cawServices, true, ""},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    GRoot = c.Root;
    // The recorder lives as long as the fixture, so without this a case would also see the
    // messages of the cases before it.
    FMessages.Service->Messages.clear();
    bool afficher = false;
    TFicheConfigAdminWindowsSkinnee& fiche = Creer(Pages(c.Affichages), afficher);
    EXPECT_EQ(afficher, c.Afficher);
    EXPECT_FALSE(fiche.Frame->OngletReservations->GetTabVisible());
    EXPECT_FALSE(fiche.Frame->OngletLiaisons->GetTabVisible());
    EXPECT_EQ(fiche.Frame->GetAdministrateur(), c.Root);
    // The notice is posted during the initialisation and appears only when the posted messages are
    // run, so the check has to come after this call.
    TraiterMessagesPostes();
    EXPECT_EQ(FMessages.Messages(),
              c.Message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Message});
    Detruire(FFiche);
  }
  // A non-root frame whose actions go through the helper counts as administrator.
  GRoot = false;
  FFiche = CreerComposant<TFicheConfigAdminWindowsSkinnee>(nullptr);
  // The last argument says that the actions go through the helper. It alone makes the difference
  // here, as GRoot is false.
  EXPECT_TRUE(FFiche->Initialiser(Pages(1 << cawServices), nullptr, FAttente, true));
  EXPECT_TRUE(FFiche->Frame->GetAdministrateur());
  Detruire(FFiche);
}

// The record carries both a folder and a service to start. Both are done by the time Creer
// returns, whereas the message that reports the folder waits for the posted messages to run.
TEST_F(FrameConfigAdminWindows, RootWorkOfTheRecordThenItsMessage) {
  // The group is a process-wide setting, which is why the last line of the test puts the other
  // name back.
  DefinirGroupeAdministrateurs(u"users");
  const fs::path dossier = fs::path(EnUtf8(DossierDonneesMachine())) / "Morvane/Cadre";
  TypeParamConfigAdminWindows parametres = Pages(1 << cawServices);
  parametres.DossierConfig = DepuisUtf8(dossier.string());
  parametres.ServiceWindows.Action = GASW_Demarrage;
  parametres.ServiceWindows.Identifiant = u"relais-b";
  bool afficher = false;
  Creer(parametres, afficher);
  struct stat etat {};
  ASSERT_EQ(stat(dossier.c_str(), &etat), 0);
  // On a directory the set-group-ID bit makes new files take the directory's group, so what is
  // created there later stays with the administrators' group.
  EXPECT_TRUE(etat.st_mode & S_ISGID);
  EXPECT_EQ(FSystemd.Unites.at(u"relais-b").EtatActif, u"active");
  TraiterMessagesPostes();
  EXPECT_EQ(FMessages.Messages(),
            std::vector<std::string>{"|Les droits sur le dossier \"" + dossier.string() +
                                     "\" ont été modifiés avec succès"});
  Detruire(FFiche);
  DefinirGroupeAdministrateurs(u"vevezoqov-admin");
}

// The record's system-proxy copy writes the machine hive's default proxy, only in a root process.
TEST_F(FrameConfigAdminWindows, SystemProxyCopyWritesTheMachineHive) {
  // The values that are deleted before each pass and after the last one. The machine hive outlives
  // a pass, and a proxy left there would be read as if the pass had written it.
  const std::vector<String> nomsValeurs = {u"GenreConfig", u"ServeurProxy", u"PasDeProxyPour"};
  const fs::path dossier = RacineTests() / "config-admin-proxy";
  fs::create_directories(dossier);
  for (const bool root : {false, true}) {
    SCOPED_TRACE(root ? "root" : "not root");
    TMagasinCles::SupprimerValeurs(TypeRucheCles::HKLM, u"SOFTWARE\\Morvane\\WinHttp", nomsValeurs,
                                   true);
    GRoot = root;
    IPtr<TSessionsClientsHttpAppGraphique> sessions =
        CreerReference<TSessionsClientsHttpAppGraphique>(DepuisUtf8(dossier.string() + "/"),
                                                         u"UA/1", std::span<const String>(),
                                                         SourceProxyParDefautSysteme());
    // The sessions start with a proxy of their own and the kind that uses it, so that both the
    // copy and the change of kind can be observed.
    sessions->SetProxyHttpVesk(u"proxy-vevezo:3128");
    sessions->SetGenreConfigProxy(gcpConfigVesk);
    TypeParamConfigAdminWindows parametres = Pages(1 << cawServices);
    parametres.ChangerConfigHttpSysteme = true;
    FFiche = CreerComposant<TFicheConfigAdminWindowsSkinnee>(nullptr);
    // The only initialisation here that receives sessions: they are the source of the copy, and
    // the other tests pass null.
    FFiche->Initialiser(parametres, sessions, FAttente);
    const TypeInfoProxyHttp ecrit = TypeInfoProxyHttp::GetConfigProxyParDefaut();
    if (root) {
      // The address is searched for in the stored text, which may hold more than the address
      // itself. After the copy the sessions switch to the system's settings, where their proxy now
      // is.
      EXPECT_NE(ecrit.ServeurProxy.find(u"proxy-vevezo:3128"), String::npos)
          << EnUtf8(ecrit.ServeurProxy);
      EXPECT_EQ(sessions->GetGenreConfigProxy(), gcpConfigSysteme);
    } else {
      // Without root rights neither side moves: the hive stays empty and the sessions keep their
      // own proxy.
      EXPECT_TRUE(ecrit.ServeurProxy.empty());
      EXPECT_EQ(sessions->GetGenreConfigProxy(), gcpConfigVesk);
    }
    Detruire(FFiche);
    // Released after the form that was given them is destroyed.
    sessions.Vider();
  }
  TMagasinCles::SupprimerValeurs(TypeRucheCles::HKLM, u"SOFTWARE\\Morvane\\WinHttp", nomsValeurs,
                                 true);
}

// The services tab over the stand-in systemctl of a child process's world: one unit written by the
// relay's own install mode, two by the service manager, each read back as the tool lists them.
class FrameConfigAdminWindowsUnitesInstallees : public TFichesConsoleEssai {
 protected:
  // The folder of substitutes goes first in PATH, so a systemctl looked up by name is found there,
  // by this process and by its children. The old value is kept for the destructor, with a usual
  // default when PATH is not set.
  FrameConfigAdminWindowsUnitesInstallees() {
    FPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    setenv("PATH", (std::string(KZ_SUBSTITUTS_SYSTEME) + ":" + FPath).c_str(), 1);
    DefinirTestAdministrateurConfigAdmin([] { return true; });
  }
  ~FrameConfigAdminWindowsUnitesInstallees() override {
    setenv("PATH", FPath.c_str(), 1);
    DefinirTestAdministrateurConfigAdmin(nullptr);
    for (const char* dossier :
         {"etc/systemd/system", "etc/sysusers.d", "etc/tmpfiles.d", "run/systemctl-substitut"})
      fs::remove_all(RacineTests() / dossier);
  }
  // Writes one state file for a unit: ("relais-d", "active", "disabled") puts "disabled" into
  // relais-d.active. The stream is a temporary, so the file is closed when the statement ends. A
  // stream creates no folder, so Etat() must already exist.
  static void EcrireEtat(const std::string& AUnite, const std::string& AFichier,
                         const std::string& ATexte) {
    std::ofstream(Etat() / (AUnite + "." + AFichier)) << ATexte;
  }
  static fs::path Etat() { return RacineTests() / "run/systemctl-substitut"; }

  std::string FPath;
  THorlogeManuelle FHorloge{1000000, 0};
  TSubstitutionHorloge FSubstitution{FHorloge};
  IPtr<IAttente> FAttente = CreerReference<IAttente, TAttenteEssai>(&FHorloge, 1000);
  TEnregistrementMessagesEssai FMessages;
};

TEST_F(FrameConfigAdminWindowsUnitesInstallees, RelayAndManagerUnitsWithTitleVersionStateAndMode) {
  {
    // The program's path is both the file to run and the first element of its argument list, as a
    // process expects.
    std::vector<String> arguments{
        DepuisUtf8(KZ_VEVEZOQOV), u"install", u"-serveur", u"-service", u"-Serveur", u"C9"};
    TSortiesProcessus sorties;
    // Two separate checks: this one says that the program could be run, the next that it ended
    // with code 0. On failure its own output is printed.
    ASSERT_EQ(ExecuterProcessusCapture(arguments.front(), arguments, true, 1 << 16, sorties,
                                       {.Entree = std::nullopt, .DelaiMs = 60000}),
              0);
    ASSERT_EQ(sorties.Fin.CodeSortie, 0u) << sorties.Sortie << sorties.Erreurs;
  }
  // The manager's two, written as the tool's helper would (the in-memory systemd only writes).
  TGestionnaireSystemdMemoire ecriture;
  // Serves only while the two units are written. It is removed before the form is made, so that
  // the form asks the substitute systemctl, and before this local object goes away.
  DefinirGestionnaireSystemd(&ecriture);
  for (const auto& [ident, titre] :
       {std::pair{u"relais-d", u"Relais D"}, std::pair{u"relais-e", u"Relais E"}})
    ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(
        ident, titre, u"Le relais", DepuisUtf8(KZ_VEVEZOQOV), u"", u"", u"", {}, true, false));
  DefinirGestionnaireSystemd(nullptr);
  // The "active" file decides the start mode and the "actif" file the running state. relais-d has
  // no "actif" file and is expected as stopped and manual, relais-e as stopping and automatic.
  EcrireEtat("relais-d", "active", "disabled");
  EcrireEtat("relais-e", "active", "enabled");
  EcrireEtat("relais-e", "actif", "deactivating");

  TypeParamConfigAdminWindows parametres;
  parametres.Affichages = 1 << cawServices;
  parametres.Titre = u"Administration";
  auto* fiche = CreerComposant<TFicheConfigAdminWindowsSkinnee>(nullptr);
  ASSERT_TRUE(fiche->Initialiser(parametres, nullptr, FAttente));
  Capturer(*fiche, "config-admin-services-installees", 96);
  // A reference into the form's frame, valid only until the form is destroyed.
  const std::vector<TypeInfosServiceNT>& services = fiche->Frame->Services().Services();
  std::vector<std::string> lignes;
  for (const TypeInfosServiceNT& service : services)
    lignes.push_back(EnUtf8(service.Titre + u" | " + service.Version.EnChaine() + u" | " +
                            EtatEnChaine(service.Etat) + u" | " +
                            ModeDemarrageEnChaine(service.ModeDemarrage)));
  // Sorted by title; the relay names its unit after its context, started by the install mode.
  const std::string version = EnUtf8(VersionFichier(DepuisUtf8(KZ_VEVEZOQOV)).EnChaine());
  ASSERT_FALSE(version.empty());
  // Fatal if wrong, because the lines below index the list.
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_EQ(lignes[0], "Vesk - Relais D | " + version + " | Arrêté | Manuel");
  EXPECT_EQ(lignes[1], "Vesk - Relais E | " + version + " | Arrêt en cours | Automatique");
  // Only the two ends of this line are compared, since the middle of the title depends on the
  // relay's context.
  EXPECT_TRUE(lignes[2].starts_with("Vesk - Vevezo QOV ")) << lignes[2];
  EXPECT_TRUE(lignes[2].ends_with(" | " + version + " | Démarré | Automatique")) << lignes[2];
  Detruire(fiche);
}

}  // namespace FrameConfigAdminWindowsEssai
