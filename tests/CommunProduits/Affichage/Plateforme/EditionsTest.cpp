/*
 * Tests the single-line edit from both sides: keys sent as a user would press them, and Win32 edit
 * messages sent by code. The fixture focuses the edit, counts its OnChange calls and puts a known
 * text on the clipboard, so a test can tell one change from two and see whether a copy took place.
 * A subclass looks at messages ahead of the edit, which lets a test watch or swallow them.
 */
#include "CommunProduits/Affichage/Plateforme/Editions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

// An edit that lets WM_PASTE be seen before the text changes.
class TEditionEssai final : public TEdit {
 public:
  KZ_CLASSE(TEditionEssai, TEdit)
  using TEdit::TEdit;

  // Returning true ends the handling of the message; returning false, or leaving this empty, lets
  // TEdit have it.
  std::function<bool(TMessage&)> Intercepter;

 protected:
  void WndProc(TMessage& AMessage) override {
    if (Intercepter && Intercepter(AMessage)) return;
    TEdit::WndProc(AMessage);
  }
};

// Turns "a" into "b" and drops "x".
struct TFiltreTouches {
  // The key is passed by reference: a new value replaces the typed character, and 0 cancels it.
  // "axa" thus becomes "bb" with two changes, since the dropped "x" makes none.
  void SurTouche(TObject*, char16_t& AKey) {
    if (AKey == u'a') AKey = u'b';
    if (AKey == u'x') AKey = 0;
  }
};

// A shown form with the edit "E" focused, its changes counted.
class EditionsTest : public ::testing::Test {
 protected:
  EditionsTest() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(0, 0, 300, 120);
    FFiche->Show();
    FEdition = CreerComposant<TEditionEssai>(FFiche);
    FEdition->SetBounds(10, 10, 150, 24);
    FEdition->SetParent(FFiche);
    FEdition->OnChange = TNotifyEvent(this, &EditionsTest::SurChange);
    FEdition->SetFocus();
    // The clipboard is shared by the whole process, so every test starts by replacing what an
    // earlier one left there.
    QGuiApplication::clipboard()->setText(QStringLiteral("presse-papiers"));
  }
  ~EditionsTest() override { Detruire(FFiche); }

  void SurChange(TObject*) { ++FChangements; }
  std::string Texte() { return EnUtf8(FEdition->GetText()); }

  TForm* FFiche = nullptr;
  TEditionEssai* FEdition = nullptr;
  int FChangements = 0;
};

TEST_F(EditionsTest, KeysEditTextAndSelectionAndEachChangeIsToldOnce) {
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
  // The rows form one session: each starts from the text, selection and clipboard left by the row
  // before, and Changements is a running total. Ctrl+V inserts the "abc" copied two rows earlier
  // as one change, from 3 to 4. Moving or copying adds none, while undo and cut add one each.
  const TPas pas[] = {
      {"a", Qt::Key_A, {}, "a", "a", 1, 0, 1},
      {"b", Qt::Key_B, {}, "b", "ab", 2, 0, 2},
      {"c", Qt::Key_C, {}, "c", "abc", 3, 0, 3},
      {"Shift+Home", Qt::Key_Home, Qt::ShiftModifier, {}, "abc", 0, 3, 3},
      {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, {}, "abc", 0, 3, 3},
      {"End", Qt::Key_End, {}, {}, "abc", 3, 0, 3},
      {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, {}, "abcabc", 6, 0, 4},
      {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, {}, "abcabc", 5, 1, 4},
      {"Backspace", Qt::Key_Backspace, {}, "\b", "abcab", 5, 0, 5},
      {"Home", Qt::Key_Home, {}, {}, "abcab", 0, 0, 5},
      {"Delete", Qt::Key_Delete, {}, {}, "bcab", 0, 0, 6},
      {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, {}, "abcab", 0, 0, 7},
      {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, {}, "abcab", 0, 5, 7},
      {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, {}, "", 0, 0, 8},
  };
  for (const TPas& p : pas) {
    EnvoyerTouche(*FEdition, p.Cle, p.Modificateurs, p.Texte);
    EXPECT_EQ(Texte(), p.Attendu) << p.Nom;
    EXPECT_EQ(FEdition->GetSelStart(), p.SelStart) << p.Nom;
    EXPECT_EQ(FEdition->GetSelLength(), p.SelLength) << p.Nom;
    EXPECT_EQ(FChangements, p.Changements) << p.Nom;
  }
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abcab"));
  FEdition->SetText(u"code");
  // Setting the same text again is no change, so the count goes only from 8 to 9.
  FEdition->SetText(u"code");
  EXPECT_EQ(FChangements, 9) << "a change by code is told too, once";
  EXPECT_FALSE(FEdition->GetModified()) << "text set by code is no user change";
}

