/*
 * Checks that the memo's text, selection, lines and change count agree whether they are altered by
 * keys, the lines list, messages or properties. The rule behind the expected numbers is that a
 * line break reads as CR LF and takes two positions. The fixture gives the tests an empty, focused
 * memo on a shown form.
 */
#include "CommunProduits/Affichage/Plateforme/Memos.h"

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

// A shown form with the memo focused, its changes counted.
class MemosTest : public ::testing::Test {
 protected:
  MemosTest() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(0, 0, 300, 200);
    FFiche->Show();
    FMemo = CreerComposant<TMemo>(FFiche);
    FMemo->SetBounds(10, 10, 200, 120);
    FMemo->SetParent(FFiche);
    FMemo->OnChange = TNotifyEvent(this, &MemosTest::SurChange);
    FMemo->SetFocus();
    // The clipboard outlives a test, so it starts from a known text. It also differs from what
    // Ctrl+C will copy, so a copy that did nothing would show in the later paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ny"));
  }
  ~MemosTest() override { Detruire(FFiche); }

  void SurChange(TObject*) { ++FChangements; }
  std::string Texte() { return EnUtf8(FMemo->GetText()); }

  TForm* FFiche = nullptr;
  TMemo* FMemo = nullptr;
  int FChangements = 0;
};

TEST_F(MemosTest, KeysCountALineBreakAsTwoPositionsAndEachChangeOnce) {
  // Changements is a running total, not the number of changes made by the step.
  struct TPas {
    const char* Nom;
    int Cle;
    Qt::KeyboardModifiers Modificateurs;
    QString Texte;
    const char* Attendu;
    int32_t SelStart;
    int32_t SelLength;
    int Changements;
  };
  // Steps build on one another, so their order matters. Shift+Up goes from position 4 to 1 and
  // selects 3 units, CR, LF and "b"; pasting them at 4 ends at 7 and counts as one change. The
  // second Backspace removes a whole break, from 6 to 4.
  const TPas pas[] = {
      {"a", Qt::Key_A, {}, "a", "a", 1, 0, 1},
      {"Enter", Qt::Key_Return, {}, "\r", "a\r\n", 3, 0, 2},
      {"b", Qt::Key_B, {}, "b", "a\r\nb", 4, 0, 3},
      {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier, {}, "a\r\nb", 1, 3, 3},
      {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, {}, "a\r\nb", 1, 3, 3},
      {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, {}, "a\r\nb", 4, 0, 3},
      {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, {}, "a\r\nb\r\nb", 7, 0, 4},
      {"Backspace", Qt::Key_Backspace, {}, "\b", "a\r\nb\r\n", 6, 0, 5},
      {"Backspace", Qt::Key_Backspace, {}, "\b", "a\r\nb", 4, 0, 6},
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, {}, "a\r\nb", 0, 0, 6},
      {"Delete", Qt::Key_Delete, {}, {}, "\r\nb", 0, 0, 7},
      {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, {}, "a\r\nb", 1, 0, 8},
  };
  for (const TPas& p : pas) {
    EnvoyerTouche(*FMemo, p.Cle, p.Modificateurs, p.Texte);
    EXPECT_EQ(Texte(), p.Attendu) << p.Nom;
    EXPECT_EQ(FMemo->GetSelStart(), p.SelStart) << p.Nom;
    EXPECT_EQ(FMemo->GetSelLength(), p.SelLength) << p.Nom;
    EXPECT_EQ(FChangements, p.Changements) << p.Nom;
  }
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\r\nb"));
}

