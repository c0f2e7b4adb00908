// The managed-servers registry as scripted sequences over a recording factory: this machine's
// relays read again as their versions change, the list of servers at a distance followed, the
// command line's server, removals with their questions, the compatible executable and the wait
// of an addition that starts nothing.
#include "console/application/GestionServeursAdministres.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommunProduits/GestionServices/GestionnaireSystemdMemoire.h"
#include "CommunProduits/GestionServices/ServiceControlManager.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "console/coquille/ConfigAdminWindows.h"
#include "tests/Support/FichiersEssai.h"
#include "tests/console/application/GestionServeursAdministresEssai.h"
#include "tests/console/application/ParametresConsoleEssai.h"

namespace GestionServeursAdministresEssaiTests {

using Lignes = std::vector<std::string>;

// A version of its own: the managed-servers file of these tests is not the real relays'.
const TypeVersion kVersionConsole{2026, 9, 9};
// Differs from the console's version in the last number alone, 8 against 9, which is already
// enough for a relay recorded with it to be left out.
const TypeVersion kAutreVersion{2026, 9, 8};

class GestionServeursAdministres : public GestionServeursAdministresEssai {
 protected:
  // The members declared further down are already built when this body runs, so their addresses
  // and the file name can be used here.
  GestionServeursAdministres() {
    DefinirGestionnaireSystemd(&FSystemd);
    // The tool's window is replaced by a function that notes each request. It captures this, so it
    // must not outlive the fixture.
    DefinirEntreeConfigAdminWindows([this](TControl*,
                                           const TypeParamConfigAdminWindows& AParametres,
                                           const IPtr<IConfigClientsHttp>&) {
      FOutil.push_back(AParametres);
      // A deletion is really carried out on the services held in memory. A creation is noted and
      // nothing more, so no relay starts, which is what the last test relies on.
      if (AParametres.ServiceWindows.Action == GASW_Suppression)
        TServiceControlManager::DesinstallerServiceNT(AParametres.ServiceWindows.Identifiant);
    });
    // Each test must start without relay records, since the file outlives the process. Removing a
    // file that does not exist is not an error.
    std::filesystem::remove(EnUtf8(FFichier.GetNomFichier()));
  }
  // The two hooks are global and point into this object. They are cleared here because the body of
  // a destructor runs before FSystemd and FOutil are destroyed.
  ~GestionServeursAdministres() override {
    DefinirEntreeConfigAdminWindows(nullptr);
    DefinirGestionnaireSystemd(nullptr);
  }

  // A relay of this machine recorded as its start records it; its executable is the test's.
  void Declarer(const std::string& AService, const std::string& ANom, const TypeVersion& AVersion,
                const String& AExecutable = CheminExecutable()) {
    // Required by the call, and not read afterwards.
    TypeVersion ancienne;
    const String service = DepuisUtf8(AService);
    // Everything derives from the service name: "relais-1" gives the pipe \\.\pipe\essai\relais-1
    // and the context {guid-relais-1}. Declaring the same service again updates its record, as the
    // first test does for a new version or a new name.
    FFichier.AjouterInfosServeur(
        {u"\\\\.\\pipe\\essai\\" + service, DepuisUtf8(ANom), u"salle", service, AExecutable,
         AVersion, TypePlateforme::win64, TypePaysDistribution::FRANCE, u"{guid-" + service + u"}"},
        ancienne);
  }
  // The main loop's deferred processings, each pass running one.
  void Servir() {
    // Ten passes at most, so that a processing which queues another one each time ends in a failed
    // expectation rather than an endless loop.
    for (int passe = 0; passe < 10 && FGestion->GetTraitementsEnAttente(); ++passe)
      TServicesApplication::Invoquer(dsiBouclePrincApp);
  }

