/*
 * Checks what a failed assertion does in each mode: raise, ask through a message box, or break
 * into a debugger. The fixture installs the handler and can replace the box with a script that
 * records each display and returns prepared answers. Handler, box and modes are shared by the
 * whole process, so the fixture's destructor resets them.
 */
#include "CommunProduits/Application/Diagnostics/Assertions.h"

#include <gtest/gtest.h>

#include <deque>
#include <thread>
#include <vector>

#include "CommunProduits/Application/Diagnostics/AidesDeveloppeur.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"

namespace {

struct TBoite {
  String Titre;
  String Texte;
  uint32_t Style;
  TypeNomsBoutons Noms;
};

// Two assertion sites; each returns the line of its assertion.
int32_t SiteA(StringView AMessage) {
  // The return must stay on the line right after the assertion, or __LINE__ - 1 no longer names
  // it.
  KZ_ASSERTION(false, AMessage);
  return __LINE__ - 1;
}
int32_t SiteB() {
  KZ_ASSERTION_SANS_TEXTE(1 + 1 == 3);
  return __LINE__ - 1;
}

// The handler installed, both threads' modes chosen, and a message box that records what it
// shows and answers from a script (then "Continuer").
class AssertionsTest : public ::testing::Test {
 protected:
  AssertionsTest() { InstallerGestionAssertions(); }
  // The scripted box captures this fixture and so must not stay installed after it; the modes
  // return to their defaults for the next test.
  ~AssertionsTest() override {
    RetirerGestionAssertions();
    DefinirBoiteMessageAssertions(nullptr);
    OptionsLibrairies().assertions = TypeOptionsLibrairies::TypeAssertions();
  }
  void Modes(TypeOptionAssert APrincipal, TypeOptionAssert AAutre) {
    OptionsLibrairies().assertions.OptionAssertThreadPrincipal = APrincipal;
    OptionsLibrairies().assertions.OptionAssertAutreThread = AAutre;
  }
  void BoiteScriptee(std::deque<int32_t> AReponses) {
    FReponses = std::move(AReponses);
    DefinirBoiteMessageAssertions([this](StringView ATitre, StringView ATexte, uint32_t AStyle,
                                         const TypeNomsBoutons& ANoms) {
      // Recorded before an answer is chosen, so FBoites also holds the boxes shown once the script
      // has run out.
      FBoites.push_back({String(ATitre), String(ATexte), AStyle, ANoms});
      // "Non" is the button labelled "Continuer", so an exhausted script lets the assertion go on
      // instead of asking for ever.
      if (FReponses.empty()) return kReponseNon;
      const int32_t reponse = FReponses.front();
      FReponses.pop_front();
      return reponse;
    });
  }

