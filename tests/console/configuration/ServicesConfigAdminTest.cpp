/*
 * Checks the logic behind the services tab and the work asked for by a parameter record, without a
 * window. FServices holds the list and the selection; an action goes from it through FChanger to
 * FSysteme, which drives an in-memory systemd and reports to FSortie, and FSortie reloads the
 * list. The tests read the journal of FSortie, the unit states and the folders under
 * RacineTests(). The systemd hook and the administrators' group are process-wide and have to be
 * put back. The last test covers text functions that need none of this.
 */
#include "console/configuration/ServicesConfigAdmin.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommunProduits/Plateforme/DossiersSysteme.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/ParametresPlateforme.h"
#include "console/configuration/ConfigAdminSysteme.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/console/configuration/SystemdEssai.h"

namespace {

namespace fs = std::filesystem;

// What the tool would show, in order: "now <text>" or "later <kind> <text>".
class TSortieEssai final : public ISortieConfigAdmin {
 public:
  void Afficher(StringView ATexte) override { Journal.push_back("now " + EnUtf8(ATexte)); }
  void Differer(StringView ATexte, uint8_t AGenre) override {
    Journal.push_back("later " + std::to_string(AGenre) + " " + EnUtf8(ATexte));
  }
  // Reloads the list after a change, as the tests expect when they read FServices straight after
  // an action. Services is null until the fixture's constructor links it.
  void ApresChangementService() override {
    if (Services) Services->Actualiser();
  }
  std::vector<std::string> Journal;
  TServicesConfigAdmin* Services = nullptr;
};

// Three of the maker's units and one other, over the in-memory systemd on a manual clock.
class ServicesConfigAdmin : public ::testing::Test {
 protected:
  // The manager is set before the units are installed, and the list is loaded last so that it
  // already shows relais-a as running. relais-b and relais-c are left stopped.
  ServicesConfigAdmin() {
    DefinirGestionnaireSystemd(&FSystemd);
    Installer(u"relais-a", u"Relais A", true);
    Installer(u"relais-b", u"Relais B", true);
    Installer(u"relais-c", u"Relais C", true);
    Installer(u"autre", u"Autre", false);
    FSystemd.Memoire.Unites.at(u"relais-a").EtatActif = u"active";
    FSortie.Services = &FServices;
    FServices.Actualiser();
  }
  // The hook points to a field of this fixture and must not outlive it. The unit files are deleted
  // so that the next test starts with an empty folder.
  ~ServicesConfigAdmin() override {
    DefinirGestionnaireSystemd(nullptr);
    fs::remove_all(RacineTests() / "etc/systemd/system");
  }
  // APrefixe decides whether a unit counts as the maker's: with true it is listed as "Vesk - " and
  // its title, with false it does not appear. The assertion only leaves this function, so the
  // constructor goes on after a failed installation.
  static void Installer(StringView AIdent, StringView ATitre, bool APrefixe) {
    ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(AIdent, ATitre, u"Le relais",
                                                           u"/usr/lib/vevezoqov/VevezoQov", u"",
                                                           u"", u"", {}, APrefixe, false));
  }
  // Gives the row of a unit in the current list, or SIZE_MAX when it is not listed. A row is good
  // only until the next reload, so the tests ask again each time they select.
  size_t Ligne(StringView AIdent) const {
    for (size_t i = 0; i < FServices.Services().size(); ++i)
      if (FServices.Services()[i].Ident == AIdent) return i;
    return SIZE_MAX;
  }
  // Runs an action and answers yes to every question, keeping the questions when a list is given.
  // The result is that of ExecuterAction.
  bool Lancer(TypeActionListeServices AAction, std::vector<std::string>* AQuestions = nullptr) {
    return FServices.ExecuterAction(AAction, [&](StringView AQuestion) {
      if (AQuestions) AQuestions->push_back(EnUtf8(AQuestion));
      return true;
    });
  }

