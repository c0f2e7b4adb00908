/*
 * Checks input masks at two levels: first the mask object alone, which converts between stored
 * text and displayed edit text and finds the first faulty position, then a mask edit on a shown
 * form that applies the same mask to typing, deleting, pasting and loss of focus. The fixture
 * leaves the mask edit focused and empty, so the keys of each test start at the first position.
 */
#include "CommunProduits/Affichage/Plateforme/EditionsMasque.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/Support/Affichage/ClavierEssai.h"

namespace {

TEST(MasquesSaisieTest, TextAndEditTextGoBothWaysAsTheSectionsSay) {
  struct TCas {
    const char16_t* Masque;
    const char16_t* Texte;
    const char16_t* Edition;
    const char16_t* Relu;
  };
  const TCas cas[] = {
      {u"!99/99/0000;1;_", u"25/12/2026", u"25/12/2026", u"25/12/2026"},
      {u"!99/99/0000;0;_", u"25122026", u"25/12/2026", u"25122026"},
      {u"99/99/0000;1;*", u"25/1", u"25/1*/****", u"25/1 /"},
      {u"!99/99/0000;1;_", u"  /12/2026", u"__/12/2026", u"/12/2026"},
      {u">LL<ll;0", u"abCD", u"ABcd", u"ABcd"},
      {u"\\(000\\);0;_", u"12x", u"(12_)", u"12"},
      {u"00:00;1;_", u"1a:30", u"1_:30", u"1 :30"},
      {u"#0_0", u"-1 2", u"-1 2", u"-1 2"},
  };
  for (const TCas& c : cas) {
    const TMasqueSaisie masque(c.Masque);
    const String edition = masque.EditionDepuisTexte(c.Texte, masque.GardeLitteraux());
    EXPECT_EQ(edition, c.Edition) << EnUtf8(c.Masque);
    EXPECT_EQ(masque.TexteDepuisEdition(edition), c.Relu) << EnUtf8(c.Masque);
  }
}

// The result is the zero-based index of the first fault, or -1 if there is none. In "25/12/20__"
// the year starts at 6 and its third digit is blank, hence 8. "25/12" also lacks the separator at
// 5, but a literal is no fault, so the answer is 6.
TEST(MasquesSaisieTest, OnlyRequiredPositionsLeftBlankAreFaults) {
  const TMasqueSaisie masque(u"!99/99/0000;1;_");
  EXPECT_EQ(masque.PremiereErreur(u"25/12/2026"), -1);
  EXPECT_EQ(masque.PremiereErreur(u"__/__/2026"), -1) << "9 is optional";
  EXPECT_EQ(masque.PremiereErreur(u"25/12/20__"), 8);
  EXPECT_EQ(masque.PremiereErreur(u"25/12"), 6) << "a short edit text lacks its end";
  EXPECT_EQ(TMasqueSaisie(u"a;1;_").PremiereErreur(u"_"), -1);
  EXPECT_EQ(TMasqueSaisie(u"L").PremiereErreur(u"1"), 0) << "a refused character is no better";
}

// A shown form with the mask edit "!99/99/0000;1;_" focused and another edit beside it.
class EditionsMasqueTest : public ::testing::Test {
 protected:
  EditionsMasqueTest() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(0, 0, 300, 120);
    FFiche->Show();
    FMasque = CreerComposant<TMaskEdit>(FFiche);
    FMasque->SetParent(FFiche);
    FMasque->SetEditMask(u"!99/99/0000;1;_");
    FAutre = CreerComposant<TEdit>(FFiche);
    FAutre->SetTop(40);
    FAutre->SetParent(FFiche);
    FMasque->SetFocus();
  }
  // Only the form is destroyed here, since both edits were created with it as their owner.
  ~EditionsMasqueTest() override { Detruire(FFiche); }

  TForm* FFiche = nullptr;
  TMaskEdit* FMasque = nullptr;
  TEdit* FAutre = nullptr;
};

TEST_F(EditionsMasqueTest, TypedDigitsFillThePositionsAndTheCaretSkipsLiterals) {
  EXPECT_EQ(FMasque->GetEditText(), u"__/__/____");
  Taper(*FMasque, QStringLiteral("2512"));
  EXPECT_EQ(FMasque->GetSelStart(), 6) << "after the second separator";
  Taper(*FMasque, QStringLiteral("x2026"));
  EXPECT_EQ(FMasque->GetEditText(), u"25/12/2026") << "a letter is dropped";
  EXPECT_EQ(FMasque->GetText(), u"25/12/2026");
  EXPECT_NO_THROW(FAutre->SetFocus());
}

TEST_F(EditionsMasqueTest, DeletingBlanksPositionsAndKeepsLiterals) {
  FMasque->SetText(u"25/12/2026");
  // The range 1 to 7 covers "5/12/2": the four digits become blanks and the two separators stay.
  FMasque->Perform(EM_SETSEL, 1, 7);
  EnvoyerTouche(*FMasque, Qt::Key_Delete);
  EXPECT_EQ(FMasque->GetEditText(), u"2_/__/_026");
  EnvoyerTouche(*FMasque, Qt::Key_End);
  EnvoyerTouche(*FMasque, Qt::Key_Backspace, {}, QStringLiteral("\b"));
  EXPECT_EQ(FMasque->GetEditText(), u"2_/__/_02_");
  EXPECT_EQ(FMasque->GetSelStart(), 9);
  // From 0 the first Right goes to 1. The second would land on the separator at 2, so it goes on
  // to 3.
  EnvoyerTouche(*FMasque, Qt::Key_Home);
  EnvoyerTouche(*FMasque, Qt::Key_Right);
  EnvoyerTouche(*FMasque, Qt::Key_Right);
  EXPECT_EQ(FMasque->GetSelStart(), 3) << "the caret steps over the separator";
  QGuiApplication::clipboard()->setText(QStringLiteral("1a1"));
  EnvoyerTouche(*FMasque, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(FMasque->GetEditText(), u"2_/11/_02_") << "pasted text is typed, refusals dropped";
}

TEST_F(EditionsMasqueTest, LeavingItHalfFilledRaisesAndBringsTheFocusBackToTheFault) {
  // Six digits fill the day, the month and positions 6 and 7, so the first required blank is at 8,
  // where the caret must be after the error.
  Taper(*FMasque, QStringLiteral("251220"));
  try {
    FAutre->SetFocus();
    FAIL() << "no error";
  } catch (const EDBEditError& AErreur) {
    EXPECT_EQ(AErreur.Message(),
              u"Valeur saisie incorrecte. Utilisez la touche Échap pour abandonner les "
              u"modifications.");
  }
  EXPECT_TRUE(FMasque->Focused());
  EXPECT_EQ(FMasque->GetSelStart(), 8);
  FMasque->SetModified(false);
  EXPECT_NO_THROW(FAutre->SetFocus()) << "an unmodified edit is not checked";
}

}  // namespace
