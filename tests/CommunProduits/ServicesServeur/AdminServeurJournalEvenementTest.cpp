/*
 * Checks an event journal through the XML file it keeps on disk, mostly by comparing what the file
 * holds before and after opening it or adding an event. A test starts from a cleared folder, may
 * plant a journal with FichierJournal, opens it with Ouvrir, then reads the result back with
 * Messages and Entrees. Planting has to come before Ouvrir, because the journal loads, repairs and
 * purges at opening. Messages are running numbers, so Suite can state exactly which events a split
 * must leave in which file. Later tests make saves fail, kill a writing process and plug in hooks.
 */
#include "CommunProduits/ServicesServeur/AdminServeurJournalEvenement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/MiseAJour/EnregistrementSvcMaj.h"
#include "CommunProduits/ServicesServeur/MiseAJour/EvenementsSvcMaj.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"
#include "tests/Support/DocumentXmlTexte.h"
#include "tests/Support/FuseauHoraire.h"
#include "tests/Support/PannesEcritures.h"
#include "tests/Support/PannesRemplacementFichier.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"

namespace {

namespace fs = std::filesystem;
using TJournal = IPtr<TAdminServeurJournalEvenement>;
using TCategories = std::vector<String>;

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// The highest number used starts at 0, so the first file moved out is number 1.
constexpr char kVide[] = "<JOURNAUXPRECEDENTS INDICEMAX=\"0\"/>";

// Reads in binary so that comparisons are byte for byte; a file that cannot be opened gives an
// empty string.
std::string Contenu(const fs::path& AChemin) {
  std::ifstream fichier(AChemin, std::ios::binary);
  std::ostringstream texte;
  texte << fichier.rdbuf();
  return texte.str();
}

// Creates the parent folders first, because tests plant files before any journal has made its
// folder. The temporary stream is closed at the end of the statement, so the text is on file when
// the caller opens it.
void Ecrire(const fs::path& AChemin, const std::string& ATexte) {
  fs::create_directories(AChemin.parent_path());
  std::ofstream(AChemin, std::ios::binary) << ATexte;
}

// A journal file whose events carry the messages APremier to ADernier, each padded to ATaille.
std::string FichierJournal(int APremier, int ADernier, const std::string& APrecedents = kVide,
                           size_t ATaille = 0) {
  std::string texte = std::string(kDeclaration) + "<ROOT>" + APrecedents + "<EVENTS>";
  // With ADernier below APremier, as in (1, 0), the loop does not run and the journal has an empty
  // EVENTS element.
  for (int i = APremier; i <= ADernier; ++i) {
    std::string message = std::to_string(i);
    // Pads with trailing spaces, which Messages strips again, so a test can make a file large and
    // still compare plain numbers.
    if (message.size() < ATaille) message += std::string(ATaille - message.size(), ' ');
    texte += "<EVENT><CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>" + message +
             "</MESSAGE><DATE>2026-02-06T14:03:27.045+01:00</DATE></EVENT>";
  }
  return texte + "</EVENTS></ROOT>\n";
}

// AIndiceMax is the raw attribute text with its leading space, such as ' INDICEMAX="3"', or empty
// to leave the attribute out.
std::string Precedents(const std::string& AIndiceMax, const std::vector<std::string>& ANoms) {
  std::string texte = "<JOURNAUXPRECEDENTS" + AIndiceMax + ">";
  for (const std::string& nom : ANoms) texte += "<JOURNAL>" + nom + "</JOURNAL>";
  return texte + "</JOURNAUXPRECEDENTS>";
}

// The messages of the events of a journal file, their padding removed.
std::vector<std::string> Messages(const fs::path& AChemin) {
  std::vector<std::string> messages;
  const IDocumentXml document = ChargerXml(Contenu(AChemin));
  // An unreadable file gives one word that Suite cannot produce: a comparison with a run of
  // numbers then fails with a clear text instead of a crash, and a count gives 1.
  if (!document) return {"illisible"};
  for (const TNoeudXml& message : document->Racine().Selectionner(u"/ROOT/EVENTS/EVENT/MESSAGE")) {
    std::string texte = EnUtf8(message.Fils().empty() ? String() : message.Fils()[0].Valeur());
    // For a blank or empty text find_last_not_of returns npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    texte.erase(texte.find_last_not_of(' ') + 1);
    messages.push_back(texte);
  }
  return messages;
}

// The expected counterpart of Messages: (152, 154) gives "152", "153", "154".
std::vector<std::string> Suite(int APremier, int ADernier) {
  std::vector<std::string> suite;
  for (int i = APremier; i <= ADernier; ++i) suite.push_back(std::to_string(i));
  return suite;
}

// Keeps the order of the list, which matters: the newest previous journal stands first. The file
// must be loadable, since the document is used without a test.
std::vector<std::string> Entrees(const fs::path& AChemin) {
  std::vector<std::string> noms;
  const IDocumentXml document = ChargerXml(Contenu(AChemin));
  for (const TNoeudXml& nom : document->Racine().Selectionner(u"/ROOT/JOURNAUXPRECEDENTS/JOURNAL"))
    noms.push_back(EnUtf8(nom.Fils().empty() ? String() : nom.Fils()[0].Valeur()));
  return noms;
}

// Includes names that begin with a dot, which is how temporary files of a save show up in the
// comparisons.
std::set<std::string> Noms(const fs::path& ADossier) {
  std::set<std::string> noms;
  for (const auto& entree : fs::directory_iterator(ADossier))
    noms.insert(entree.path().filename().string());
  return noms;
}

// Gives a test its own folder, named after the test, and the paths the journal is expected to use
// inside it.
class JournalOperations : public TTestObjets {
 protected:
  // Hides the base function of the same name, so it has to call it. The update service's
  // interfaces are registered for the test that writes an event object and reads it back.
  static void SetUpTestSuite() {
    TTestObjets::SetUpTestSuite();
    EnregistrerInterfacesSvcMaj();
  }
  void SetUp() override {
    FDossier =
        RacineTests() / "journal" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Removes what an earlier run left. The folder is not created again here: opening the journal
    // makes it.
    fs::remove_all(FDossier);
    FJournaux = FDossier / "JournalOperations";
    FCourant = FJournaux / "JournalOperations.xml";
  }

