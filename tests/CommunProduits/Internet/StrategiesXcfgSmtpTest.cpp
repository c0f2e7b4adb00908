/*
 * Checks the strategies that keep the SMTP configuration and the sender accounts in an XML
 * settings file. Every test starts without the common folder; EcrireFichier plants raw nodes,
 * Creer builds the strategy under test, and Contenu shows the text that was really written.
 * Strategies made in one test share the fixture's information, folders and persistence list, so
 * they work on the same file. The last test turns to the application's file to provoke a refused
 * write.
 */
#include "CommunProduits/Internet/StrategiesXcfgSmtp.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Plateforme/ParametresPlateforme.h"
#include "tests/CommunProduits/Internet/ParametresSmtpEssai.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

// Answers true to send the strategy to the application's file; the other tests pass no selector
// and work on the common one.
class TSelecteurEssai final : public TImplemente<TObjetInterfacable, ISelecteurFichierSmtp> {
 public:
  TSelecteurEssai() : TImplemente(true) {}
  bool UtiliserFichierApplication() override { return true; }
};

class StrategiesXcfgSmtp : public testing::Test {
 protected:
  // Removes the folder and not just the file, so a first write also has to create the folder.
  void SetUp() override { fs::remove_all(Commun()); }

  static fs::path Commun() { return RacineTests() / "var/lib/vevezoqov/Morvane/Commun"; }
  static fs::path Fichier() { return Commun() / "Config.xcfg"; }
  static std::string Contenu() {
    std::ifstream fichier(Fichier(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(fichier), {});
  }
  // Moves on by one character after each match, so overlapping matches count too: "aa" occurs
  // twice in "aaa". The tests use whole opening tags, where this makes no difference.
  static size_t Occurrences(const std::string& ATexte, const std::string& AMotif) {
    size_t n = 0;
    for (size_t p = ATexte.find(AMotif); p != std::string::npos; p = ATexte.find(AMotif, p + 1)) ++n;
    return n;
  }
  // Replaces any earlier content and inserts the nodes unescaped, so the caller must pass
  // well-formed XML.
  static void EcrireFichier(const std::string& ANoeuds) {
    fs::create_directories(Commun());
    std::ofstream(Fichier(), std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ROOT VERSION=\"1\">" << ANoeuds
        << "</ROOT>\r\n";
  }

  template <typename I, typename T>
  IPtr<I> Creer(IPtr<ISelecteurFichierSmtp> ASelecteur = nullptr) {
    return CreerReference<I, T>(ASelecteur, FInformation, FDossierSpecial, FListe);
  }

  IPtr<IInformationApplication> FInformation =
      CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
          TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo, false,
          TypePaysDistribution::FRANCE, uint8_t{0});
  // Built from FInformation, so it must be declared after it.
  IPtr<IDossierSpecial> FDossierSpecial =
      CreerReference<IDossierSpecial, TDossierSpecial>(FInformation);
  IPtr<IListePersistanceParametresApplicatif> FListe =
      CreerReference<IListePersistanceParametresApplicatif, TListePersistanceParametresApplicatif>();
};

TEST_F(StrategiesXcfgSmtp, LAncienNoeudEstLuPuisLeNouveauEcritACote) {
  EcrireFichier(
      "<ParametresSMTP><NomServeur>ancien.lycee.fr</NomServeur><PortIpServeur>25</PortIpServeur>"
      "<NomExpediteur>Vie scolaire</NomExpediteur><AdresseExpediteur>vs@lycee.fr</AdresseExpediteur>"
      "</ParametresSMTP>");
  // Both strategies read the one old node: the configuration takes the server and port, the
  // accounts take the sender's name and address.
  const auto config = Creer<IStrategieConfigSmtp, TStrategieConfigSMTPXCFG>();
  const auto comptes = Creer<IStrategieComptesExpediteur, TStrategieComptesExpediteurXCFG>();
  const TypeConfigSmtp lue = config->LireConfigSmtp();
  EXPECT_TRUE(lue.Confirmes);
  EXPECT_EQ(lue.NomServeur, u"ancien.lycee.fr");
  EXPECT_EQ(lue.PortTcpServeur, 25);
  const TypeComptesExpediteur compte = comptes->LireComptesExpediteur();
  ASSERT_EQ(compte.InfoExpediteurs.size(), 1u);
  EXPECT_TRUE(compte.InfoExpediteurs[0].Confirmes);
  EXPECT_EQ(compte.CompteUtilise, u"vs@lycee.fr");

  config->EcrireConfigSmtp(ConfigSmtpOAuthEssai(0));
  // The second write must replace the node made by the first, which the count of one ConfigSMTP
  // below verifies.
  config->EcrireConfigSmtp(ConfigSmtpOAuthEssai(0));
  comptes->EcrireComptesExpediteur(compte);
  const std::string fichier = Contenu();
  // The old node stays in the file beside the new ones.
  EXPECT_EQ(Occurrences(fichier, "<ParametresSMTP>"), 1u);
  EXPECT_EQ(Occurrences(fichier, "<ConfigSMTP VERSION=\"1\">"), 1u);
  EXPECT_EQ(Occurrences(fichier, "<InfoExpediteur VERSION=\"1\">"), 1u);
  for (const char* secret : kSecretsEnClairEssai) EXPECT_EQ(fichier.find(secret), std::string::npos);

  const TypeConfigSmtp relue = config->LireConfigSmtp();
  // With both nodes present the new one prevails: smtp.lycee.fr, and no longer ancien.lycee.fr.
  EXPECT_EQ(relue.NomServeur, u"smtp.lycee.fr");
  EXPECT_EQ(relue.MotDePasse.GetMotDePasseEnClair(), u"MotDePasseClair");
}

TEST_F(StrategiesXcfgSmtp, SansCompteLIdentiteParDefautEstEcrite) {
  // Kept to be put back at the end, because the group is set for the whole process and would
  // affect later tests.
  const String groupe = GroupeAdministrateurs();
  // The process's own group stands in for the administrators', as an ordinary user may give a file
  // to a group he belongs to. That group needs an entry in the system's group database.
  DefinirGroupeAdministrateurs(DepuisUtf8(getgrgid(getegid())->gr_name));
  const auto comptes = Creer<IStrategieComptesExpediteur, TStrategieComptesExpediteurXCFG>();
  // Holds no account at all. The write must supply the default identity, so that
  // InfoExpediteurs[0] exists on reading, while the false flag set here is kept.
  TypeComptesExpediteur vide;
  vide.EnvoyerSurLeServeur = false;
  comptes->EcrireComptesExpediteur(vide);
  const TypeComptesExpediteur lu = comptes->LireComptesExpediteur();
  EXPECT_FALSE(lu.EnvoyerSurLeServeur);
  EXPECT_TRUE(lu.InfoExpediteurs[0].TousEnCopieCachee);
  // A new file: the administrators' group only.
  struct stat etat {};
  ASSERT_EQ(stat(Fichier().c_str(), &etat), 0);
  // Read and write for the owner and the group, nothing for others.
  EXPECT_EQ(etat.st_mode & 0777, 0660u);
  DefinirGroupeAdministrateurs(groupe);
}

TEST_F(StrategiesXcfgSmtp, UnFichierIlisibleDonneLesValeursParDefaut) {
  // The server name is valid but the encrypted login is not. One unreadable value discards the
  // whole node, so even the name "s" must come back empty.
  EcrireFichier(
      "<ConfigSMTP><NomServeur>s</NomServeur><IdentifiantChiffre>zz</IdentifiantChiffre>"
      "</ConfigSMTP>");
  const TypeConfigSmtp lue = Creer<IStrategieConfigSmtp, TStrategieConfigSMTPXCFG>()->LireConfigSmtp();
  EXPECT_FALSE(lue.Confirmes);
  EXPECT_TRUE(lue.NomServeur.empty());
  EXPECT_TRUE(lue.Identifiant.GetLoginEnClair().empty());
  EXPECT_TRUE(lue.MotDePasse.GetMotDePasseEnClair().empty());
}

// Does nothing when the file is changed from outside, so the conflict set up in the next test
// stays unresolved when the strategy writes.
class TTraitementModifEssai final
    : public TImplemente<TObjetInterfacable, ITraitementModifExternePersistanceApplicatif> {
 public:
  TTraitementModifEssai() : TImplemente(true) {}
  void SurModificationExterne(IPersistanceParametresApplicatif&, bool) override {}
};

TEST_F(StrategiesXcfgSmtp, UneEcritureRefuseeNommeLeDossier) {
  fs::create_directories(Commun());
  const String chemin = DepuisUtf8((Commun() / "Application.xcfg").string());
  std::ofstream(EnUtf8(chemin), std::ios::binary) << "<?xml version=\"1.0\"?><ROOT VERSION=\"1\"/>";
  // Created on the first content, before the file is rewritten below. In the reverse order there
  // would be no outside change for it to meet.
  const IPtr<TPersistanceParametresApplicatif> fichier =
      CreerReference<TPersistanceParametresApplicatif>(TypeNiveauDossierSpecial::NDS_Application,
                                                       chemin, nullptr, u"1");
  fichier->SetTraitementModifExterne(CreerReference<ITraitementModifExternePersistanceApplicatif,
                                                    TTraitementModifEssai>());
  // The strategy receives this same list, and with a selector that answers true it must write
  // through this registered file.
  FListe->AjouterPersistance(IPtr<IPersistanceParametresApplicatif>(fichier));
  // Another process writes the file meanwhile.
  std::ofstream(EnUtf8(chemin), std::ios::binary)
      << "<?xml version=\"1.0\"?><ROOT VERSION=\"1\"><Autre>modifié ailleurs</Autre></ROOT>";
  const auto config = Creer<IStrategieConfigSmtp, TStrategieConfigSMTPXCFG>(
      CreerReference<ISelecteurFichierSmtp, TSelecteurEssai>());
  try {
    // The write has to be refused, since it would otherwise wipe out the other process's change.
    config->EcrireConfigSmtp(ConfigSmtpOAuthEssai(0));
    FAIL();
  } catch (const Exception& e) {
    // The message names the Morvane folder with its final slash, one level above the Commun folder
    // that holds the file.
    EXPECT_EQ(e.Message(),
              u"Erreur lors de l'écriture du fichier stockant les paramètres SMTP.\r\n\r\nVeuillez "
              u"vérifier que vous avez les droits nécessaires sur le répertoire :\r\n" +
                  DepuisUtf8((RacineTests() / "var/lib/vevezoqov/Morvane/").string()));
  }
}

}  // namespace