TEST_F(EditionsTest, KeyPressChangesOrDropsCharactersBeforeTheFieldSeesThem) {
  TFiltreTouches filtre;
  FEdition->OnKeyPress = TKeyPressEvent(&filtre, &TFiltreTouches::SurTouche);
  Taper(*FEdition, QStringLiteral("axa"));
  EXPECT_EQ(Texte(), "bb");
  EXPECT_EQ(FChangements, 2);
  EXPECT_TRUE(FEdition->GetModified());
}

TEST_F(EditionsTest, MaxLengthStopsTheFourthCharacterTypedOrPasted) {
  FEdition->SetMaxLength(3);
  Taper(*FEdition, QStringLiteral("abcd"));
  EXPECT_EQ(Texte(), "abc");
  // The three characters already fill the field, so nothing of the clipboard's text goes in and
  // the count stays at 3.
  EnvoyerTouche(*FEdition, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Texte(), "abc");
  EXPECT_EQ(FChangements, 3);
}

TEST_F(EditionsTest, PositionsCountUtf16UnitsAndASurrogatePairGoesInWhole) {
  // This character takes two UTF-16 units, so "a", the pair and "b" make four, which is where the
  // caret ends.
  const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
  Taper(*FEdition, QStringLiteral("a") + smiley + QStringLiteral("b"));
  EXPECT_EQ(FEdition->GetText(), u"a\U0001F600b");
  EXPECT_EQ(FEdition->GetSelStart(), 4);
  EXPECT_EQ(FChangements, 3) << "the pair is one change";
  // Four units are in and the limit is five. The one unit left cannot hold a pair, so the whole
  // character is refused.
  FEdition->SetMaxLength(5);
  Taper(*FEdition, smiley);
  EXPECT_EQ(FEdition->GetText(), u"a\U0001F600b") << "half a pair never goes in";
  FEdition->Perform(EM_SETSEL, 1, 3);
  EXPECT_EQ(FEdition->GetSelText(), u"\U0001F600");
  uint32_t debut = 0, fin = 0;
  // The bounds come back twice: through the two pointers, and packed in the result with the start
  // in the low word and the end in the high word.
  EXPECT_EQ(FEdition->Perform(EM_GETSEL, reinterpret_cast<WPARAM>(&debut),
                              reinterpret_cast<LPARAM>(&fin)),
            MAKELPARAM(1, 3));
  EXPECT_EQ(debut, 1u);
  EXPECT_EQ(fin, 3u);
}

TEST_F(EditionsTest, APasswordEditHidesItsTextAndNeverCopiesOrCutsIt) {
  FEdition->SetPasswordChar(u'*');
  Taper(*FEdition, QStringLiteral("secret"));
  FEdition->SelectAll();
  // Copy is tried by key and by message, and cut by key. The clipboard must still hold the
  // fixture's text after all three.
  EnvoyerTouche(*FEdition, Qt::Key_C, Qt::ControlModifier);
  EnvoyerTouche(*FEdition, Qt::Key_X, Qt::ControlModifier);
  FEdition->Perform(WM_COPY);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("presse-papiers"));
  EXPECT_EQ(Texte(), "secret");
  FEdition->SetColor(clYellow);
  const auto png = DossierCaptures() / "edition-mot-de-passe.png";
  ASSERT_TRUE(EnregistrerCapturePng(*FEdition, DepuisUtf8(png.string())));
  const QImage image(QString::fromStdString(png.string()));
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::yellow));
}