  // Must stay declared before FFichier, whose initialisation uses it: members are built in the
  // order of their declaration.
  const IPtr<IInformationApplication> FInformation = InformationConsoleEssai(kVersionConsole);
  TPersistanceInfosServeursAdministres FFichier{
      FInformation, *CreerReference<IDossierSpecial, TDossierSpecial>(FInformation),
      CodeGenreApplication(TypeGenreApplicationVesk::GAI_AdminVevezo)};
  // Services installed by a test live here and not on the machine that runs it.
  TGestionnaireSystemdMemoire FSystemd;
  std::vector<TypeParamConfigAdminWindows> FOutil;
};

// Goes through the life of a local registry: first load, a reload with notices, a reload without,
// then emptying. The flag of ChargerServeursLocaux decides whether the additions and the final
// "signalement" are told.
TEST_F(GestionServeursAdministres, LocalReloadsFollowTheVersionsOfTheRecordedRelays) {
  Declarer("relais-1", "Un", kVersionConsole);
  Declarer("relais-2", "Deux", kAutreVersion);
  Declarer("relais-3", "Trois", kVersionConsole);
  TGestionServeursAdministres& registre = CreerRegistre(FInformation, nullptr);
  EXPECT_EQ(registre.GetMode(), TypeModeGestionServeurs::Local);
  ASSERT_NE(registre.GetPersistanceInfos(), nullptr);
  EXPECT_EQ(registre.GetPersistanceInfos()->GetNomFichier(), FFichier.GetNomFichier());
  registre.Initialiser(nullptr);
  // Nobody told at start; a relay of another version is never made.
  EXPECT_EQ(Vus(), (Lignes{"instancier local \\\\.\\pipe\\essai\\relais-1 {guid-relais-1}",
                           "instancier local \\\\.\\pipe\\essai\\relais-3 {guid-relais-3}"}));
  EXPECT_EQ(Cles(), (Lignes{"relais-1", "relais-3"}));
  IPtr<TGestionServeurAdministreSignale> trois = registre.TrouverServeur(u"relais-3");
  ASSERT_NE(trois, nullptr);
  EXPECT_EQ(trois->GetNom(), u"Trois");
  EXPECT_EQ(trois->GetDescriptif(), u"salle");
  EXPECT_EQ(trois->GetIdentifiantServiceWindows(), u"relais-3");
  EXPECT_EQ(trois->GetCheminExe(), CheminExecutable());
  EXPECT_EQ(trois->GetNomContexte(), u"{guid-relais-3}");
  EXPECT_EQ(trois->GetInformationApplication()->GetVersionApplication(), kVersionConsole);
  EXPECT_EQ(trois->GetGenre(), 3);
  EXPECT_TRUE(registre.ServeurExiste(u"relais-1"));
  EXPECT_FALSE(registre.ServeurExiste(u"Relais-1")) << "keys compared exactly";
  EXPECT_EQ(registre.EtatServeur(u"relais-3").EtatService, 1) << "no service installed";
  // An unknown key gives a default state and does not raise.
  EXPECT_EQ(registre.EtatServeur(u"inconnu"), TypeEtatServeurAdministre{});
  // The file holds three records but the registry two entities. The limit counts entities, so
  // relais-2, of another version, takes no place.
  EXPECT_TRUE(registre.PeutAjouterServeur());
  EXPECT_EQ(registre.GetServeurADistanceLigneDeCommande(), nullptr);

  // The first relay updated to another version, the second to the console's, the third renamed.
  Declarer("relais-1", "Un", kAutreVersion);
  Declarer("relais-2", "Deux", kVersionConsole);
  Declarer("relais-3", "Trois bis", kVersionConsole);
  // Removals come before additions. relais-1 is destroyed at once because nobody else holds it,
  // whereas relais-3 stays the same object and is updated in place.
  registre.ChargerServeursLocaux(true);
  EXPECT_EQ(Vus(), (Lignes{"suppression relais-1", "détruit relais-1",
                           "instancier local \\\\.\\pipe\\essai\\relais-2 {guid-relais-2}",
                           "ajout relais-2", "signalement"}));
  // The keys follow the order of arrival and are not sorted: relais-2 came after relais-3.
  EXPECT_EQ(Cles(), (Lignes{"relais-3", "relais-2"}));
  EXPECT_EQ(trois->GetNom(), u"Trois bis") << "set without a label notice";
  // Three entities: the maximum.
  Declarer("relais-4", "Quatre", kVersionConsole);
  registre.ChargerServeursLocaux(false);
  EXPECT_EQ(Vus(), (Lignes{"instancier local \\\\.\\pipe\\essai\\relais-4 {guid-relais-4}"}));
  EXPECT_FALSE(registre.PeutAjouterServeur());

  // The test's own hold must go first, otherwise "détruit relais-3" would be absent from the lines
  // expected after Vider.
  trois = nullptr;
  registre.Vider();
  EXPECT_EQ(Vus(), (Lignes{"détruit relais-3", "détruit relais-2", "détruit relais-4"}));
  // The file still records three relays of the console's version, so an empty result comes from
  // the registry's state and not from the file.
  registre.ChargerServeursLocaux(true);
  EXPECT_TRUE(Cles().empty()) << "nothing comes back once emptied";
}

TEST_F(GestionServeursAdministres, ALocalRemovalAsksAccordingToTheServiceAndDeletesIt) {
  Declarer("relais-1", "Un", kVersionConsole);
  Declarer("relais-2", "Deux", kVersionConsole);
  // Installed for relais-1 alone, so that the two relays lead to the two forms of the question.
  ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(u"relais-1", u"Relais", u"", u"/bin/true",
                                                         u"", u"", u"", {}, false, false));
  TGestionServeursAdministres& registre = CreerRegistre(FInformation, nullptr);
  registre.Initialiser(nullptr);
  // Discards the lines of the first load.
  Vus();
  // These two holds keep the entities alive after their removal, which is why no "détruit" line is
  // expected in this test.
  const IPtr<TGestionServeurAdministreSignale> un = registre.TrouverServeur(u"relais-1");
  const IPtr<TGestionServeurAdministreSignale> deux = registre.TrouverServeur(u"relais-2");
  EXPECT_EQ(registre.EtatServeur(u"relais-1").EtatService, 2);

