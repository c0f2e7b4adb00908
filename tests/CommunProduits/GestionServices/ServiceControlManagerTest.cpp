/*
 * Tests service installation, state changes, listing and removal through TServiceControlManager,
 * with unit files written under the test root. FSystemd, an in-memory twin, stands for systemd: it
 * records the commands and holds the state of each unit, which tests alter directly to set up a
 * case. Waits advance a manual clock instead of sleeping, so time-outs can be measured exactly.
 * Since the twin is installed as the global manager, the fixture removes it before its members are
 * destroyed.
 */
#include "CommunProduits/GestionServices/ServiceControlManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/GestionServices/GestionnaireSystemdMemoire.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kIdent[] = u"VevezoQov20260ServiceBD66A6";

// The twin on a manual clock that each sleep of the wait moves by one second.
class ServiceControlManager : public ::testing::Test {
 protected:
  ServiceControlManager() { DefinirGestionnaireSystemd(&FSystemd); }
  ~ServiceControlManager() override {
    DefinirGestionnaireSystemd(nullptr);
    fs::remove_all(Dossier());
  }
  static fs::path Dossier() { return RacineTests() / "etc/systemd/system"; }
  static std::string Lire(const fs::path& AFichier) {
    std::ifstream fichier(AFichier, std::ios::binary);
    return {std::istreambuf_iterator<char>(fichier), {}};
  }
  // The unit compared byte for byte below contains "secret" nowhere, and the empty text before it
  // gives User=vevezoqov.
  bool Installer(StringView AIdent, StringView ATitre) {
    return TServiceControlManager::InstallerServiceNT(AIdent, ATitre, u"Service du Vevezo QOV",
                                                      u"/usr/lib/vevezoqov/VevezoQov",
                                                      u" -Serveur \"C6\"", u"", u"secret", {},
                                                      true, true);
  }

  // Declared before the substitution and the wait, which both refer to it: members are destroyed
  // in reverse order, so the clock outlives them.
  THorlogeManuelle FHorloge{1000000, 0};
  TSubstitutionHorloge FSubstitution{FHorloge};
  IPtr<IAttente> FAttente = CreerReference<IAttente, TAttenteEssai>(&FHorloge, 1000);
  TGestionnaireSystemdMemoire FSystemd;
};

TEST_F(ServiceControlManager, UniteDeReferenceOctetPourOctet) {
  ASSERT_TRUE(Installer(kIdent, u"Vevezo QOV 20260  (BD66A6)"));
  // The command line is split into arguments, each quoted again, and "-svc" is added at the end.
  // The double space in the title has to survive as it is.
  EXPECT_EQ(Lire(Dossier() / "VevezoQov20260ServiceBD66A6.service"),
            "[Unit]\n"
            "Description=Vesk - Vevezo QOV 20260  (BD66A6)\n"
            "X-Morvane-Description=Service du Vevezo QOV\n"
            "StartLimitIntervalSec=0\n"
            "After=network-online.target\n"
            "Wants=network-online.target\n"
            "\n"
            "[Service]\n"
            "Type=notify\n"
            "NotifyAccess=main\n"
            "ExecStart=\"/usr/lib/vevezoqov/VevezoQov\" \"-Serveur\" \"C6\" \"-svc\"\n"
            "User=vevezoqov\n"
            "Restart=on-failure\n"
            "RestartSec=60\n"
            "SuccessExitStatus=100\n"
            "RestartPreventExitStatus=101 102\n"
            "\n"
            "[Install]\n"
            "WantedBy=multi-user.target\n");
  struct stat etat;
  ASSERT_EQ(stat((Dossier() / "VevezoQov20260ServiceBD66A6.service").c_str(), &etat), 0);
  // The mask keeps the set-user, set-group and sticky bits in the comparison as well as the
  // permissions.
  EXPECT_EQ(etat.st_mode & 07777, 0644u);
  // The reload comes first so that systemd knows the new unit file before it is asked to enable
  // it.
  EXPECT_EQ(FSystemd.Commandes, (std::vector<std::vector<String>>{
                                    {u"daemon-reload"}, {u"enable", String(kIdent) + u".service"}}));
  TypeInfosServiceNT infos;
  ASSERT_TRUE(TServiceControlManager::GetInfosServiceNT(kIdent, infos));
  // The title is read back from Description=, prefix included, and the description from
  // X-Morvane-Description=.
  EXPECT_EQ(infos.Titre, u"Vesk - Vevezo QOV 20260  (BD66A6)");
  EXPECT_EQ(infos.Description, u"Service du Vevezo QOV");
  EXPECT_EQ(infos.Executable, u"\"/usr/lib/vevezoqov/VevezoQov\" -Serveur C6 -svc");
  EXPECT_EQ(infos.Etat, EtatsServiceNT::Arrete);
  EXPECT_TRUE(infos.Version.Numeros.empty());  // no such program here
  EXPECT_EQ(infos.ModeDemarrage, 2u);
  EXPECT_TRUE(TServiceControlManager::ChangerDescriptionServiceNT(kIdent, u"Nouvelle"));
  ASSERT_TRUE(TServiceControlManager::GetInfosServiceNT(kIdent, infos));
  EXPECT_EQ(infos.Description, u"Nouvelle");
  EXPECT_FALSE(TServiceControlManager::ChangerDescriptionServiceNT(u"absent", u"x"));
}