  // The two limits drive the rollover. A journal splits when it reaches twice AMaxEvenements, so
  // 500 means at 1000 events and 1 means at the second event. AMaxJournaux counts the current file
  // too, so 50 leaves room for 49 previous ones.
  TJournal Ouvrir(int32_t AMaxEvenements = 500, int32_t AMaxJournaux = 50) {
    TAdminServeurJournalEvenement::TypeParametres parametres;
    parametres.Dossier = DepuisUtf8(FDossier.string());
    parametres.NbMaxEvenements = AMaxEvenements;
    parametres.NbMaxJournaux = AMaxJournaux;
    return CreerReference<TAdminServeurJournalEvenement>(parametres);
  }
  // The path of a previous journal by its number in the file name, which is not its index in
  // queries: index 1 is the newest one, whatever its number.
  fs::path Precedent(int ANumero) const {
    return FJournaux / ("JournalOperations_" + std::to_string(ANumero) + ".xml");
  }

  fs::path FDossier;
  fs::path FJournaux;
  fs::path FCourant;
};

std::string Texte(const TJournal& AJournal, const TCategories& ACategories, int32_t AIndice) {
  return EnUtf8(AJournal->GetJournalTexte(ACategories, AIndice));
}

TEST_F(JournalOperations, ANewJournalAndItsQueries) {
  const TJournal journal = Ouvrir();
  EXPECT_EQ(journal->GetCheminFichier(), DepuisUtf8(FCourant.string()));
  EXPECT_EQ(Contenu(FCourant), std::string(kDeclaration) + "<ROOT>" + kVide + "<EVENTS/></ROOT>\n");
  EXPECT_EQ(Texte(journal, {}, 0),
            "<ROOT><JOURNALPRECEDENT>false</JOURNALPRECEDENT><JOURNALSUIVANT>false</"
            "JOURNALSUIVANT><EVENTS/></ROOT>");
  // With no previous journal, 0 is the one valid index. The extremes are tried as well; the
  // smallest int is written as a subtraction because 2147483648 does not fit in an int.
  for (int32_t indice : {1, -1, -2147483647 - 1, 2147483647}) {
    SCOPED_TRACE(indice);
    EXPECT_EQ(Texte(journal, {}, indice), "");
    EXPECT_FALSE(journal->GetNoeudJournal({}, indice));
    // An index out of range still gives a document, but one without a root, so callers can test
    // the root and need not test the document.
    EXPECT_FALSE(journal->GetJournal(u"", indice)->Racine());
  }
  EXPECT_EQ(journal->EncadrerValeur(u"abc"), u"<*abc*>");
  EXPECT_EQ(journal->GetExtractionTexte({}), u"");
  EXPECT_FALSE(journal->ExtraireJournal(u"")->Racine());
}

TEST_F(JournalOperations, AnEventIsDatedInLocalTime) {
  // 2026-02-06 13:03:27.045 UTC.
  THorlogeManuelle horloge(0, INT64_C(13414856607045));
  // The clock value counts milliseconds from 1601-01-01 UTC: 13414856607045 less 11644473600000
  // gives 1770383007045 in Unix time, the instant named above.
  TSubstitutionHorloge substitution(horloge);
  struct TCas {
    const char* Fuseau;
    const char* Date;
  };
  for (const TCas& c : {TCas{kFuseauParis, "2026-02-06T14:03:27.045+01:00"},
                        TCas{"UTC0", "2026-02-06T13:03:27.045Z"}}) {
    SCOPED_TRACE(c.Fuseau);
    TFuseauHoraireTest fuseau(c.Fuseau);
    // Starts the second zone from an empty journal; otherwise the first event would still be there
    // and the expected text, which closes EVENTS right after one event, would not be found.
    fs::remove_all(FDossier);
    const TJournal journal = Ouvrir();
    journal->AjouterEvenement({u"TRACE", u"HIST"}, 2, u"Erreur <PDF> & cie");
    EXPECT_NE(Contenu(FCourant).find(
                  "<EVENTS><EVENT><CATEGORIE>TRACE</CATEGORIE><CATEGORIE>HIST</CATEGORIE><STATUT>2<"
                  "/STATUT><MESSAGE>Erreur &lt;PDF&gt; &amp; cie</MESSAGE><DATE>" +
                  std::string(c.Date) + "</DATE></EVENT></EVENTS>"),
              std::string::npos)
        << Contenu(FCourant);
  }
}

// Follows an event object through a full round trip: its element in the journal carries a class
// name in metainfo, from which the deserialiser makes the object again, and the message built from
// the fields must be the same on both sides.
TEST_F(JournalOperations, AnEventObjectWritesItselfAndGivesTheMessage) {
  const TJournal journal = Ouvrir();
  auto evenement = CreerReference<TEvenementNouvelleVersion>(TCreationVirtuelle{true});
  evenement->Champ(u"produit") = String(u"QOV");
  evenement->Champ(u"version") = String(u"2026.2.6");
  journal->AjouterEvenementObjet({u"MAJ"}, 0, IPtr<IEvenementJournal>(evenement.get()));
  const IDocumentXml document = journal->GetJournal(u"MAJ", 0);
  const TNoeudXml element = document->Racine().SelectionnerPremier(u"EVENTS/EVENT");
  ASSERT_TRUE(element);
  EXPECT_EQ(element.Attribut(u"metainfo"), u"TEVENEMENTNOUVELLEVERSION");
  // The message is also stored as plain text, so a reader of the journal can show it without
  // rebuilding the object.
  EXPECT_EQ(TXMLUtils::ValeurTexte(element, u"MESSAGE", u""),
            u"QOV – La nouvelle version 2026.2.6 est disponible.");
  const auto relu =
      Supports<IEvenementJournal>(TFSSerialisationXml::DeserialiserDepuisXml(element));
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->GetMessage(), u"QOV – La nouvelle version 2026.2.6 est disponible.");
  // A null event is refused with an exception, even when no category is given.
  EXPECT_THROW(journal->AjouterEvenementObjet({}, 0, nullptr), EArgumentException);
}

