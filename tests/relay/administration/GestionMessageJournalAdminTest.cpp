/*
 * Checks that message boxes sent to a journal-backed message handler come back as trace events,
 * are echoed on standard error and return 1 at once.
 */
#include "relay/administration/GestionMessageJournalAdmin.h"

#include <gtest/gtest.h>

#include "tests/relay/securite/JournalOperationsEssai.h"

TEST(GestionMessageJournalAdmin, EveryMessageBecomesATraceEventAnsweredOne) {
  ::testing::internal::CaptureStderr();
  const auto journal = CreerReference<TJournalOperationsEssai>();
  const auto messages = CreerReference<IGestionMessageSimple, TGestionMessageJournalAdmin>(
      IPtr<IAdminJournalEvenement>(journal.get()), 1);
  EXPECT_EQ(messages->AfficherMessage(true, u"Texte", u"Titre", kGenreMessageErreur, kBoutonsOuiNon,
                                      nullptr, false, false, 0, 0),
            1);
  EXPECT_EQ(messages->AfficherMessageAvecDelai(u"Sans titre", u"", 3000, 0, kBoutonFermer, 0, 0, 0),
            1);
  // The journal joins title and text with a hyphen even when the title is empty, hence "-Sans
  // titre"; standard error drops its " : " in that case.
  EXPECT_EQ(journal->Evenements,
            (std::vector<std::string>{"TRACE/0 Titre-Texte", "TRACE/0 -Sans titre"}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Titre : Texte\nSans titre\n")
      << "the journal's separator stays out of standard error";
  EXPECT_TRUE(messages->GetOption());
}
