// "install", "uninstall", "SIGNALEMENT_APPADMIN" and "INSTALLATION_HB" run as the relay program, under the test root,
// with stand-ins for systemctl, systemd-sysusers and systemd-tmpfiles first on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CommunProduits/Plateforme/Processus.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgramme = KZ_VEVEZOQOV;

// A file that cannot be opened reads as an empty string, which Appels relies on when no journal
// has been written.
std::string Lire(const fs::path& AChemin) {
  std::ifstream fichier(AChemin);
  return {std::istreambuf_iterator<char>(fichier), {}};
}

void Ecrire(const fs::path& AChemin, const std::string& ATexte) {
  fs::create_directories(AChemin.parent_path());
  std::ofstream(AChemin) << ATexte;
}

class ModesInstallation : public ::testing::Test {
 protected:
  // The systemctl script takes the unit name by position: fifth argument for show, third for start
  // and stop, after --no-block. A changed command line in the program needs a changed script. It
  // finds the unit files through VEVEZOQOV_RACINE, which must be in the environment, and a unit
  // without an etat file counts as inactive. A refused stop exits with 1 before its state changes.
  // After GTEST_SKIP, TearDown still runs.
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the service manager needs root";
    Nettoyer();
    // systemctl keeps each unit's state in a file, answers "show" from it and the unit files of
    // the root, and fails to stop the units named in "echecs".
    Ecrire(Outils() / "systemctl",
           "#!/bin/sh\n"
           "d=$(dirname \"$0\")\n"
           "echo \"systemctl $*\" >> \"$d/journal\"\n"
           "case \"$1\" in\n"
           "  show) if [ -f \"$VEVEZOQOV_RACINE/etc/systemd/system/$5\" ]; then\n"
           "          printf 'LoadState=loaded\\nActiveState=%s\\nUnitFileState=enabled\\n"
           "TimeoutStartUSec=1s\\nTimeoutStopUSec=1s\\n' \"$(cat \"$d/etat-$5\" 2>/dev/null || "
           "echo inactive)\"\n"
           "        else echo LoadState=not-found; fi;;\n"
           "  start) echo active > \"$d/etat-$3\";;\n"
           "  stop) if grep -qx \"$3\" \"$d/echecs\" 2>/dev/null; then echo 'Job failed.' >&2; "
           "exit 1; fi; echo inactive > \"$d/etat-$3\";;\n"
           "esac\n");
    for (const char* outil : {"systemd-sysusers", "systemd-tmpfiles"})
      Ecrire(Outils() / outil,
             "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> \"$(dirname \"$0\")/journal\"\n");
    // The stream creates these files without execute permission, and a PATH lookup would pass over
    // them to the machine's real tools.
    for (const auto& entree : fs::directory_iterator(Outils())) chmod(entree.path().c_str(), 0755);
  }

  // The folder overrides above all: the next tests' programs would follow them.
  void TearDown() override { Nettoyer(); }
  // remove_all accepts a missing path, so this works on a fresh root too. Under var/lib/vevezoqov
  // just the Morvane subtree goes, and run stays from one test to the next.
  static void Nettoyer() {
    for (const char* dossier : {"outils", "etc", "var/lib/vevezoqov/Morvane", "donnees-hebergees"})
      fs::remove_all(RacineTests() / dossier);
    fs::remove_all(RacineSansDroits());
  }
  // Beside the test root, which other tests may have made closed to other users.
  static fs::path RacineSansDroits() { return RacineTests().string() + "-sans-droits"; }

  static fs::path Outils() { return RacineTests() / "outils"; }
  static fs::path Unites() { return RacineTests() / "etc/systemd/system"; }

  // The stand-ins' calls, "show" left out.
  static std::vector<std::string> Appels() {
    // Reading consumes the journal: each call returns what was run since the previous one, in
    // order. Some tests drop the result to forget their preparatory installs. No journal gives an
    // empty list.
    std::vector<std::string> appels;
    std::istringstream journal(Lire(Outils() / "journal"));
    for (std::string ligne; std::getline(journal, ligne);)
      if (ligne.rfind("systemctl show", 0) != 0) appels.push_back(ligne);
    fs::remove(Outils() / "journal");
    return appels;
  }

  // As uid and gid 65534 when ASansDroits, under a root of its own that this user may write.
  static TSortiesProcessus Lancer(const std::vector<std::string>& AArguments,
                                  bool ASansDroits = false) {
    // The first element is both the file to run and argument zero. setpriv replaces itself with
    // the program after changing the ids, so the exit code seen is still the program's.
    std::vector<String> arguments{DepuisUtf8(kProgramme)};
    if (ASansDroits)
      arguments = {u"setpriv", u"--reuid=65534", u"--regid=65534", u"--clear-groups",
                   DepuisUtf8(kProgramme)};
    for (const std::string& argument : AArguments) arguments.push_back(DepuisUtf8(argument));
    std::vector<String> environnement;
    if (ASansDroits) {
      fs::create_directories(RacineSansDroits());
      fs::permissions(RacineSansDroits(), fs::perms::all);
      environnement.push_back(DepuisUtf8("VEVEZOQOV_RACINE=" + RacineSansDroits().string()));
    }
    // The outils folder goes in front of the inherited PATH, so the scripts are found before the
    // real tools. NOTIFY_SOCKET is dropped so that the program does not inherit the socket of a
    // service the tests may run in. The inherited VEVEZOQOV_RACINE is dropped when another one was
    // added above, or the child would get two values.
    for (char** variable = environ; *variable; ++variable) {
      const std::string_view texte(*variable);
      if (texte.rfind("PATH=", 0) == 0)
        environnement.push_back(
            DepuisUtf8("PATH=" + Outils().string() + ":" + std::string(texte.substr(5))));
      else if (texte.rfind("NOTIFY_SOCKET=", 0) != 0 &&
               !(ASansDroits && texte.rfind("VEVEZOQOV_RACINE=", 0) == 0))
        environnement.push_back(DepuisUtf8(texte));
    }
    TSortiesProcessus sorties;
    // The 0 expected here concerns running the process, not its result: a program that ends with
    // 70 still passes. Callers check Fin.CodeSortie for the program's own code.
    EXPECT_EQ(ExecuterProcessusCapture(
                  arguments.front(), arguments, ASansDroits, 1 << 16, sorties,
                  {.Entree = std::nullopt, .Environnement = environnement, .DelaiMs = 60000}),
              0);
    return sorties;
  }

  // The unit file of context AContexte, found by its command line.
  static fs::path Unite(const std::string& AContexte) {
    // The quotes around the name keep C1 from matching C10. A missing unit folder makes
    // directory_iterator throw, so an install must come first; no match gives an empty path.
    for (const auto& entree : fs::directory_iterator(Unites()))
      if (Lire(entree.path()).find("\"-Serveur\" \"" + AContexte + "\"") != std::string::npos)
        return entree.path();
    return {};
  }
};