TEST_F(ServiceControlManager, VersionDeLExecutable) {
  // The running test program serves as the service's executable, so that a real file is there for
  // its version to be read.
  const String programme = DepuisUtf8(fs::read_symlink("/proc/self/exe").string());
  ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(u"Essai", u"Essai", u"", programme, u"",
                                                         u"", u"", {}, true, false));
  TypeInfosServiceNT infos;
  ASSERT_TRUE(TServiceControlManager::GetInfosServiceNT(u"Essai", infos));
  EXPECT_EQ(infos.Version, VersionFichier(programme));
  // The same infos still holds the version from the previous call; with False the version is not
  // read, and the old one must be cleared too.
  ASSERT_TRUE(TServiceControlManager::GetInfosServiceNT(u"Essai", infos, false));
  EXPECT_TRUE(infos.Version.Numeros.empty());
}

TEST_F(ServiceControlManager, InstallationRefuseeNEcritRien) {
  // A line feed in the title would start a new ExecStartPre= line in the unit, and "../" in the
  // identifier would name a file outside the folder. Both are refused before a file is written or
  // a command sent.
  EXPECT_FALSE(Installer(kIdent, u"Titre\nExecStartPre=/bin/sh"));
  EXPECT_FALSE(Installer(u"../evade", u"Titre"));
  EXPECT_FALSE(fs::exists(Dossier() / "VevezoQov20260ServiceBD66A6.service"));
  EXPECT_TRUE(FSystemd.Commandes.empty());
  FSystemd.EstRoot = false;
  EXPECT_FALSE(Installer(kIdent, u"Titre"));
  // Without root rights, not even the folder is created.
  EXPECT_FALSE(fs::exists(Dossier()));
}

TEST_F(ServiceControlManager, TextesDesEtatsEtModes) {
  EXPECT_EQ(EtatEnChaine(4), u"Démarré");
  EXPECT_EQ(EtatEnChaine(1), u"Arrêté");
  // Values outside the known states, 0 included, give an empty text instead of an error.
  EXPECT_EQ(EtatEnChaine(9), u"");
  EXPECT_EQ(EtatEnChaine(0), u"");
  EXPECT_EQ(ModeDemarrageEnChaine(2), u"Automatique");
  EXPECT_EQ(ModeDemarrageEnChaine(3), u"Manuel");
  EXPECT_EQ(ModeDemarrageEnChaine(4), u"Désactivé");
  EXPECT_EQ(ModeDemarrageEnChaine(5), u"");
}