TEST_F(JournalOperations, TheThousandthEventMovesTheOldestHalf) {
  // Plants 999 events, one short of twice the limit of 500, so that a single call triggers the
  // move.
  Ecrire(FCourant, FichierJournal(1, 999));
  const TJournal journal = Ouvrir();
  EXPECT_EQ(Texte(journal, {}, 0).find("<JOURNALSUIVANT>true"), std::string::npos);
  // The count reaches 1000, so events 1 to 500 go to file number 1 and 501 to 1000 stay, the new
  // one among them.
  journal->AjouterEvenement({u"HIST"}, 0, u"1000");
  EXPECT_EQ(Messages(Precedent(1)), Suite(1, 500));
  EXPECT_EQ(Messages(FCourant), Suite(501, 1000));
  EXPECT_NE(
      Contenu(FCourant).find("<JOURNAUXPRECEDENTS INDICEMAX=\"1\"><JOURNAL>JournalOperations_1"
                             ".xml</JOURNAL></JOURNAUXPRECEDENTS>"),
      std::string::npos);
  // A moved file carries no list of its own; the current file alone knows the previous ones and
  // their order.
  EXPECT_EQ(Contenu(Precedent(1)).find("JOURNAUXPRECEDENTS"), std::string::npos);
  EXPECT_EQ(Contenu(Precedent(1)).rfind(kDeclaration, 0), 0u);
  // "Suivant" leads to the older journal and "precedent" to the newer one: index 0 now has a next,
  // and index 1 has a previous but no next.
  EXPECT_NE(Texte(journal, {}, 0).find("<JOURNALSUIVANT>true"), std::string::npos);
  const std::string premier = Texte(journal, {}, 1);
  EXPECT_EQ(premier.rfind("<ROOT><JOURNALPRECEDENT>true</JOURNALPRECEDENT><JOURNALSUIVANT>false"
                          "</JOURNALSUIVANT><EVENTS><EVENT>",
                          0),
            0u);
}

