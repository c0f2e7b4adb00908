/*
 * Checks the text, type and source name of system journal entries. The fixture installs itself as
 * the process's journal writer, so whatever the code under test writes arrives in Ecrire and is
 * kept in Entrees as (source, type, text). One test goes through TJournalEvenementsWindows with a
 * category, a kind and two details; the others use TEventLogger directly for the source name and
 * the line ends.
 */
#include "CommunProduits/Application/JournalEvenements.h"

#include <gtest/gtest.h>

#include <tuple>

#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/JournalSysteme.h"

namespace {

// The system journal's writer, replaced by a recorder for the test's lifetime.
class JournalEvenements : public ::testing::Test, public IEcrivainJournalSysteme {
 protected:
  JournalEvenements() : FPrecedent(DefinirEcrivainJournalSysteme(this)) {}
  // The writer and the arguments are process-wide: without the restore, later writes would go to a
  // destroyed fixture, and later tests would see the invented executable path.
  ~JournalEvenements() override {
    DefinirEcrivainJournalSysteme(FPrecedent);
    TLigneDeCommande::DefinirArguments({CheminExecutable()});
  }

  void Ecrire(StringView ASource, uint32_t AType, StringView ATexte) override {
    Entrees.emplace_back(ASource, AType, ATexte);
  }

  std::vector<std::tuple<String, uint32_t, String>> Entrees;

 private:
  IEcrivainJournalSysteme* FPrecedent;
};

TEST_F(JournalEvenements, TheKindComparedExactlyGivesTheTypeTheTextHasOneLineADetail) {
  auto information = CreerReference<IInformationApplication, TInformationApplication>(
      u"QOV", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_AdminVevezo,
      TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
      kSourceEnvironnementAucune);
  // Set before the journal is created, because the expected source begins with this path's file
  // name, AdminVevezoQov.
  TLigneDeCommande::DefinirArguments({u"/opt/vevezo/AdminVevezoQov"});
  const auto journal = CreerReference<IJournalEvenements, TJournalEvenementsWindows>(*information);
  const String source = u"AdminVevezoQov " + information->GetMillesime();
  // Kinds are case-sensitive: "Avertissement" gives a warning, while "avertissement" and the empty
  // kind fall back to the error type.
  const struct {
    const char16_t* Categorie;
    const char16_t* Genre;
    uint32_t Type;
  } cas[] = {
      {u"Application", u"Avertissement", EVENTLOG_WARNING_TYPE},
      {u"Application", u"avertissement", EVENTLOG_ERROR_TYPE},
      {u"Sécurité", u"Informations", EVENTLOG_INFORMATION_TYPE},
      {u"Sécurité", u"SuccesSecurite", EVENTLOG_AUDIT_SUCCESS},
      {u"Sécurité", u"EchecSecurite", EVENTLOG_AUDIT_FAILURE},
      {u"Sécurité", u"ECHECSECURITE", EVENTLOG_ERROR_TYPE},
      {u"Sécurité", u"", EVENTLOG_ERROR_TYPE},
  };
  for (const auto& c : cas) {
    Entrees.clear();
    // The %s%n must come out unchanged, which shows that details are not treated as a format.
    journal->EcrireEvenement(c.Categorie, c.Genre, u"détail 1 %s%n", u"détail 2");
    ASSERT_EQ(Entrees.size(), 1u);
    EXPECT_EQ(Entrees[0],
              std::make_tuple(source, c.Type, String(c.Categorie) + u"\ndétail 1 %s%n\ndétail 2"))
        << EnUtf8(c.Genre);
  }
  Entrees.clear();
  journal->EcrireEvenement(u"Application", u"Informations", u"", u"");
  // Empty details keep their separators, so the category is followed by two line feeds.
  EXPECT_EQ(std::get<2>(Entrees.at(0)), u"Application\n\n");
  EXPECT_FALSE(journal->AfficherObservateurEvenements());
}

TEST_F(JournalEvenements, TheSourceIsTheFileNameWithoutFolderNorLastExtensionThenTheVintage) {
  // In "/opt/v.1/a.b.exe" the folder goes first, then ".exe" alone, leaving "a.b".
  const struct {
    const char16_t* Executable;
    const char16_t* Source;
  } cas[] = {
      {u"/opt/vevezo/VevezoQov", u"VevezoQov 2026"},
      {u"/opt/vevezo/VevezoQov.exe", u"VevezoQov 2026"},
      {u"/opt/v.1/a.b.exe", u"a.b 2026"},
      {u"VevezoQov", u"VevezoQov 2026"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TEventLogger(c.Executable, u"2026").NomSource(), c.Source) << EnUtf8(c.Executable);
}

TEST_F(JournalEvenements, CrLfBecomeLfTheLastLineEndDroppedLoneCrKept) {
  TEventLogger ecrivain(u"/opt/VevezoQov", u"2026");
  // "a\r\n\r\n" becomes "a\n\n", then loses one line feed, giving "a\n".
  const struct {
    const char16_t* Message;
    const char16_t* Texte;
  } cas[] = {
      {u"a\r\nb\r\n", u"a\nb"},
      {u"a\r\n\r\n", u"a\n"},
      {u"a\rb\n", u"a\rb"},
      {u"", u""},
  };
  for (const auto& c : cas) {
    Entrees.clear();
    ecrivain.LogMessage(c.Message, EVENTLOG_INFORMATION_TYPE, 10, 0);
    EXPECT_EQ(std::get<2>(Entrees.at(0)), c.Texte);
  }
}

}  // namespace