  FMessages->Reponse = mrNo;
  // A refusal stops everything before the tool is opened, and the entity stays registered for the
  // second attempt.
  registre.SupprimerServeur(*un, true);
  EXPECT_EQ(Vus(), (Lignes{"message Confirmez-vous la suppression de ce serveur ainsi que le "
                           "service windows associé ?"}));
  EXPECT_TRUE(FOutil.empty());
  FMessages->Reponse = mrYes;
  registre.SupprimerServeur(*un, true);
  EXPECT_EQ(Vus(), (Lignes{"message Confirmez-vous la suppression de ce serveur ainsi que le "
                           "service windows associé ?",
                           "suppression relais-1"}));
  ASSERT_EQ(FOutil.size(), 1u);
  EXPECT_EQ(FOutil[0].ServiceWindows.Action, GASW_Suppression);
  EXPECT_EQ(FOutil[0].ServiceWindows.Identifiant, u"relais-1");
  EXPECT_TRUE(FOutil[0].ModeSilencieux);
  EXPECT_FALSE(TServiceControlManager::ServiceNTEstInstalle(u"relais-1"));
  // The record leaves the file along with the entity. If it stayed, the next reload would make the
  // relay again.
  EXPECT_EQ(FFichier.GetInfosServeursAdministres().InfosServeursSignales.size(), 1u);
  EXPECT_EQ(Cles(), Lignes{"relais-2"});

  // Queued by the server bar, the removal of a service not installed asks the shorter question.
  FGestion->Ajouter(CreerReference<ITraitementDiffere, TTraitementDiffereSupprimerServeur>(
                        FGestionServeurs, deux.get(), true),
                    true);
  // The answer is still mrYes from the earlier step, so the queued removal goes through.
  Servir();
  EXPECT_EQ(Vus(), (Lignes{"message Confirmez-vous la suppression de ce serveur ?",
                           "suppression relais-2"}));
  EXPECT_EQ(FOutil.size(), 1u) << "no service to delete";
  EXPECT_TRUE(FFichier.GetInfosServeursAdministres().InfosServeursSignales.empty());
  EXPECT_TRUE(Cles().empty());
  // The entities went when the last holder let them go.
  EXPECT_EQ(deux->GetIdentifiant(), u"relais-2");
}

