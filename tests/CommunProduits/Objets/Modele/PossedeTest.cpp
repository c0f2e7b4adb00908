#include "CommunProduits/Objets/Modele/Possede.h"

#include "tests/Support/Support.h"

namespace {

class ISonde : public IInterface {
 public:
  static constexpr TGUID IID{"{8C4E1F27-5A93-4D06-B2E7-19F3A6D0C485}"};
  using Parent = IInterface;
};

// Counts its destructions; owned, never self-freeing.
class TSonde : public TImplemente<TObjetInterfacable, ISonde> {
 public:
  KZ_CLASSE(TSonde, TObjetInterfacable)
  explicit TSonde(int& ADetruits) : TImplemente(false), FDetruits(ADetruits) {}

 protected:
  ~TSonde() override { ++FDetruits; }

 private:
  int& FDetruits;
};

class TSondeDerivee : public TSonde {
 public:
  KZ_CLASSE(TSondeDerivee, TSonde)
  using TSonde::TSonde;
};

TEST(Possede, TheHolderFreesAtOnceOrAtTheLastReferenceTakenMeanwhile) {
  int detruits = 0;
  { auto seul = CreerPossede<TSonde>(detruits); }
  EXPECT_EQ(detruits, 1);

  IPtr<ISonde> reference;
  {
    auto tenu = CreerPossede<TSonde>(detruits);
    reference = ReferenceVers<ISonde>(tenu.get());
  }
  EXPECT_EQ(detruits, 1) << "still referenced";
  reference.Vider();
  EXPECT_EQ(detruits, 2);
}

TEST(Possede, OwnershipMovesToAHolderOfTheBaseClassAndStaysWhole) {
  int detruits = 0;
  TPossede<TSonde> base;
  {
    auto derivee = CreerPossede<TSondeDerivee>(detruits);
    TSondeDerivee* const objet = derivee.get();
    base = std::move(derivee);
    EXPECT_FALSE(derivee);
    EXPECT_EQ(base.get(), objet);
  }
  EXPECT_EQ(detruits, 0);
  base.Vider();
  EXPECT_EQ(detruits, 1);
}

}  // namespace