  std::deque<int32_t> FReponses;
  std::vector<TBoite> FBoites;
};

TEST_F(AssertionsTest, IgnoringAlwaysSilencesThatSiteOnly) {
  Modes(TypeOptionAssert::cAssertDialogue, TypeOptionAssert::cAssertStd);
  // "Tjs ignorer", "Non" back to the box, "Tjs ignorer", "Oui".
  BoiteScriptee({kReponseAnnuler, kReponseNon, kReponseAnnuler, kReponseOui});
  const int32_t ligne = SiteA(u"valeur négative");
  ASSERT_EQ(FBoites.size(), 4u);
  EXPECT_EQ(FBoites[0].Titre, u"Assertion non valide : valeur négative");
  const String emplacement =
      u"AssertionsTest.cpp (ligne " + DepuisUtf8(std::to_string(ligne)) + u")";
  EXPECT_EQ(FBoites[0].Texte, emplacement + u"\r\n\r\nvaleur négative");
  EXPECT_EQ(FBoites[0].Style, kBoiteOuiNonAnnuler | kBoiteIconeErreur | kBoiteModaleTache);
  // The button names are indexed by answer code minus one.
  EXPECT_EQ(FBoites[0].Noms[kReponseOui - 1], u"Arrêter (INT3)");
  EXPECT_EQ(FBoites[0].Noms[kReponseNon - 1], u"Continuer");
  EXPECT_EQ(FBoites[0].Noms[kReponseAnnuler - 1], u"Tjs ignorer");
  EXPECT_EQ(FBoites[1].Titre, u"Confirmation");
  EXPECT_TRUE(FBoites[1].Texte.starts_with(
      u"Etes vous certains de vouloir désactiver cette assertion ?\r\n\r\n"));
  EXPECT_TRUE(FBoites[1].Texte.ends_with(
      u"\r\n\r\n(Cliquez sur \"Non\" pour revenir à l'écran précédent)"));
  EXPECT_EQ(FBoites[2].Titre, FBoites[0].Titre);

  // Another text at the same place stays silent: what is ignored is the site, not the message.
  SiteA(u"encore");
  EXPECT_EQ(FBoites.size(), 4u);
  // SiteB was never ignored, so it adds a fifth box; the empty script answers "Continuer".
  SiteB();
  ASSERT_EQ(FBoites.size(), 5u);
  EXPECT_EQ(FBoites[4].Titre, u"Echec de l'assertion");
  // A new installation forgets what was ignored.
  InstallerGestionAssertions();
  SiteA(u"de nouveau");
  EXPECT_EQ(FBoites.size(), 6u);
}

TEST_F(AssertionsTest, BreakingWithoutDebuggerSaysSoAndAsksAgain) {
  Modes(TypeOptionAssert::cAssertDialogue, TypeOptionAssert::cAssertDialogue);
  // One scripted answer gives three boxes: the assertion, the notice that no debugger was found,
  // then the assertion again, which the empty script continues.
  BoiteScriptee({kReponseOui});
  // A blank message counts as none: the title falls back to the location and the text says "(Aucun
  // message)".
  SiteA(u" ");
  ASSERT_EQ(FBoites.size(), 3u);
  EXPECT_TRUE(FBoites[0].Titre.starts_with(u"Assertion non valide : AssertionsTest.cpp (ligne "));
  EXPECT_TRUE(FBoites[0].Texte.ends_with(u")\r\n\r\n(Aucun message)"));
  EXPECT_EQ(FBoites[1].Titre, u"Opération impossible");
  EXPECT_TRUE(FBoites[1].Texte.starts_with(u"Aucun débugger n'a été détecté.\r\n"));
  EXPECT_EQ(FBoites[2].Titre, FBoites[0].Titre);
}

TEST_F(AssertionsTest, ModesByThread) {
  // Each row gives the two modes, then whether the main thread and the other thread must raise.
  const struct {
    TypeOptionAssert Principal, Autre;
    bool LeveePrincipal, LeveeAutre;
  } cas[] = {
      {TypeOptionAssert::cAssertStd, TypeOptionAssert::cAssertStd, true, true},
      {TypeOptionAssert::cAssertDialogue, TypeOptionAssert::cAssertStd, false, true},
      // The box is the main thread's: another thread's dialog raises, never goes on unseen.
      {TypeOptionAssert::cAssertStd, TypeOptionAssert::cAssertDialogue, true, true},
  };
  BoiteScriptee({});
  for (const auto& c : cas) {
    Modes(c.Principal, c.Autre);
    bool leveeAutre = false;
    std::thread autre([&] {
      // Caught inside the thread, because an exception leaving a thread function ends the program
      // through std::terminate.
      try {
        SiteB();
      } catch (const EAssertionFailed&) {
        leveeAutre = true;
      }
    });
    autre.join();
    bool leveePrincipal = false;
    try {
      SiteB();
    } catch (const EAssertionFailed&) {
      leveePrincipal = true;
    }
    EXPECT_EQ(leveePrincipal, c.LeveePrincipal);
    EXPECT_EQ(leveeAutre, c.LeveeAutre);
  }
  // Of the three rows only the second puts the main thread in dialog mode, hence a single box.
  EXPECT_EQ(FBoites.size(), 1u) << "only the main thread's box";
}

// No box is set in this test, so dialog mode has nobody to ask and falls back to raising, with the
// file and line added to the message.
TEST_F(AssertionsTest, DialogModeWithoutBoxRaisesTheStandardError) {
  Modes(TypeOptionAssert::cAssertDialogue, TypeOptionAssert::cAssertDialogue);
  try {
    const int32_t ligne = SiteA(u"sans boîte");
    // Reached only if the assertion returned instead of raising.
    ADD_FAILURE() << ligne;
  } catch (const EAssertionFailed& e) {
    EXPECT_TRUE(e.Message().starts_with(u"sans boîte (")) << EnUtf8(e.Message());
    EXPECT_NE(e.Message().find(u"AssertionsTest.cpp, ligne "), String::npos);
    EXPECT_EQ(e.NomClasse(), u"EAssertionFailed");
  }
}

TEST_F(AssertionsTest, BreakpointModeWithoutDebuggerGoesOn) {
  Modes(TypeOptionAssert::cAssertAsmInt3, TypeOptionAssert::cAssertAsmInt3);
  // In a child, so that a SIGTRAP would show as its death.
  EXPECT_EXIT(
      {
        SiteA(u"continue");
        std::exit(7);
      },
      ::testing::ExitedWithCode(7), "");
}

TEST_F(AssertionsTest, RemovingRestoresTheRoutineInstalledBefore) {
  // The constructor has already installed the handler once. Saving again here would record the
  // handler itself as the previous routine, and the single removal below would restore nothing.
  InstallerGestionAssertions();  // the first saved routine is kept
  RetirerGestionAssertions();
  Modes(TypeOptionAssert::cAssertDialogue, TypeOptionAssert::cAssertDialogue);
  BoiteScriptee({});
  // Raises although dialog mode and a box are ready, which shows that the handler no longer takes
  // part.
  EXPECT_THROW(SiteB(), EAssertionFailed);
  EXPECT_TRUE(FBoites.empty());
}

TEST(AidesDeveloppeur, DetailOfSubResults) {
  struct TMessage : TResultat {
    explicit TMessage(String AMessage) : FMessage(std::move(AMessage)) {}
    String GetMessage() override { return FMessage; }
    String FMessage;
  };
  IPtr<IResultat> resultat(Creer<TMessage>(u"Échec"));
  EXPECT_EQ(TexteErreurAvecDetail(*resultat, kDetailSurUneLigne), u"Échec");
  IPtr<IResultat> premier(Creer<TMessage>(u"un"));
  premier->AjouterSousResultat(Creer<TMessage>(u"un.un"));
  resultat->AjouterSousResultat(premier.get());
  resultat->AjouterSousResultat(Creer<TMessage>(u"deux"));
  // Sub-results are flattened depth first, each parent before its children: "un", "un.un", then
  // "deux". The option only changes the layout, " - " on one line or a line break between entries.
  EXPECT_EQ(TexteErreurAvecDetail(*resultat, kDetailSurUneLigne),
            u"Échec (Détail : un - un.un - deux)");
  EXPECT_EQ(TexteErreurAvecDetail(*resultat, 0), u"Échec\r\n\r\nDétail :\r\nun\r\nun.un\r\ndeux");
}

}  // namespace
