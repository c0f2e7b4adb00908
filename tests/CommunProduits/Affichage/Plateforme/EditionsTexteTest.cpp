/*
 * Checks that an edit, a memo and a rich edit answer the editing keys in the same way. The fixture
 * takes a factory as its parameter, so the same two test bodies run for each kind of control, on a
 * shown form with the control focused. Keys go in through EnvoyerTouche; the text, the selection
 * and the Qt clipboard are then read back. The clipboard is shared by the whole application, so
 * the fixture gives it a known content before the test body runs.
 */
#include "CommunProduits/Affichage/Plateforme/EditionsTexte.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Editions.h"
#include "CommunProduits/Affichage/Plateforme/EditionsRiches.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Memos.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

struct TControleTexte {
  const char* Nom;
  std::function<TCustomEditionTexte*(TForm*)> Creer;
};

// The three text controls, each on a shown form, focused.
class EditionsTexteTest : public ::testing::TestWithParam<TControleTexte> {
 protected:
  EditionsTexteTest() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(0, 0, 300, 160);
    FFiche->Show();
    FControle = GetParam().Creer(FFiche);
    FControle->SetBounds(10, 10, 200, 60);
    FControle->SetParent(FFiche);
    // Comes after Show and SetParent, since a control takes the focus as part of a shown form.
    FControle->SetFocus();
    // A marker that differs from the test text: finding "un deux" on the clipboard later proves
    // that a copy or a cut put it there.
    QGuiApplication::clipboard()->setText(QStringLiteral("presse-papiers"));
  }
  // The form was created without an owner, so the fixture has to destroy it; the control was
  // created with that form as its owner.
  ~EditionsTexteTest() override { Detruire(FFiche); }

  std::string Texte() { return EnUtf8(FControle->GetText()); }

  TForm* FFiche = nullptr;
  TCustomEditionTexte* FControle = nullptr;
};

// The same keys give the same text, selection and clipboard in every text control.
TEST_P(EditionsTexteTest, TheEditingShortcutsActAlikeInEveryTextControl) {
  struct TPas {
    const char* Nom;
    int Cle;
    Qt::KeyboardModifiers Modificateurs;
    QString Texte;
    const char* Attendu;
    int32_t SelStart;
    int32_t SelLength;
  };
  const auto ctrl = Qt::ControlModifier;
  const auto maj = Qt::ShiftModifier;
  // The rows are one sequence: each starts from the text, caret and clipboard left by the row
  // before, so they can't be reordered. Ctrl+V after Ctrl+C pastes the 7 copied characters at
  // caret 7, which gives caret 14, and Ctrl+Z returns to 7. Rows that carry \x7f or \b as typed
  // text check that the control character is not inserted.
  const TPas pas[] = {
      {"Shift+Home", Qt::Key_Home, maj, {}, "un deux", 0, 7},
      {"Ctrl+C", Qt::Key_C, ctrl, {}, "un deux", 0, 7},
      {"End", Qt::Key_End, {}, {}, "un deux", 7, 0},
      {"Ctrl+V", Qt::Key_V, ctrl, {}, "un deuxun deux", 14, 0},
      {"Ctrl+Z", Qt::Key_Z, ctrl, {}, "un deux", 7, 0},
      {"Ctrl+Backspace", Qt::Key_Backspace, ctrl, QStringLiteral("\x7f"), "un ", 3, 0},
      {"Ctrl+Backspace typing Backspace", Qt::Key_Backspace, ctrl, QStringLiteral("\b"), "", 0, 0},
      {"Ctrl+V into nothing", Qt::Key_V, ctrl, {}, "un deux", 7, 0},
      {"Ctrl+A", Qt::Key_A, ctrl, {}, "un deux", 0, 7},
      {"Ctrl+X", Qt::Key_X, ctrl, {}, "", 0, 0},
      {"Ctrl+V back", Qt::Key_V, ctrl, {}, "un deux", 7, 0},
      {"Home", Qt::Key_Home, {}, {}, "un deux", 0, 0},
      {"Shift+End", Qt::Key_End, maj, {}, "un deux", 0, 7},
      {"Home again", Qt::Key_Home, {}, {}, "un deux", 0, 0},
      {"Delete, which also types DEL", Qt::Key_Delete, {}, QStringLiteral("\x7f"), "n deux", 0, 0},
  };
  // The first row expects Shift+Home to select all 7 characters, which needs the caret at the end
  // after this call.
  FControle->SetText(u"un deux");
  for (const TPas& p : pas) {
    EnvoyerTouche(*FControle, p.Cle, p.Modificateurs, p.Texte);
    EXPECT_EQ(Texte(), p.Attendu) << p.Nom;
    EXPECT_EQ(FControle->GetSelStart(), p.SelStart) << p.Nom;
    EXPECT_EQ(FControle->GetSelLength(), p.SelLength) << p.Nom;
  }
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("un deux"));
}

TEST_P(EditionsTexteTest, ReadOnlyTakesTheMovesAndTheCopyButNoChange) {
  FControle->SetText(u"un deux");
  FControle->SetReadOnly(true);
  // With the caret at the end, Ctrl+Backspace would have a word to delete if the control were
  // writable, and Shift+Home later has 7 characters to select.
  FControle->SetSelStart(7);
  EnvoyerTouche(*FControle, Qt::Key_Backspace, Qt::ControlModifier, QStringLiteral("\b"));
  for (const int cle : {Qt::Key_X, Qt::Key_V, Qt::Key_Z})
    EnvoyerTouche(*FControle, cle, Qt::ControlModifier);
  EnvoyerTouche(*FControle, Qt::Key_Home, Qt::ShiftModifier);
  EnvoyerTouche(*FControle, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Texte(), "un deux");
  EXPECT_EQ(FControle->GetSelLength(), 7);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("un deux"));
}

// The last argument turns Nom into the suffix of the test name, so a new entry needs a unique name
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    ControlesTexte, EditionsTexteTest,
    ::testing::Values(
        TControleTexte{"Edition", [](TForm* AFiche) { return CreerComposant<TEdit>(AFiche); }},
        TControleTexte{"Memo", [](TForm* AFiche) { return CreerComposant<TMemo>(AFiche); }},
        TControleTexte{"EditionRiche",
                       [](TForm* AFiche) { return CreerComposant<TRichEdit>(AFiche); }}),
    [](const ::testing::TestParamInfo<TControleTexte>& AInfo) { return AInfo.param.Nom; });

}  // namespace
