/*
 * Checks the exception journal, the lookup of statistics files by day and the disconnection
 * journal, using the manual clock of EssaiJournaux so that file names and timestamps are known in
 * advance. Where a test reads exceptions back, the journal is created in an inner block and
 * released before the file is opened.
 */
#include "relay/journaux/JournalException.h"

#include <gtest/gtest.h>

#include <regex>

#include "CommunProduits/Serialisation/Resultats.h"
#include "relay/journaux/JournalGestionDeconnexions.h"
#include "relay/journaux/JournalJsonStats.h"
#include "tests/relay/journaux/EssaiJournaux.h"

namespace {

using JournalException = EssaiJournaux;

// Wraps a message as an IResultat, so that the same helper builds the main error and its nested
// details.
IPtr<IResultat> Erreur(const char16_t* AMessage) {
  return CreerReference<IErreur, TErreur>(String(AMessage));
}

TEST_F(JournalException, AnExceptionIsOneLineWithItsResultsDetailsAndAnAbortNone) {
  {
    // The block ends the journal's life before the file is read, so its lines are there to be
    // counted.
    IPtr<IJournalException> journal =
        CreerReference<IJournalException, TJournalException>(Dossier());
    try {
      // Traced like the others but expected to leave nothing: three calls below, two lines in the
      // file.
      throw EAbort(u"silencieux");
    } catch (const std::exception& e) {
      journal->TracerException(e, u"Abandon");
    }
    IPtr<IResultat> resultat = Erreur(u"Échec \"général\"");
    // The details are appended to the main message in the order they are added, as "(Détail : un -
    // deux)".
    resultat->AjouterSousResultat(Erreur(u"un").get());
    resultat->AjouterSousResultat(Erreur(u"deux").get());
    try {
      throw EResultat(resultat);
    } catch (const std::exception& e) {
      // The line break in the context must come out escaped, otherwise one exception would spread
      // over several lines.
      journal->TracerException(e, u"Chargement\r\n");
    }
    journal->TracerAnomalie(u"Etat", u"incoherent");
  }
  const std::vector<std::string> lignes = Lignes("JournalExceptions/2025-03.log");
  ASSERT_EQ(lignes.size(), 2u);
  // A pattern is used because the exception's address changes from run to run; everything else is
  // fixed.
  EXPECT_TRUE(std::regex_match(
      lignes[0],
      std::regex(
          "\\{\"timestamp\":\"2025-03-07T14:05:09.123Z\",\"level\":\"error\",\"fields\":"
          "\\{\"message\":\"ExceptionInattendue\",\"contexte\":\"Chargement\\\\r\\\\n\","
          "\"exceptionClass\":\"EResultat\",\"exceptionAddr\":\"[^\"]+\","
          "\"exceptionMessage\":\"Échec \\\\\"général\\\\\" \\(Détail : un - deux\\)\"\\}\\}")))
      << lignes[0];
  EXPECT_EQ(lignes[1],
            "{\"timestamp\":\"2025-03-07T14:05:09.123Z\",\"level\":\"error\",\"fields\":{"
            "\"message\":\"Anomalie\",\"contexte\":\"Etat\",\"description\":\"incoherent\"}}");
}

TEST_F(JournalException, StatisticsFilesAreTheMainFilesOfTheAskedUTCDay) {
  IPtr<IJournal> journal = CreerReference<IJournal, TJournalJsonStats>(
      u"EvenementsTcp", Chemin("EvenementsTCP/*.log"), u"Categorie", pQuotidien);
  IPtr<IFournisseurLogStatistiques> fournisseur = Supports<IFournisseurLogStatistiques>(journal);
  ASSERT_TRUE(fournisseur);
  EXPECT_EQ(fournisseur->GetCategorie(), u"Categorie");
  // The number counts days back from the clock's date, 7 March: 1 gives the 6th and -1 the 8th.
  // The name for the 8th is returned although that day has not come.
  for (auto [jours, attendu] : {std::pair{0, "2025-03-07"}, {1, "2025-03-06"}, {-1, "2025-03-08"}})
    EXPECT_EQ(fournisseur->GetFichiers(u"", jours),
              std::vector<String>{Chemin(std::string("EvenementsTCP/") + attendu + ".log")});
}

TEST_F(JournalException, TheDisconnectionJournalWritesOnlyOnceActivated) {
  IPtr<TJournalGestionDeconnexions> journal(Creer<TJournalGestionDeconnexions>(Dossier()));
  const TGUID source = *TGUID::Analyser(u"{00000000-0000-0000-0000-0000000000AB}");
  const TGUID interlocuteur = *TGUID::Analyser(u"{11111111-2222-3333-4444-555555555555}");
  // Called while the journal is still inactive: not even its folder may appear.
  journal->TracerNotification(interlocuteur);
  EXPECT_FALSE(Existe("GestionDeconnexions"));
  journal->SetActif(true);
  journal->TracerDemarrerSurveillance(false, source, interlocuteur, u"fin");
  // The file's name is not assumed; the first entry of the folder is taken and made relative,
  // because Lignes() expects a path under FDossier.
  const std::filesystem::directory_iterator fichiers(FDossier / "GestionDeconnexions");
  const std::filesystem::path fichier = fichiers->path();
  const std::vector<std::string> lignes =
      Lignes(std::filesystem::relative(fichier, FDossier).string());
  // The traced call is the second line; the first is counted but its text is not checked.
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_TRUE(std::regex_match(
      lignes[1],
      std::regex("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d:\\d{3} : "
                 "TGestionDeconnexions\\.TAbonneInterlocuteursClient\\.DemarrerSurveillance \\(de "
                 "\"\\{00000000-0000-0000-0000-0000000000AB\\}\" sur l'interlocuteur "
                 "\"\\{11111111-2222-3333-4444-555555555555\\}\"\\) fin")))
      << lignes[1];
}

}  // namespace
