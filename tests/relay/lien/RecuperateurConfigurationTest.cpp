/*
 * Checks how a configuration model is chosen among files named after versions, and how the running
 * version's own model is saved. Constructing the object already acts on the disk: it moves old
 * models into the models folder and removes leftovers of an interrupted save. Tests therefore
 * prepare those files first, then construct, then ask for a model.
 */
#include "relay/lien/RecuperateurConfiguration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

class RecuperateurConfiguration : public testing::Test {
 protected:
  // Clears the whole tree, since a model left by another test could change which one is nearest.
  RecuperateurConfiguration() {
    fs::remove_all(FRacine);
    fs::create_directories(FModeles);
    fs::create_directories(FAncien);
  }

  // The NOM attribute repeats the file name without its extension, so a test can tell which model
  // was returned.
  static void EcrireModele(const fs::path& AChemin, const std::string& ARacine) {
    std::ofstream(AChemin, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" << ARacine << " NOM=\""
        << AChemin.stem().string() << "\"/>";
  }
  IPtr<TRecuperateurConfiguration> Recuperateur(TypeCleVersionModele AVersion = {3, 2}) {
    return CreerReference<TRecuperateurConfiguration>(Dossier(FModeles), Dossier(FAncien),
                                                      AVersion);
  }
  static String Dossier(const fs::path& AChemin) { return DepuisUtf8(AChemin.string()) + u"/"; }
  // A null document becomes a text, so that finding no model can be compared like a name.
  static String NomModele(const IDocumentXml& ADocument) {
    return ADocument ? TXMLUtils::ValeurAttribut(ADocument->Racine(), u"NOM") : u"(aucun)";
  }

  const fs::path FRacine = RacineTests() / "modeles";
  const fs::path FModeles = FRacine / "commun" / "Modeles";
  const fs::path FAncien = FRacine / "application";
};

}  // namespace

TEST(CleModele, NamesGiveTwoNonNegativeDecimalNumbers) {
  const struct {
    const char16_t* Nom;
    bool Valide;
    TypeCleVersionModele Cle;
  } cas[] = {{u"3_1", true, {3, 1}}, {u"3-1", true, {3, 1}}, {u"3_x", false, {}},
             {u"3_1_0", false, {}},  {u"3", false, {}},      {u"_1", false, {}},
             {u"-3_1", false, {}},   {u"+3_1", false, {}},   {u"2026_0", true, {2026, 0}}};
  for (const auto& c : cas) {
    // Starts from a value no case expects, so a key left unwritten fails the comparison.
    TypeCleVersionModele cle{99, 99};
    EXPECT_EQ(EssayerCleDepuisNomModele(c.Nom, cle), c.Valide) << EnUtf8(c.Nom);
    if (c.Valide) {
      EXPECT_EQ(cle, c.Cle) << EnUtf8(c.Nom);
    }
  }
  // Only the high byte of the second number counts: 0x0305 gives 3, while the low byte 5 and the
  // final 7 are dropped.
  EXPECT_EQ(CleVersionModele(TypeVersion{2026, 0x0305, 7}), TypeCleVersionModele(2026, 3));
}

TEST_F(RecuperateurConfiguration, TheNearestEarlierVersionIsChosen) {
  for (const char* nom : {"3_1", "2_9", "3_2", "3_x", "3_1_0", "1-0"})
    EcrireModele(FModeles / (std::string(nom) + ".mxcfg"), "ROOT");
  EcrireModele(FModeles / "3_1.xcfg", "ROOT");
  // Running as 3.2, the model 3_2 is left out because it is not earlier, and 3_1 comes before 2_9.
  EXPECT_EQ(NomModele(Recuperateur()->GetModele()), u"3_1");
  // Numbers are compared, not text: 9 is below 10, although "10" sorts before "9".
  EXPECT_EQ(NomModele(Recuperateur({2, 10})->GetModele()), u"2_9");
  // The model 1-0 is equal to the running version, not earlier, so nothing remains.
  EXPECT_EQ(NomModele(Recuperateur({1, 0})->GetModele()), u"(aucun)");
  fs::remove(FModeles / "3_1.mxcfg");
  EcrireModele(FModeles / "3-1.mxcfg", "ROOT");
  EXPECT_EQ(NomModele(Recuperateur()->GetModele()), u"3-1");
}

TEST_F(RecuperateurConfiguration, AModelThatIsNoSettingsDocumentGivesNone) {
  EcrireModele(FModeles / "3_1.mxcfg", "Options");
  EcrireModele(FModeles / "2_0.mxcfg", "ROOT");
  // The nearest model has the wrong root, and the choice does not fall back to 2_0.
  EXPECT_FALSE(Recuperateur()->GetModele());
  // Malformed XML must give no model rather than an exception.
  std::ofstream(FModeles / "3_1.mxcfg", std::ios::binary) << "<ROOT";
  EXPECT_FALSE(Recuperateur()->GetModele());
}

TEST_F(RecuperateurConfiguration, OldModelsMoveAndTheRunningVersionsIsSavedOwnerOnly) {
  EcrireModele(FAncien / "2_0.mxcfg", "ROOT");
  EcrireModele(FAncien / "autre.xcfg", "ROOT");
  const auto recuperateur = Recuperateur();
  EXPECT_TRUE(fs::exists(FModeles / "2_0.mxcfg"));
  EXPECT_FALSE(fs::exists(FAncien / "2_0.mxcfg"));
  EXPECT_TRUE(fs::exists(FAncien / "autre.xcfg"));
  const IDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  recuperateur->EnregistrerModele(document);
  // The name is built from the running version {3, 2} given by default.
  const fs::path modele = FModeles / "3_2.mxcfg";
  ASSERT_TRUE(fs::exists(modele));
  EXPECT_EQ(fs::status(modele).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // Its own version's model is never read back.
  EXPECT_EQ(NomModele(recuperateur->GetModele()), u"2_0");
}

// At the start, what a killed save of its version's model left goes, and only that.
TEST_F(RecuperateurConfiguration, AStartRemovesWhatAKilledSaveOfItsModelLeft) {
  for (const char* nom : {".3_2.mxcfg.Ab12Cd", ".3_2.mxcfg.autre", ".2_0.mxcfg.Ab12Cd"})
    std::ofstream(FModeles / nom) << "<ROOT";
  // Construction alone does the cleaning. Only the temporary name with the running version's model
  // and a six-character ending goes; the five-character "autre" stays.
  Recuperateur();
  EXPECT_FALSE(fs::exists(FModeles / ".3_2.mxcfg.Ab12Cd"));
  EXPECT_TRUE(fs::exists(FModeles / ".3_2.mxcfg.autre"));
  EXPECT_TRUE(fs::exists(FModeles / ".2_0.mxcfg.Ab12Cd")) << "another version's";
}

TEST_F(RecuperateurConfiguration, WithoutModelsFolderNothingIsWrittenNorFound) {
  const auto recuperateur =
      CreerReference<TRecuperateurConfiguration>(u"", Dossier(FAncien), TypeCleVersionModele{3, 2});
  EcrireModele(FAncien / "2_0.mxcfg", "ROOT");
  // With an empty folder name, saving must return quietly instead of raising.
  recuperateur->EnregistrerModele(TXMLUtils::NouveauDocumentAvecRacine(u"ROOT"));
  EXPECT_FALSE(recuperateur->GetModele());
  EXPECT_TRUE(fs::exists(FAncien / "2_0.mxcfg"));
  EXPECT_EQ(recuperateur->CheminModele(), u"");
}