  THorlogeManuelle FHorloge{1000000, 0};
  TSubstitutionHorloge FSubstitution{FHorloge};
  IPtr<IAttente> FAttente = CreerReference<IAttente, TAttenteEssai>(&FHorloge, 1000);
  // Adds to the in-memory systemd, reached through Memoire, the maps that make a start or a stop
  // of a given unit fail with a chosen status.
  TSystemdEssai FSystemd;
  TSortieEssai FSortie;
  TConfigAdminSysteme FSysteme{FSortie, FAttente};
  // Closes the loop between the objects: FServices calls this, FSysteme changes the state, FSortie
  // is told and reloads FServices. FServices receives it when it is constructed, so it must be
  // declared before it.
  TServicesConfigAdmin::TypeChangementEtat FChanger = [this](const TypeInfosServiceNT& AS,
                                                             uint32_t AEtat) {
    return FSysteme.ChangerEtatService(AS, AEtat);
  };
  // The flag is the administrator's right; the selection test makes a second object with false to
  // show its effect.
  TServicesConfigAdmin FServices{FChanger, true};
};

// "Autre" is installed like the others but without the prefix, and its absence from the expected
// lines is the point of the first check.
TEST_F(ServicesConfigAdmin, OnlyTheMakersUnitsAreListedWithTheirStatesAndColours) {
  std::vector<std::string> lignes;
  for (const TypeInfosServiceNT& s : FServices.Services())
    lignes.push_back(EnUtf8(s.Titre + u" " + EtatEnChaine(s.Etat) + u" " +
                            ModeDemarrageEnChaine(s.ModeDemarrage)));
  EXPECT_EQ(lignes, (std::vector<std::string>{"Vesk - Relais A Démarré Automatique",
                                              "Vesk - Relais B Arrêté Automatique",
                                              "Vesk - Relais C Arrêté Automatique"}));
  // Red stopped or paused, green running or starting, orange stopping.
  const std::pair<uint32_t, uint8_t> couleurs[] = {{1, 1}, {7, 1}, {4, 2}, {2, 2},
                                                   {3, 3}, {5, 3}, {6, 3}, {0, 0}};
  // The pairs cover the states 1 to 7, and 0, which is none of them, gives the colour 0.
  for (const auto& [etat, couleur] : couleurs)
    EXPECT_EQ(TServicesConfigAdmin::CouleurEtat(etat), couleur) << etat;
}

TEST_F(ServicesConfigAdmin, SelectionsGiveCaptionsEnabledActionsAndTheDetail) {
  // relais-a runs and relais-b is stopped: one can be stopped, one started and both deleted, so
  // all three actions are enabled and the first two stay in the singular.
  FServices.Selectionner({Ligne(u"relais-a"), Ligne(u"relais-b")});
  for (const TypeActionListeServices action : {alsLancer, alsArreter, alsSupprimer})
    EXPECT_TRUE(FServices.EtatAction(action).Enabled) << action;
  EXPECT_EQ(FServices.EtatAction(alsLancer).Caption, u"Lancer le service");
  EXPECT_EQ(FServices.EtatAction(alsArreter).Caption, u"Arrêter le service");
  EXPECT_EQ(FServices.Detail().Executable, u"2 services sélectionnés");
  EXPECT_FALSE(FServices.Detail().ExecutableEnabled);

  // Both are stopped now: starting applies to two units and turns plural, and stopping applies to
  // none and is disabled.
  FServices.Selectionner({Ligne(u"relais-b"), Ligne(u"relais-c")});
  EXPECT_EQ(FServices.EtatAction(alsLancer).Caption, u"Lancer les services");
  EXPECT_EQ(FServices.EtatAction(alsSupprimer).Caption, u"Supprimer les services");
  EXPECT_FALSE(FServices.EtatAction(alsArreter).Enabled);

  FServices.Selectionner({Ligne(u"relais-a")});
  // With a single unit the detail shows its own executable and description instead of a count, and
  // the field becomes enabled.
  EXPECT_EQ(FServices.Detail().Executable, FServices.Services()[Ligne(u"relais-a")].Executable);
  EXPECT_EQ(FServices.Detail().Description, u"Le relais");
  EXPECT_TRUE(FServices.Detail().ExecutableEnabled);
  // An empty selection is valid: it clears the detail and disables the action.
  FServices.Selectionner({});
  EXPECT_EQ(FServices.Detail().Executable, u"");
  EXPECT_FALSE(FServices.EtatAction(alsLancer).Enabled);

  // A non-administrator sees the same list and can change nothing.
  TServicesConfigAdmin lecture(FChanger, false);
  lecture.Actualiser();
  lecture.Selectionner({Ligne(u"relais-b")});
  EXPECT_FALSE(lecture.EtatAction(alsLancer).Enabled);
  EXPECT_FALSE(lecture.Detail().ExecutableEnabled);
}