TEST_F(ModesInstallation, InstallWritesTheUnitAndTheDeclarationsThenStarts) {
  const TSortiesProcessus sorties = Lancer({"install", "-serveur", "-service", "-Serveur", "C1"});
  ASSERT_EQ(sorties.Fin.CodeSortie, 0u) << sorties.Erreurs;
  const fs::path unite = Unite("C1");
  ASSERT_FALSE(unite.empty());
  const std::string nom = unite.filename().string();
  // The order matters: the accounts are created before the folders that name them as owners, and
  // daemon-reload comes before enable so that the manager has read the new unit file.
  EXPECT_EQ(
      Appels(),
      (std::vector<std::string>{
          "systemd-sysusers " + (RacineTests() / "etc/sysusers.d/vevezoqov.conf").string(),
          "systemd-tmpfiles --create " + (RacineTests() / "etc/tmpfiles.d/vevezoqov.conf").string(),
          "systemctl daemon-reload", "systemctl enable " + nom,
          "systemctl start --no-block " + nom}));
  const std::string texte = Lire(unite);
  // Compared from [Service] to the end of the file, so an added, missing or reordered directive
  // fails the test.
  EXPECT_EQ(texte.substr(texte.find("[Service]")),
            "[Service]\n"
            "Type=notify\n"
            "NotifyAccess=main\n"
            "ExecStart=\"" +
                kProgramme +
                "\" \"-Serveur\" \"C1\" \"-svc\"\n"
                "User=vevezoqov\n"
                "Group=vevezoqov-admin\n"
                "TimeoutStopSec=200\n"
                "StateDirectory=vevezoqov\n"
                "LogsDirectory=vevezoqov\n"
                "ProtectSystem=full\n"
                "NoNewPrivileges=yes\n"
                "PrivateTmp=yes\n"
                "Restart=on-failure\n"
                "RestartSec=60\n"
                "SuccessExitStatus=100\n"
                "RestartPreventExitStatus=101 102\n"
                "\n[Install]\n"
                "WantedBy=multi-user.target\n");
  EXPECT_NE(texte.find("\nDescription=Vesk - Vevezo QOV "), std::string::npos) << texte;
  EXPECT_EQ(Lire(RacineTests() / "etc/sysusers.d/vevezoqov.conf"),
            "u vevezoqov - \"Vevezo QOV\" /var/lib/vevezoqov\ng vevezoqov-admin -\n");
  // Parents are listed before children. Mode 3770 is setgid (2000) plus sticky (1000) plus 770:
  // new files take the folder's group, and a group member cannot delete files owned by another.
  const std::string run = (RacineTests() / "run/vevezoqov").string();
  EXPECT_EQ(Lire(RacineTests() / "etc/tmpfiles.d/vevezoqov.conf"),
            "d " + run +
                " 0750 vevezoqov vevezoqov-admin -\n"
                "d " +
                run +
                "/Morvane 0750 vevezoqov vevezoqov-admin -\n"
                "d " +
                run +
                "/Morvane/QOV 0750 vevezoqov vevezoqov-admin -\n"
                "d " +
                run + "/Morvane/QOV/ADMINVEVEZO 3770 vevezoqov vevezoqov-admin -\n");
  for (const auto& fichier : {unite, RacineTests() / "etc/sysusers.d/vevezoqov.conf"})
    EXPECT_EQ(fs::status(fichier).permissions() & fs::perms::others_write, fs::perms::none);
  bool liste = false;
  for (const auto& entree : fs::recursive_directory_iterator(RacineTests() / "var/lib/vevezoqov"))
    if (entree.path().filename() == "ListeServeursAdministrables.xml")
      liste = Lire(entree.path()).find("<CHEMINCOMPLETEXE>" + kProgramme + "</CHEMINCOMPLETEXE>") !=
              std::string::npos;
  EXPECT_TRUE(liste);
  // Passed over on a machine without systemd-analyze. The copy ends in .service because verify
  // takes the unit type from the suffix. The command runs with the test's own PATH, not the one
  // Lancer builds.
  if (system("command -v systemd-analyze > /dev/null 2>&1") == 0) {
    const std::string copie = (RacineTests() / "outils/verif.service").string();
    fs::copy_file(unite, copie);
    EXPECT_EQ(system(("systemd-analyze verify '" + copie + "' 2>&1").c_str()), 0);
    fs::remove(copie);
  }

  // Installed already: started only; the declarations, present, are not rewritten.
  fs::remove(Outils() / ("etat-" + nom));
  // With its etat file gone the unit answers inactive again, which leaves the second install
  // something to start. The text garde is a marker: finding it afterwards proves the file was left
  // alone.
  Ecrire(RacineTests() / "etc/tmpfiles.d/vevezoqov.conf", "garde\n");
  ASSERT_EQ(Lancer({"install", "-serveur", "-service", "-Serveur", "C1"}).Fin.CodeSortie, 0u);
  const std::vector<std::string> appels = Appels();
  // The first two calls, taken to be those of the declaration tools, are not compared. After them
  // no second daemon-reload or enable may appear.
  EXPECT_EQ(std::vector<std::string>(appels.begin() + 2, appels.end()),
            std::vector<std::string>{"systemctl start --no-block " + nom});
  EXPECT_EQ(Lire(RacineTests() / "etc/tmpfiles.d/vevezoqov.conf"), "garde\n");
}

