// The installation mode run as the installer runs it: tests/Programmes/ProgrammeInstallation.cpp
// as a child process, under the root override, with the test's own group as administrators'.
#include "CommunProduits/Application/Installation/ApplicationInstallation.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CommunProduits/Plateforme/MagasinCles.h"
#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/Support/RacineTests.h"

#ifndef KZ_PROGRAMME_INSTALLATION
// Stands in when the build gives no path: the file still compiles, including where the macro is
// joined to string literals, and the fixture skips its tests.
#define KZ_PROGRAMME_INSTALLATION ""
#endif

namespace {

namespace fs = std::filesystem;

constexpr char16_t kCleLocales[] = u"Software\\Morvane\\Locales";

struct TResultatInstallation {
  // Stays -1 when the program could not start, did not end in time or was ended by a signal, so it
  // matches no expected code.
  int Code = -1;
  std::vector<std::string> Lignes;
};

class ApplicationInstallation : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(KZ_PROGRAMME_INSTALLATION).empty()) GTEST_SKIP() << "programme absent";
  }

  // Through env(1), so that the child's group and PATH are set without touching this process's
  // environment, which other threads may read.
  static TResultatInstallation Lancer(const std::vector<std::string>& AArguments,
                                      const std::string& AGroupe = getgrgid(getegid())->gr_name,
                                      const std::string& APath = std::getenv("PATH")) {
    // env takes the NAME=value arguments up to the first one without an equals sign, which is the
    // program to run. The default group is the one this process runs under, so files can be given
    // to it without special rights.
    std::vector<std::string> arguments{"KZ_GROUPE_ADMINISTRATEURS=" + AGroupe, "PATH=" + APath,
                                       KZ_PROGRAMME_INSTALLATION};
    arguments.insert(arguments.end(), AArguments.begin(), AArguments.end());
    TProgrammeEnfantEssai programme("/usr/bin/env", arguments);
    TResultatInstallation resultat;
    if (!programme.Lance()) return resultat;
    // The output is read before the wait for the end, so a child that writes a lot is not left
    // blocked on a full pipe.
    resultat.Lignes = programme.LireLignes(30000);
    const std::optional<int> statut = programme.AttendreFin(30000);
    if (statut && WIFEXITED(*statut)) resultat.Code = WEXITSTATUS(*statut);
    return resultat;
  }
  // Looks for the words in the output: they show that a firewall rule was tried, not that it was
  // accepted.
  static bool EssaiePareFeu(const TResultatInstallation& AResultat) {
    for (const std::string& ligne : AResultat.Lignes)
      if (ligne.find("Règle de pare-feu") != std::string::npos) return true;
    return false;
  }
  static fs::path Societe() { return RacineTests() / "var/lib/vevezoqov/Morvane"; }
  static fs::path Marqueur() { return Societe() / "install.txt"; }
  static String Programme() { return DepuisUtf8(KZ_PROGRAMME_INSTALLATION); }
  static bool LireLangue(TypeRucheCles ARuche, StringView AProgramme, uint64_t& ALangue) {
    TValeurCles valeur;
    // Anything but 0 is an error code, a missing value included; ALangue then keeps what it held.
    if (TMagasinCles::LireValeur(ARuche, kCleLocales, AProgramme, valeur) != 0) return false;
    ALangue = valeur.Nombre;
    return true;
  }
  // Returns nothing because the ASSERT macros can only be used in a function returning void.
  static void EcrireLangue(TypeRucheCles ARuche, StringView AProgramme, uint64_t ALangue) {
    TValeurCles valeur;
    valeur.Type = TypeValeurCles::REG_DWORD;
    valeur.Nombre = ALangue;
    ASSERT_EQ(TMagasinCles::EcrireValeur(ARuche, kCleLocales, AProgramme, valeur), 0u);
  }
  static std::string Contenu(const fs::path& AChemin) {
    std::ifstream fichier(AChemin);
    std::stringstream texte;
    texte << fichier.rdbuf();
    return texte.str();
  }
};

TEST_F(ApplicationInstallation, CodesDeSortieSelonLaLigneDeCommande) {
  const struct {
    std::vector<std::string> Arguments;
    int Code;
  } cas[] = {
      {{"INSTALL", "-admin"}, 0},
      {{"Uninstall"}, 0},
      {{"setup"}, 64},
      {{"install", "-lang", "x"}, 64},
      {{"install", "-service"}, 70},
  };
  for (const auto& [arguments, code] : cas)
    EXPECT_EQ(Lancer(arguments).Code, code) << arguments[0] << " " << arguments.size();
}

