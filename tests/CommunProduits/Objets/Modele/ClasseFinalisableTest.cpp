#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"

#include <string>
#include <thread>

#include "CommunProduits/Base/Exception.h"
#include "tests/Support/Support.h"

namespace {

std::string GOrdre;

struct A {
  static void Finaliser() { GOrdre += 'A'; }
};
struct B {
  static void Finaliser() { GOrdre += 'B'; }
};
struct C {
  static void Finaliser() { GOrdre += 'C'; }
};
struct D {
  static void Finaliser() { GOrdre += 'D'; }
};
struct Defaillant {
  static void Finaliser() {
    GOrdre += '!';
    throw Exception(u"échec");
  }
};
struct Reenregistrant {
  static void Finaliser() {
    GOrdre += 'R';
    TClasseFinalisable::EnregistrerPourFinalisation<Reenregistrant>(cfFinalisationPrecoce);
  }
};

class ClasseFinalisable : public ::testing::Test {
 protected:
  void SetUp() override {
    TClasseFinalisable::LibererListes();
    GOrdre.clear();
  }
  void TearDown() override { TClasseFinalisable::LibererListes(); }
};

TEST_F(ClasseFinalisable, LatePhaseRunsEarlyThenThreadThenLateListsLastRegisteredFirst) {
  TClasseFinalisable::EnregistrerPourFinalisation<A>(cfFinalisationPrecoce);
  TClasseFinalisable::EnregistrerPourFinalisation<B>(cfFinalisationPrecoce);
  TClasseFinalisable::EnregistrerPourFinalisation<C>(cfFinalisationTardive);
  TClasseFinalisable::EnregistrerPourFinalisation<D>(cfFinalisationThread);
  TClasseFinalisable::FinaliserTout(cfFinalisationTardive);
  EXPECT_EQ(GOrdre, "BADC");
}

TEST_F(ClasseFinalisable, EarlyPhaseNeverFinalisesTheLateListAndThreadPhaseOnlyItsOwn) {
  TClasseFinalisable::EnregistrerPourFinalisation<A>(cfFinalisationPrecoce);
  TClasseFinalisable::EnregistrerPourFinalisation<C>(cfFinalisationTardive);
  TClasseFinalisable::EnregistrerPourFinalisation<D>(cfFinalisationThread);
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  EXPECT_EQ(GOrdre, "AD");

  TClasseFinalisable::EnregistrerPourFinalisation<A>(cfFinalisationPrecoce);
  TClasseFinalisable::EnregistrerPourFinalisation<D>(cfFinalisationThread);
  TClasseFinalisable::FinaliserTout(cfFinalisationThread);
  EXPECT_EQ(GOrdre, "ADD");
  TClasseFinalisable::FinaliserTout(cfFinalisationTardive);
  EXPECT_EQ(GOrdre, "ADDAC");
}

TEST_F(ClasseFinalisable, ThreadListsArePerThread) {
  TClasseFinalisable::EnregistrerPourFinalisation<D>(cfFinalisationThread);
  std::thread autre([] { TClasseFinalisable::FinaliserTout(cfFinalisationThread); });
  autre.join();
  EXPECT_EQ(GOrdre, "");
  TClasseFinalisable::FinaliserTout(cfFinalisationThread);
  EXPECT_EQ(GOrdre, "D");
}

TEST_F(ClasseFinalisable, AnExceptionInAFinaliserIsSwallowedAndTheOthersRun) {
  TClasseFinalisable::EnregistrerPourFinalisation<A>(cfFinalisationPrecoce);
  TClasseFinalisable::EnregistrerPourFinalisation<Defaillant>(cfFinalisationPrecoce);
  EXPECT_NO_THROW(TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce));
  EXPECT_EQ(GOrdre, "!A");
}

TEST_F(ClasseFinalisable, AFinaliserThatReregistersItselfStopsAfterOneHundredReregistrations) {
  TClasseFinalisable::EnregistrerPourFinalisation<A>(cfFinalisationPrecoce);
  TClasseFinalisable::EnregistrerPourFinalisation<Reenregistrant>(cfFinalisationPrecoce);
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  EXPECT_EQ(GOrdre, std::string(101, 'R')) << "the list is abandoned, A included";
  GOrdre.clear();
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  EXPECT_EQ(GOrdre.substr(0, 1), "R") << "it stays listed";
}

}  // namespace
