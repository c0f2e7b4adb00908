/*
 * Checks the shared XML list of administered servers and installed executables, then the search by
 * value and the data folder setting of an annex server. Adding, removing or updating a version
 * rewrites the list file only when something changes, and a read also drops records whose
 * executable no longer exists. The tests follow rewrites through the file's inode and create real
 * files to stand for executables. The fixture gives each test its own binaries folder and
 * component name, so their lists do not mix.
 */
#include "CommunProduits/Application/PersistanceInfosServeursAdministres.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the CR LF pairs that the layout check looks for. A file that cannot be opened
// gives an empty string.
std::string Contenu(const String& AChemin) {
  std::ifstream f(EnUtf8(AChemin), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Detects a rewrite: a save puts a new file in place of the old one, so the number changes, while
// a skipped save leaves it as it was. The result is 0 when the file does not exist.
ino_t Inode(const String& AChemin) {
  struct stat etat {};
  return stat(EnUtf8(AChemin).c_str(), &etat) == 0 ? etat.st_ino : 0;
}

class PersistanceInfosServeursAdministres : public ::testing::Test {
 protected:
  void SetUp() override {
    TLigneDeCommande::DefinirArguments({CheminExecutable()});
    // The counter is incremented here, then reused below for the component name, so the first test
    // gets "binaires-1" and "SERVEURS1".
    FBinaires = RacineTests() / ("binaires-" + std::to_string(++FNumero));
    fs::create_directories(FBinaires);
    auto information = CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
        TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, TypeVersion{2026, 2, 6},
        TypePlateforme::win64, TypePaysDistribution::FRANCE);
    auto dossiers = CreerReference<IDossierSpecial, TDossierSpecial>(information);
    FListe = std::make_unique<TPersistanceInfosServeursAdministres>(
        information, *dossiers, DepuisUtf8("SERVEURS" + std::to_string(FNumero)));
  }
  // Creates a small file and returns its path. The file must exist, since a read drops the records
  // of executables that are not on disk.
  String Executable(const char* ANom) const {
    std::ofstream(FBinaires / ANom) << "#!";
    return DepuisUtf8((FBinaires / ANom).string());
  }
  // Builds a complete record in which the identifier also ends the pipe name. Two records made
  // with the same arguments are equal, so a test varies just the field it is about.
  TypeInfosServeurAdministre Serveur(StringView AIdentifiant, const String& AExecutable,
                                     TypeVersion AVersion = {2026, 2, 6}) const {
    return {u"\\\\.\\pipe\\Morvane\\VevezoQov\\" + String(AIdentifiant),
            u"Relais",
            u"Relais du lycée",
            String(AIdentifiant),
            AExecutable,
            AVersion,
            TypePlateforme::win64,
            TypePaysDistribution::FRANCE,
            u"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"};
  }

  fs::path FBinaires;
  std::unique_ptr<TPersistanceInfosServeursAdministres> FListe;
  // Static because the test framework creates a new fixture object for each test; a plain member
  // would restart at 0 and bring back the same folder names.
  static inline int FNumero = 0;
};

TEST_F(PersistanceInfosServeursAdministres, TheFileLiesInTheComponentsFolderWithItsLock) {
  const String dossier = DepuisUtf8(RacineTests().string()) + u"/var/lib/vevezoqov/Morvane/QOV/" +
                         DepuisUtf8("SERVEURS" + std::to_string(FNumero)) + u"/VERSION 2026-0/FR/";
  EXPECT_EQ(FListe->GetNomFichier(), dossier + u"ListeServeursAdministrables.xml");
  // Nothing has been saved yet, so both lists come back empty. The read still creates the lock
  // file, but not the list itself.
  const TypeInfosServeurs vide = FListe->GetInfosServeursAdministres();
  EXPECT_TRUE(vide.InfosServeursSignales.empty());
  EXPECT_TRUE(vide.InfosExecutables.empty());
  EXPECT_TRUE(fs::exists(EnUtf8(dossier) + "ListeServeursAdministrables.lock"));
  EXPECT_FALSE(fs::exists(EnUtf8(FListe->GetNomFichier()))) << "reading writes nothing";
}

// Several programs share the list: what a killed save left beside it goes at the next read,
// under the lock every writer takes.
TEST_F(PersistanceInfosServeursAdministres, AReadRemovesWhatAKilledSaveLeft) {
  const std::string chemin = EnUtf8(FListe->GetNomFichier());
  // The leftover has the list's name with a dot in front and a random-looking suffix, and lies in
  // the same folder because the slash is kept.
  const std::string reste =
      chemin.substr(0, chemin.rfind('/') + 1) + ".ListeServeursAdministrables.xml.Ab12Cd";
  fs::create_directories(fs::path(chemin).parent_path());
  std::ofstream(reste) << "<ROOT";
  FListe->GetInfosServeursAdministres();
  EXPECT_FALSE(fs::exists(reste));
}

TEST_F(PersistanceInfosServeursAdministres, AddReplaceAndRemoveByIdentifier) {
  const String relais = Executable("VevezoQov");
  // Starts with a number in it, so the check after the call proves that adding a new server
  // empties the former version.
  TypeVersion ancienne{9};
  ASSERT_TRUE(FListe->AjouterInfosServeur(Serveur(u"VevezoQov_B2", relais), ancienne));
  EXPECT_TRUE(ancienne.Numeros.empty());
  const std::string ecrit = Contenu(FListe->GetNomFichier());
  // Fixes the exact layout: tabs for indentation, CR LF line ends, the order of the elements and
  // one Numero for each part of the version. Programs sharing the list depend on these element
  // names.
  EXPECT_NE(
      ecrit.find("\t<SERVEURS>\r\n"
                 "\t\t<SERVEUR>\r\n"
                 "\t\t\t<NOMTUBENOMME>\\\\.\\pipe\\Morvane\\VevezoQov\\VevezoQov_B2"
                 "</NOMTUBENOMME>\r\n"
                 "\t\t\t<NOM>Relais</NOM>\r\n"
                 "\t\t\t<DESCRIPTIF>Relais du lycée</DESCRIPTIF>\r\n"
                 "\t\t\t<IDENTIFIANTSERVICEWINDOWS>VevezoQov_B2</IDENTIFIANTSERVICEWINDOWS>\r\n"
                 "\t\t\t<CHEMINCOMPLETEXE>" +
                 EnUtf8(relais) +
                 "</CHEMINCOMPLETEXE>\r\n"
                 "\t\t\t<TypeVersion>\r\n"
                 "\t\t\t\t<Numero>2026</Numero>\r\n"
                 "\t\t\t\t<Numero>2</Numero>\r\n"
                 "\t\t\t\t<Numero>6</Numero>\r\n"
                 "\t\t\t</TypeVersion>\r\n"
                 "\t\t\t<PLATEFORME>win64</PLATEFORME>\r\n"
                 "\t\t\t<PAYSDISTRIBUTION>FRANCE</PAYSDISTRIBUTION>\r\n"
                 "\t\t\t<GUID>{6F9619FF-8B86-D011-B42D-00C04FC964FF}</GUID>\r\n"
                 "\t\t</SERVEUR>\r\n"
                 "\t</SERVEURS>\r\n"),
      std::string::npos)
      << ecrit;

  // Equal to the stored record except for its GUID. The call therefore returns false, and the
  // unchanged inode confirms that the file was not rewritten.
  TypeInfosServeurAdministre meme = Serveur(u"VevezoQov_B2", relais);
  meme.GUID = u"{00000000-0000-0000-0000-000000000001}";
  const ino_t avant = Inode(FListe->GetNomFichier());
  EXPECT_FALSE(FListe->AjouterInfosServeur(meme, ancienne)) << "the GUID is not compared";
  EXPECT_EQ(Inode(FListe->GetNomFichier()), avant) << "nothing written";

  // The identifier differs only in case, so this replaces the stored record instead of adding a
  // second one. The former version, 2026.2.6, comes back through ancienne, and the new spelling is
  // the one kept.
  ASSERT_TRUE(FListe->AjouterInfosServeur(Serveur(u"VEVEZOQOV_b2", relais, {2026, 3}), ancienne));
  EXPECT_EQ(ancienne, (TypeVersion{2026, 2, 6}));
  TypeInfosServeurs infos = FListe->GetInfosServeursAdministres();
  ASSERT_EQ(infos.InfosServeursSignales.size(), 1u) << "the identifier in other case replaced it";
  EXPECT_EQ(infos.InfosServeursSignales[0].IdentifiantServiceWindows, u"VEVEZOQOV_b2");
  EXPECT_EQ(infos.InfosServeursSignales[0].Version, (TypeVersion{2026, 3}));

  // Holds both kinds of quote and a bracket, which would end a literal early if the identifier
  // were pasted into an XPath expression.
  const String guillemet = u"Relais \"B3\" ' ]";
  ASSERT_TRUE(FListe->AjouterInfosServeur(Serveur(guillemet, relais), ancienne));
  // Adding ignores case but removing does not: "vevezoqov_B2" misses the stored "VEVEZOQOV_b2". A
  // mere beginning of an identifier, such as "Relais ", does not match either.
  EXPECT_FALSE(FListe->SupprimerServeur(u"vevezoqov_B2")) << "the removal matches exactly";
  EXPECT_FALSE(FListe->SupprimerServeur(u"Relais "));
  EXPECT_TRUE(FListe->SupprimerServeur(guillemet));
  EXPECT_TRUE(FListe->SupprimerServeur(u"VEVEZOQOV_b2"));
  EXPECT_TRUE(FListe->GetInfosServeursAdministres().InfosServeursSignales.empty());
}

TEST_F(PersistanceInfosServeursAdministres, RecordsOfDeletedExecutablesAreDroppedWithOneRewrite) {
  const String garde = Executable("Garde");
  const String efface = Executable("Efface");
  TypeVersion ancienne;
  ASSERT_TRUE(FListe->AjouterInfosServeur(Serveur(u"A", garde), ancienne));
  ASSERT_TRUE(FListe->AjouterInfosServeur(Serveur(u"B", efface), ancienne));
  // Gives each executable a record of its own beside its server's, so the later read has something
  // to drop from both lists.
  FListe->MettreAJourVersionInstallation(efface, {2026, 2, 6});
  FListe->MettreAJourVersionInstallation(garde, {2026, 2, 6});
  fs::remove(EnUtf8(efface));

  // The inodes are taken just before and just after the read, so the change between them comes
  // from that read alone. One read drops both the server and the executable records of the deleted
  // file.
  const ino_t avant = Inode(FListe->GetNomFichier());
  TypeInfosServeurs infos = FListe->GetInfosServeursAdministres();
  const ino_t apres = Inode(FListe->GetNomFichier());
  EXPECT_NE(apres, avant) << "rewritten";
  ASSERT_EQ(infos.InfosServeursSignales.size(), 1u);
  EXPECT_EQ(infos.InfosServeursSignales[0].IdentifiantServiceWindows, u"A");
  ASSERT_EQ(infos.InfosExecutables.size(), 1u);
  EXPECT_EQ(infos.InfosExecutables[0].CheminCompletExe, garde);
  FListe->GetInfosServeursAdministres();
  EXPECT_EQ(Inode(FListe->GetNomFichier()), apres) << "nothing more to drop: no rewrite";
}

TEST_F(PersistanceInfosServeursAdministres, AnInstalledVersionUpdatesTheExecutableAndItsServers) {
  const String relais = Executable("VevezoQov");
  const String autre = Executable("Autre");
  // Written by hand to get records the class would not produce from a complete server: A has an
  // older version and an empty platform, while B has no version, no pipe name and an unknown
  // platform.
  std::ofstream(EnUtf8(FListe->GetNomFichier()))
      << "<ROOT><SERVEURS>"
         "<SERVEUR><IDENTIFIANTSERVICEWINDOWS>A</IDENTIFIANTSERVICEWINDOWS><CHEMINCOMPLETEXE>"
      << EnUtf8(relais)
      << "</CHEMINCOMPLETEXE><TypeVersion><Numero>2026</Numero><Numero>1</Numero></TypeVersion>"
         "<PLATEFORME/><PAYSDISTRIBUTION>ITALIE</PAYSDISTRIBUTION></SERVEUR>"
         "<SERVEUR><IDENTIFIANTSERVICEWINDOWS>B</IDENTIFIANTSERVICEWINDOWS><CHEMINCOMPLETEXE>"
      << EnUtf8(autre)
      << "</CHEMINCOMPLETEXE><PLATEFORME>win128</PLATEFORME></SERVEUR>"
         "</SERVEURS></ROOT>";
  // The first call gives the version A already has and the second a newer one. The executable must
  // end with a single record holding 2026.2.6, not one for each call.
  FListe->MettreAJourVersionInstallation(relais, {2026, 1});
  FListe->MettreAJourVersionInstallation(relais, {2026, 2, 6});

  const TypeInfosServeurs infos = FListe->GetInfosServeursAdministres();
  ASSERT_EQ(infos.InfosExecutables.size(), 1u) << "the executable's record is replaced";
  EXPECT_EQ(infos.InfosExecutables[0].CheminCompletExe, relais);
  EXPECT_EQ(infos.InfosExecutables[0].Version, (TypeVersion{2026, 2, 6}));
  EXPECT_EQ(infos.InfosExecutables[0].Plateforme, TypePlateforme::win64);
  ASSERT_EQ(infos.InfosServeursSignales.size(), 2u);
  // A runs the updated executable, so it takes the new version and the installing application's
  // country, FRANCE in place of ITALIE. Its empty platform is not filled in and reads as win32,
  // although the executable's own record says win64.
  const TypeInfosServeurAdministre& a = infos.InfosServeursSignales[0];
  EXPECT_EQ(a.Version, (TypeVersion{2026, 2, 6}));
  EXPECT_EQ(a.PaysDistribution, TypePaysDistribution::FRANCE);
  EXPECT_EQ(a.Plateforme, TypePlateforme::win32) << "an empty element stays empty";
  const TypeInfosServeurAdministre& b = infos.InfosServeursSignales[1];
  EXPECT_TRUE(b.Version.Numeros.empty()) << "another executable's server is left alone";
  EXPECT_EQ(b.Plateforme, TypePlateforme::win32)
      << "an unknown identifier reads as the first value";
  EXPECT_TRUE(b.NomTubeNomme.empty());
}

TEST(ChercherNoeudsParValeur, ComparesTheValueIgnoringCaseInDocumentOrder) {
  // The first and third identifiers differ only in case, and the second contains quotes, brackets
  // and a path step. The N values number the records in document order.
  const std::string xml =
      "<ROOT><SERVEURS>"
      "<SERVEUR><ID>a</ID><N>1</N></SERVEUR><SERVEUR><ID>b\"] | //*[\"</ID><N>2</N></SERVEUR>"
      "<SERVEUR><ID>A</ID><N>3</N></SERVEUR></SERVEURS></ROOT>";
  const IDocumentXml document =
      TDocumentXml::Charger(std::span(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()));
  const TNoeudXml racine = document->Racine();
  // Joins the N values in the order received, so a single string shows both which records matched
  // and in what order.
  const auto numeros = [](const std::vector<TNoeudXml>& ANoeuds) {
    std::string texte;
    for (const TNoeudXml& noeud : ANoeuds)
      texte += EnUtf8(TXMLUtils::ValeurTexte(noeud, u"N", u""));
    return texte;
  };
  EXPECT_EQ(numeros(ChercherNoeudsParValeur(racine, u"SERVEURS", u"SERVEUR", u"ID", u"a", false)),
            "13");
  // With the last argument true, the search stops at the first match. Asking for "A" gives record
  // 1, whose identifier is "a", because case is ignored and document order decides.
  EXPECT_EQ(numeros(ChercherNoeudsParValeur(racine, u"SERVEURS", u"SERVEUR", u"ID", u"A", true)),
            "1");
  // A value is never part of a query: quotes find only their own record.
  EXPECT_EQ(numeros(ChercherNoeudsParValeur(racine, u"SERVEURS", u"SERVEUR", u"ID",
                                            u"b\"] | //*[\"", false)),
            "2");
}

TEST(PersistanceInfosServeurAnnexe, TheDataFolderOfAServerKindFromTheApplicationSettings) {
  // Must run before the list is registered below: with no settings to read, the folder is an empty
  // string.
  EXPECT_EQ(TPersistanceInfosServeurAnnexe::GetRepertoireData(
                TypeGenreApplicationVesk::GAI_ServeurDonnees),
            u"")
      << "no settings list";
  const fs::path chemin = RacineTests() / "annexe" / "VevezoQov.xcfg";
  fs::create_directories(chemin.parent_path());
  std::ofstream(chemin) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.2.6\">"
                           "<INFOSSERVEURANNEXE><REPERTOIREDATA_SERVEURDONNEES>/srv/donnees"
                           "</REPERTOIREDATA_SERVEURDONNEES></INFOSSERVEURANNEXE></ROOT>";
  // The application's file alone, at its level.
  class TListeApplication final
      : public TImplemente<TObjetInterfacable, IListePersistanceParametresApplicatif> {
   public:
    explicit TListeApplication(IPtr<IPersistanceParametresApplicatif> AFichier)
        : TImplemente(true), FFichier(std::move(AFichier)) {}
    IPtr<IPersistanceParametresApplicatif> GetPersistance(
        TypeNiveauDossierSpecial ANiveau) override {
      // Other levels get a null pointer, so the code under test has to find the value at the
      // application level.
      return ANiveau == TypeNiveauDossierSpecial::NDS_Application ? FFichier : nullptr;
    }
    void AjouterPersistance(const IPtr<IPersistanceParametresApplicatif>&) override {}

   private:
    const IPtr<IPersistanceParametresApplicatif> FFichier;
  };
  TSingletonDictionnaireExtensions::AjouterExtension(
      IListePersistanceParametresApplicatif::IID,
      CreerReference<IListePersistanceParametresApplicatif, TListeApplication>(
          IPtr<IPersistanceParametresApplicatif>(
              TPersistanceParametresApplicatif::CreateAvecVersion(DepuisUtf8(chemin.string()),
                                                                  nullptr, u"2026.2.6"))));
  EXPECT_EQ(TPersistanceInfosServeurAnnexe::GetRepertoireData(
                TypeGenreApplicationVesk::GAI_ServeurDonnees),
            u"/srv/donnees");
  // The list is registered now, yet a kind other than the data server still gives an empty folder.
  EXPECT_EQ(TPersistanceInfosServeurAnnexe::GetRepertoireData(TypeGenreApplicationVesk::GAI_Client),
            u"");
  // The registration is process-wide and would otherwise stay in place for the tests that follow.
  TSingletonDictionnaireExtensions::SupprimerExtension(IListePersistanceParametresApplicatif::IID);
}

}  // namespace