TEST_F(ModesInstallation, UninstallStopsEveryContextThenDeletesThemAll) {
  for (const char* contexte : {"C1", "C2"})
    ASSERT_EQ(Lancer({"install", "-serveur", "-service", "-Serveur", contexte}).Fin.CodeSortie, 0u);
  // A unit of the maker for another executable.
  Ecrire(Unites() / "Autre.service",
         "[Unit]\nDescription=Vesk - Autre\n\n[Service]\nExecStart=\"/bin/autre\" \"-svc\"\n");
  const std::string c1 = Unite("C1").filename().string();
  const std::string c2 = Unite("C2").filename().string();
  // Listed by display name; both titles differ only by the context's CRC.
  const auto titre = [](const std::string& ANom) {
    const std::string texte = Lire(Unites() / ANom);
    return texte.substr(texte.find("Description="));
  };
  // The order depends on a CRC, so it is worked out here rather than written as a constant. The
  // compared texts start at the title, which decides.
  const std::string premier = titre(c1) < titre(c2) ? c1 : c2;
  const std::string second = premier == c1 ? c2 : c1;
  Appels();

  ASSERT_EQ(Lancer({"uninstall", "-serveur"}).Fin.CodeSortie, 0u);
  // Two passes: both units are stopped before either is disabled, and each removal has its own
  // daemon-reload. Handling one unit completely before the next would fail here.
  EXPECT_EQ(Appels(),
            (std::vector<std::string>{"systemctl stop --no-block " + premier,
                                      "systemctl stop --no-block " + second,
                                      "systemctl disable " + premier, "systemctl daemon-reload",
                                      "systemctl disable " + second, "systemctl daemon-reload"}));
  EXPECT_FALSE(fs::exists(Unites() / c1));
  EXPECT_FALSE(fs::exists(Unites() / c2));
  // Autre.service shares the title prefix, but its ExecStart names another program: the title
  // alone must not select a unit for removal.
  EXPECT_TRUE(fs::exists(Unites() / "Autre.service"));
  // Other relays of the machine may still need them.
  EXPECT_TRUE(fs::exists(RacineTests() / "etc/sysusers.d/vevezoqov.conf"));
  EXPECT_TRUE(fs::exists(RacineTests() / "etc/tmpfiles.d/vevezoqov.conf"));
}