TEST_F(JournalOperations, ALargeFileSplitsInHalfAtTheNextEvent) {
  // 301 messages of 1800 bytes make more than 541,800 bytes, above the 512,000 checked below,
  // while the count stays far under 1000. Size alone therefore causes the split.
  Ecrire(FCourant, FichierJournal(1, 301, kVide, 1800));
  ASSERT_GE(fs::file_size(FCourant), 512000u);
  // The new event makes 302, and half of them, 151, move out: 1 to 151 go and 152 to 302 stay.
  Ouvrir()->AjouterEvenement({u"HIST"}, 0, u"302");
  EXPECT_EQ(Messages(Precedent(1)), Suite(1, 151));
  EXPECT_EQ(Messages(FCourant), Suite(152, 302));
}

TEST_F(JournalOperations, ALargeFileWithOneEventDoesNotRollOver) {
  // The range 1 to 0 is empty, so the 520,000 trailing spaces make a large file without any event.
  Ecrire(FCourant, FichierJournal(1, 0, kVide) + std::string(520000, ' '));
  Ouvrir()->AjouterEvenement({u"HIST"}, 0, u"1");
  // One event cannot be shared between two files, so nothing moves, however large the file was
  // when loaded.
  EXPECT_FALSE(fs::exists(Precedent(1)));
  EXPECT_EQ(Messages(FCourant), Suite(1, 1));
  // Plants a single huge event over the same path, again with a highest number of 0. The next
  // event makes two, and the large one moves alone into file 1.
  Ecrire(FCourant, FichierJournal(1, 1, kVide, 600000));
  Ouvrir()->AjouterEvenement({u"HIST"}, 0, u"2");
  EXPECT_EQ(Messages(Precedent(1)), Suite(1, 1));
  EXPECT_EQ(Messages(FCourant), Suite(2, 2));
}

TEST_F(JournalOperations, AMissingHighestNumberIsRebuiltFromTheEntries) {
  // The list has no INDICEMAX, so the highest number has to come from the entry names: the greater
  // of 7 and 12 gives 12, and the next file is 13. Taking the first entry or counting them would
  // give 8 or 3 and could hit an existing journal.
  Ecrire(FCourant,
         FichierJournal(1, 1,
                        Precedents("", {"JournalOperations_7.xml", "JournalOperations_12.xml"})));
  Ecrire(Precedent(7), FichierJournal(1, 0));
  Ecrire(Precedent(12), FichierJournal(1, 0));
  Ouvrir(1)->AjouterEvenement({u"HIST"}, 0, u"2");
  EXPECT_EQ(Messages(Precedent(13)), Suite(1, 1));
  EXPECT_EQ(Entrees(FCourant),
            (std::vector<std::string>{"JournalOperations_13.xml", "JournalOperations_7.xml",
                                      "JournalOperations_12.xml"}));
  EXPECT_NE(Contenu(FCourant).find("INDICEMAX=\"13\""), std::string::npos);
}

