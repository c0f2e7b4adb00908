/*
 * Runs the journal's writing thread on a clock that moves when the test moves it, then checks the
 * rules that choose which old files are deleted. `AttendreSommeils(n)` waits until the writer has
 * gone to sleep n times; a test calls it before moving the clock or reading files, so that the
 * thread is at a known point. Lines are queued, gathered into a batch and written in one pass.
 * Emptying or leaving the owner of the writer runs a last pass without waiting for the batch
 * delay. The purge tests build dated files and look at either the list to delete or what a pass
 * leaves.
 */
#include "relay/journaux/ThreadJournalAsync.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "CommunProduits/Plateforme/Fichiers.h"
#include "tests/Support/PannesEcritures.h"
#include "tests/relay/journaux/EssaiJournaux.h"

namespace {

class ThreadJournalAsync : public EssaiJournaux {
 protected:
  TPossede<TThreadJournalAsync> Demarrer() {
    TPossede<TThreadJournalAsync> ecrivain = CreerPossede<TThreadJournalAsync>();
    // Set before the thread starts. It heads a file that is new or empty when the line queued for
    // it was passed with `true`; with `false` a new file gets no such line.
    ecrivain->SetTracePremiereLigne(u"premiere");
    ecrivain->Demarrer();
    return ecrivain;
  }
};

TEST_F(ThreadJournalAsync, LinesQueuedWithinOneSecondOfTheFirstAreWrittenInOnePass) {
  TPossede<TThreadJournalAsync> ecrivain = Demarrer();
  const String fichier = Chemin("lot/jour.log");
  AttendreSommeils(1);  // idle, without limit
  ecrivain->AjouterTrace(u"0ms", fichier, true);
  // The second sleep is the batch wait, begun by the first line. Later lines join this batch and
  // don't restart the wait.
  AttendreSommeils(2);
  FHorloge.Avancer(100);
  ecrivain->AjouterTrace(u"100ms", fichier, false);
  FHorloge.Avancer(800);
  ecrivain->AjouterTrace(u"900ms", fichier, false);
  // 100 + 800 + 100 brings the clock to exactly 1000 ms after the first line, when the batch is
  // still waiting; one more millisecond ends it.
  FHorloge.Avancer(100);
  EXPECT_FALSE(Existe("lot/jour.log")) << "written before its batch ended";
  FHorloge.Avancer(1);
  AttendreSommeils(3);  // idle again: the pass is over
  // A sleep of 0 is the idle wait without limit, and 1000 is the batch wait.
  EXPECT_EQ(FHorloge.Sommeils(), (std::vector<int64_t>{0, 1000, 0})) << "one wait covers the batch";
  EXPECT_EQ(Lignes("lot/jour.log"),
            (std::vector<std::string>{"premiere", "0ms", "100ms", "900ms"}));

  std::filesystem::remove(FDossier / "lot/jour.log");
  ecrivain->AjouterTrace(u"apres", fichier, true);
  ecrivain.Vider();  // the last pass
  EXPECT_EQ(Lignes("lot/jour.log"), (std::vector<std::string>{"premiere", "apres"}))
      << "a file removed by hand is made again with its first line";
}

TEST_F(ThreadJournalAsync, AFileHeldByAnotherWriterKeepsItsLinesForTheNextPass) {
  const String bloque = Chemin("bloque.log");
  const String libre = Chemin("libre.log");
  uint32_t erreur = 0;
  // An open handle that refuses write sharing plays the part of another writer, until `verrou` is
  // reset.
  auto verrou = TFichier::Ouvrir(bloque, TypeOuvertureFichier::Creation,
                                 TypePartageFichier::RefuserEcriture, erreur);
  ASSERT_TRUE(verrou) << erreur;
  TSignalementsRecus signalements;
  TPossede<TThreadJournalAsync> ecrivain = Demarrer();
  AttendreSommeils(1);
  // The blocked file is queued first, which shows that its refusal doesn't stop the other file of
  // the same pass from being written.
  ecrivain->AjouterTrace(u"refusee", bloque, false);
  ecrivain->AjouterTrace(u"un", libre, false);
  AttendreSommeils(2);
  FHorloge.Avancer(1001);
  AttendreSommeils(3);  // the next try's wait
  // With lines still pending, the writer sleeps for a batch delay and tries again, where an empty
  // queue would give the idle wait of 0.
  EXPECT_EQ(FHorloge.Sommeils().back(), TThreadJournalAsync::kDelaiLotMs);
  EXPECT_EQ(Lignes("libre.log"), std::vector<std::string>{"un"});
  verrou.reset();
  // Queued behind the refused line, so the last pass must write both in that order, and must not
  // write `un` a second time to the free file.
  ecrivain->AjouterTrace(u"suivante", bloque, false);
  ecrivain->AjouterTrace(u"deux", libre, false);
  ecrivain.Vider();
  EXPECT_EQ(Lignes("bloque.log"), (std::vector<std::string>{"refusee", "suivante"}));
  EXPECT_EQ(Lignes("libre.log"), (std::vector<std::string>{"un", "deux"}));
  EXPECT_EQ(signalements.Textes().size(), 2u) << "the failure, then its end";
}

// A file system that fills up or fails at the Nth write, writes cut short: no line is written in
// part, the failure is told once whatever the number of passes, and once the writes pass again
// every line comes out whole and in order.
TEST_F(ThreadJournalAsync, FailedWritesLeaveWholeLinesAreToldOnceAndLoseNothing) {
  for (const TypePanneEcriture& panne : kPannesEcriture) {
    // The distance from the start of the array is the index, so each failure has a file of its
    // own: `panne-0.log`, `panne-1.log` and so on.
    const std::string nom = "panne-" + std::to_string(&panne - kPannesEcriture) + ".log";
    SCOPED_TRACE(nom);
    const String fichier = Chemin(nom);
    TSignalementsRecus signalements;
    // Counted before the writer starts: its first sleep may come before the next line.
    const size_t sommeils = FHorloge.Sommeils().size();
    TPossede<TThreadJournalAsync> ecrivain = Demarrer();
    AttendreSommeils(sommeils + 1);
    {
      // The failures last as long as this object. The inner block ends before the writer is
      // emptied, so the last pass finds working writes.
      TPannesEcritures pannes(panne);
      ecrivain->AjouterTrace(u"{\"un\":1}", fichier, true);
      ecrivain->AjouterTrace(u"{\"deux\":2}", fichier, true);
      // Counting from `sommeils`: +1 is the idle wait, +2 the batch wait, +3 the wait after the
      // first failed pass and +4 the wait after the next one.
      AttendreSommeils(sommeils + 2);
      FHorloge.Avancer(TThreadJournalAsync::kDelaiLotMs + 1);
      AttendreSommeils(sommeils + 3);
      // Even the first line is gone, although it heads the batch; otherwise the retry would find a
      // file with content and leave it out or write it twice.
      EXPECT_TRUE(Lignes(nom).empty()) << "no part of the batch stays";
      // Joins the two lines still pending while the failure stands, so the final order shows that
      // retried lines keep their place ahead of newer ones.
      ecrivain->AjouterTrace(u"{\"trois\":3}", fichier, true);
      FHorloge.Avancer(TThreadJournalAsync::kDelaiLotMs + 1);
      AttendreSommeils(sommeils + 4);
    }
    ecrivain.Vider();
    EXPECT_EQ(Lignes(nom), (std::vector<std::string>{"premiere", "{\"un\":1}", "{\"deux\":2}",
                                                     "{\"trois\":3}"}));
    const std::vector<std::string> textes = signalements.Textes();
    // Two reports cover the whole sequence, one for the failure and one for the recovery, though
    // the writer made several passes.
    ASSERT_EQ(textes.size(), 2u);
    EXPECT_NE(textes[0].find(nom + " impossible"), std::string::npos) << textes[0];
    EXPECT_NE(textes[1].find(nom + " rétablie"), std::string::npos) << textes[1];
  }
}

TEST_F(ThreadJournalAsync, AFileEndingInsideALineHasItEndedBeforeTheNextLine) {
  // The file stops after `{"coup` with no line end. The writer closes that line and keeps it as it
  // is. It adds no first line despite the `true` below, because the file already has content.
  std::ofstream(FDossier / "coupe.log", std::ios::binary) << "{\"avant\":1}\r\n{\"coup";
  {
    TPossede<TThreadJournalAsync> ecrivain = Demarrer();
    ecrivain->AjouterTrace(u"{\"apres\":2}", Chemin("coupe.log"), true);
  }
  EXPECT_EQ(Lignes("coupe.log"),
            (std::vector<std::string>{"{\"avant\":1}", "{\"coup", "{\"apres\":2}"}));
}

TEST_F(ThreadJournalAsync, ABatchAboveTheMemoryBoundIsWrittenAtOnce) {
  TPossede<TThreadJournalAsync> ecrivain = Demarrer();
  AttendreSommeils(1);
  // A single line long enough to reach the bound by itself, so the pass must start without the
  // batch delay; the unchanged tick checks this below.
  const String grande(TThreadJournalAsync::kOctetsPassageImmediat, u'x');
  ecrivain->AjouterTrace(grande, Chemin("gros.log"), false);
  AttendreRepos(2);  // idle again without any time passing
  EXPECT_EQ(FHorloge.Tick(), kTickDepart);
  // The `x` characters take one byte each in UTF-8, and the 2 is the line's CR LF. No first line
  // is counted, as the line was queued with `false`.
  EXPECT_EQ(std::filesystem::file_size(FDossier / "gros.log"), grande.size() + 2);
}

TEST_F(ThreadJournalAsync, LinesAreWrittenInOrderAndMadeUtf8EachOnItsOwn) {
  constexpr size_t kBloc = TThreadJournalAsync::kTailleBloc;
  const String fichier = Chemin("utf8.log");
  const String pleine(kBloc - 2, u'x');  // with its CR LF, a whole block
  const String longue(kBloc + 5, u'y');  // longer than a block
  {
    TPossede<TThreadJournalAsync> ecrivain = Demarrer();
    ecrivain->AjouterTrace(u"d\u00e9but", fichier, true);
    ecrivain->AjouterTrace(pleine, fichier, true);
    // A lone high surrogate ending a line and a lone low one starting the next stay apart.
    ecrivain->AjouterTrace(u"a\xD83D", fichier, true);
    // Converted together, D83D and DE00 would make U+1F600, the character of the last line. Apart,
    // each half becomes U+FFFD, the bytes EF BF BD.
    ecrivain->AjouterTrace(u"\xDE00z", fichier, true);
    ecrivain->AjouterTrace(longue, fichier, true);
    ecrivain->AjouterTrace(u"\U0001F600", fichier, true);
  }
  // The literal after `\xA9` is split because `b` is a hexadecimal digit and would otherwise be
  // read as part of the escape.
  EXPECT_EQ(Lignes("utf8.log"),
            (std::vector<std::string>{"premiere",
                                      "d\xC3\xA9"
                                      "but",
                                      EnUtf8(pleine), "a\xEF\xBF\xBD", "\xEF\xBF\xBDz",
                                      EnUtf8(longue), "\xF0\x9F\x98\x80"}));
}

// A folder of daily files, oldest first, each given its date as last write.
class PurgeJournal : public EssaiJournaux {
 protected:
  void CreerFichiers(const std::string& APrefixe, int ANombre, off_t ATaille) {
    for (int i = 0; i < ANombre; ++i) {
      const std::string nom = APrefixe + Jour(i) + ".log";
      const std::string chemin = (FDossier / nom).string();
      std::ofstream(chemin).close();
      // Gives the empty file its size without writing any data, which keeps ten files of 1 MiB
      // cheap to make.
      ASSERT_EQ(truncate(chemin.c_str(), ATaille), 0);
      // Access and write times are a day apart from one index to the next, so a higher index is
      // also a newer file.
      const timeval dates[2] = {{1700000000 + i * 86400, 0}, {1700000000 + i * 86400, 0}};
      ASSERT_EQ(utimes(chemin.c_str(), dates), 0);
    }
  }
  // The i-th of ten days ending on the clock's 2025-03-07.
  static std::string Jour(int AIndice) {
    // Valid for indices 0 to 9: 0 to 2 give 26 to 28 February, 3 gives 2025-03-01 and 9 gives
    // 2025-03-07.
    char texte[32];
    snprintf(texte, sizeof texte, "2025-0%d-%02d", AIndice < 3 ? 2 : 3,
             AIndice < 3 ? 26 + AIndice : AIndice - 2);
    return texte;
  }
  // Builds a step with one size rule per limit, in KiB, and returns the names it would delete.
  // Nothing is deleted, so a test can ask several times about the same files. Sorting makes the
  // comparison independent of the listing order.
  std::vector<std::string> APurger(int32_t AMinimum, std::vector<int32_t> ALimitesKo) {
    TypeEtatJournal etape{Dossier(), u".log", u"", pQuotidien, AMinimum, {}};
    for (int32_t limite : ALimitesKo)
      etape.Purgateurs.push_back(CreerReference<IPurgateur, TPurgateurTailleTotale>(limite));
    std::vector<std::string> noms;
    for (const String& chemin : ListerFichiersAPurger(etape))
      noms.push_back(std::filesystem::path(EnUtf8(chemin)).filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
  }
  // The range is half open: `ADebut` is included, `AFin` is not.
  static std::vector<std::string> Jours(const std::string& APrefixe, int ADebut, int AFin) {
    std::vector<std::string> noms;
    for (int i = ADebut; i < AFin; ++i) noms.push_back(APrefixe + Jour(i) + ".log");
    return noms;
  }
};

TEST_F(PurgeJournal, TheNewestFilesWithinTheLimitAndTheProtectedOnesStay) {
  CreerFichiers("", 10, 1 << 20);
  ASSERT_EQ(Jour(9), "2025-03-07");
  // Files are 1 MiB, so 4096 KiB holds the four newest, but the minimum of 5 protects one more:
  // indices 0 to 4 go. With a minimum of 2 the limit decides, four stay and 0 to 5 go.
  EXPECT_EQ(APurger(5, {4096}), Jours("", 0, 5));
  EXPECT_EQ(APurger(2, {4096}), Jours("", 0, 6));
  EXPECT_EQ(APurger(5, {}), std::vector<std::string>{}) << "no rule deletes nothing";
  EXPECT_EQ(APurger(0, {0}), Jours("", 0, 9)) << "today's file always stays";
  // With -1 for both values nothing is listed, whereas 0 for both lists nine files.
  EXPECT_EQ(APurger(-1, {-1}), std::vector<std::string>{});
}

TEST_F(PurgeJournal, TheWriterRunsOnlyTheLastStepQueuedBeforeItsPass) {
  CreerFichiers("", 10, 1 << 20);
  TPossede<TThreadJournalAsync> ecrivain = CreerPossede<TThreadJournalAsync>();
  ecrivain->Demarrer();
  const auto etape = [&](int32_t AMinimum, int32_t ALimiteKo) {
    return TypeEtatJournal{
        Dossier(),  u".log",  u"",
        pQuotidien, AMinimum, {CreerReference<IPurgateur, TPurgateurTailleTotale>(ALimiteKo)}};
  };
  // Run by itself, this step would leave only today's file. Five files remain at the end, so the
  // second step replaced it and the two did not add up.
  ecrivain->AjouterEtapePurge(etape(0, 0));
  ecrivain->AjouterEtapePurge(etape(5, 4096));
  ecrivain.Vider();
  std::vector<std::string> restants;
  for (const auto& entree : std::filesystem::directory_iterator(FDossier))
    restants.push_back(entree.path().filename().string());
  std::sort(restants.begin(), restants.end());
  EXPECT_EQ(restants, Jours("", 5, 10));
}

TEST_F(PurgeJournal, CopiesAreCountedApartFromTheMainFiles) {
  CreerFichiers("", 10, 1 << 20);
  CreerFichiers("tolmar-", 10, 1 << 20);
  std::vector<std::string> attendus = Jours("", 0, 7);
  for (const std::string& copie : Jours("tolmar-", 0, 7)) attendus.push_back(copie);
  std::sort(attendus.begin(), attendus.end());
  // The minimum is counted per prefix but the size is shared. The 4 MiB are used up by four files
  // of both sets together, two days' worth, so it is the minimum of 3 that keeps three of each.
  // With a limit per set, four of each would stay.
  EXPECT_EQ(APurger(3, {4096}), attendus);
}

TEST(PurgateurTailleTotale, LimitsOfTwoGibibytesAndMoreStayLimits) {
  // The file is 3 GiB; the shift is done in 64 bits because 3 << 30 overflows an `int`.
  const std::vector<TypeInfosFichier> fichiers = {{u"a.log", 0, int64_t(3) << 30}};
  TPurgateurTailleTotale purgateur(4 << 20);  // 4 GiB in KiB
  EXPECT_TRUE(purgateur.DonnerFichiersAPurger(u"", fichiers).empty());
  // 2 << 20 KiB is 2 GiB, or 2^31 bytes, one more than a signed 32-bit integer holds. It must
  // still act as a limit, and the 3 GiB file exceeds it.
  EXPECT_EQ(TPurgateurTailleTotale(2 << 20).DonnerFichiersAPurger(u"", fichiers).size(), 1u);
}

}  // namespace