TEST_F(ServicesConfigAdmin, StartingAsksAboutTheStoppedOneByNameAndRefreshKeepsTheSelection) {
  FServices.Selectionner({Ligne(u"relais-a"), Ligne(u"relais-b")});
  std::vector<std::string> questions;
  // Only the stopped unit is named, since relais-a has nothing to start. A start that succeeds
  // leaves the journal empty.
  EXPECT_TRUE(Lancer(alsLancer, &questions));
  EXPECT_EQ(questions,
            std::vector<std::string>{"Voulez-vous vraiment démarrer le service Vesk - Relais B ?"});
  EXPECT_EQ(FServices.Services()[Ligne(u"relais-b")].Etat, EtatsServiceNT::Demarre);
  EXPECT_TRUE(FSortie.Journal.empty());

  // Refused: nothing changes.
  FServices.Selectionner({Ligne(u"relais-a"), Ligne(u"relais-b")});
  // The callback refuses, so the action returns false and relais-a goes on running.
  EXPECT_FALSE(FServices.ExecuterAction(alsArreter, [](StringView) { return false; }));
  EXPECT_EQ(FServices.Services()[Ligne(u"relais-a")].Etat, EtatsServiceNT::Demarre);

  // A unit that disappears leaves the selection; the others stay selected.
  fs::remove(RacineTests() / "etc/systemd/system/relais-a.service");
  // The selection follows the units and not their rows: relais-b was at row 1, moves up to row 0
  // when relais-a goes, and is still the one selected.
  FServices.Actualiser();
  ASSERT_EQ(FServices.Selection().size(), 1u);
  EXPECT_EQ(FServices.Services()[FServices.Selection()[0]].Ident, u"relais-b");
}