TEST_F(GestionServeursAdministres, TheListAtADistanceIsFollowedEntryByEntry) {
  // Written before the list is created, because the list reads its entries from this file.
  EcrireParametresConsoleEssai(
      FichierParametresConsoleEssai(FInformation),
      "<LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>true</ACTIVE><SERVEURS>"
      "<SERVEUR><NOMDOMAINE>127.0.0.1</NOMDOMAINE><PORTTCP>4000</PORTTCP><NOM>A</NOM></SERVEUR>"
      "<SERVEUR><NOMDOMAINE>nom.invalid</NOMDOMAINE><PORTTCP>4001</PORTTCP><NOM>B</NOM></SERVEUR>"
      "</SERVEURS></LISTESERVEURSADMINADISTANCE>");
  const auto dossier = CreerReference<IDossierSpecial, TDossierSpecial>(FInformation);
  const auto liste =
      CreerReference<IListeServeursAdministresADistance, TListeServeursAdministresADistance>(
          IPtr<IPersistanceParametresApplicatif>(
              TPersistanceParametresApplicatif::CreateDansDossierApplication(*FInformation,
                                                                             *dossier, nullptr)),
          FGestion, std::vector<uint16_t>{});
  // The list gives the identifiers itself, so the test reads them back to build its expected
  // lines.
  const std::string a = EnUtf8(liste->GetServeurs()[0].Identifiant);
  const std::string b = EnUtf8(liste->GetServeurs()[1].Identifiant);
  TGestionServeursAdministres& registre = CreerRegistre(FInformation, liste);
  EXPECT_EQ(registre.GetMode(), TypeModeGestionServeurs::ListeADistance);
  EXPECT_EQ(registre.GetPersistanceInfos(), nullptr);
  // Refused although no entity exists yet: here the mode decides, not the limit of three.
  EXPECT_FALSE(registre.PeutAjouterServeur());
  registre.Initialiser(nullptr);
  // An entry whose name does not resolve is added all the same, its error kept.
  EXPECT_EQ(Vus(), (Lignes{"instancier tcp 127.0.0.1:4000", "libellés", "ajout " + a,
                           "instancier tcp sans adresse", "libellés", "ajout " + b}));
  IPtr<TGestionServeurAdministreSignale> serveurB = registre.TrouverServeur(DepuisUtf8(b));
  ASSERT_NE(serveurB, nullptr);
  EXPECT_EQ(serveurB->GetAdresseServeur(), u"nom.invalid");
  EXPECT_EQ(serveurB->GetNom(), u"B");
  EXPECT_EQ(serveurB->GetGenre(), 2);
  // Only the beginning is compared, the rest of the message being left free.
  EXPECT_TRUE(EnUtf8(serveurB->GetDerniereErreur()).starts_with("Échec de la résolution DNS"))
      << EnUtf8(serveurB->GetDerniereErreur());

  // Added to the list: made after the list's event.
  TypeServeurAdministreADistance c;
  c.AdresseServeur = u"127.0.0.1";
  c.PortServeur = 4002;
  c.Nom = u"C";
  // The entry is in the list at once, but its entity waits for the main loop, hence no line before
  // Servir.
  const std::string idC = EnUtf8(liste->AjouterServeur(c));
  EXPECT_TRUE(Vus().empty());
  Servir();
  EXPECT_EQ(Vus(), (Lignes{"instancier tcp 127.0.0.1:4002", "libellés", "ajout " + idC}));
  // A new name reaches the entity; a new port makes another entity under a new key.
  TypeServeurAdministreADistance serveurA = liste->GetServeur(DepuisUtf8(a));
  serveurA.Nom = u"A2";
  // A change of name keeps the key and is applied immediately, without a pass of the main loop.
  liste->ModifierServeur(DepuisUtf8(a), serveurA);
  EXPECT_EQ(Vus(), Lignes{"libellés"});
  EXPECT_EQ(registre.TrouverServeur(DepuisUtf8(a))->GetNom(), u"A2");
  serveurA.PortServeur = 4005;
  // The port goes from 4000 to 4005. The old entity's removal and the new one's addition both wait
  // for the main loop.
  liste->ModifierServeur(DepuisUtf8(a), serveurA);
  EXPECT_TRUE(Vus().empty());
  Servir();
  // The modified entry is found at the end of the list, under its new identifier, where it had
  // been the first.
  const std::string a2 = EnUtf8(liste->GetServeurs().back().Identifiant);
  EXPECT_EQ(Vus(), (Lignes{"suppression " + a, "détruit " + a, "instancier tcp 127.0.0.1:4005",
                           "libellés", "ajout " + a2}));
  EXPECT_EQ(Cles(), (Lignes{b, idC, a2}));

  // The list's notice given twice: the second addition raises, and its entity goes.
  try {
    registre.AjouterServeurDeLaListe(DepuisUtf8(idC));
    ADD_FAILURE() << "no exception";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), u"Doublons non autorisés");
  }
  // The entity is made before the duplicate is detected. It is destroyed before it receives a key,
  // so the name after "détruit" is empty.
  EXPECT_EQ(Vus(), (Lignes{"instancier tcp 127.0.0.1:4002", "détruit "}));
  EXPECT_EQ(Cles(), (Lignes{b, idC, a2}));

  // Removal: the question, then the list's entry, whose notice removes the entity.
  const IPtr<TGestionServeurAdministreSignale> serveurC = registre.TrouverServeur(DepuisUtf8(idC));
  FMessages->Reponse = mrNo;
  registre.SupprimerServeur(*serveurC, true);
  EXPECT_EQ(Vus(), (Lignes{"message Confirmez-vous la suppression de l'administration à "
                           "distance de ce serveur ?"}));
  EXPECT_EQ(liste->GetServeurs().size(), 3u);
  FMessages->Reponse = mrYes;
  // With false no question is asked. The list's notice acts within the call, so Servir is not
  // needed, and serveurC keeps the entity from being destroyed.
  registre.SupprimerServeur(*serveurC, false);
  EXPECT_EQ(Vus(), (Lignes{"suppression " + idC}));
  EXPECT_EQ(liste->GetServeurs().size(), 2u);
  // A removal queued for an entity that went meanwhile does nothing.
  FGestion->Ajouter(CreerReference<ITraitementDiffere, TTraitementDiffereSupprimerServeur>(
                        FGestionServeurs, serveurB.get(), true),
                    true);
  liste->SupprimerServeur(DepuisUtf8(b));
  // Lets go of the last hold, so that the entity is really gone when the queued removal runs.
  serveurB = nullptr;
  EXPECT_EQ(Vus(), (Lignes{"suppression " + b, "détruit " + b}));
  // The answer is still mrYes, so a removal that found its target would leave lines behind.
  Servir();
  EXPECT_TRUE(Vus().empty());
  EXPECT_EQ(Cles(), Lignes{a2});

  // Emptied, the registry no longer follows the list.
  registre.Vider();
  Vus();
  liste->AjouterServeur(c);
  Servir();
  EXPECT_TRUE(Vus().empty());
  // The fixture clears the relay records but not this parameter file, which would otherwise feed a
  // later run.
  std::filesystem::remove(FichierParametresConsoleEssai(FInformation));
}

