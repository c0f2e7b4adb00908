/*
 * Drives the JSON journal through its interface on a clock the tests can set, then compares the
 * files it leaves with the expected lines. A test that reads files keeps its journal in an inner
 * block: the reference is dropped at the closing brace, and the lines are read back after that.
 * Unless a test sets another time, the clock stands at 2025-03-07T14:05:09.123Z, which is where
 * the dates in file names and lines come from. Control traces are switched off where they would
 * add lines of their own to the expected ones.
 */
#include "relay/journaux/Journal.h"

#include <gtest/gtest.h>

#include <thread>

#include "relay/journaux/JournalJson.h"
#include "tests/relay/journaux/EssaiJournaux.h"

namespace {

class Journal : public EssaiJournaux {
 protected:
  // `AModele` is relative to the test's own folder, so journals of different tests don't meet on
  // disk. A star in it is replaced by the date, written as the period asks.
  IPtr<IJournal> Creer(const char16_t* ANom, const std::string& AModele,
                       TypePeriodicite APeriodicite = pQuotidien) {
    return CreerReference<IJournal, TJournalJson>(ANom, Chemin(AModele), APeriodicite);
  }
  // Turns both outcomes into one string to compare: the message of the `Exception` raised, or
  // `<rien>` when the action ends normally. Another type of exception isn't caught here and fails
  // the test.
  static String MessageDe(const std::function<void()>& AAction) {
    try {
      AAction();
    } catch (const Exception& e) {
      return e.Message();
    }
    return u"<rien>";
  }
};

class TAnonymisateurEssai final : public TImplemente<TObjetInterfacable, IAnonymisateur> {
 public:
  TAnonymisateurEssai() : TImplemente(true) {}
  // Puts the key in place of the value, so the output shows which values went through the
  // anonymiser and under which key: `poste` = `P1` comes out as `#poste`.
  String Anonymiser(StringView ACle, StringView) override { return u"#" + String(ACle); }
};

TEST_F(Journal, FilesAreNamedByPeriodAndPrefixInTheJournalsOwnFolder) {
  IPtr<IJournal> quotidien = Creer(u"Q", "Q/*.log");
  IPtr<IJournal> mensuel = Creer(u"M", "M/*.txt", pMensuel);
  // Without a period the name has no date, and a model without an extension gets `.log`:
  // `S/unique` with the prefix `siem-` gives `S/siem-unique.log`. The prefix goes before the file
  // name, not before the folder.
  IPtr<IJournal> sansDate = Creer(u"S", "S/unique", pAucune);
  EXPECT_EQ(quotidien->GetNomFichier(u""), Chemin("Q/2025-03-07.log"));
  EXPECT_EQ(quotidien->GetNomFichier(u"tolmar-"), Chemin("Q/tolmar-2025-03-07.log"));
  EXPECT_EQ(mensuel->GetNomFichier(u"siem-"), Chemin("M/siem-2025-03.txt"));
  EXPECT_EQ(sansDate->GetNomFichier(u"siem-"), Chemin("S/siem-unique.log"));
  EXPECT_EQ(MessageDe([&] { GetNomFichierALaDate(pAucune, 0, u"", u".log", u""); }),
            u"GetNomFichierALaDate : mauvaise periodicité");
  // With no period there is nothing to put in place of a star, so wildcards are refused, as is a
  // control character. The refusal comes when the journal is created, before any line is written.
  for (const char* modele : {"S/un*.log", "S/un?.log", "S/un\x01.log"})
    EXPECT_EQ(MessageDe([&] { Creer(u"Mauvais", modele, pAucune); }),
              u"Mauvais format fichier journal")
        << modele;
}

TEST_F(Journal, PairsBelowTheLevelAreNeverAddedAndInactiveOrFilteredEntriesWriteNothing) {
  {
    IPtr<IJournal> journal = Creer(u"Niveaux", "Niveaux/*.log");
    // Also suppresses the first line of a new file, which is why the expected content below starts
    // directly with the test's entries.
    journal->ActiverTracesControle(false);
    // The journal starts at the information level, so a debug entry is below it from its creation:
    // both this pair and the one added next are dropped, and the count stays 0.
    IPtr<IJournalObject> debug = journal->NouvelleEntree(lnDebug, u"cle", u"valeur");
    debug->Ajouter(u"n", 1);
    EXPECT_EQ(debug->GetCount(), 0);
    // The journal has not been activated yet: this entry is lost, not kept for later, and
    // `inactif` is absent from the file.
    journal->Error(journal->NouvelleEntree(lnError, u"inactif").get());
    journal->Activer(true);
    debug->Ecrire();
    // The level of the line is that of the call, not that of the entry: created at information, it
    // is written as `warning`.
    journal->Warning(journal->NouvelleEntree(lnInformation, u"ecrit au niveau warning").get());
    // The reverse case: the entry is created at error and so holds its pair, but it is written at
    // debug, below the journal's level, and dropped at that point.
    journal->Debug(journal->NouvelleEntree(lnError, u"filtre a l'ecriture").get());
    IPtr<IJournalObject> entree = journal->NouvelleEntree(lnError, u"cle", u"1");
    // `Ecrire` on the entry itself uses the level given at its creation, here error.
    entree->Ecrire();
    EXPECT_EQ(entree->GetCount(), 0) << "a written entry is emptied";
    // Because writing emptied it, the same object serves again: the third line holds `cle` = `2`
    // alone, without the earlier pair.
    entree->Ajouter(u"cle", u"2").Ecrire();
  }
  EXPECT_EQ(Lignes("Niveaux/2025-03-07.log"),
            (std::vector<std::string>{
                "{\"timestamp\":\"2025-03-07T14:05:09.123Z\",\"level\":\"warning\",\"fields\":"
                "{\"message\":\"ecrit au niveau warning\"}}",
                "{\"timestamp\":\"2025-03-07T14:05:09.123Z\",\"level\":\"error\",\"fields\":"
                "{\"cle\":\"1\"}}",
                "{\"timestamp\":\"2025-03-07T14:05:09.123Z\",\"level\":\"error\",\"fields\":"
                "{\"cle\":\"2\"}}"}));
}

TEST_F(Journal, ControlLinesFollowActivationAndLevelChangesOnlyWhenTheyChangeSomething) {
  {
    IPtr<IJournal> journal = Creer(u"Controle", "Controle/*.log");
    journal->Activer(true);
    // Already active, so no second activation line.
    journal->Activer(true);
    // This change is written, and at the information level: it is judged against the old level,
    // which lets it through, not against the new one, which would hide it.
    journal->SetNiveau(lnWarning);
    journal->SetNiveau(lnWarning);
    journal->SetNiveau(lnInformation);  // judged against warning: not written
    journal->ActiverTracesControle(false);
    // A real change of level, but control traces are now off, so it leaves no line.
    journal->SetNiveau(lnError);
  }
  const std::vector<std::string> lignes = Lignes("Controle/2025-03-07.log");
  // The three lines are the new file's first line, the activation and the one change of level. The
  // assertion is fatal because the lines are then read by index.
  ASSERT_EQ(lignes.size(), 3u);
  EXPECT_NE(lignes[1].find("\"event\":\"ActivationTrace\""), std::string::npos);
  EXPECT_EQ(lignes[2],
            "{\"timestamp\":\"2025-03-07T14:05:09.123Z\",\"event\":\"ChangementNiveauLog\","
            "\"level\":\"information\",\"fields\":{\"ancienNiveauLog\":\"information\","
            "\"nouveauNiveauLog\":\"warning\"}}");
}

TEST_F(Journal, CopiesGetTheirOwnLinesAndOnlyTheAskedOnesAreAnonymised) {
  {
    IPtr<IJournal> journal = Creer(u"Copies", "Copies/*.log");
    journal->ActiverTracesControle(false);
    journal->AjouterCopies(Copie(cjTolmar), false);
    // Adds to the copies asked for above without replacing them. Although `cjPrincipale` is in
    // this set, the main file is expected in clear below: the anonymising shows in the `siem-`
    // copy.
    journal->AjouterCopies(Copie(cjSiem) | Copie(cjPrincipale), true);
    journal->SetAnonymisateur(CreerReference<IAnonymisateur, TAnonymisateurEssai>());
    journal->Activer(true);
    journal->Information(journal->NouvelleEntree(lnInformation, u"poste", u"P1").get());
  }
  const std::string clair =
      "{\"timestamp\":\"2025-03-07T14:05:09.123Z\",\"level\":\"information\",\"fields\":"
      "{\"poste\":\"P1\"}}";
  EXPECT_EQ(Lignes("Copies/2025-03-07.log"), std::vector<std::string>{clair});
  EXPECT_EQ(Lignes("Copies/tolmar-2025-03-07.log"), std::vector<std::string>{clair});
  // The keys stay readable while the string values are replaced, the time stamp and level
  // included.
  EXPECT_EQ(Lignes("Copies/siem-2025-03-07.log"),
            std::vector<std::string>{"{\"timestamp\":\"#timestamp\",\"level\":\"#level\","
                                     "\"fields\":{\"poste\":\"#poste\"}}"});
}

TEST_F(Journal, AnAnonymisedCopyHidesEveryStringOfItsControlLinesButNotItsFirstLine) {
  {
    IPtr<IJournal> journal = Creer(u"Traces", "Traces/*.log");
    journal->AjouterCopies(Copie(cjSiem), true);
    journal->SetAnonymisateur(CreerReference<IAnonymisateur, TAnonymisateurEssai>());
    journal->Activer(true);
  }
  // Numbers are left as they are: `format` keeps its 0 in the second line, while the strings
  // around it become their keys.
  EXPECT_EQ(
      Lignes("Traces/siem-2025-03-07.log"),
      (std::vector<std::string>{
          "{\"event\":\"NouveauFichierLog\",\"level\":\"information\",\"version\":\"Traces "
          "v0.0.0\",\"format\":0}",
          "{\"timestamp\":\"#timestamp\",\"event\":\"#event\",\"level\":\"#level\",\"fields\":"
          "{\"niveauLogCourant\":\"#niveauLogCourant\"},\"version\":\"#version\",\"format\":0}",
          "{\"timestamp\":\"#timestamp\",\"event\":\"#event\",\"level\":\"#level\"}"}));
}

TEST_F(Journal, ALineBuiltInTheLastMillisecondOfADayLandsInThatDaysFile) {
  FHorloge.DefinirUTCMs(MsCalendrier(2025, 3, 7, 23, 59, 59, 999));
  {
    IPtr<IJournal> journal = Creer(u"Minuit", "Minuit/*.log");
    journal->ActiverTracesControle(false);
    journal->Activer(true);
    journal->Error(journal->NouvelleEntree(lnError).get());
    // From 23:59:59.999 two milliseconds lead to 00:00:00.001 on 8 March. Both lines are accepted
    // by the same journal, and each goes to the file of its own time stamp, not to that of the
    // moment the journal closes.
    FHorloge.Avancer(2);
    journal->Error(journal->NouvelleEntree(lnError).get());
  }
  EXPECT_EQ(
      Lignes("Minuit/2025-03-07.log"),
      std::vector<std::string>{"{\"timestamp\":\"2025-03-07T23:59:59.999Z\",\"level\":\"error\"}"});
  EXPECT_EQ(
      Lignes("Minuit/2025-03-08.log"),
      std::vector<std::string>{"{\"timestamp\":\"2025-03-08T00:00:00.001Z\",\"level\":\"error\"}"});
}

TEST_F(Journal, TimeStampsAndFileNamesHoldToTheEndsOfTheCalendar) {
  {
    IPtr<IJournal> journal = Creer(u"Bornes", "Bornes/*.log");
    journal->ActiverTracesControle(false);
    journal->Activer(true);
    // Before the calendar the entry is lost, and nothing raises.
    for (const int64_t instant :
         {int64_t(0), MsCalendrier(9999, 12, 31, 23, 59, 59, 999), int64_t(-1)}) {
      // Instant 0 is 1601-01-01T00:00:00.000Z, the first the calendar holds, and the second value
      // is the last millisecond of 9999. The instant -1 falls just before the first.
      FHorloge.DefinirUTCMs(instant);
      journal->Error(journal->NouvelleEntree(lnError).get());
    }
  }
  EXPECT_EQ(
      Lignes("Bornes/1601-01-01.log"),
      std::vector<std::string>{"{\"timestamp\":\"1601-01-01T00:00:00.000Z\",\"level\":\"error\"}"});
  EXPECT_EQ(
      Lignes("Bornes/9999-12-31.log"),
      std::vector<std::string>{"{\"timestamp\":\"9999-12-31T23:59:59.999Z\",\"level\":\"error\"}"});
  // Exactly two entries in the folder: the line lost at -1 did not create a file under some other
  // name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FDossier / "Bornes"), {}), 2);
}

TEST_F(Journal, ANameIsRegisteredOncePerThreadAndFreedWithItsJournal) {
  IPtr<IJournal> journal = Creer(u"Unique", "Unique/*.log");
  EXPECT_EQ(TSingletonDictionnaireJournaux::GetJournal(u"Unique"), journal.get());
  EXPECT_EQ(MessageDe([&] { Creer(u"Unique", "Autre/*.log"); }),
            u"Impossible d'ajouter le journal au dictionnaire.Nom du journal déjà existant");
  EXPECT_EQ(TSingletonDictionnaireJournaux::GetJournal(u"Unique"), journal.get())
      << "the refused journal unregistered nothing";
  String autreThread = u"<rien>";
  // The registry belongs to the thread, so the same name is free in another one. The result is
  // read after `join`, once the thread can no longer write to it.
  std::thread([&] {
    autreThread = MessageDe([&] { Creer(u"Unique", "AutreThread/*.log"); });
  }).join();
  EXPECT_EQ(autreThread, u"<rien>");
  // Drops the test's reference, which ends the journal and frees its name; the lookup then gives
  // null and the name can be taken again.
  journal = nullptr;
  EXPECT_EQ(TSingletonDictionnaireJournaux::GetJournal(u"Unique"), nullptr);
  EXPECT_TRUE(Creer(u"Unique", "Unique/*.log"));
}

}  // namespace