TEST_F(ModesInstallation, AFailedStopEndsTheUninstallationWith70) {
  for (const char* contexte : {"C1", "C2"})
    ASSERT_EQ(Lancer({"install", "-serveur", "-service", "-Serveur", contexte}).Fin.CodeSortie, 0u);
  const std::string c1 = Unite("C1").filename().string();
  const std::string c2 = Unite("C2").filename().string();
  const std::string texte1 = Lire(Unites() / c1);
  const std::string texte2 = Lire(Unites() / c2);
  // The first one listed fails.
  const bool c1Premier =
      texte1.substr(texte1.find("Description=")) < texte2.substr(texte2.find("Description="));
  // One unit name per line, matched whole by the script's grep -qx. Failing the first leaves the
  // second to show whether the run went on.
  Ecrire(Outils() / "echecs", (c1Premier ? c1 : c2) + "\n");
  Appels();

  const TSortiesProcessus sorties = Lancer({"uninstall", "-serveur"});
  EXPECT_EQ(sorties.Fin.CodeSortie, 70u);
  EXPECT_NE((sorties.Sortie + sorties.Erreurs).find("Job failed."), std::string::npos)
      << sorties.Sortie << sorties.Erreurs;
  // A single stop and no disable: the failure ends the run before the removal pass, so both unit
  // files stay.
  EXPECT_EQ(Appels(),
            std::vector<std::string>{"systemctl stop --no-block " + (c1Premier ? c1 : c2)});
  EXPECT_TRUE(fs::exists(Unites() / c1));
  EXPECT_TRUE(fs::exists(Unites() / c2));
}

