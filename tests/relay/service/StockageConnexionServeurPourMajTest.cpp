/*
 * Tests the record, kept in a configuration file, of the server each executable connects to and of
 * the date a delay was detected. Ouvrir builds a fresh store over the same file, so a test can
 * compare what one object remembers with what another reads back. The last test covers the text
 * form of the date, which must not depend on regional settings.
 */
#include "relay/service/StockageConnexionServeurPourMaj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/ParametresFrancais.h"
#include "tests/Support/RacineTests.h"

namespace {

namespace fs = std::filesystem;

class StockageConnexionServeurPourMaj : public TEnvironnementApplication {
 protected:
  StockageConnexionServeurPourMaj() {
    fs::create_directories(FDossier);
    // The path is the same for each test, so a file left by an earlier one would add its records
    // to this one.
    fs::remove(FChemin);
  }

  // Reads the raw bytes, and gives an empty string if the file cannot be opened.
  std::string Contenu() const {
    std::ifstream f(FChemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  IPtr<IStockageConnexionServeurPourMaj> Ouvrir(StringView AExecutable) const {
    return CreerReference<IStockageConnexionServeurPourMaj, TStockageConnexionServeurPourMaj>(
        IPtr<IPersistanceParametresApplicatif>(TPersistanceParametresApplicatif::CreateAvecVersion(
            DepuisUtf8(FChemin.string()), nullptr, u"2026.2.6")),
        AExecutable);
  }

  const fs::path FDossier = RacineTests() / "connexion-maj";
  const fs::path FChemin = FDossier / "config.xcfg";
};

}  // namespace

TEST_F(StockageConnexionServeurPourMaj, EachExecutableKeepsItsOwnRecordKeyedByItsLoweredPath) {
  // A double quote is legal in a Linux path: no query is built from it.
  const StringView cheminA = u"/opt/Vevezo\"QOV/bin/vevezoqov";
  Ouvrir(cheminA)->MemoriserServeur(u"serveur-a", 49300);
  Ouvrir(u"/opt/autre/vevezoqov")->MemoriserServeur(u"serveur-b", 49301);
  const std::string contenu = Contenu();
  // The key is lowered and its quote escaped for the XML attribute: Vevezo"QOV becomes
  // vevezo&quot;qov.
  EXPECT_NE(contenu.find("Localisation=\"/opt/vevezo&quot;qov/bin/vevezoqov\""), std::string::npos);
  EXPECT_NE(contenu.find("Localisation=\"/opt/autre/vevezoqov\""), std::string::npos);

  // The upper-case spelling lowers to the same key, so it finds the first record. An unknown path
  // below gives port 0.
  auto a = Ouvrir(u"/OPT/VEVEZO\"QOV/BIN/VEVEZOQOV");
  EXPECT_EQ(a->GetAdresseServeur(), u"serveur-a");
  EXPECT_EQ(a->GetPortTCPServeur(), 49300);
  EXPECT_EQ(Ouvrir(u"/opt/autre/vevezoqov")->GetAdresseServeur(), u"serveur-b");
  EXPECT_EQ(Ouvrir(u"/opt/inconnu")->GetPortTCPServeur(), 0);
}

TEST_F(StockageConnexionServeurPourMaj, DelayDateIsNotedOnceClearedAndWrittenAgainAfterForgetting) {
  auto stockage = Ouvrir(u"/opt/vevezoqov");
  stockage->MemoriserServeur(u"serveur", 49300);
  TDateTime date;
  EXPECT_FALSE(stockage->GetDateDetectionRetard(date));
  EXPECT_EQ(date, 0.0);
  stockage->NoterDateDetectionRetard();
  TDateTime premiere;
  ASSERT_TRUE(stockage->GetDateDetectionRetard(premiere));
  // The clock moves on so that a second noting, if it replaced the date, would differ from
  // premiere.
  FHorloge.Avancer(3600000);
  stockage->NoterDateDetectionRetard();
  stockage->GetDateDetectionRetard(date);
  EXPECT_EQ(date, premiere);
  TDateTime relue;
  EXPECT_TRUE(Ouvrir(u"/opt/vevezoqov")->GetDateDetectionRetard(relue));
  // Dates count in days, so 1.0 / 86400 allows one second, the precision of the text in the file.
  EXPECT_NEAR(relue, premiere, 1.0 / 86400);

  // Forgetting removes the record from the file, while this object keeps its address in memory.
  stockage->OublierServeur();
  EXPECT_EQ(Contenu().find("EXECUTABLE"), std::string::npos);
  EXPECT_EQ(stockage->GetAdresseServeur(), u"serveur");
  // Still remembered in memory: clearing the date writes the record again.
  stockage->EffacerDateDetectionRetard();
  // A cleared date is the value 0, written as day zero of the calendar.
  EXPECT_NE(Contenu().find("<DATEDETECTIONRETARD>30/12/1899 00:00:00</DATEDETECTIONRETARD>"),
            std::string::npos);
}

TEST(DateDetectionRetard, FixedFormatWhateverTheLocale) {
  // Both separators and the date order differ from the expected text, so any use of the regional
  // settings would show.
  TParametresRegionaux autres = ParametresFrancais();
  autres.SeparateurDate = u'-';
  autres.SeparateurHeure = u'.';
  autres.FormatDateCourte = u"yyyy-MM-dd";
  TParametresRegionauxInjectes injectes(autres);
  EXPECT_EQ(DateDetectionRetardEnTexte(0), u"30/12/1899 00:00:00");
  const TDateTime date = TexteEnDateDetectionRetard(u"15/01/2024 13:05:09");
  EXPECT_EQ(DateDetectionRetardEnTexte(date), u"15/01/2024 13:05:09");
  // 15/01/2024 is day 45306 counted from 30/12/1899, and 13:05:09 is 47109 seconds, about 0.545 of
  // a day.
  EXPECT_NEAR(date, 45306 + (13 * 3600 + 5 * 60 + 9) / 86400.0, 1e-9);
  EXPECT_EQ(TexteEnDateDetectionRetard(u"30/12/1899 00:00:00"), 0.0);
  // Each text breaks one rule: empty, wrong order, impossible day, hour 24, missing seconds, wrong
  // separator. All give 0.0, the same value as day zero itself.
  for (StringView texte : {u"", u"2024-01-15 13:05:09", u"31/02/2024 00:00:00",
                           u"15/01/2024 24:00:00", u"15/01/2024 13:05", u"15-01-2024 13:05:09"})
    EXPECT_EQ(TexteEnDateDetectionRetard(texte), 0.0) << EnUtf8(texte);
}
