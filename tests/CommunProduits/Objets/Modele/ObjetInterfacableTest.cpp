#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

#include <atomic>
#include <thread>
#include <vector>

#include "tests/Support/Support.h"

namespace {

class IProbe : public IInterface {
 public:
  static constexpr TGUID IID{"{6E0D3C1A-9B7F-4C2E-8A51-3F2B9C4D5E61}"};
  using Parent = IInterface;
  virtual int Valeur() = 0;
};

class IAutreProbe : public IProbe {
 public:
  static constexpr TGUID IID{"{0B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}"};
  using Parent = IProbe;
  virtual int AutreValeur() = 0;
};

// Counts its destructions in a variable owned by the test.
class TProbe : public TImplemente<TObjetInterfacable, IAutreProbe> {
 public:
  KZ_CLASSE(TProbe, TObjetInterfacable)
  TProbe(bool ALibererAZero, int& ADetruits, bool ASeDonnerDansConstructeur = false)
      : TImplemente(ALibererAZero), FDetruits(ADetruits) {
    if (ASeDonnerDansConstructeur) {
      IPtr<IProbe> moi(this);  // dropped before construction ends: must not free
    }
  }
  int Valeur() override { return 1; }
  int AutreValeur() override { return 2; }
  // Frees an object the tests left allocated on purpose after a refused destruction.
  static void LibererApresRefus(TProbe* AObjet) { delete AObjet; }

 protected:
  ~TProbe() override { ++FDetruits; }

 private:
  int& FDetruits;
};

// A container that only counts what the parts hand over to it.
class TConteneurProbe : public TImplemente<TObjetInterfacable, IProbe> {
 public:
  KZ_CLASSE(TConteneurProbe, TObjetInterfacable)
  TConteneurProbe() : TImplemente(false) {}
  int Valeur() override { return 10; }
};

TEST(ObjetInterfacable, ReferencesTakenInsideTheConstructorNeverFree) {
  int detruits = 0;
  TProbe* probe = Creer<TProbe>(true, detruits, true);
  EXPECT_EQ(detruits, 0);
  EXPECT_EQ(probe->CompteurReferences(), 0);
  { IPtr<IProbe> reference(probe); }
  EXPECT_EQ(detruits, 1);
}

TEST(ObjetInterfacable, OwnedObjectSurvivesCountZeroAndRefusesDestructionWhileReferenced) {
  int detruits = 0;
  TProbe* probe = Creer<TProbe>(false, detruits);
  { IPtr<IProbe> reference(probe); }
  EXPECT_EQ(detruits, 0);

  IPtr<IProbe> tenue(probe);
  EXPECT_RAISES_MESSAGE(Detruire(probe), Exception,
                        u"Erreur interne : tentative de destruction d'un objet de classe TProbe "
                        u"référencé comme interface.");
  EXPECT_EQ(detruits, 0);
  // The refused destruction counts as begun: a second one is a double destruction.
  EXPECT_RAISES_MESSAGE(Detruire(probe), Exception,
                        u"Erreur interne : double destruction d'un objet de classe TProbe.");
  tenue.Vider();
  EXPECT_EQ(detruits, 0) << "releases never free once destruction has begun";
  TProbe::LibererApresRefus(probe);
  EXPECT_EQ(detruits, 1);
}

TEST(ObjetInterfacable, DestroyingAnOwnedObjectWithoutReferencesFreesIt) {
  int detruits = 0;
  TProbe* probe = Creer<TProbe>(false, detruits);
  Detruire(probe);
  EXPECT_EQ(detruits, 1);
}

TEST(ObjetInterfacable, QueryInterfaceFindsOwnInterfacesAndAncestors) {
  int detruits = 0;
  IPtr<IAutreProbe> probe(Creer<TProbe>(true, detruits));
  IPtr<IProbe> parent = Supports<IProbe>(probe);
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent->Valeur(), 1);
  EXPECT_TRUE(Supports<IAvecConteneur>(probe));
  EXPECT_TRUE(Supports<IInterface>(probe));
  EXPECT_EQ(probe.get()->_AddRef(), 3) << "probe, parent and this one: the queries' own are gone";
  probe.get()->_Release();
  void* sortie = &detruits;
  EXPECT_EQ(probe->QueryInterface(TGUID("{11111111-2222-3333-4444-555555555555}"), &sortie),
            E_NOINTERFACE);
  EXPECT_EQ(sortie, &detruits) << "a failed query leaves the out value untouched";
}

