/*
 * Checks the periodic journal against real files in a temporary folder, comparing bytes, names and
 * sizes. A test that writes first sets the held clock and the old files, then creates the journal
 * and makes it active, because the date picks the file name and the old files count towards the
 * purge. Lines go in through the journal, and the results are read straight from disk or from the
 * journal's own listing. A small class derived from the base journal shows the other listing
 * order.
 */
#include "CommunProduits/Application/Diagnostics/JournalCommun.h"

#include "tests/CommunProduits/Application/Diagnostics/EssaiDiagnostics.h"

namespace {

constexpr int64_t kMo = 1048576;

class JournalCommunTest : public TEssaiDiagnostics {
 protected:
  // AQuotidien picks the period of a file: true gives one a day, such as 2026-12-13.log, false one
  // a month, such as 2026-12.log. ATailleMaxMo counts in units of kMo, and 0 turns the purge off.
  IPtr<TJournalHttpPeriodiqueSimple> Journal(uint8_t AMode, bool AControle, int32_t ATailleMaxMo,
                                             bool AQuotidien = true) {
    return IPtr<TJournalHttpPeriodiqueSimple>(Creer<TJournalHttpPeriodiqueSimple>(
        u"Essai", Chemin("Journaux/Essai/*.log"), true, AQuotidien, AMode, AControle, ATailleMaxMo,
        false, u" (essai)"));
  }
  // A sparse file: its size uses no disk.
  void Fichier(const std::string& ANom, int64_t ATaille) {
    std::filesystem::create_directories(FDossier / "Journaux/Essai");
    std::ofstream((FDossier / "Journaux/Essai" / ANom).string());
    std::filesystem::resize_file(FDossier / "Journaux/Essai" / ANom, ATaille);
  }
  std::vector<std::string> Noms(IAdministrationJournal& AJournal) {
    std::vector<std::string> noms;
    for (const TypeInfosFichier& f : AJournal.ListerFichiers()) noms.push_back(EnUtf8(f.Nom));
    return noms;
  }
};

// The three old files total 12 MiB against a limit of 10, so opening 2026-12-13.log drops the
// oldest and keeps 8 MiB. Those still fit after midnight, so opening 2026-12-14.log removes
// nothing.
TEST_F(JournalCommunTest, DaysChangeFilesAndTheNewFileIsPurgedFor) {
  FHorloge.DefinirUTCMs(13441679999900);  // 13/12/2026 23:59:59.900
  Fichier("2026-12-10.log", 4 * kMo);
  Fichier("2026-12-11.log", 4 * kMo);
  Fichier("2026-12-12.log", 4 * kMo);
  auto journal = Journal(TJournalHttpPeriodiqueSimple::kHorodatageLocal, false, 10);
  journal->SetActif(true);
  journal->Tracer(u"avant minuit");
  EXPECT_EQ(Noms(*journal),
            (std::vector<std::string>{"2026-12-11.log", "2026-12-12.log", "2026-12-13.log"}));
  // 200 ms after 23:59:59.900 is 00:00:00.100 the next day. The journal stays active, so the next
  // line has to change files by itself; its indent of two spaces comes after the stamp.
  FHorloge.Avancer(200);
  journal->Indenter();
  journal->Tracer(u"après minuit");
  EXPECT_EQ(Contenu("Journaux/Essai/2026-12-13.log"), "13/12/2026 23:59:59:900 : avant minuit\r\n");
  EXPECT_EQ(Contenu("Journaux/Essai/2026-12-14.log"),
            "14/12/2026 00:00:00:100 :   après minuit\r\n");
  EXPECT_EQ(Noms(*journal), (std::vector<std::string>{"2026-12-11.log", "2026-12-12.log",
                                                      "2026-12-13.log", "2026-12-14.log"}));
}

// 5000 MiB is 5242880000 bytes; cut to 32 bits it would be 904 MiB, and the old files of 1536 MiB
// would then be purged.
TEST_F(JournalCommunTest, PurgeLimits) {
  const struct {
    int32_t TailleMaxMo;
    int64_t TailleFichiers;
    size_t Restants;
  } cas[] = {
      {10, 4 * kMo, 3},       // the two newest and today's
      {0, 4 * kMo, 4},        // no purge
      {5000, 1536 * kMo, 4},  // 4.5 GiB kept: the limit is not 32-bit
      {1, 4 * kMo, 1},        // only today's
  };
  for (const auto& c : cas) {
    std::filesystem::remove_all(FDossier / "Journaux");
    for (const char* nom : {"2026-12-10.log", "2026-12-11.log", "2026-12-12.log"})
      Fichier(nom, c.TailleFichiers);
    // This file does not match *.log. Counted against the limit, its 100 MiB would push out every
    // old journal in the 10 MiB case.
    Fichier("autre.txt", 100 * kMo);
    auto journal = Journal(TJournalHttpPeriodiqueSimple::kSansHorodatage, false, c.TailleMaxMo);
    journal->SetActif(true);
    journal->Tracer(u"x");
    EXPECT_EQ(journal->ListerFichiers().size(), c.Restants) << c.TailleMaxMo;
    EXPECT_TRUE(std::filesystem::exists(FDossier / "Journaux/Essai/autre.txt"));
  }
}

// The base's order by time stamp, reachable only from a journal class of its own.
class TJournalParDate : public TCustomJournal {
 public:
  explicit TJournalParDate(StringView AModele)
      : TCustomJournal(u"Dates", AModele, 1, true, true, 0, false) {}
  void TracerLigne(StringView) override {}
  String GetTypeContenu() override { return u"text/plain"; }

