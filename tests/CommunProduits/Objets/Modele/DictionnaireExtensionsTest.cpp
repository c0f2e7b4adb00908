#include "CommunProduits/Objets/Modele/DictionnaireExtensions.h"

#include <thread>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/Support/Support.h"

namespace {

class IServiceA : public IInterface {
 public:
  static constexpr TGUID IID{"{A0000000-0000-0000-0000-00000000000A}"};
  using Parent = IInterface;
  virtual int A() = 0;
};

class IServiceB : public IInterface {
 public:
  static constexpr TGUID IID{"{B0000000-0000-0000-0000-00000000000B}"};
  using Parent = IInterface;
  virtual int B() = 0;
};

constexpr TGUID kGuidC{"{C0000000-0000-0000-0000-00000000000C}"};

// Counts its releases and destructions.
class TServiceProbe : public TImplemente<TObjetInterfacable, IServiceA, IServiceB> {
 public:
  KZ_CLASSE(TServiceProbe, TObjetInterfacable)
  TServiceProbe(int& AReleases, int& ADetruits)
      : TImplemente(true), FReleases(AReleases), FDetruits(ADetruits) {}
  int A() override { return 1; }
  int B() override { return 2; }
  int32_t _Release() override {
    ++FReleases;
    return TImplemente::_Release();
  }

 protected:
  ~TServiceProbe() override { ++FDetruits; }

 private:
  int& FReleases;
  int& FDetruits;
};

class DictionnaireExtensions : public ::testing::Test {
 protected:
  int FReleases = 0;
  int FDetruits = 0;
  IPtr<IServiceA> FService{CreerReference<IServiceA, TServiceProbe>(FReleases, FDetruits)};
  TDictionnaireExtensions FDictionnaire;
};

TEST_F(DictionnaireExtensions, RemovingOneGuidRemovesEveryGuidOfTheSameExtension) {
  const TGUID guids[] = {IServiceA::IID, IServiceB::IID, kGuidC};
  FDictionnaire.AjouterExtensions(guids, IPtr<IInterface>(FService));
  const int avant = FReleases;
  FDictionnaire.SupprimerExtension(IServiceB::IID);
  EXPECT_TRUE(FDictionnaire.EstVide());
  EXPECT_EQ(FReleases - avant, 3 + 1) << "one release per entry, plus the removal's own hold";
  EXPECT_EQ(FDetruits, 0);
  FService.Vider();
  EXPECT_EQ(FDetruits, 1);
}

TEST_F(DictionnaireExtensions, IdentityIsByInterfacePointer) {
  FDictionnaire.AjouterExtension(IServiceA::IID, FService);
  IPtr<IServiceB> autreVue = Supports<IServiceB>(FService);
  FDictionnaire.SupprimerExtensionsDe(autreVue.get());
  EXPECT_TRUE(FDictionnaire.Connait(IServiceA::IID)) << "another interface of the same object";
  FDictionnaire.SupprimerExtensionsDe(FService.get());
  EXPECT_FALSE(FDictionnaire.Connait(IServiceA::IID));
}

TEST_F(DictionnaireExtensions, LookupsAskTheRegisteredObjectForTheGuid) {
  FDictionnaire.AjouterExtension(IServiceB::IID, FService);
  FDictionnaire.AjouterExtension(kGuidC, FService);

  IPtr<IServiceB> b;
  EXPECT_TRUE(FDictionnaire.TryGet(b));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->B(), 2);

  IPtr<IInterface> nonOffert;
  EXPECT_FALSE(FDictionnaire.TryGetNonType(kGuidC, nonOffert));
  EXPECT_FALSE(nonOffert);

  EXPECT_FALSE(FDictionnaire.Get<IServiceA>(true));
  EXPECT_RAISES_MESSAGE(FDictionnaire.Get<IServiceA>(), EExtensionNonSupportee_GraveNePasIgnorer,
                        u"Extension non recensée {A0000000-0000-0000-0000-00000000000A}");
}

TEST_F(DictionnaireExtensions, DuplicateGuidRaisesAndKeepsTheFirstAndEarlierGuids) {
  FDictionnaire.AjouterExtension(IServiceB::IID, FService);
  int releases = 0, detruits = 0;
  auto autre = CreerReference<IServiceA, TServiceProbe>(releases, detruits);
  const TGUID guids[] = {IServiceA::IID, IServiceB::IID, kGuidC};
  EXPECT_THROW(FDictionnaire.AjouterExtensions(guids, autre), EListError);
  EXPECT_EQ(FDictionnaire.Get<IServiceA>()->A(), 1);
  EXPECT_FALSE(FDictionnaire.Connait(kGuidC)) << "the loop stops at the duplicate";
  IPtr<IInterface> premier;
  FDictionnaire.TryGetNonType(IServiceB::IID, premier);
  EXPECT_EQ(premier, Supports<IServiceB>(FService));
  FDictionnaire.AjouterExtension(kGuidC, nullptr);
  EXPECT_FALSE(FDictionnaire.Connait(kGuidC)) << "null is ignored";
}

TEST(SingletonDictionnaireExtensions, BelongsToTheFirstThreadThatUsesItAlsoAfterFinalisation) {
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  auto depuisUnAutreThread = [] {
    String message;
    std::thread([&] {
      try {
        TSingletonDictionnaireExtensions::Connait(kGuidC);
      } catch (const Exception& e) {
        message = e.Message();
      }
    }).join();
    return message;
  };
  EXPECT_EQ(depuisUnAutreThread(), u"On ne doit pas accéder aux extensions plusieurs threads.");
  TSingletonDictionnaireExtensions::Finaliser();
  EXPECT_EQ(depuisUnAutreThread(), u"On ne doit pas accéder aux extensions plusieurs threads.");
  EXPECT_FALSE(TSingletonDictionnaireExtensions::Connait(kGuidC));
}

}  // namespace
