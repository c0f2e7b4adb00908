/*
 * Checks that an application's extension registrations are undone in reverse order, even when the
 * start breaks off half-way or an undo raises. A small console application registers six things in
 * three steps and empties its registry at the stop. Two sources write to one journal of strings:
 * the application notes its phases and its undo functions, and an observer set by the fixture
 * notes "+X" and "-X" as GUIDs enter and leave the dictionary. Vie plays one whole life and
 * returns that journal, which the tests compare entry by entry. The last test drives a registry
 * directly, without the fixture.
 */
#include "CommunProduits/Application/EnregistrementsExtensions.h"

#include <gtest/gtest.h>

#include "CommunProduits/Application/ApplicationVeskConsole.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/NomsExtensionsCommunes.h"

namespace {

using Lignes = std::vector<std::string>;

constexpr TGUID kA{"{0A000000-0000-0000-0000-00000000000A}"};
constexpr TGUID kB{"{0B000000-0000-0000-0000-00000000000B}"};
constexpr TGUID kC{"{0C000000-0000-0000-0000-00000000000C}"};
constexpr TGUID kC2{"{0C200000-0000-0000-0000-0000000000C2}"};
constexpr TGUID kD{"{0D000000-0000-0000-0000-00000000000D}"};
constexpr TGUID kE{"{0E000000-0000-0000-0000-00000000000E}"};

// Gives the test's own GUIDs names of one or two characters, which is how the observer tells them
// from the common extensions. A GUID found in neither list becomes "?".
std::string NomExtensionEssai(const TGUID& AGuid) {
  const std::pair<TGUID, const char*> noms[] = {{kA, "A"},   {kB, "B"}, {kC, "C"},
                                                {kC2, "C2"}, {kD, "D"}, {kE, "E"}};
  for (const auto& [guid, nom] : noms)
    if (guid == AGuid) return nom;
  const char* commun = NomExtensionCommune(AGuid);
  return commun ? commun : "?";
}

// Three start steps of two registrations each (the second with a mid-step undo); AEchec names
// the step that raises after its first registration, ALiberationPrecoce the GUID released
// before the others at the stop step.
class TApplicationEtapesEssai final : public TApplicationVeskConsole {
 public:
  // AEchec 0 matches no step, so nothing raises; a null ALiberationPrecoce means no early release.
  TApplicationEtapesEssai(Lignes& AJournal, int AEchec, const TGUID* ALiberationPrecoce)
      : TApplicationVeskConsole(
            CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
                TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, false,
                TypePaysDistribution::FRANCE, uint8_t{0}),
            nullptr, false),
        FJournal(AJournal),
        FEchec(AEchec),
        FLiberationPrecoce(ALiberationPrecoce) {}

 protected:
  void Initialiser() override {
    // The base starts first, so "début" marks the point from which the journal belongs to the
    // steps.
    TApplicationVeskConsole::Initialiser();
    FJournal.push_back("début");
    Etape(
        1, [this] { FEnregistrements.Ajouter(kA, Objet()); },
        [this] {
          FEnregistrements.Ajouter(kB, Objet(), [this] { FJournal.push_back("vider B"); });
        });
    // This first registration is an undo without a GUID, so it leaves no "+" entry and shows only
    // as "x" when undone.
    Etape(
        2, [this] { FEnregistrements.AjouterAnnulation([this] { FJournal.push_back("x"); }); },
        [this] {
          // One object under two GUIDs: the journal gets "+C" and "+C2" on the way in, but a
          // single "-C" on the way out.
          const TGUID deux[] = {kC, kC2};
          FEnregistrements.Ajouter(deux, Objet());
        });
    Etape(
        3, [this] { FEnregistrements.Ajouter(kD, Objet()); },
        [this] { FEnregistrements.Ajouter(kE, Objet()); });
  }
  void Executer() override { FJournal.push_back("Executer"); }
  // Also reached after a failed Initialiser, as the "fin" in the failure cases shows. The early
  // release has to come before the registry's own Finaliser, which leaves nothing to release, and
  // the base is finalised last.
  void Finaliser() override {
    FJournal.push_back("fin");
    if (FLiberationPrecoce) FEnregistrements.LibererAvantLesAutres(*FLiberationPrecoce);
    FEnregistrements.Finaliser();
    TApplicationVeskConsole::Finaliser();
  }

 private:
  template <class P, class S>
  void Etape(int ANumero, P APremiere, S ASeconde) {
    APremiere();
    // Raising between the two registrations leaves the step half done, the state the failure cases
    // look at.
    if (FEchec == ANumero) throw EConvertError(u"échec");
    ASeconde();
  }
  static IPtr<IInterface> Objet() {
    return IPtr<IInterface>(
        CreerReference<IContexteExecution, TContexteExecution>(uint8_t{0}, u"E"));
  }

  // Refers to the fixture's journal, which outlives the application, so entries written during its
  // destruction are kept too.
  Lignes& FJournal;
  const int FEchec;
  const TGUID* FLiberationPrecoce;
  // Declared last and so destroyed first, while the members used by the undo functions that
  // capture this still exist.
  TEnregistrementsExtensions FEnregistrements{*this};
};