TEST_F(EditionsTest, AnInterceptedPasteSeesTheClipboardAndTheEditUnchanged) {
  FEdition->SetText(u"avant");
  // The SetText above was counted as a change, so the count restarts here.
  FChangements = 0;
  std::vector<std::string> vus;
  // Each entry records the clipboard and the edit's text at the moment WM_PASTE arrives. Returning
  // true keeps the paste from happening, so both shortcuts below must leave the same entry.
  FEdition->Intercepter = [&](TMessage& AMessage) {
    if (AMessage.Msg != WM_PASTE) return false;
    vus.push_back(QGuiApplication::clipboard()->text().toStdString() + "|" + Texte());
    return true;
  };
  EnvoyerTouche(*FEdition, Qt::Key_V, Qt::ControlModifier);
  EnvoyerTouche(*FEdition, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(vus, (std::vector<std::string>{"presse-papiers|avant", "presse-papiers|avant"}));
  EXPECT_EQ(Texte(), "avant");
  EXPECT_EQ(FChangements, 0);
}

TEST_F(EditionsTest, MessagesReadAndSetTextSelectionAndState) {
  FEdition->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"bonjour"));
  // The size given to WM_GETTEXT includes the final null, so five places hold "bonj" and the
  // result is 4.
  char16_t tampon[5];
  EXPECT_EQ(FEdition->Perform(WM_GETTEXT, 5, reinterpret_cast<LPARAM>(tampon)), 4);
  EXPECT_EQ(String(tampon), u"bonj");
  EXPECT_EQ(FEdition->Perform(WM_GETTEXTLENGTH), 7);
  // An end of -1 stands for the end of the text, which selects 3 to 7.
  FEdition->Perform(EM_SETSEL, 3, static_cast<LPARAM>(-1));
  EXPECT_EQ(FEdition->GetSelText(), u"jour");
  // The 1 in wParam makes the replacement undoable, which the later EM_UNDO relies on.
  FEdition->Perform(EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(u"soir"));
  EXPECT_EQ(Texte(), "bonsoir");
  EXPECT_EQ(FEdition->Perform(EM_CANUNDO), 1);
  FEdition->Perform(EM_SETREADONLY, 1);
  Taper(*FEdition, QStringLiteral("x"));
  FEdition->Perform(WM_CLEAR);
  EXPECT_EQ(Texte(), "bonsoir") << "read-only refuses typing and clearing";
  FEdition->Perform(EM_SETREADONLY, 0);
  FEdition->Perform(EM_UNDO);
  EXPECT_EQ(Texte(), "bonjour");
  FEdition->SetSelStart(7);
  // Unlike the rich edit, a plain edit takes the index in wParam and returns the packed
  // coordinates, which can be handed back unchanged to EM_CHARFROMPOS.
  const LRESULT position = FEdition->Perform(EM_POSFROMCHAR, 3);
  EXPECT_GT(GET_X_LPARAM(position), 0);
  EXPECT_EQ(FEdition->Perform(EM_CHARFROMPOS, 0, position), 3);
  EXPECT_EQ(FEdition->GetSelStart(), 7) << "asking a position leaves the caret where it was";
}

TEST_F(EditionsTest, CharCaseNumbersOnlyAndKillFocusNotification) {
  FEdition->SetCharCase(ecUpperCase);
  Taper(*FEdition, QStringLiteral("ab1"));
  EXPECT_EQ(Texte(), "AB1");
  FEdition->SetCharCase(ecLowerCase);
  EXPECT_EQ(Texte(), "ab1");
  // Only new typing is filtered: "c" is refused and "2" accepted, while the letters already there
  // stay.
  FEdition->NumbersOnly = true;
  Taper(*FEdition, QStringLiteral("c2"));
  EXPECT_EQ(Texte(), "ab12");
  int sorties = 0;
  auto* autre = CreerComposant<TEditionEssai>(FFiche);
  autre->SetParent(FFiche);
  FEdition->Intercepter = [&](TMessage& AMessage) {
    // The notification code is in the high word of WParam. The handler returns false, so the
    // message is counted and still reaches the edit.
    if (AMessage.Msg == CN_COMMAND && HIWORD(AMessage.WParam) == EN_KILLFOCUS) ++sorties;
    return false;
  };
  FEdition->SelectAll();
  autre->SetFocus();
  EXPECT_EQ(sorties, 1);
  EXPECT_EQ(FEdition->GetSelLength(), 4) << "the selection outlives the focus";
}

}  // namespace