TEST(ObjetInterfacable, ContainerTakesOverTheCountAndIsSwitchedWithTheRightNumbers) {
  int detruits = 0;
  TConteneurProbe* a = Creer<TConteneurProbe>();
  TConteneurProbe* b = Creer<TConteneurProbe>();
  TProbe* partie = Creer<TProbe>(true, detruits);
  std::vector<IPtr<IProbe>> references(3, IPtr<IProbe>(partie));

  partie->SetConteneur(a->CommeInterface(), false);
  EXPECT_EQ(a->CompteurReferences(), 3);
  partie->SetConteneur(a->CommeInterface(), true);
  EXPECT_EQ(a->CompteurReferences(), 3) << "same container: only the delegation flag changes";
  EXPECT_EQ(Supports<IProbe>(IPtr<IProbe>(partie))->Valeur(), 10) << "queries go to the container";

  partie->SetConteneur(b->CommeInterface(), false);
  EXPECT_EQ(a->CompteurReferences(), 0);
  EXPECT_EQ(b->CompteurReferences(), 3);

  references.clear();
  EXPECT_EQ(partie->CompteurReferences(), 0);
  EXPECT_EQ(detruits, 0) << "with a container, a release to 0 never frees the part";
  EXPECT_EQ(b->CompteurReferences(), 0);

  partie->SetConteneur(nullptr, false);
  partie->Liberer();
  EXPECT_EQ(detruits, 1);
  Detruire(a);
  Detruire(b);
}

TEST(ObjetInterfacable, LibererFreesAtOnceOrArms) {
  int detruits = 0;
  TProbe* libre = Creer<TProbe>(false, detruits);
  libre->Liberer();
  EXPECT_EQ(detruits, 1) << "no reference: freed at once";

  TProbe* tenu = Creer<TProbe>(false, detruits);
  IPtr<IProbe> reference(tenu);
  tenu->Liberer();
  EXPECT_EQ(detruits, 1) << "referenced: only armed";
  reference.Vider();
  EXPECT_EQ(detruits, 2) << "armed: the last release frees";
}

class TAtomique : public TImplemente<TObjetInterfacableAtomique, IProbe> {
 public:
  KZ_CLASSE(TAtomique, TObjetInterfacableAtomique)
  explicit TAtomique(int& ADetruits) : TImplemente(true), FDetruits(ADetruits) {}
  int Valeur() override { return 3; }

 protected:
  ~TAtomique() override { ++FDetruits; }

 private:
  int& FDetruits;
};

TEST(ObjetInterfacable, AtomicTwinSurvivesConcurrentCopiesAndFreesOnce) {
  int detruits = 0;
  IPtr<IProbe> partage(Creer<TAtomique>(detruits));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([partage] {
      for (int i = 0; i < 10000; ++i) IPtr<IProbe> copie(partage);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(detruits, 0);
  partage.Vider();
  EXPECT_EQ(detruits, 1);
}

TEST(ObjetInterfacable, CreerReferenceHandsOutTheOnlyCount) {
  int detruits = 0;
  IPtr<IProbe> probe = CreerReference<IAutreProbe, TProbe>(true, detruits, true);
  EXPECT_EQ(static_cast<TProbe*>(probe.get())->CompteurReferences(), 1);
  probe.Vider();
  EXPECT_EQ(detruits, 1);
}

#ifndef NDEBUG
// Counts the failures of the owning-thread check in place of the abort.
class EchecsThreadProprietaire {
 public:
  EchecsThreadProprietaire() : FPrecedent(DefinirEchecThreadProprietaire(&Noter)) { Nombre = 0; }
  ~EchecsThreadProprietaire() { DefinirEchecThreadProprietaire(FPrecedent); }

  static inline std::atomic<int> Nombre = 0;

 private:
  static void Noter(const TObjetInterfacable&) { ++Nombre; }
  TEchecThreadProprietaire FPrecedent;
};

TEST(ObjetInterfacable, APlainCountTakenOnASecondThreadFailsTheOwningThreadCheck) {
  EchecsThreadProprietaire echecs;
  int detruits = 0;
  const auto simple = CreerReference<IProbe, TProbe>(true, detruits);
  std::thread([&simple] { IPtr<IProbe> copie(simple); }).join();
  EXPECT_EQ(echecs.Nombre, 2) << "its _AddRef and its _Release there";

  const auto atomique = CreerReference<IProbe, TAtomique>(detruits);
  std::thread([&atomique] { IPtr<IProbe> copie(atomique); }).join();
  EXPECT_EQ(echecs.Nombre, 2) << "the atomic twin is meant to be shared";
}

TEST(ObjetInterfacableDeathTest, TheOwningThreadCheckAbortsWithTheClassName) {
  int detruits = 0;
  const auto simple = CreerReference<IProbe, TProbe>(true, detruits);
  EXPECT_DEATH(std::thread([&simple] { IPtr<IProbe> copie(simple); }).join(),
               "objet de classe TProbe compté par un autre thread");
}
#endif

}  // namespace
