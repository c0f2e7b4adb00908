#include "CommunProduits/Objets/Modele/CycleDeVie.h"

#include <string>

#include "CommunProduits/Base/Exception.h"
#include "tests/Support/Support.h"

namespace {

std::string GJournal;
TypeProcedureInitialisation GPrecedente = nullptr;

void PremiereInitialisation() { GJournal += '1'; }
void SecondeInitialisation() {
  if (GPrecedente) GPrecedente();
  GJournal += '2';
}

TEST(CycleDeVie, DeferredInitialisationRunsChainedProceduresOnce) {
  GJournal.clear();
  InstallerInitialisationDifferee(&PremiereInitialisation);
  GPrecedente = InstallerInitialisationDifferee(&SecondeInitialisation);
  ExecuterInitialisationDifferee();
  ExecuterInitialisationDifferee();
  EXPECT_EQ(GJournal, "12");
}

TEST(CycleDeVie, ModulesAreFinalisedInReverseAndAFailedOneIsNot) {
  static std::string journal;
  journal.clear();
  const TModule a{"A", [] { journal += "+a"; }, [] { journal += "-a"; }};
  const TModule b{"B", [] { journal += "+b"; }, [] { journal += "-b"; }};
  const TModule echec{"Echec", [] { throw Exception(u"échec"); }, [] { journal += "-e"; }};
  { TModulesProgramme modules{a, b}; }
  EXPECT_EQ(journal, "+a+b-b-a");
  journal.clear();
  EXPECT_THROW(TModulesProgramme({a, echec, b}), Exception);
  EXPECT_EQ(journal, "+a-a");
}

}  // namespace

namespace {

TEST(TamponEvaluationsDebogueur, KeepsTextsByNumberAndRefusesThemOnceDestroyed) {
  EXPECT_EQ(TTamponEvaluationsDebogueur::AjouterEvaluation(u""), 0);
  const int32_t premier = TTamponEvaluationsDebogueur::AjouterEvaluation(u"table: 3 articles");
  const int32_t second = TTamponEvaluationsDebogueur::AjouterEvaluation(u"index: 2");
  EXPECT_GT(premier, 0);
  EXPECT_EQ(second, premier + 1);
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(premier), u"table: 3 articles");
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(0), u"");
  EXPECT_THROW(TTamponEvaluationsDebogueur::GetEvaluation(second + 1000), EListError);
  EXPECT_EQ(TTamponEvaluationsDebogueur::TailleEvaluation(
                TTamponEvaluationsDebogueur::AjouterEvaluation(u"It's")),
            7);

  // Destruction is for the program's end: check it in a child process.
  EXPECT_EXIT(
      {
        TTamponEvaluationsDebogueur::Detruire();
        try {
          TTamponEvaluationsDebogueur::AjouterEvaluation(u"trop tard");
        } catch (const Exception& e) {
          std::exit(e.Message() == u"Le tampon d'évaluations a déjà été détruit." ? 0 : 1);
        }
        std::exit(2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