TEST_F(ApplicationInstallation, LeServeurEssaieLePareFeuSansMarqueur) {
  // Removed first, so that its absence afterwards proves that this installation did not create it.
  fs::remove(Marqueur());
  const TResultatInstallation resultat = Lancer({"install", "-serveur", "-admin"});
  EXPECT_EQ(resultat.Code, 0);
  EXPECT_FALSE(fs::exists(Marqueur()));
  EXPECT_TRUE(EssaiePareFeu(resultat));
}

TEST_F(ApplicationInstallation, LAdministrationPartageLeDossierCommunSansPareFeu) {
  fs::create_directories(Societe());
  { std::ofstream(Marqueur()) << "ancien"; }
  // Opened to everyone on purpose, with old text inside, so that the checks below show the
  // installation emptying the file and narrowing its rights to 0660.
  fs::permissions(Marqueur(), fs::perms::all);
  const TResultatInstallation resultat = Lancer({"install", "-admin"});
  EXPECT_EQ(resultat.Code, 0);
  EXPECT_FALSE(EssaiePareFeu(resultat));
  for (const fs::path& dossier : {Societe().parent_path(), Societe()}) {
    struct stat etat {};
    ASSERT_EQ(stat(dossier.c_str(), &etat), 0);
    // The leading 2 is the set-group-ID bit: files created in the folder take the folder's group,
    // whoever creates them. Users outside the group get no access at all.
    EXPECT_EQ(etat.st_mode & 07777, 02770u) << dossier;
    EXPECT_EQ(etat.st_gid, getegid()) << dossier;
  }
  struct stat etat {};
  ASSERT_EQ(stat(Marqueur().c_str(), &etat), 0);
  EXPECT_EQ(etat.st_size, 0);
  EXPECT_EQ(etat.st_mode & 07777, 0660u);
}

TEST_F(ApplicationInstallation, UnGroupeAbsentEstDeclareASysusers) {
  // A systemd-sysusers that declares nothing: the group stays missing and the installation fails.
  const fs::path outils = RacineTests() / "outils";
  // This folder is put at the head of PATH below, so the script placed in it is found before a
  // real systemd-sysusers. It writes its first argument to a file named after itself with ".appel"
  // added.
  fs::create_directories(outils);
  { std::ofstream(outils / "systemd-sysusers") << "#!/bin/sh\necho \"$1\" > \"$0.appel\"\n"; }
  fs::permissions(outils / "systemd-sysusers", fs::perms::owner_all);
  const int code =
      Lancer({"install"}, "kz-groupe-absent", outils.string() + ":" + std::getenv("PATH")).Code;
  const fs::path declaration = RacineTests() / "etc/sysusers.d/kz-groupe-absent.conf";
  EXPECT_EQ(code, 70);
  // A sysusers line for a group: the dash leaves the choice of its number to the system.
  EXPECT_EQ(Contenu(declaration), "g kz-groupe-absent -\n");
  // The tool must have been called with the path of the declaration just written.
  EXPECT_EQ(Contenu(outils / "systemd-sysusers.appel"), declaration.string() + "\n");
}

TEST_F(ApplicationInstallation, LaLangueVaALaMachineEtQuitteLUtilisateur) {
  // The user's value differs from the one passed to the installer, so the 1033 read back can only
  // come from the command line.
  EcrireLangue(TypeRucheCles::HKCU, Programme(), 1036);
  ASSERT_EQ(Lancer({"install", "-admin", "-lang", "1033"}).Code, 0);
  uint64_t langue = 0;
  ASSERT_TRUE(LireLangue(TypeRucheCles::HKLM, Programme(), langue));
  EXPECT_EQ(langue, 1033u);
  // The user's own value must be gone, or it would still be there beside the machine's.
  EXPECT_FALSE(LireLangue(TypeRucheCles::HKCU, Programme(), langue));
}