TEST_F(ServiceControlManager, ChangementsDEtatSurLeJumeau) {
  ASSERT_TRUE(Installer(kIdent, u"T"));
  // A reference into the twin's own table, so the durations set below act on the unit that the
  // calls use.
  TGestionnaireSystemdMemoire::TUnite& unite = FSystemd.Unites.at(kIdent);
  uint32_t etat = 0;
  uint32_t code = 0;
  // A start that settles after 3 s.
  unite.DureeDemarrageMs = 3000;
  EXPECT_TRUE(TServiceControlManager::ChangerEtatServiceNT(kIdent, 4, FAttente, etat, code));
  EXPECT_EQ(etat, 4u);
  // Already running: true at once, no command and no wait.
  const int64_t avant = FHorloge.Tick();
  const size_t commandes = FSystemd.Commandes.size();
  EXPECT_TRUE(TServiceControlManager::ChangerEtatServiceNT(kIdent, 4, FAttente, etat, code));
  EXPECT_EQ(FHorloge.Tick(), avant);
  EXPECT_EQ(FSystemd.Commandes.size(), commandes);
  EXPECT_EQ(FSystemd.Commandes.back(), (std::vector<String>{u"start", u"--no-block", String(kIdent) + u".service"}));
  // Stopped, then a start that never ends: given up after the unit's start time-out.
  EXPECT_TRUE(TServiceControlManager::ChangerEtatServiceNT(kIdent, 1, FAttente, etat, code));
  // A negative duration means that the start never completes; the wait can then end only through
  // the unit's 20 s time-out.
  unite.DureeDemarrageMs = -1;
  unite.DelaiDemarrageMs = 20000;
  unite.StatutSortie = 101;
  const int64_t debut = FHorloge.Tick();
  EXPECT_FALSE(TServiceControlManager::ChangerEtatServiceNT(kIdent, 4, FAttente, etat, code));
  // On giving up, the last state seen is reported: 2, still starting. The unit's exit status 101
  // comes back as code 1001.
  EXPECT_EQ(etat, 2u);
  EXPECT_EQ(code, 1001u);
  EXPECT_GE(FHorloge.Tick() - debut, 20000);
  EXPECT_LE(FHorloge.Tick() - debut, 25000);  // the waits' steps of 1 s
  // Deletion.
  EXPECT_TRUE(TServiceControlManager::ChangerEtatServiceNT(kIdent, 0, FAttente, etat, code));
  EXPECT_EQ(etat, 0u);
  EXPECT_FALSE(fs::exists(Dossier() / "VevezoQov20260ServiceBD66A6.service"));
  EXPECT_FALSE(TServiceControlManager::ServiceNTEstInstalle(kIdent));
}

TEST_F(ServiceControlManager, EchecsNommantLAppel) {
  uint32_t etat = 0;
  uint32_t code = 0;
  const auto message = [&](StringView AIdent) {
    try {
      TServiceControlManager::ChangerEtatServiceNT(AIdent, 4, FAttente, etat, code);
    } catch (const Exception& e) {
      return e.Message();
    }
    // Returned when nothing is raised, so that a missing exception shows up as a text that fails
    // the comparison.
    return String(u"(rien)");
  };
  EXPECT_TRUE(message(u"absent").starts_with(u"Erreur interne (OpenService, 0x00000424) : "));
  // The service is still absent, yet the error now names OpenSCManager: rights are checked before
  // the service is looked up.
  FSystemd.EstRoot = false;
  EXPECT_TRUE(message(u"absent").starts_with(u"Erreur interne (OpenSCManager, 0x00000005) : "));
  // EstRoot is still False here, so the changed code shows that the presence of systemd is checked
  // before the rights.
  FSystemd.SystemdPresent = false;
  EXPECT_TRUE(message(u"absent").starts_with(u"Erreur interne (OpenSCManager, 0x00000002) : "));
  // Reading a state does not raise, even without systemd; it gives 0, as for a service that is not
  // installed.
  EXPECT_EQ(TServiceControlManager::EtatDuServiceNT(u"absent"), 0u);
}