TEST_F(JournalOperations, AFileAtTheNextNumberIsReplacedAndAnUndeletableOneSkipped) {
  Ecrire(FCourant, FichierJournal(1, 1));
  // Number 1 is next, yet a stray file already has that name without being in the list; the
  // rollover must overwrite it.
  Ecrire(Precedent(1), "ancien");
  const TJournal journal = Ouvrir(1);
  journal->AjouterEvenement({u"HIST"}, 0, u"2");
  EXPECT_EQ(Messages(Precedent(1)), Suite(1, 1));

  // An immutable file cannot be deleted, even by root; not every file system has the flag.
  Ecrire(Precedent(2), "immuable");
  // The descriptor is opened before the flag is set and kept, so that the same one can clear the
  // flag later.
  const int fd = open(Precedent(2).c_str(), O_RDONLY);
  int attributs = FS_IMMUTABLE_FL;
  const bool immuable = fd >= 0 && ioctl(fd, FS_IOC_SETFLAGS, &attributs) == 0;
  // The current file holds event 2, so adding 3 makes two and moves event 2. File 2 cannot be
  // deleted, so the move must take number 3.
  journal->AjouterEvenement({u"HIST"}, 0, u"3");
  if (immuable) {
    // The flag is cleared before the checks and on every path where it was set; left in place, it
    // would make remove_all fail at the next run.
    attributs = 0;
    ioctl(fd, FS_IOC_SETFLAGS, &attributs);
    EXPECT_EQ(Contenu(Precedent(2)), "immuable");
    EXPECT_EQ(Messages(Precedent(3)), Suite(2, 2));
    EXPECT_EQ(Entrees(FCourant).front(), "JournalOperations_3.xml");
  }
  if (fd >= 0) close(fd);
  if (!immuable) GTEST_SKIP() << "no immutable files here: the skipped number is not tried";
}

TEST_F(JournalOperations, PreviousJournalsStayWithinTheirCount) {
  std::vector<std::string> noms;
  // Written from 51 down to 1, because the list runs from newest to oldest and the purge takes its
  // end.
  for (int i = 51; i >= 1; --i) {
    noms.push_back("JournalOperations_" + std::to_string(i) + ".xml");
    Ecrire(Precedent(i), FichierJournal(i, i));
  }
  Ecrire(FCourant, FichierJournal(1, 1, Precedents(" INDICEMAX=\"51\"", noms)));
  // A limit of 50 with the current file leaves 49 previous journals, so opening drops the two
  // oldest of the 51, numbers 1 and 2, from both list and disk.
  const TJournal journal = Ouvrir(1);
  EXPECT_EQ(Entrees(FCourant).size(), 49u) << "purged and saved at opening";
  EXPECT_FALSE(fs::exists(Precedent(1)));
  EXPECT_FALSE(fs::exists(Precedent(2)));
  EXPECT_TRUE(fs::exists(Precedent(3)));
  // The second event causes a rollover: 52 enters in front and 3 leaves at the end, which keeps 52
  // to 4, again 49 entries.
  journal->AjouterEvenement({u"HIST"}, 0, u"2");
  const std::vector<std::string> entrees = Entrees(FCourant);
  ASSERT_EQ(entrees.size(), 49u);
  EXPECT_EQ(entrees.front(), "JournalOperations_52.xml");
  EXPECT_EQ(entrees.back(), "JournalOperations_4.xml");
  EXPECT_FALSE(fs::exists(Precedent(3)));
}

