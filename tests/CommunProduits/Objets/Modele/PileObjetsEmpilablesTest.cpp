#include "CommunProduits/Objets/Modele/PileObjetsEmpilables.h"

#include <string>

#include "tests/Support/Support.h"

namespace {

class TElement : public TObjetEmpilable {
 public:
  TElement(std::string& AJournal, char ANom) : FJournal(AJournal), FNom(ANom) {}
  ~TElement() override { FJournal += FNom; }
  char Nom() const { return FNom; }

 private:
  std::string& FJournal;
  char FNom;
};

std::string Depiler(TPileObjetsEmpilables& APile) {
  std::string ordre;
  TObjetEmpilable* objet = nullptr;
  while (APile.TryDepiler(objet)) {
    ordre += static_cast<TElement*>(objet)->Nom();
    delete objet;
  }
  return ordre;
}

TEST(PileObjetsEmpilables, IsFirstInFirstOutAndStopsAtTheExcludedHead) {
  std::string journal;
  TPileObjetsEmpilables pile;
  auto* a = new TElement(journal, 'a');
  pile.Empiler(a);
  pile.Empiler(new TElement(journal, 'b'));
  pile.Empiler(nullptr);
  TObjetEmpilable* objet = nullptr;
  EXPECT_FALSE(pile.TryDepiler(objet, a)) << "the head is excluded even though others follow";
  EXPECT_EQ(Depiler(pile), "ab");
  EXPECT_TRUE(pile.EstVide());
}

TEST(PileObjetsEmpilables, TransferMovesTheWholeChainAndEmptyTransfersChangeNothing) {
  std::string journal;
  TPileObjetsEmpilables source, cible;
  cible.TransfererDepuis(source);
  EXPECT_TRUE(cible.EstVide());

  source.Empiler(new TElement(journal, 'a'));
  source.Empiler(new TElement(journal, 'b'));
  cible.TransfererDepuis(source);
  EXPECT_TRUE(source.EstVide());
  cible.Empiler(new TElement(journal, 'c'));
  source.Empiler(new TElement(journal, 'd'));
  cible.TransfererDepuis(source);
  EXPECT_EQ(Depiler(cible), "abcd");
}

TEST(PileObjetsEmpilables, DestructionFreesWhatIsLeftInOrder) {
  std::string journal;
  {
    TPileObjetsEmpilables pile;
    pile.Empiler(new TElement(journal, 'a'));
    pile.Empiler(new TElement(journal, 'b'));
  }
  EXPECT_EQ(journal, "ab");
}

}  // namespace