TEST_F(ModesInstallation, SignallingRecordsTheVersionOr64Silently) {
  TSortiesProcessus sorties = Lancer({"SIGNALEMENT_APPADMIN"});
  EXPECT_EQ(sorties.Fin.CodeSortie, 0u) << sorties.Erreurs;
  bool liste = false;
  for (const auto& entree : fs::recursive_directory_iterator(RacineTests() / "var/lib/vevezoqov"))
    liste = liste || entree.path().filename() == "ListeServeursAdministrables.xml";
  EXPECT_TRUE(liste);

  fs::remove_all(RacineTests() / "var/lib/vevezoqov/Morvane");
  // A plain file where the data tree needs a folder blocks the recording even for root, whom
  // permission bits would not stop.
  Ecrire(RacineTests() / "var/lib/vevezoqov/Morvane/QOV/ADMINVEVEZO", "un fichier\n");
  sorties = Lancer({"SIGNALEMENT_APPADMIN"});
  EXPECT_EQ(sorties.Fin.CodeSortie, 64u);
  EXPECT_EQ(sorties.Sortie, "");
  EXPECT_EQ(sorties.Erreurs, "");
}

// Every file the modes write under the root, as one text.
std::string ToutesLesDonnees() {
  std::string tout;
  // Folders not created yet are skipped, because recursive_directory_iterator throws on a missing
  // path.
  for (const char* dossier : {"etc", "var", "run"})
    if (fs::exists(RacineTests() / dossier))
      for (const auto& entree : fs::recursive_directory_iterator(RacineTests() / dossier))
        if (entree.is_regular_file()) tout += Lire(entree.path());
  return tout;
}

// Returns the web settings node of the first VevezoQov.xcfg met, with line breaks and tabs removed
// so that indentation does not matter. It runs up to the closing ROOT tag, so a node added after
// it would show in the comparison. A missing file or node gives an empty string.
std::string ReglagesWeb() {
  for (const auto& entree : fs::recursive_directory_iterator(RacineTests() / "var/lib/vevezoqov"))
    if (entree.path().filename() == "VevezoQov.xcfg") {
      std::string texte;
      for (char c : Lire(entree.path()))
        if (c != '\r' && c != '\n' && c != '\t') texte += c;
      const size_t debut = texte.find("<PARAMETRESSERVICEWEBADMIN");
      return debut == std::string::npos ? "" : texte.substr(debut, texte.find("</ROOT>") - debut);
    }
  return {};
}

TEST_F(ModesInstallation, HostedInstallationWritesTheSettingsAndInstallsWithoutStarting) {
  TSortiesProcessus sorties =
      Lancer({"INSTALLATION_HB",
              "CIHB3;GAIH_Installation;H1;Relais h\\;berg\\\\;compte;Zq7\\;xK;-1;;8443;admin;;"});
  ASSERT_EQ(sorties.Fin.CodeSortie, 0u) << sorties.Sortie << sorties.Erreurs;
  const fs::path unite = Unite("H1");
  ASSERT_FALSE(unite.empty());
  const std::string nom = unite.filename().string();
  const std::vector<std::string> appels = Appels();
  EXPECT_EQ(std::vector<std::string>(appels.begin() + 2, appels.end()),
            (std::vector<std::string>{"systemctl daemon-reload", "systemctl enable " + nom}));
  // The account compte in the fifth field does not become the user of the service.
  EXPECT_NE(Lire(unite).find("\nUser=vevezoqov\n"), std::string::npos);
  EXPECT_EQ(
      ReglagesWeb(),
      "<PARAMETRESSERVICEWEBADMIN VERSION=\"1\"><ADMINISTRABLE>1</ADMINISTRABLE><SECURISE>true"
      "</SECURISE><PORTTCP>8443</PORTTCP><RACINEURL>admin</RACINEURL></PARAMETRESSERVICEWEBADMIN>");
  // Zq7 stands before the escaped semicolon, so the search finds the sixth field in raw and
  // decoded form alike, in the files and in the output.
  EXPECT_EQ(ToutesLesDonnees().find("Zq7"), std::string::npos);
  EXPECT_EQ((sorties.Sortie + sorties.Erreurs).find("Zq7"), std::string::npos);

  // Port 0: the settings stay; nothing but the settings for no action.
  sorties = Lancer({"INSTALLATION_HB", "CIHB3;GAIH_Aucune;H1;;;;0;;0;autre;;"});
  EXPECT_EQ(sorties.Fin.CodeSortie, 0u) << sorties.Sortie << sorties.Erreurs;
  EXPECT_NE(ReglagesWeb().find("<RACINEURL>admin</RACINEURL>"), std::string::npos);
  EXPECT_TRUE(Appels().empty());
  sorties = Lancer({"INSTALLATION_HB", "CIHB3;GAIH_Aucune;H1;;;;0;;8080;;;"});
  // A nonzero port replaces the port and SECURISE, while the empty tenth field keeps the stored
  // admin.
  EXPECT_EQ(
      ReglagesWeb(),
      "<PARAMETRESSERVICEWEBADMIN VERSION=\"1\"><ADMINISTRABLE>1</ADMINISTRABLE><SECURISE>false"
      "</SECURISE><PORTTCP>8080</PORTTCP><RACINEURL>admin</RACINEURL></PARAMETRESSERVICEWEBADMIN>");
  EXPECT_TRUE(Appels().empty());

  // Removal does not stop the unit first.
  sorties = Lancer({"INSTALLATION_HB", "CIHB3;GAIH_Desinstallation;H1;;;;0;;0;;;"});
  EXPECT_EQ(sorties.Fin.CodeSortie, 0u) << sorties.Sortie << sorties.Erreurs;
  EXPECT_EQ(Appels(),
            (std::vector<std::string>{"systemctl disable " + nom, "systemctl daemon-reload"}));
  EXPECT_FALSE(fs::exists(unite));
}