TEST_F(JournalOperations, CategoriesFilterTheEvents) {
  const TJournal journal = Ouvrir();
  journal->AjouterEvenement({u"HIST"}, 0, u"h");
  journal->AjouterEvenement({u"TRACE"}, 2, u"t");
  journal->AjouterEvenement({u"HIST", u"TRACE"}, 0, u"ht");
  journal->AjouterEvenement({u"APPLICATION"}, 0, u"a");
  journal->AjouterEvenement({u"ABC"}, 1, u"abc");
  // Returns the messages left after filtering, in file order, so each check below covers both the
  // choice and the order.
  const auto messages = [&](const TCategories& ACategories) {
    std::vector<String> textes;
    const TNoeudXml racine = journal->GetNoeudJournal(ACategories, 0);
    for (const TNoeudXml& m : racine.Selectionner(u"EVENTS/EVENT/MESSAGE"))
      textes.push_back(TXMLUtils::ValeurTexte(m, u"", u""));
    return textes;
  };
  // An event passes when it has at least one of the categories asked for, and the one that has
  // both appears once.
  EXPECT_EQ(messages({u"HIST", u"TRACE"}), (std::vector<String>{u"h", u"t", u"ht"}));
  // The slash and the dot do not count in a category name, so A/B.C finds the event filed under
  // ABC.
  EXPECT_EQ(messages({u"A/B.C"}), (std::vector<String>{u"abc"}));
  // An empty list means no filter, not an empty result.
  EXPECT_EQ(messages({}), (std::vector<String>{u"h", u"t", u"ht", u"a", u"abc"}));
  // Quotes in a name must not end the string in the selection path: the text is taken as an
  // unknown category and matches nothing, instead of matching every event.
  EXPECT_EQ(messages({u"x\" or 1=1 or \"y"}), (std::vector<String>{}));
  const TNoeudXml trace = journal->GetJournal(u"TRACE", 0)->Racine();
  EXPECT_EQ(trace.Selectionner(u"EVENTS/EVENT").size(), 2u);
}

TEST_F(JournalOperations, AFileThatIsNotAJournalIsReplaced) {
  // Three ways to be no journal: another root, XML that is cut short, and a proper root without
  // EVENTS. Opening alone must write the empty journal, without waiting for an event.
  for (const std::string& texte :
       {std::string("<AUTRE><EVENTS/></AUTRE>"), std::string("<ROOT><EVENTS>"),
        std::string("<ROOT><JOURNAUXPRECEDENTS/></ROOT>")}) {
    SCOPED_TRACE(texte);
    Ecrire(FCourant, texte);
    Ouvrir();
    EXPECT_EQ(Contenu(FCourant),
              std::string(kDeclaration) + "<ROOT>" + kVide + "<EVENTS/></ROOT>\n");
  }
}

// A missing list is no reason to replace the file: its event is kept, and the list is created at
// the first rollover.
TEST_F(JournalOperations, AJournalWithoutItsListGetsOne) {
  Ecrire(FCourant, "<ROOT><EVENTS><EVENT><MESSAGE>1</MESSAGE></EVENT></EVENTS></ROOT>");
  const TJournal journal = Ouvrir(1);
  EXPECT_NE(Texte(journal, {}, 0).find("<JOURNALSUIVANT>false"), std::string::npos);
  journal->AjouterEvenement({u"HIST"}, 0, u"2");
  // Comparing the position with the length of the declaration proves that ROOT follows it directly
  // and that the new list stands before EVENTS.
  EXPECT_EQ(
      Contenu(FCourant).find("<ROOT><JOURNAUXPRECEDENTS INDICEMAX=\"1\"><JOURNAL>"
                             "JournalOperations_1.xml</JOURNAL></JOURNAUXPRECEDENTS><EVENTS>"),
      std::string(kDeclaration).size());
  EXPECT_EQ(Messages(Precedent(1)), Suite(1, 1));
}