 protected:
  ~TJournalParDate() override = default;
};

TEST_F(JournalCommunTest, ListingOrders) {
  Fichier("b.log", 1);
  Fichier("a.log", 2);
  Fichier("B.log", 3);
  // The date is set by hand because files created in a row may share a time stamp. The order of
  // the other two stays uncertain, so the test looks at the last entry alone.
  std::filesystem::last_write_time(
      FDossier / "Journaux/Essai/a.log",
      std::filesystem::last_write_time(FDossier / "Journaux/Essai/b.log") + std::chrono::hours(1));
  auto journal = Journal(TJournalHttpPeriodiqueSimple::kSansHorodatage, false, 0);
  // Names compare by character code: B (0x42) comes before a (0x61), where an order blind to case
  // would start with a.log.
  EXPECT_EQ(Noms(*journal), (std::vector<std::string>{"B.log", "a.log", "b.log"}));
  IPtr<TJournalParDate> parDate(Creer<TJournalParDate>(Chemin("Journaux/Essai/*.log")));
  const std::vector<std::string> noms = Noms(*parDate);
  ASSERT_EQ(noms.size(), 3u);
  EXPECT_EQ(noms.back(), "a.log");
  EXPECT_EQ(parDate->ListerFichiers().back().Taille, 2);
}

// 180 days before 13 December is 16 June, when Paris is at +02:00, so 04:45 UTC becomes 06:45.
// POSIX zone strings count westwards: 3:30 means UTC-03:30, which gives 01:15.
TEST_F(JournalCommunTest, Iso8601StampsCarryTheLocalOffset) {
  const struct {
    const char* Fuseau;
    int64_t Decalage;
    const char* Debut;
  } cas[] = {
      {"UTC0", 0, "2026-12-13T04:45:36.123Z : x\r\n"},
      {kFuseauParis, 0, "2026-12-13T05:45:36.123+01:00 : x\r\n"},
      {kFuseauParis, -180LL * 86400000, "2026-06-16T06:45:36.123+02:00 : x\r\n"},
      {"<-0330>3:30", 0, "2026-12-13T01:15:36.123-03:30 : x\r\n"},
  };
  for (const auto& c : cas) {
    TFuseauHoraireTest fuseau(c.Fuseau);
    FHorloge.DefinirUTCMs(kInstantEssai + c.Decalage);
    std::filesystem::remove_all(FDossier / "Journaux");
    auto journal = Journal(TJournalHttpPeriodiqueSimple::kHorodatageIso8601, false, 0, false);
    journal->SetActif(true);
    journal->Tracer(u"x");
    const std::vector<std::string> noms = Noms(*journal);
    ASSERT_EQ(noms.size(), 1u);
    EXPECT_EQ(Contenu("Journaux/Essai/" + noms[0]), c.Debut) << c.Fuseau;
    EXPECT_EQ(noms[0], std::string(c.Debut, 7) + ".log");  // monthly
  }
}

TEST_F(JournalCommunTest, ControlLinesAndInactivity) {
  auto journal = Journal(TJournalHttpPeriodiqueSimple::kSansHorodatage, true, 0);
  journal->Tracer(u"inactif");
  journal->FormatterEtTracer(u"%s", {u"inactif"});
  journal->TracerJson(nlohmann::ordered_json{{"perdu", 1}});
  EXPECT_FALSE(std::filesystem::exists(FDossier / "Journaux"));
  journal->SetActif(true);
  journal->SetActif(true);
  // ordered_json keeps b before a. The lone byte 0xFF is not valid UTF-8 and must come out as
  // U+FFFD (EF BF BD) instead of raising.
  journal->TracerJson(nlohmann::ordered_json{{"b", 1}, {"a", "\xFF"}});
  journal->FormatterEtTracer(u"%s-%d", {u"n", 2});
  EXPECT_NO_THROW(journal->FormatterEtTracer(u"%d", {u"pas un nombre"}));  // the line is lost
  journal->SetActif(false);
  journal->Tracer(u"inactif");
  EXPECT_EQ(Contenu("Journaux/Essai/2026-12-13.log"),
            "Trace activée (essai)\r\n{\"b\":1,\"a\":\"\xEF\xBF\xBD\"}\r\nn-2\r\n"
            "Trace désactivée (essai)\r\n");
  // At level zero this call must change nothing: the level then goes 1, 2, 1 and gives the two
  // spaces expected below. A level of -1 would end at 0 and give none.
  journal->Desindenter();
  journal->Indenter();
  journal->Indenter();
  journal->Desindenter();
  journal->SetActif(true);
  EXPECT_TRUE(Contenu("Journaux/Essai/2026-12-13.log").ends_with("\n  Trace activée (essai)\r\n"));
}

TEST_F(JournalCommunTest, DeletingTheOpenFileAndHostileNames) {
  Fichier("garde.log", 10);
  Fichier("../dehors.log", 10);
  auto journal = Journal(TJournalHttpPeriodiqueSimple::kSansHorodatage, false, 0);
  journal->SetEntete(u"ENTETE");
  journal->SetActif(true);
  journal->Tracer(u"un");
  // ../dehors leads to a file that exists one folder up, and the last name would become garde if
  // cut at its null character. Both files must survive the deletions.
  const StringView hostiles[] = {u"../dehors", u"",        u".",
                                 u"..",        u"a/garde", StringView(u"garde\0", 6)};
  for (const StringView nom : hostiles) {
    EXPECT_EQ(journal->GetCheminFichier(nom), u"");
    journal->SupprimerFichier(nom);
  }
  EXPECT_TRUE(std::filesystem::exists(FDossier / "Journaux/dehors.log"));
  EXPECT_TRUE(std::filesystem::exists(FDossier / "Journaux/Essai/garde.log"));
  EXPECT_EQ(journal->GetCheminFichier(u"garde"), Chemin("Journaux/Essai/garde.log"));
  EXPECT_EQ(journal->GetNomFichierCourant(), Chemin("Journaux/Essai/2026-12-13.log"));
  // The journal must not go on writing to the deleted file: the next line starts a new one, with
  // the header again and without "un".
  journal->SupprimerFichier(u"2026-12-13");
  EXPECT_FALSE(std::filesystem::exists(FDossier / "Journaux/Essai/2026-12-13.log"));
  journal->Tracer(u"deux");
  EXPECT_EQ(Contenu("Journaux/Essai/2026-12-13.log"), "ENTETE\r\ndeux\r\n");
  EXPECT_EQ(journal->GetTypeContenu(), u"text/plain");
}

}  // namespace