TEST_F(ApplicationInstallation, LaDesinstallationPurgeSaufPourLeServeur) {
  // A path where no program exists: its language entries are the leftovers that a purge should
  // clear.
  const String absent = u"/absent/programme";
  for (const auto& [arguments, purge] :
       {std::pair{std::vector<std::string>{"uninstall", "-serveur"}, false},
        std::pair{std::vector<std::string>{"uninstall"}, true}}) {
    for (const TypeRucheCles ruche : {TypeRucheCles::HKLM, TypeRucheCles::HKCU}) {
      // Written again for each case, because the uninstallation before it removed them.
      EcrireLangue(ruche, Programme(), 1033);
      EcrireLangue(ruche, absent, 1033);
    }
    ASSERT_EQ(Lancer(arguments).Code, 0);
    for (const TypeRucheCles ruche : {TypeRucheCles::HKLM, TypeRucheCles::HKCU}) {
      uint64_t langue = 0;
      EXPECT_FALSE(LireLangue(ruche, Programme(), langue));
      // The program's own entries go in both cases, but those of the absent program stay when
      // -serveur is given.
      EXPECT_EQ(LireLangue(ruche, absent, langue), !purge);
    }
  }
}

TEST_F(ApplicationInstallation, LesAssociationsDeclarentLeTypeEtLaCommande) {
  // "-service" fails at the last step: every other step has run.
  ASSERT_EQ(Lancer({"install", "-admin", "-service"}).Code, 70);
  const fs::path donnees = RacineTests() / "usr/local/share";
  EXPECT_EQ(Contenu(donnees / "mime/packages/QovDocument.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"application/x-qovdocument\">\n"
            "    <comment>Document QOV</comment>\n"
            "    <glob pattern=\"*.qovx\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n");
  // The macro is joined to the literals, so the expected line holds the real path between quotes.
  // This compares equal only while that path has no character that needs escaping.
  EXPECT_EQ(Contenu(donnees / "applications/QovDocument.desktop"),
            "[Desktop Entry]\nType=Application\nName=Document QOV\n"
            "MimeType=application/x-qovdocument;\nNoDisplay=true\n"
            "Exec=\"" KZ_PROGRAMME_INSTALLATION "\" -ouvrir %f\n");
  struct stat etat {};
  ASSERT_EQ(stat((donnees / "applications/QovDocument.desktop").c_str(), &etat), 0);
  // Readable by everyone, since the desktop of any user has to read the entry.
  EXPECT_EQ(etat.st_mode & 0777, 0644u);
}

TEST(AssociationsFichiers, LaCommandeEchappeCeQueLeBureauInterpreterait) {
  // An empty verb adds no switch: the file's placeholder directly follows the program.
  const Type_AssociationExtension sans{u"", u".x", u"X", u"X"};
  const Type_AssociationExtension avec{u"ouvrir", u".x", u"X", u"X"};
  EXPECT_EQ(LigneExecAssociation(u"/opt/a b/prog", sans), u"\"/opt/a b/prog\" %f");
  // The characters special inside quotes each get a backslash, which is doubled again because the
  // line is stored as a desktop entry string: $ becomes two backslashes and $. A percent sign is
  // doubled so that it is not taken for a placeholder like %f.
  EXPECT_EQ(LigneExecAssociation(u"/opt/$a`\"%/prog", avec),
            u"\"/opt/\\\\$a\\\\`\\\\\"%%/prog\" -ouvrir %f");
  // A backslash goes through both levels: one becomes two for the quoting, then four in the file.
  EXPECT_EQ(LigneExecAssociation(u"/opt/a\\b", sans), u"\"/opt/a\\\\\\\\b\" %f");
}

TEST(NomRegleParefeu, NomEtEmpreinteDuChemin) {
  // The name is the file's name followed by eight hexadecimal digits that stand for its path. For
  // the HTTP server, the next check expects a fixed text in their place and the .bin extension
  // dropped.
  EXPECT_EQ(TApplicationInstallation::NomRegleParefeu(u"/usr/lib/vevezoqov/AdminVevezoQov",
                                                      TypeGenreApplicationVesk::GAI_AdminVevezo),
            u"AdminVevezoQov (46D8A04B)");
  EXPECT_EQ(TApplicationInstallation::NomRegleParefeu(u"/usr/lib/vevezoqov/Http.bin",
                                                      TypeGenreApplicationVesk::GAI_ServeurHttp),
            u"Http (http.sys)");
  EXPECT_TRUE(TApplicationInstallation::GereCePremierParametre(u"UnInstall"));
  // Agrees with the exit code 64 that the program gives for the same word.
  EXPECT_FALSE(TApplicationInstallation::GereCePremierParametre(u"setup"));
}

}  // namespace