TEST_F(JournalOperations, EntriesThatAreNotPlainFileNamesAreNeverUsed) {
  // Both targets are real journals that the entries below point at, so a path that was followed
  // would give text, not an empty answer.
  Ecrire(FDossier / "x.xml", FichierJournal(1, 1));
  Ecrire(FJournaux / "y.xml", FichierJournal(1, 1));
  Ecrire(FCourant, FichierJournal(
                       1, 1, Precedents(" INDICEMAX=\"3\"", {"../x.xml", "", "..", "a/../y.xml"})));
  {
    const TJournal journal = Ouvrir();
    for (int32_t indice = 1; indice <= 4; ++indice) EXPECT_EQ(Texte(journal, {}, indice), "");
  }
  // A limit of 1 leaves no room for previous journals, so the purge drops all four entries. It
  // must not delete the files they point at.
  Ouvrir(500, 1);
  EXPECT_TRUE(Entrees(FCourant).empty());
  EXPECT_TRUE(fs::exists(FDossier / "x.xml"));
  EXPECT_TRUE(fs::exists(FJournaux / "y.xml"));
}

TEST_F(JournalOperations, AFailedSaveLeavesTheFileWholeAndTheEventForTheNextOne) {
  const TJournal journal = Ouvrir();
  journal->AjouterEvenement({u"HIST"}, 0, u"1");
  // The events added during the three failures get the numbers 2, 3 and 4, so the last one added
  // is 5.
  int numero = 1;
  for (TPannesRemplacement::Genre genre :
       {TPannesRemplacement::Genre::Ecriture, TPannesRemplacement::Genre::Synchronisation,
        TPannesRemplacement::Genre::Renommage}) {
    SCOPED_TRACE(static_cast<int>(genre));
    const std::string avant = Contenu(FCourant);
    const std::set<std::string> noms = Noms(FJournaux);
    TPannesRemplacement pannes(genre);
    // The call returns the handler in use before, which is put back right after the event, so that
    // the failure hits that one save.
    IAppelsRemplacementFichier* precedents = DefinirAppelsRemplacementFichier(&pannes);
    journal->AjouterEvenement({u"HIST"}, 0, DepuisUtf8(std::to_string(++numero)));
    DefinirAppelsRemplacementFichier(precedents);
    EXPECT_EQ(Contenu(FCourant), avant);
    EXPECT_EQ(Noms(FJournaux), noms) << "no temporary file remains";
  }
  // The failed saves left their events in memory, so the first save that works writes 2 to 5
  // together.
  journal->AjouterEvenement({u"HIST"}, 0, u"5");
  EXPECT_EQ(Messages(FCourant), Suite(1, 5));
}

// A disk that fills up or fails at the Nth write, writes cut short: the file stays whole, no event
// is lost, the failure is told once for the whole outage and once more when it ends.
TEST_F(JournalOperations, AnOutageIsToldOnceAndLosesNoEvent) {
  for (const TypePanneEcriture& panne : kPannesEcriture) {
    SCOPED_TRACE(&panne - kPannesEcriture);
    fs::remove_all(FDossier);
    TSignalementsRecus signalements;
    const TJournal journal = Ouvrir();
    journal->AjouterEvenement({u"HIST"}, 0, u"1");
    const std::string avant = Contenu(FCourant);
    const std::set<std::string> noms = Noms(FJournaux);
    {
      // The failure lasts as long as this object; leaving the block ends the outage before event 5
      // is added.
      TPannesEcritures pannes(panne);
      for (int i = 2; i <= 4; ++i)
        journal->AjouterEvenement({u"HIST"}, 0, DepuisUtf8(std::to_string(i)));
      EXPECT_EQ(Contenu(FCourant), avant);
      EXPECT_EQ(Noms(FJournaux), noms) << "no temporary file remains";
    }
    journal->AjouterEvenement({u"HIST"}, 0, u"5");
    EXPECT_EQ(Messages(FCourant), Suite(1, 5));
    const std::vector<std::string> textes = signalements.Textes();
    // Three failed saves and one good one give two reports in all: the first failure and the
    // recovery.
    ASSERT_EQ(textes.size(), 2u);
    EXPECT_NE(textes[0].find("JournalOperations.xml impossible"), std::string::npos) << textes[0];
    EXPECT_NE(textes[1].find("JournalOperations.xml rétablie"), std::string::npos) << textes[1];
  }
}