TEST_F(ServicesConfigAdmin, EachOutcomeGivesItsOneMessage) {
  // Echecs points to the map of TSystemdEssai that receives Statut, either for starts or for
  // stops; null means that no failure is planted. Attente asks instead for a start that does not
  // finish.
  struct TCas {
    const char* Nom;
    TypeActionListeServices Action;
    const char16_t* Unite;
    std::map<String, int> TSystemdEssai::*Echecs;
    int Statut;
    bool Attente;
    const char* Message;
  };
  // The statuses 100, 101 and 102 have their own texts for a start only: the same 101 on a stop
  // gives the general message, as status 1 does on a start.
  const TCas cas[] = {
      {"start 100", alsLancer, u"relais-b", &TSystemdEssai::EchecsDemarrage, 100, false,
       "now L'application associée au service Vesk - Relais B est en cours de mise à "
       "jour.\r\n\r\nVeuillez patienter"},
      {"start 101", alsLancer, u"relais-b", &TSystemdEssai::EchecsDemarrage, 101, false,
       "now Le nombre maximum d'instances de cette application est atteint sur ce poste"},
      {"start 102", alsLancer, u"relais-b", &TSystemdEssai::EchecsDemarrage, 102, false,
       "now Impossible de lancer 2 serveurs avec la même ligne de commande."},
      {"start 1", alsLancer, u"relais-b", &TSystemdEssai::EchecsDemarrage, 1, false,
       "now L'opération sur le service Vesk - Relais B n'a pas pu être effectuée !"},
      {"stop 101", alsArreter, u"relais-a", &TSystemdEssai::EchecsArret, 101, false,
       "now L'opération sur le service Vesk - Relais A n'a pas pu être effectuée !"},
      {"start pending", alsLancer, u"relais-b", nullptr, 0, true,
       "now L'opération sur le service Vesk - Relais B tarde à être effectuée.\r\nPeut-être "
       "s'agit-il d'un message bloquant sur le service dans l'attente d'une réponse ?"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FSystemd.EchecsDemarrage.clear();
    FSystemd.EchecsArret.clear();
    // The cases share the units, so each one starts again from relais-a running, the others
    // stopped and no delay left from the case before.
    for (auto& [nom, unite] : FSystemd.Memoire.Unites) {
      unite.EtatActif = nom == u"relais-a" ? u"active" : u"inactive";
      unite.DureeDemarrageMs = 0;
      unite.DelaiDemarrageMs = 5000;
    }
    // For "stop 101" this writes 101 under relais-a in EchecsArret.
    if (c.Echecs) (FSystemd.*c.Echecs)[c.Unite] = c.Statut;
    // The duration of -1 keeps the start pending, which leads to the text about an operation that
    // is slow to finish.
    if (c.Attente) FSystemd.Memoire.Unites.at(c.Unite).DureeDemarrageMs = -1;
    // The states were changed directly in the systemd, so the list must be reloaded before a row
    // is selected and the action chosen from it.
    FServices.Actualiser();
    FServices.Selectionner({Ligne(c.Unite)});
    FSortie.Journal.clear();
    EXPECT_FALSE(Lancer(c.Action));
    // The whole journal is compared, so a second message for the same failure would be caught as
    // well.
    EXPECT_EQ(FSortie.Journal, std::vector<std::string>{c.Message});
  }
  // The first failure stops a plural action: C is never started.
  for (auto& [nom, unite] : FSystemd.Memoire.Unites) unite.EtatActif = u"inactive";
  // The assignment replaces the whole map. relais-a comes first in the selection and fails, and
  // that must end the action before relais-c.
  FSystemd.EchecsDemarrage = {{u"relais-a", 1}};
  FServices.Actualiser();
  FServices.Selectionner({Ligne(u"relais-a"), Ligne(u"relais-c")});
  EXPECT_FALSE(Lancer(alsLancer));
  EXPECT_EQ(FSystemd.Memoire.Unites.at(u"relais-c").EtatActif, u"inactive");
}

TEST_F(ServicesConfigAdmin, ServiceActionsOfARecord) {
  TypeParamGestionServiceWindows service;
  service.NomApplication = u"Vevezo QOV";
  service.Identifiant = u"relais-d";
  service.Titre = u"Relais D";
  service.Executable = u"/usr/lib/vevezoqov/VevezoQov";
  service.Action = GASW_CreationDemarrage;
  // The second argument asks for silence and the third leaves out the success message. With both
  // false, a success is reported once.
  EXPECT_TRUE(FSysteme.ExecuterActionServiceWindows(service, false, false));
  EXPECT_EQ(FSystemd.Memoire.Unites.at(u"relais-d").EtatActif, u"active");
  EXPECT_EQ(FSortie.Journal,
            std::vector<std::string>{"now Le service Windows Vevezo QOV a bien été installé. Vous "
                                     "pouvez le démarrer."});
  // No success message asked, then silent.
  FSortie.Journal.clear();
  service.Action = GASW_Arret;
  // This stop succeeds without a word: the journal checked further down contains only the line of
  // the failed start.
  EXPECT_TRUE(FSysteme.ExecuterActionServiceWindows(service, false, true));
  // The failure is planted after the stop, so that only the two starts that follow meet it.
  FSystemd.EchecsDemarrage = {{u"relais-d", 1}};
  service.Action = GASW_Demarrage;
  EXPECT_FALSE(FSysteme.ExecuterActionServiceWindows(service, true, false));
  EXPECT_EQ(FSortie.Journal, std::vector<std::string>{
                                 "now L'opération sur le service Vesk - Relais D n'a pas pu être "
                                 "effectuée !"});
  // Not silent: the failure adds its own line.
  FSortie.Journal.clear();
  EXPECT_FALSE(FSysteme.ExecuterActionServiceWindows(service, false, false));
  EXPECT_EQ(FSortie.Journal.back(), "now Veuillez renouveler l'opération plus tard.");
  // A unit that is not the maker's is refused before anything runs.
  service.Identifiant = u"autre";
  // Counts the commands the systemd has received so far; an equal count after the three refusals
  // shows that none of them reached it.
  const size_t commandes = FSystemd.Memoire.Commandes.size();
  for (const TypeGenreActionServiceWindows action :
       {GASW_Demarrage, GASW_Arret, GASW_Suppression}) {
    service.Action = action;
    EXPECT_THROW(FSysteme.ExecuterActionServiceWindows(service, true, true), Exception);
  }
  EXPECT_EQ(FSystemd.Memoire.Commandes.size(), commandes);
  // Deletion by title criterion: the manager's own text is the message.
  FSortie.Journal.clear();
  service.Action = GASW_SuppressionServicesWindowsVesk;
  // The criterion is compared with titles and needs no prefix: "Relais C" finds "Vesk - Relais C".
  // The identifier still names the other unit and plays no part in this action.
  service.CritereTitre = u"Relais C";
  EXPECT_TRUE(FSysteme.ExecuterActionServiceWindows(service, false, false));
  EXPECT_EQ(FSortie.Journal,
            std::vector<std::string>{"now Le service Vesk - Relais C est arrêté, vous devez "
                                     "recommencer l'opération ou redémarrer la machine."});
  EXPECT_FALSE(FSystemd.Memoire.Unites.contains(u"relais-c"));
}

// The record's work in order, the first failure stopping it.
TEST_F(ServicesConfigAdmin, WorkOfARecord) {
  // Sets the group for the folder made below; the last line of the test puts the other name back,
  // as the setting is process-wide.
  DefinirGroupeAdministrateurs(u"users");
  const fs::path dedans = fs::path(EnUtf8(DossierDonneesMachine())) / "Morvane/Vevezo/Config";
  TypeParamConfigAdminWindows parametres;
  parametres.DossierConfig = DepuisUtf8(dedans.string());
  parametres.ServiceWindows.Action = GASW_Demarrage;
  parametres.ServiceWindows.Identifiant = u"relais-b";
  // In silent mode the journal holds only the deferred line about the folder, and the start of
  // relais-b adds nothing.
  parametres.ModeSilencieux = true;
  EXPECT_TRUE(FSysteme.ExecuterTravaux(parametres, nullptr));
  EXPECT_EQ(FSortie.Journal,
            std::vector<std::string>{"later 3 Les droits sur le dossier \"" + dedans.string() +
                                     "\" ont été modifiés avec succès"});
  struct stat etat {};
  ASSERT_EQ(stat(dedans.c_str(), &etat), 0);
  EXPECT_TRUE(etat.st_mode & S_ISGID);
  // Nobody outside the owner and the group may have any right: a mode of 2770 passes both checks,
  // and 2775 fails this one.
  EXPECT_EQ(etat.st_mode & S_IRWXO, 0u);
  EXPECT_EQ(FSystemd.Memoire.Unites.at(u"relais-b").EtatActif, u"active");

  // Refused folders: nothing after them runs.
  const fs::path lien = fs::path(EnUtf8(DossierDonneesMachine())) / "Morvane/lien";
  fs::create_directories(RacineTests() / "ailleurs");
  fs::create_directory_symlink(RacineTests() / "ailleurs", lien);
  // Four ways to name a folder that is refused: outside the machine's data folder, through a
  // symbolic link inside it, by climbing out with "..", and as a relative path. The third climbs
  // six levels although only three were added to the data folder.
  const std::string refuses[] = {(RacineTests() / "ailleurs").string(), lien.string() + "/x",
                                 dedans.string() + "/../../../../../../ailleurs", "relatif"};
  for (const std::string& dossier : refuses) {
    SCOPED_TRACE(dossier);
    // The record still asks for relais-b to be started, so finding it inactive afterwards shows
    // that the refusal stopped the work before the service.
    FSystemd.Memoire.Unites.at(u"relais-b").EtatActif = u"inactive";
    FSortie.Journal.clear();
    parametres.DossierConfig = DepuisUtf8(dossier);
    EXPECT_FALSE(FSysteme.ExecuterTravaux(parametres, nullptr));
    EXPECT_EQ(FSortie.Journal, std::vector<std::string>{"later 0 Paramètre incorrect"});
    EXPECT_EQ(FSystemd.Memoire.Unites.at(u"relais-b").EtatActif, u"inactive");
  }
  // Looks at the target of the link: a folder created through it would appear here.
  EXPECT_FALSE(fs::exists(RacineTests() / "ailleurs/x"));

  // A URL to reserve needs the Windows HTTP Server API.
  FSortie.Journal.clear();
  // The folder is emptied so that the URL is the only thing left to refuse.
  parametres.DossierConfig.clear();
  parametres.UrlAReserver = u"http://+:80/Vevezo/";
  EXPECT_FALSE(FSysteme.ExecuterTravaux(parametres, nullptr));
  EXPECT_EQ(FSortie.Journal,
            std::vector<std::string>{
                "later 0 Le service de configuration du serveur HTTP n'est pas disponible sur ce "
                "système, vous devez utiliser un poste sous Microsoft Windows."});
  DefinirGroupeAdministrateurs(u"vevezoqov-admin");
}

// The reservations tab's green rows and the rights editor's round trip of full access.
TEST(ReservationsConfigAdmin, FilterHighlightAndFullAccessRewriting) {
  struct TCasFiltre {
    const char16_t* Prefixe;
    const char16_t* Filtre;
    bool Vert;
  };
  for (const TCasFiltre& c : std::initializer_list<TCasFiltre>{
           {u"http://+:80/vevezo/api/", u"/vevezo/", true},
           {u"https://machine:443/vevezo/", u"/vevezo/", true},
           {u"http://+:80/Vevezo/", u"/vevezo/", false},
           {u"http://+:80/autre/vevezo/", u"/vevezo/", false},
           {u"http://+:80/vevezo/", u"", false},
       }) {
    SCOPED_TRACE(EnUtf8(c.Prefixe));
    EXPECT_EQ(
        ReservationDansFiltre(TypeReservationUrl::Create(c.Prefixe, u"D:(A;;GX;;;BU)"), c.Filtre),
        c.Vert);
  }

  // Each full access right GA is written as the pair GXGW for the editor, here for BA and NS,
  // while the lone GX of BU is left as it is.
  EXPECT_EQ(SddlVersEditeur(u"D:(A;;GA;;;BA)(A;;GX;;;BU)(A;;GA;;;NS)"),
            u"D:(A;;GXGW;;;BA)(A;;GX;;;BU)(A;;GXGW;;;NS)");
  // What the editor gives back: both rights are full access again, the first "D:AR" loses "AR".
  EXPECT_EQ(SddlDepuisEditeur(u"D:AR(A;;GXGW;;;BA)(A;;GW;;;BU)D:AR"),
            u"D:(A;;GA;;;BA)(A;;GW;;;BU)D:AR");
  const String sddl = u"D:(A;;GA;;;BA)(A;;GX;;;BU)";
  // The round trip gives the same text because no entry of sddl already holds GXGW; such an entry
  // would come back as GA.
  EXPECT_EQ(SddlDepuisEditeur(SddlVersEditeur(sddl)), sddl);
}

}  // namespace
