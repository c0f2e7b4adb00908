/*
 * Checks how a dictionary of named post-read converters runs them and gathers their failures. Each
 * fake converter writes its name into a journal owned by the test, then throws or returns null.
 * The journal thus gives the run order, and the collected result gives the failures.
 */
#include "relay/base/Fichier/Convertisseurs.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/Support/Support.h"

namespace {

class TConvertisseurEssai : public TImplemente<TObjetInterfacable, IConvertisseurPostLecture> {
 public:
  KZ_CLASSE(TConvertisseurEssai, TObjetInterfacable)
  TConvertisseurEssai(String ANom, std::vector<String>& AJournal, bool AEchoue)
      : TImplemente(true), FNom(std::move(ANom)), FJournal(AJournal), FEchoue(AEchoue) {}

  IPtr<IResultat> TraiterPostLecture() override {
    // Recorded before the throw, so a converter that fails still shows up as having run.
    FJournal.push_back(FNom);
    if (FEchoue) throw Exception(FNom + u" a échoué");
    return nullptr;
  }

 private:
  String FNom;
  std::vector<String>& FJournal;
  bool FEchoue;
};

TEST(Convertisseurs, AConverterRunsOnceInOrderAndAFailureDoesNotStopTheOthers) {
  std::vector<String> journal;
  TDictionnaireConvertisseurs dictionnaire;
  EXPECT_TRUE(dictionnaire.AjouterConvertisseur(
      u"B", CreerReference<IConvertisseurPostLecture, TConvertisseurEssai>(u"B", journal, true)));
  EXPECT_TRUE(dictionnaire.AjouterConvertisseur(
      u"A", CreerReference<IConvertisseurPostLecture, TConvertisseurEssai>(u"A", journal, false)));
  const auto second =
      CreerReference<IConvertisseurPostLecture, TConvertisseurEssai>(u"B bis", journal, false);
  EXPECT_FALSE(dictionnaire.AjouterConvertisseur(u"B", second));
  EXPECT_NE(dictionnaire.Convertisseur(u"B"), second.get());
  // Accepted although it is no converter; it leaves no trace in the journal or the result.
  EXPECT_TRUE(dictionnaire.AjouterConvertisseur(u"sans", CreerReference<TObjetInterfacable>(true)));

  IPtr<IResultat> resultat;
  dictionnaire.TraiterPostLecture(resultat);
  // B before A is the order of adding, not of the names.
  EXPECT_EQ(journal, (std::vector<String>{u"B", u"A"}));
  ASSERT_TRUE(resultat);
  EXPECT_EQ(resultat->GetMessage(), kTitreConvertisseursPostLecture);
  ASSERT_EQ(resultat->NombreSousResultats(), 1);
  EXPECT_EQ(resultat->GetSousResultats()[0]->GetMessage(), u"B a échoué");
}

}  // namespace