TEST_F(JournalOperations, TemporariesOfAKilledSaveGoAtTheNextOpening) {
  Ouvrir()->AjouterEvenement({u"HIST"}, 0, u"1");
  std::set<std::string> noms = Noms(FJournaux);
  // A half-written temporary with a six-character suffix, as a killed save would leave it. It is
  // not put in the expected names, so opening must delete it.
  Ecrire(FJournaux / ".JournalOperations.xml.a1B2c3", "<ROOT><EVE");
  // Neither of these may be deleted: the first has a suffix of another length, the second belongs
  // to another file name.
  for (const char* autre : {".JournalOperations.xml.trop-long", ".Autre.xml.a1B2c3"}) {
    Ecrire(FJournaux / autre, "autre");
    noms.insert(autre);
  }
  Ouvrir();
  EXPECT_EQ(Noms(FJournaux), noms);
  EXPECT_EQ(Messages(FCourant), Suite(1, 1));
}

TEST_F(JournalOperations, AProcessKilledWhileAddingLeavesALoadableJournal) {
  // Creates the file before the fork, so the parent has a journal to read from its first look.
  Ouvrir();
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    const TJournal journal = Ouvrir();
    // The child must not leave this loop, or it would go on running the tests as a second process.
    for (int i = 1;; ++i) journal->AjouterEvenement({u"HIST"}, 0, DepuisUtf8(std::to_string(i)));
  }
  // Waits for 20 events, at most 2000 times 5 ms, about 10 seconds. An unreadable file counts as
  // 1, so it cannot end the wait early.
  for (int essai = 0; essai < 2000 && Messages(FCourant).size() < 20; ++essai)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  kill(enfant, SIGKILL);
  waitpid(enfant, nullptr, 0);
  const size_t nombre = Messages(FCourant).size();
  EXPECT_GE(nombre, 20u);
  const TJournal journal = Ouvrir();
  // Replacing a damaged file would give an empty journal, so an equal count shows that the file
  // was really loaded.
  EXPECT_EQ(Messages(FCourant).size(), nombre) << "loaded, not replaced";
}

// One object that plays both hooks. It turns the arguments it receives into XML attributes, so the
// test can see what the journal passed.
class TExtracteurEssai final : public TImplemente<TObjetInterfacable, IExtracteurJournalEvenement,
                                                  IDecorateurJournalEvenement> {
 public:
  KZ_CLASSE(TExtracteurEssai, TObjetInterfacable)
  TExtracteurEssai() : TImplemente(true) {}
  String ExtraireJournal(const String& ACheminFichier, const TCategories& ACategories) override {
    // The count is written as one character, '0' plus the size, which is a digit up to 9
    // categories.
    return u"<EXTRAIT chemin=\"" + ACheminFichier + u"\" n=\"" +
           String(1, static_cast<char16_t>(u'0' + ACategories.size())) + u"\"/>";
  }
  void DecorerEvenement(TNoeudXml AEvenement) override { AEvenement.SetAttribut(u"vu", u"1"); }
  void DecorerMessage(String& AMessage) override { AMessage += u" (décoré)"; }
};

TEST_F(JournalOperations, HooksExtractAndDecorate) {
  const TJournal journal = Ouvrir();
  auto crochet = CreerReference<TExtracteurEssai>();
  journal->SetExtracteur(IPtr<IExtracteurJournalEvenement>(crochet.get()));
  journal->SetDecorateur(IPtr<IDecorateurJournalEvenement>(crochet.get()));
  EXPECT_EQ(journal->ExtraireJournal(u"HIST")->Racine().Attribut(u"n"), u"1");
  EXPECT_EQ(journal->ExtraireJournal(u"")->Racine().Attribut(u"chemin"),
            journal->GetCheminFichier());
  // With no category, STATUT comes first inside EVENT, right after the attribute set by the
  // decorator. The message is decorated before it is stored, so the suffix reaches the file.
  journal->AjouterEvenement({}, 0, u"m");
  EXPECT_NE(
      Contenu(FCourant).find("<EVENT vu=\"1\"><STATUT>0</STATUT><MESSAGE>m (décoré)</MESSAGE>"),
      std::string::npos);
  // Null takes a hook away, and extraction gives a document without a root again, as in a new
  // journal.
  journal->SetExtracteur(nullptr);
  journal->SetDecorateur(nullptr);
  EXPECT_FALSE(journal->ExtraireJournal(u"")->Racine());
}

}  // namespace
