#include "CommunProduits/Objets/Modele/ObjetInterfacableExtensible.h"

#include "tests/Support/Support.h"

namespace {

class IFabrique : public IInterface {
 public:
  static constexpr TGUID IID{"{F0000000-0000-0000-0000-0000000000F0}"};
  using Parent = IInterface;
  virtual int Fabriquer() = 0;
};

class TFabrique : public TImplemente<TObjetInterfacable, IFabrique> {
 public:
  KZ_CLASSE(TFabrique, TObjetInterfacable)
  explicit TFabrique(int& ADetruits) : TImplemente(true), FDetruits(ADetruits) {}
  int Fabriquer() override { return 42; }

 protected:
  ~TFabrique() override { ++FDetruits; }

 private:
  int& FDetruits;
};

class TExtensible : public TObjetInterfacableExtensible {
 public:
  KZ_CLASSE(TExtensible, TObjetInterfacableExtensible)
  explicit TExtensible(int& ADetruits) : TObjetInterfacableExtensible(true), FDetruits(ADetruits) {}

 protected:
  ~TExtensible() override { ++FDetruits; }

 private:
  int& FDetruits;
};

TEST(ObjetInterfacableExtensible, DelegateLivesAndDiesWithTheExtensibleObject) {
  int fabriquesDetruites = 0, extensiblesDetruits = 0;
  auto extensible = CreerReference<IInterfaceExtensible, TExtensible>(extensiblesDetruits);
  {
    auto fabrique = CreerReference<IAvecConteneur, TFabrique>(fabriquesDetruites);
    EXPECT_TRUE(extensible->AjouterInterfaceDeleguee(IFabrique::IID, fabrique.get()));
    // A query on the delegate is answered by the extensible object, and the other way round.
    EXPECT_TRUE(Supports<IInterfaceExtensible>(fabrique));
  }
  EXPECT_EQ(fabriquesDetruites, 0) << "held through the extensible object";
  IPtr<IFabrique> trouvee = Supports<IFabrique>(extensible);
  ASSERT_TRUE(trouvee);
  EXPECT_EQ(trouvee->Fabriquer(), 42);
  trouvee.Vider();

  extensible.Vider();
  EXPECT_EQ(extensiblesDetruits, 1);
  EXPECT_EQ(fabriquesDetruites, 1);
}

TEST(ObjetInterfacableExtensible, AReferenceOnTheDelegateKeepsTheWholeAlive) {
  int fabriquesDetruites = 0, extensiblesDetruits = 0;
  auto extensible = CreerReference<IInterfaceExtensible, TExtensible>(extensiblesDetruits);
  auto fabrique = CreerReference<IAvecConteneur, TFabrique>(fabriquesDetruites);
  extensible->AjouterInterfaceDeleguee(IFabrique::IID, fabrique.get());
  IPtr<IFabrique> gardee = Supports<IFabrique>(extensible);
  fabrique.Vider();
  extensible.Vider();
  EXPECT_EQ(extensiblesDetruits, 0);
  EXPECT_EQ(gardee->Fabriquer(), 42);
  gardee.Vider();
  EXPECT_EQ(extensiblesDetruits, 1);
  EXPECT_EQ(fabriquesDetruites, 1);
}

TEST(ObjetInterfacableExtensible, RefusesADelegateWithoutTheGuidOrASecondOne) {
  int detruits = 0;
  auto extensible = CreerReference<IInterfaceExtensible, TExtensible>(detruits);
  auto premiere = CreerReference<IAvecConteneur, TFabrique>(detruits);
  auto seconde = CreerReference<IAvecConteneur, TFabrique>(detruits);
  EXPECT_FALSE(extensible->AjouterInterfaceDeleguee(IInterfaceExtensible::IID, premiere.get()));
  EXPECT_FALSE(premiere->GetConteneur());
  EXPECT_TRUE(extensible->AjouterInterfaceDeleguee(IFabrique::IID, premiere.get()));
  EXPECT_FALSE(extensible->AjouterInterfaceDeleguee(IFabrique::IID, seconde.get()));
  EXPECT_FALSE(seconde->GetConteneur()) << "the second delegate stays without container";
  EXPECT_TRUE(premiere->GetConteneur());
}

}  // namespace