class EnregistrementsExtensionsTest : public TEnvironnementApplication {
 protected:
  EnregistrementsExtensionsTest() {
    // The observer is shared by the whole process and captures this fixture, so the destructor
    // must take it away before the fixture is gone.
    TApplicationVesk::DefinirObservateurExtensions([this](bool AAjout, const TGUID& AGuid) {
      const std::string nom = NomExtensionEssai(AGuid);
      // Only the steps' own: the common start-up has its own test.
      if (nom.size() <= 2 && nom != "?") FJournal.push_back((AAjout ? "+" : "-") + nom);
    });
  }
  ~EnregistrementsExtensionsTest() override {
    TApplicationVesk::DefinirObservateurExtensions(nullptr);
    // Puts the exit code back to 0, so that one set during a failing life does not carry over to
    // the test program.
    DefinirCodeSortieProcessus(0);
  }

  // Plays one life from construction to destruction and returns a copy of the journal, cleared
  // first so that several calls in one test stay independent.
  Lignes Vie(int AEchec, const TGUID* ALiberationPrecoce = nullptr) {
    FJournal.clear();
    testing::internal::CaptureStdout();
    {
      // The inner block destroys the application before the captured output is collected and the
      // journal is copied.
      TApplicationEtapesEssai application(FJournal, AEchec, ALiberationPrecoce);
      application.Execute();
    }
    testing::internal::GetCapturedStdout();
    return FJournal;
  }

  Lignes FJournal;
};

TEST_F(EnregistrementsExtensionsTest, EveryRegistrationAndUndoGoesInExactReverseOrder) {
  // B shows the order within one registration: its undo function runs ("vider B") before its GUID
  // leaves the dictionary ("-B").
  EXPECT_EQ(Vie(0), (Lignes{"début", "+A", "+B", "+C", "+C2", "+D", "+E", "Executer", "fin", "-E",
                            "-D", "-C", "x", "vider B", "-B", "-A"}));
}

TEST_F(EnregistrementsExtensionsTest, AStepFailingHalfWayUndoesWhatWasDoneAndNothingElse) {
  // Failing in step 2 comes after the GUID-less undo was added, so "x" is undone although C never
  // came in. Failing in step 3 leaves D registered and E not, so the undoing starts at "-D".
  const std::pair<int, Lignes> cas[] = {
      {1, {"début", "+A", "fin", "-A"}},
      {2, {"début", "+A", "+B", "fin", "x", "vider B", "-B", "-A"}},
      {3, {"début", "+A", "+B", "+C", "+C2", "+D", "fin", "-D", "-C", "x", "vider B", "-B", "-A"}},
  };
  for (const auto& [etape, attendu] : cas) EXPECT_EQ(Vie(etape), attendu) << etape;
}

TEST_F(EnregistrementsExtensionsTest, ANamedEarlyReleaseGoesFirstAndOnlyOnce) {
  // B's undo and removal move to the front, and B is missing from its usual place between "x" and
  // "-A".
  EXPECT_EQ(Vie(0, &kB), (Lignes{"début", "+A", "+B", "+C", "+C2", "+D", "+E", "Executer", "fin",
                                 "vider B", "-B", "-E", "-D", "-C", "x", "-A"}));
  // Released under its second GUID, an object goes under both; one never registered: nothing.
  EXPECT_EQ(Vie(0, &kC2), (Lignes{"début", "+A", "+B", "+C", "+C2", "+D", "+E", "Executer", "fin",
                                  "-C", "-E", "-D", "x", "vider B", "-B", "-A"}));
  // Step 2 fails, so E was never registered: the early release does nothing and the usual reverse
  // order follows.
  EXPECT_EQ(Vie(2, &kE), (Lignes{"début", "+A", "+B", "fin", "x", "vider B", "-B", "-A"}));
}

TEST(EnregistrementsExtensions, AnUndoThatRaisesStopsNoOtherAndItsFailureGoesOnAfterwards) {
  // The raising undo's registration goes too; the first failure met is the one that leaves.
  class TApplicationMinimale final : public TApplicationVeskConsole {
   public:
    TApplicationMinimale()
        : TApplicationVeskConsole(
              CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
                  TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, false,
                  TypePaysDistribution::FRANCE, uint8_t{0}),
              nullptr, false) {}
    // Never executed here: the application only serves as the argument the registry is built with.
    void Executer() override {}
  } application;
  const auto objet = [] {
    return IPtr<IInterface>(
        CreerReference<IContexteExecution, TContexteExecution>(uint8_t{0}, u"E"));
  };
  Lignes journal;
  // Declared after the application and the journal, so it is destroyed before both.
  TEnregistrementsExtensions enregistrements(application);
  enregistrements.Ajouter(kA, objet(), [&journal] { journal.push_back("A"); });
  enregistrements.Ajouter(kB, objet(), [&journal]() -> void {
    journal.push_back("B");
    throw EConvertError(u"second");
  });
  // Added last, so undone first: its "premier" is the first failure met and the one expected to
  // leave Finaliser, while B's "second" is dropped.
  enregistrements.AjouterAnnulation([&journal]() -> void {
    journal.push_back("C");
    throw EConvertError(u"premier");
  });
  try {
    enregistrements.Finaliser();
    ADD_FAILURE() << "no failure left";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"premier");
  }
  EXPECT_EQ(journal, (Lignes{"C", "B", "A"}));
  const TDictionnaireExtensions& dictionnaire =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  // B's GUID must be gone although its undo function raised.
  EXPECT_FALSE(dictionnaire.Connait(kA) || dictionnaire.Connait(kB));
}

}  // namespace