TEST_F(GestionServeursAdministres, TheCommandLinesServerIsKeyedTcpAndStays) {
  TGestionServeursAdministres& registre =
      CreerRegistre(FInformation, nullptr, {true, u"127.0.0.1", 4010});
  EXPECT_EQ(registre.GetMode(), TypeModeGestionServeurs::MonoServeur);
  registre.Initialiser(nullptr);
  // The key is the fixed word "tcp", not an identifier from a list.
  EXPECT_EQ(Vus(), (Lignes{"instancier tcp 127.0.0.1:4010", "ajout tcp"}));
  const IPtr<TGestionServeurAdministreSignale> serveur = registre.TrouverServeur(u"tcp");
  ASSERT_NE(serveur, nullptr);
  EXPECT_EQ(registre.GetServeurADistanceLigneDeCommande().get(), serveur->CommeInterface());
  EXPECT_FALSE(registre.PeutAjouterServeur());
  // Neither a question nor a removal follows, even with confirmation requested: in this mode the
  // call leaves the server in place.
  registre.SupprimerServeur(*serveur, true);
  EXPECT_TRUE(Vus().empty());
  EXPECT_EQ(Cles(), Lignes{"tcp"});
}

// With the console in D, proche lies under D and voisin under the parent of D, so proche shares
// the longer path. autreVersion is also under D, and its version alone rules it out.
TEST_F(GestionServeursAdministres, TheCompatibleExecutableSharesTheLongestFolderWithTheConsole) {
  const std::filesystem::path console(EnUtf8(CheminExecutable()));
  const std::filesystem::path proche = console.parent_path() / "registre-relais" / "VevezoQov";
  const std::filesystem::path voisin =
      console.parent_path().parent_path() / "registre-relais" / "VevezoQov";
  const std::filesystem::path autreVersion =
      console.parent_path() / "registre-ancien" / "VevezoQov";
  // Empty files are enough, as the choice depends on their existence and they are never run.
  for (const auto& chemin : {proche, voisin, autreVersion}) {
    std::filesystem::create_directories(chemin.parent_path());
    EcrireFichierEssai(chemin, "");
  }
  TGestionServeursAdministres& registre = CreerRegistre(FInformation, nullptr);
  EXPECT_TRUE(registre.ExecutableCompatible().empty()) << "no file yet";

  Declarer("voisin", "V", kVersionConsole, DepuisUtf8(voisin.string()));
  Declarer("ancien", "A", kAutreVersion, DepuisUtf8(autreVersion.string()));
  // Declared last, so that taking the first suitable record would give voisin and fail the test.
  Declarer("proche", "P", kVersionConsole, DepuisUtf8(proche.string()));
  registre.Initialiser(nullptr);
  EXPECT_EQ(EnUtf8(registre.ExecutableCompatible()), proche.string());
  // The record stays in the file and nothing is reloaded: the existence of the executable is
  // checked at each call.
  std::filesystem::remove(proche);
  EXPECT_EQ(EnUtf8(registre.ExecutableCompatible()), voisin.string());
  std::filesystem::remove(voisin);
  EXPECT_TRUE(registre.ExecutableCompatible().empty()) << "another version is never taken";
  std::filesystem::remove(autreVersion);
}