TEST_F(ModesInstallation, HostedInstallationRefusals) {
  struct TCas {
    std::string Ordre;
    bool SansDroits;
    uint32_t Code;
    std::string Message;
  };
  // The accepted orders in these tests hold eleven semicolons; the first case has twelve. The
  // second ends in a backslash with nothing left to escape. The next two put a relative path, then
  // one containing .., in the eleventh field, the data folder. The last is well formed and is
  // refused for the caller's rights.
  const TCas cas[] = {
      {"CIHB3;GAIH_Aucune;;;;;0;;0;;;;", false, 64, "Paramètre incorrect"},
      {"CIHB3;GAIH_Aucune;;;;;0;;0;;x\\", false, 64, "Chaîne de caractères tronquée"},
      {"CIHB3;GAIH_Aucune;;;;;0;;0;;relatif;", false, 64, "Paramètre incorrect"},
      {"CIHB3;GAIH_Aucune;;;;;0;;0;;/srv/../etc;", false, 64, "Paramètre incorrect"},
      {"CIHB3;GAIH_Installation;N1;;;;0;;8443;;;", true, 2,
       "Vous devez être un administrateur pour lancer l'application en mode installation "
       "hébergée"},
  };
  const bool setpriv = system("command -v setpriv > /dev/null 2>&1") == 0;
  for (const TCas& c : cas) {
    // Without setpriv the unprivileged case is left out and the others still run.
    if (c.SansDroits && !setpriv) continue;
    const TSortiesProcessus sorties = Lancer({"INSTALLATION_HB", c.Ordre}, c.SansDroits);
    EXPECT_EQ(sorties.Fin.CodeSortie, c.Code) << c.Ordre;
    EXPECT_NE((sorties.Sortie + sorties.Erreurs).find(c.Message), std::string::npos)
        << sorties.Sortie << sorties.Erreurs;
  }
  EXPECT_TRUE(Appels().empty());
}

TEST_F(ModesInstallation, HostedInstallationRecordsTheProgramDataOverride) {
  const std::string dossier = (RacineTests() / "donnees-hebergees").string();
  // The folder goes into the order unescaped, so a test root containing a semicolon or a backslash
  // would break the fields.
  const TSortiesProcessus sorties =
      Lancer({"INSTALLATION_HB", "CIHB3;GAIH_Aucune;;;;;0;;8443;;" + dossier + ";"});
  ASSERT_EQ(sorties.Fin.CodeSortie, 0u) << sorties.Sortie << sorties.Erreurs;
  // The override must be both recorded and already followed by this run: its path is in HKLM.json
  // and the settings file lies beneath it.
  EXPECT_NE(Lire(RacineTests() / "etc/Morvane/HKLM.json").find(dossier), std::string::npos);
  bool reglages = false;
  for (const auto& entree : fs::recursive_directory_iterator(dossier))
    reglages = reglages || entree.path().filename() == "VevezoQov.xcfg";
  EXPECT_TRUE(reglages);
}

}  // namespace