TEST_F(MemosTest, LinesStayInStepWithTheText) {
  TStrings* lignes = FMemo->GetLines();
  EXPECT_EQ(lignes->GetCount(), 0);
  lignes->Add(u"un");
  lignes->Add(u"deux");
  lignes->Insert(0, u"zéro");
  EXPECT_EQ(Texte(), "zéro\r\nun\r\ndeux");
  lignes->Put(1, u"UN");
  lignes->Delete(2);
  EXPECT_EQ(Texte(), "zéro\r\nUN");
  // A lone CR and a lone LF are breaks too, and both are read back as CR LF.
  FMemo->SetText(u"a\rb\nc\r\n");
  EXPECT_EQ(lignes->GetCount(), 3) << "a last empty line is not counted";
  EXPECT_EQ(lignes->Get(2), u"c");
  EXPECT_EQ(FMemo->GetLines()->GetText(), u"a\r\nb\r\nc\r\n");
  // The text ends with a break, so the new line fills the empty last one instead of adding another
  // break. That makes four lines, and index 4 is out of range.
  lignes->Add(u"d");
  EXPECT_EQ(Texte(), "a\r\nb\r\nc\r\nd");
  EXPECT_THROW(lignes->Get(4), EListError);
}

TEST_F(MemosTest, LineMessagesCountInCrLfUnits) {
  // Positions: "un" 0 to 1, its break 2 to 3, "deux" 4 to 7, its break 8 to 9, "trois" 10 to 14,
  // so 15 units in all.
  FMemo->SetText(u"un\r\ndeux\r\ntrois");
  EXPECT_EQ(FMemo->Perform(EM_GETLINECOUNT), 3);
  EXPECT_EQ(FMemo->Perform(EM_LINEINDEX, 2), 10);
  EXPECT_EQ(FMemo->Perform(EM_LINEINDEX, 3), -1);
  EXPECT_EQ(FMemo->Perform(EM_LINEFROMCHAR, 10), 2);
  EXPECT_EQ(FMemo->Perform(EM_LINEFROMCHAR, 3), 0) << "between CR and LF: the first line";
  // The argument is a position, not a line number: 4 lies in "deux", whose length is also 4.
  EXPECT_EQ(FMemo->Perform(EM_LINELENGTH, 4), 4);
  EXPECT_EQ(FMemo->Perform(WM_GETTEXTLENGTH), 15);
  // The result packs x in the low word and y in the high one, so adding 1 looks one pixel to the
  // right, inside the character that starts at 10.
  const LRESULT point = FMemo->Perform(EM_POSFROMCHAR, 10);
  EXPECT_EQ(FMemo->Perform(EM_CHARFROMPOS, 0, point + 1), MAKELPARAM(10, 2))
      << "the position and its line";
  FMemo->Perform(EM_SETSEL, 4, 8);
  EXPECT_EQ(FMemo->GetSelText(), u"deux");
  FMemo->SetMaxLength(17);
  FMemo->Perform(EM_SETSEL, 15, 15);
  FMemo->SetSelText(u"\r\nxyz");
  EXPECT_EQ(Texte(), "un\r\ndeux\r\ntrois\r\n") << "the break takes two of the two units left";
}

TEST_F(MemosTest, ScrollingByLinesMovesTheFirstVisibleLine) {
  String texte;
  // Fifty lines overflow the 120-pixel memo by far, so scrolling by 10 is not cut short by the end
  // of the text.
  for (int i = 0; i < 50; ++i) texte += u"ligne\r\n";
  FMemo->SetScrollBars(ssVertical);
  FMemo->SetText(texte);
  EXPECT_EQ(FMemo->Perform(EM_GETFIRSTVISIBLELINE), 0);
  FMemo->Perform(EM_LINESCROLL, 0, 10);
  EXPECT_EQ(FMemo->Perform(EM_GETFIRSTVISIBLELINE), 10);
  const auto png = DossierCaptures() / "memo-defile.png";
  ASSERT_TRUE(EnregistrerCapturePng(*FMemo, DepuisUtf8(png.string())));
}

TEST_F(MemosTest, WithoutWantReturnsEnterIsNotTypedAndTabOnlyWithWantTabs) {
  FMemo->WantReturns = false;
  Taper(*FMemo, QStringLiteral("a\rb"));
  EXPECT_EQ(Texte(), "ab");
  // Without this flag the memo does not claim Enter, which leaves the key to the form.
  EXPECT_EQ(FMemo->Perform(WM_GETDLGCODE) & DLGC_WANTALLKEYS, 0);
  FMemo->WantTabs = true;
  EnvoyerTouche(*FMemo, Qt::Key_Tab, {}, QStringLiteral("\t"));
  EXPECT_EQ(Texte(), "ab\t");
}

}  // namespace