TEST_F(GestionServeursAdministres, AnAdditionWithoutExecutableOrWhoseToolStartsNothing) {
  TGestionServeursAdministres& registre = CreerRegistre(FInformation, nullptr);
  registre.Initialiser(nullptr);
  // No relay is recorded yet, so there is no executable to start. The call ends with the message,
  // before the tool is opened.
  registre.AjouterServeur(u"");
  EXPECT_EQ(Vus(), (Lignes{"message Impossible de trouver un exécutable compatible.\r\n"
                           "Veuillez réinstaller l'applicatif"}));
  EXPECT_TRUE(FOutil.empty());

  // This record supplies the compatible executable, the test's own, which the tool's parameters
  // must then carry.
  Declarer("relais-1", "Un", kVersionConsole);
  registre.ChargerServeursLocaux(false);
  Vus();
  const String guid = u"{0C5A34D2-6E1B-4F0A-9D77-2B8E5C1A9F03}";
  const int64_t debut = MaintenantTick();
  registre.AjouterServeur(guid);
  // The temporary entity made on a pipe without name with the GUID, then freed; nothing shown.
  EXPECT_EQ(Vus(), (Lignes{"instancier local  " + EnUtf8(guid), "détruit "}));
  // As no server ever comes up, the call lasts for the whole waiting time before it gives up.
  EXPECT_GE(MaintenantTick() - debut, TGestionServeursAdministres::kDelaiDemarrageServeurMs);
  ASSERT_EQ(FOutil.size(), 1u);
  EXPECT_EQ(FOutil[0].ServiceWindows.Action, GASW_CreationDemarrage);
  EXPECT_EQ(FOutil[0].ServiceWindows.Executable, CheminExecutable());
  EXPECT_EQ(FOutil[0].ServiceWindows.LigneDeCommande, guid);
  EXPECT_EQ(Cles(), Lignes{"relais-1"});
  // Without an identifier, a new GUID each time.
  registre.AjouterServeur(u"");
  // Each of these calls waits out the full delay too, so the test lasts at least three times
  // kDelaiDemarrageServeurMs.
  registre.AjouterServeur(u"");
  ASSERT_EQ(FOutil.size(), 3u);
  EXPECT_NE(FOutil[1].ServiceWindows.LigneDeCommande, FOutil[2].ServiceWindows.LigneDeCommande);
  // The text form of a GUID between braces: 32 digits, 4 hyphens and 2 braces make 38 characters.
  EXPECT_EQ(FOutil[1].ServiceWindows.LigneDeCommande.size(), 38u);
}

}  // namespace GestionServeursAdministresEssaiTests