TEST_F(ServiceControlManager, ListeEtDesinstallationDesServicesVesk) {
  // The identifiers and the titles sort differently: by identifier, E (S3) would come before D
  // (S4). The expected list therefore proves an order by title.
  const std::pair<const char16_t*, const char16_t*> services[] = {
      {u"S4", u"D lance"}, {u"S1", u"B arrete"}, {u"S2", u"C demarre"}, {u"S3", u"E s'arrete"},
      {u"S0", u"A inconnu"}};
  for (const auto& [ident, titre] : services) ASSERT_TRUE(Installer(ident, titre));
  // Its title gets no "Vesk - " prefix in this installation, so the listing and the removal must
  // both leave it alone.
  ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(u"Autre", u"Pas Vesk", u"", u"/bin/x", u"",
                                                         u"", u"", {}, false, false));
  FSystemd.Unites.at(u"S4").EtatActif = u"active";
  FSystemd.Unites.at(u"S2").EtatActif = u"activating";
  // Without a negative duration the twin could settle this start, and the "en cours" text expected
  // below would not be reached; S3 does the same for a stop.
  FSystemd.Unites.at(u"S2").DureeDemarrageMs = -1;
  FSystemd.Unites.at(u"S3").EtatActif = u"deactivating";
  FSystemd.Unites.at(u"S3").DureeArretMs = -1;
  FSystemd.Unites.erase(u"S0");  // its unit is there, systemd does not know it
  std::vector<String> titres;
  for (const TypeInfosServiceNT& infos : TServiceControlManager::ListerServicesVesk(u"", u"", false))
    titres.push_back(infos.Titre);
  EXPECT_EQ(titres, (std::vector<String>{u"Vesk - A inconnu", u"Vesk - B arrete", u"Vesk - C demarre",
                                         u"Vesk - D lance", u"Vesk - E s'arrete"}));
  EXPECT_EQ(TServiceControlManager::ListerServicesVesk(u"S1", u"", false).size(), 1u);
  // Identifiers are compared with their case, so "s1" finds nothing, while the folder filter below
  // matches all five despite its capitals.
  EXPECT_EQ(TServiceControlManager::ListerServicesVesk(u"s1", u"", false).size(), 0u);
  EXPECT_EQ(TServiceControlManager::ListerServicesVesk(u"", u"/USR/LIB/vevezoqov", true).size(), 5u);
  EXPECT_EQ(TServiceControlManager::ListerServicesVesk(u"", u"/opt", false).size(), 0u);
  String message;
  TServiceControlManager::DesinstallerServicesVesk(u"", FAttente, message);
  // Each service gets a text according to its state, and only S0, unknown to systemd, is reported
  // as removed. The texts are joined by a line break, with none after the last.
  EXPECT_EQ(message,
            u"Le service Vesk - A inconnu a été supprimé, il n'est plus enregistré comme service "
            u"Windows.\r\n"
            u"Le service Vesk - B arrete est arrêté, vous devez recommencer l'opération ou "
            u"redémarrer la machine.\r\n"
            u"Le service Vesk - C demarre est en cours de démarrage ...\r\n"
            u"Le service Vesk - D lance est lancé ...\r\n"
            u"Le service Vesk - E s'arrete est en cours d'arrêt ...");
  // Every listed service is gone afterwards, including those whose text says that they are running
  // or changing state.
  EXPECT_TRUE(TServiceControlManager::ListerServicesVesk(u"", u"", false).empty());
  EXPECT_TRUE(fs::exists(Dossier() / "Autre.service"));
}

}  // namespace
