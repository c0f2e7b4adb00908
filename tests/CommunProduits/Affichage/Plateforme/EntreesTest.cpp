/*
 * Sends synthetic Qt mouse, wheel and key events to the host widgets of real controls and checks
 * which Windows-style messages come out, in which order and at which control. TJournalEntrees sits
 * between a control class and its base and writes each named message into a journal shared by the
 * whole fixture, so the order between controls can be compared too. Time comes from a manual
 * clock, which decides whether a second press counts as a double click. Tests therefore advance
 * the clock between two clicks that must stay separate, and clear the journal when the preparation
 * itself logs messages.
 */
#include "CommunProduits/Affichage/Plateforme/Entrees.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <map>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Plateforme/Horloge.h"

namespace {

using Journal = std::vector<std::string>;

// Gives the journal name of a message, or an empty string for one that is not in the table.
// WndProc leaves unnamed messages out of the journal, so adding an entry here adds lines to the
// journals that tests compare in full.
std::string Nom(UINT AMessage) {
  static const std::map<UINT, std::string> kNoms = {
      {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_LBUTTONUP, "WM_LBUTTONUP"},
      {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
      {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
      {WM_KEYDOWN, "WM_KEYDOWN"},
      {WM_KEYUP, "WM_KEYUP"},
      {WM_CHAR, "WM_CHAR"},
      {CM_MOUSEENTER, "CM_MOUSEENTER"},
      {CM_MOUSELEAVE, "CM_MOUSELEAVE"},
      {CM_DIALOGKEY, "CM_DIALOGKEY"},
      {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
      {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {CM_ENTER, "CM_ENTER"},
      {CM_EXIT, "CM_EXIT"},
      {WM_CONTEXTMENU, "WM_CONTEXTMENU"},
  };
  const auto it = kNoms.find(AMessage);
  return it == kNoms.end() ? std::string() : it->second;
}

// Journals, under its name, the input messages it receives, with the points of mouse messages
// and the key of key messages; the click as "Click".
template <class TBase>
class TJournalEntrees : public TBase {
 public:
  using TBase::TBase;

  // Shared journal, not owned; while it is null the control runs normally and logs nothing.
  Journal* Traces = nullptr;
  // Answer given to WM_GETDLGCODE, with which a control says which navigation keys it wants for
  // itself; 0 claims none.
  LRESULT CodeDialogue = 0;
  // When true, the control reports the wheel as handled, which stops its way up the parents.
  bool PrendMolette = false;

 protected:
  // Logs the message first and calls the base afterwards, so messages that the base sends in turn
  // come later in the journal. Two messages stop here and don't reach the base: WM_GETDLGCODE,
  // which is answered without being logged, and the wheel when PrendMolette is set.
  void WndProc(TMessage& AMessage) override {
    std::string nom = Nom(AMessage.Msg);
    if (AMessage.Msg == WM_GETDLGCODE) {
      AMessage.Result = CodeDialogue;
      return;
    }
    // The range test relies on the numbering of the mouse messages: WM_MOUSEMOVE, WM_LBUTTONDOWN,
    // WM_LBUTTONUP and WM_LBUTTONDBLCLK are consecutive. The signed macros keep negative
    // coordinates, such as the -10 of a move made outside under capture.
    if ((AMessage.Msg >= WM_MOUSEMOVE && AMessage.Msg <= WM_LBUTTONDBLCLK) ||
        AMessage.Msg == WM_CONTEXTMENU)
      nom += " " + std::to_string(GET_X_LPARAM(AMessage.LParam)) + "," +
             std::to_string(GET_Y_LPARAM(AMessage.LParam));
    if (AMessage.Msg == WM_MOUSEWHEEL)
      nom += " " + std::to_string(GET_WHEEL_DELTA_WPARAM(AMessage.WParam));
    // For a non-client press, WParam holds the hit-test code of the part that was hit, not a key.
    if (AMessage.Msg == WM_NCLBUTTONDOWN) nom += " " + std::to_string(AMessage.WParam);
    if (AMessage.Msg == WM_KEYDOWN || AMessage.Msg == WM_KEYUP || AMessage.Msg == WM_CHAR ||
        AMessage.Msg == CM_DIALOGKEY) {
      // Room for the dollar sign, six hexadecimal digits and the terminator; snprintf cuts a
      // longer value instead of writing past the end.
      char hexa[8];
      std::snprintf(hexa, sizeof hexa, "$%X", static_cast<unsigned>(AMessage.WParam));
      nom += std::string(" ") + hexa;
    }
    if (!nom.empty() && Traces) Traces->push_back(EnUtf8(this->GetName()) + " " + nom);
    // A result other than zero tells the sender that the wheel was used. The line is logged before
    // this return, so the control that takes the wheel still appears in the journal.
    if (AMessage.Msg == WM_MOUSEWHEEL && PrendMolette) {
      AMessage.Result = 1;
      return;
    }
    TBase::WndProc(AMessage);
  }
  // A click is a virtual call and not a message, so it needs its own journal line; the base call
  // keeps the normal click behaviour.
  void Click() override {
    if (Traces) Traces->push_back(EnUtf8(this->GetName()) + " Click");
    TBase::Click();
  }
};

class TControleEntrees final : public TJournalEntrees<TCustomControl> {
 public:
  KZ_CLASSE(TControleEntrees, TCustomControl)
  using TJournalEntrees::TJournalEntrees;
};

class TGraphiqueEntrees final : public TJournalEntrees<TGraphicControl> {
 public:
  KZ_CLASSE(TGraphiqueEntrees, TGraphicControl)
  using TJournalEntrees::TJournalEntrees;
};

class TFicheEntrees final : public TJournalEntrees<TForm> {
 public:
  KZ_CLASSE(TFicheEntrees, TForm)
  using TJournalEntrees::TJournalEntrees;
};

// A shown form "F" on the manual clock with the control "C" at (20, 20, 100 x 60) inside.
class EntreesTest : public ::testing::Test {
 protected:
  EntreesTest() {
    // Created without an owner, hence the explicit destruction in the destructor.
    FFiche = CreerComposant<TFicheEntrees>(nullptr, CreateNew);
    FFiche->SetName(u"F");
    // Set before Show, so named messages caused by the showing would be logged as well. The first
    // test compares the whole journal without clearing it, and so also checks that this
    // preparation logs none.
    FFiche->Traces = &FTraces;
    FFiche->SetBounds(0, 0, 300, 200);
    FFiche->Show();
    FControle = Ajouter<TControleEntrees>(u"C", Bounds(20, 20, 100, 60));
  }
  ~EntreesTest() override {
    // The capture is global state: a test that stops with the button held must not leave it to the
    // next one.
    ReleaseCapture();
    Detruire(FFiche);
  }

  template <class T>
  T* Ajouter(StringView ANom, const TRect& ABounds, TWinControl* AParent = nullptr) {
    // The form owns the control even when AParent is another control, so destroying the form
    // cleans up whatever a test adds. The parent is set last, once the name, journal and bounds
    // are in place.
    T* controle = CreerComposant<T>(FFiche);
    controle->SetName(ANom);
    controle->Traces = &FTraces;
    controle->SetBoundsRect(ABounds);
    controle->SetParent(AParent ? AParent : FFiche);
    return controle;
  }
  // A Qt mouse event at APoint of the control's window.
  void Souris(TWinControl& AControle, QEvent::Type AType, QPoint APoint,
              Qt::MouseButton ABouton = Qt::LeftButton) {
    QWidget* hote = AControle.Hote();
    // Qt distinguishes the button that caused an event from the buttons held afterwards: a press
    // lists its button as held, a release lists none. Moves are sent with no button at all, even
    // between a press and its release, so a drag depends on the capture and not on these flags.
    const Qt::MouseButtons boutons =
        AType == QEvent::MouseButtonPress ? Qt::MouseButtons(ABouton) : Qt::MouseButtons();
    // APoint is local to the host widget; the global position is derived from it so that the two
    // agree. Qt expects NoButton as the causing button of a move.
    QMouseEvent evenement(AType, QPointF(APoint), QPointF(hote->mapToGlobal(APoint)),
                          AType == QEvent::MouseMove ? Qt::NoButton : ABouton, boutons,
                          Qt::NoModifier);
    // sendEvent delivers synchronously, so the journal is complete when the helper returns.
    QCoreApplication::sendEvent(hote, &evenement);
  }
  // Doesn't advance the clock: two calls in a row at the same point fall within the double-click
  // delay.
  void Clic(TWinControl& AControle, QPoint APoint) {
    Souris(AControle, QEvent::MouseButtonPress, APoint);
    Souris(AControle, QEvent::MouseButtonRelease, APoint);
  }
  void Touche(TWinControl& AControle, int ACle, Qt::KeyboardModifiers AModificateurs,
              const QString& ATexte = {}) {
    // The typed text goes with the press and the release alike, as Qt does it. The host is asked
    // for again at each turn, and both events go to the control passed in even if the press moves
    // the focus.
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent evenement(type, ACle, AModificateurs, ATexte);
      QCoreApplication::sendEvent(AControle.Hote(), &evenement);
    }
  }

  THorlogeManuelle FHorloge{1000000, 0};
  // Declared after the clock it refers to, so it is built after it and removed before it. Both
  // exist before the constructor body creates the form and outlive the destruction of the form in
  // the destructor.
  TSubstitutionHorloge FSubstitution{FHorloge};
  TFicheEntrees* FFiche = nullptr;
  TControleEntrees* FControle = nullptr;
  // Controls keep a pointer to this vector; it stays valid because the destructor body destroys
  // the form before the members go.
  Journal FTraces;
};

// The first gesture is released at 150,-10, outside the 100 x 60 control: the capture still brings
// it the move and the release, but no Click follows. The second one is released inside and ends
// with Click, which comes after the loss of the capture.
TEST_F(EntreesTest, APressCapturesTheMouseUntilTheReleaseAndAReleaseInsideClicks) {
  Souris(*FControle, QEvent::MouseMove, {5, 5});
  Souris(*FControle, QEvent::MouseButtonPress, {5, 5});
  EXPECT_EQ(GetCapture(), FControle->GetHandle());
  // GetKeyState sets the high bit of its 16-bit result while a key or button is down, so a held
  // button reads as negative.
  EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
  Souris(*FControle, QEvent::MouseMove, {150, -10});
  Souris(*FControle, QEvent::MouseButtonRelease, {150, -10});
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
  // Moves past the double-click delay, so the next press is logged as WM_LBUTTONDOWN and not as a
  // double click.
  FHorloge.Avancer(1000);
  Clic(*FControle, {7, 7});
  EXPECT_EQ(FTraces, (Journal{"C CM_MOUSEENTER", "C WM_MOUSEMOVE 5,5", "C WM_LBUTTONDOWN 5,5",
                              "C WM_MOUSEMOVE 150,-10", "C WM_LBUTTONUP 150,-10",
                              "C WM_CAPTURECHANGED", "C WM_LBUTTONDOWN 7,7", "C WM_LBUTTONUP 7,7",
                              "C WM_CAPTURECHANGED", "C Click"}));
}

TEST_F(EntreesTest, WindowlessChildrenGetTheirMessagesFromTheirParentWithEnterAndLeave) {
  // A graphic control has no window of its own, so its input is sent to the host of C. G starts at
  // 50,0 inside C: point 60,10 of C becomes 10,10 for G, and 5,50 becomes -45,50 while G holds the
  // capture.
  auto* graphique = Ajouter<TGraphiqueEntrees>(u"G", Bounds(50, 0, 30, 30), FControle);
  Souris(*FControle, QEvent::MouseMove, {5, 5});
  Souris(*FControle, QEvent::MouseMove, {60, 10});
  Souris(*FControle, QEvent::MouseButtonPress, {60, 10});
  Souris(*FControle, QEvent::MouseMove, {5, 50});
  Souris(*FControle, QEvent::MouseButtonRelease, {5, 50});
  // During the capture, leaving the area of G changed nothing; it takes this move after the
  // release to produce the leave of G and the enter of C.
  Souris(*FControle, QEvent::MouseMove, {5, 50});
  EXPECT_EQ(FTraces,
            (Journal{"C CM_MOUSEENTER", "C WM_MOUSEMOVE 5,5", "C CM_MOUSELEAVE", "G CM_MOUSEENTER",
                     "C WM_MOUSEMOVE 60,10", "G WM_MOUSEMOVE 10,10", "C WM_LBUTTONDOWN 60,10",
                     "G WM_LBUTTONDOWN 10,10", "C WM_MOUSEMOVE 5,50", "G WM_MOUSEMOVE -45,50",
                     "C WM_LBUTTONUP 5,50", "G WM_LBUTTONUP -45,50", "C WM_CAPTURECHANGED",
                     "G CM_MOUSELEAVE", "C CM_MOUSEENTER", "C WM_MOUSEMOVE 5,50"}))
      << "the parent's procedure sees them first; the captured child keeps the moves outside "
         "it; the release outside is no click";
  EXPECT_FALSE(graphique->GetMouseCapture());
  EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(EntreesTest, ASecondPressNearAndSoonIsADoubleClickOnlyForClassesThatAskIt) {
  // One pair of clicks: Delai is the time between them in milliseconds, Ecart the horizontal
  // distance in pixels, and Seconde the message expected for the second press.
  struct TCas {
    bool DoubleClics;
    int64_t Delai;
    int Ecart;
    const char* Seconde;
  };
  // The first row is the double click; the others each break one condition. The class doesn't ask
  // for it, 600 ms is too late where 400 is not, and 3 pixels are too far where 2 are not.
  const TCas cas[] = {
      {true, 400, 2, "WM_LBUTTONDBLCLK"},
      {false, 400, 2, "WM_LBUTTONDOWN"},
      {true, 600, 0, "WM_LBUTTONDOWN"},
      {true, 100, 3, "WM_LBUTTONDOWN"},
  };
  for (const TCas& c : cas) {
    // A new control for each case, so no earlier press on the same control can count. It gets no
    // name, which matters when the traces are cut up below.
    auto* controle = CreerComposant<TControleEntrees>(FFiche);
    controle->Traces = &FTraces;
    if (!c.DoubleClics) controle->ControlStyle &= ~csDoubleClicks;
    controle->SetBounds(150, 20, 100, 60);
    controle->SetParent(FFiche);
    FTraces.clear();
    Clic(*controle, {10, 10});
    FHorloge.Avancer(c.Delai);
    Clic(*controle, {10 + c.Ecart, 10});
    // Separates this case from the first press of the next one.
    FHorloge.Avancer(1000);
    std::vector<std::string> pressions;
    // With an empty control name a trace starts with a space, as in " WM_LBUTTONDOWN 10,10".
    // Skipping that space and stopping at the next one, at index 15, leaves the 14 characters of
    // WM_LBUTTONDOWN.
    for (const std::string& trace : FTraces)
      if (trace.find("DOWN") != std::string::npos || trace.find("DBLCLK") != std::string::npos)
        pressions.push_back(trace.substr(1, trace.find(' ', 1) - 1));
    EXPECT_EQ(pressions, (std::vector<std::string>{"WM_LBUTTONDOWN", c.Seconde}))
        << c.DoubleClics << " " << c.Delai << " ms " << c.Ecart << " px";
    Detruire(controle);
  }
}

TEST_F(EntreesTest, TheWheelGoesToTheFocusedControlThenUpItsParentsUntilOneTakesIt) {
  FControle->SetFocus();
  FTraces.clear();
  // A wheel turn of 120, one notch, at 5,5 of the form, which lies outside C. The event is also
  // sent to the host of the form, so C can receive it first only because it has the focus.
  QWheelEvent molette(QPointF(5, 5), QPointF(25, 25), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(FFiche->Hote(), &molette);
  EXPECT_EQ(FTraces, (Journal{"C WM_MOUSEWHEEL 120", "F WM_MOUSEWHEEL 120"}));
  FControle->PrendMolette = true;
  FTraces.clear();
  QCoreApplication::sendEvent(FFiche->Hote(), &molette);
  EXPECT_EQ(FTraces, (Journal{"C WM_MOUSEWHEEL 120"}));
}

TEST_F(EntreesTest, ATypedCharacterComesBetweenItsKeyDownAndUpAndKeyPreviewSeesItFirst) {
  FControle->SetFocus();
  FTraces.clear();
  // This key yields no virtual key code, hence $0 for down and up; the character itself travels in
  // WM_CHAR as its Unicode value, $E9.
  Touche(*FControle, Qt::Key_Eacute, Qt::NoModifier, QString::fromUtf8("é"));
  EXPECT_EQ(FTraces, (Journal{"C WM_KEYDOWN $0", "C WM_CHAR $E9", "C WM_KEYUP $0"}));
  // From here the form gets key down, character and key up before the control does, and the
  // control still gets them. $41 is the virtual key A, $61 the typed lower case a.
  FFiche->KeyPreview = true;
  FTraces.clear();
  Touche(*FControle, Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_EQ(FTraces, (Journal{"F WM_KEYDOWN $41", "C WM_KEYDOWN $41", "F WM_CHAR $61",
                              "C WM_CHAR $61", "F WM_KEYUP $41", "C WM_KEYUP $41"}));
}

TEST_F(EntreesTest, TheMenuKeyAndShiftF10AskTheFocusedControlForItsMenuAtNoPoint) {
  FControle->SetFocus();
  // The two ways to ask differ in timing: the menu key asks after its release, Shift+F10 between
  // press and release. The point -1,-1 is the Windows convention for a request made from the
  // keyboard. F10 alone, or with Ctrl added to Shift, asks for nothing.
  const struct {
    int Cle;
    Qt::KeyboardModifiers Modificateurs;
    Journal Attendu;
  } cas[] = {
      // Without a menu of its own, the control hands the request to its parent.
      {Qt::Key_Menu,
       Qt::NoModifier,
       {"C WM_KEYDOWN $5D", "C WM_KEYUP $5D", "C WM_CONTEXTMENU -1,-1", "F WM_CONTEXTMENU -1,-1"}},
      {Qt::Key_F10,
       Qt::ShiftModifier,
       {"C WM_KEYDOWN $79", "C WM_CONTEXTMENU -1,-1", "F WM_CONTEXTMENU -1,-1", "C WM_KEYUP $79"}},
      {Qt::Key_F10, Qt::NoModifier, {"C WM_KEYDOWN $79", "C WM_KEYUP $79"}},
      {Qt::Key_F10,
       Qt::ShiftModifier | Qt::ControlModifier,
       {"C WM_KEYDOWN $79", "C WM_KEYUP $79"}},
  };
  for (const auto& c : cas) {
    FTraces.clear();
    Touche(*FControle, c.Cle, c.Modificateurs);
    EXPECT_EQ(FTraces, c.Attendu) << c.Cle << " " << c.Modificateurs.toInt();
  }
}

TEST_F(EntreesTest, TabWalksTheTabOrderAmongVisibleEnabledTabStopsAndShiftTabWalksBack) {
  std::vector<TControleEntrees*> controles;
  // The controls get indices 0 to 4 in this order, which the lines below use: 1 is B, 2 is D, 3 is
  // E and 4 is H. C already exists from the fixture and comes before them in the tab order.
  for (const char16_t* nom : {u"A", u"B", u"D", u"E", u"H"}) {
    controles.push_back(Ajouter<TControleEntrees>(nom, Bounds(150, 20, 20, 20)));
    controles.back()->SetTabStop(true);
  }
  // Each of the next three lines excludes one control for a different reason: B is disabled, D is
  // no tab stop and H is hidden.
  controles[1]->SetEnabled(false);
  controles[2]->SetTabStop(false);
  controles[4]->Hide();
  controles[3]->SetTabOrder(0);  // E, C, A, B, D, H
  // D can take the focus directly although Tab skips it, so the walk also covers starting from a
  // control that is not a tab stop.
  controles[2]->SetFocus();
  std::vector<HWND> focus;
  for (int i = 0; i < 3; ++i) {
    // The target is looked up again at each step because the key before it moved the focus; a
    // fixed control would keep sending from the same place.
    Touche(*FindControl(GetFocus()), Qt::Key_Tab, Qt::NoModifier);
    focus.push_back(GetFocus());
  }
  Touche(*FindControl(GetFocus()), Qt::Key_Backtab, Qt::ShiftModifier);
  focus.push_back(GetFocus());
  EXPECT_EQ(focus, (std::vector<HWND>{controles[3]->GetHandle(), controles[0]->GetHandle(),
                                      controles[3]->GetHandle(), controles[0]->GetHandle()}))
      << "C has no TabStop: from D, E then A, then E again; Shift+Tab back to A";
}

TEST_F(EntreesTest, ArrowsGoToTheFormUnlessTheControlWantsThem) {
  // C is the only control on the form, so an arrow that the form uses for navigation finds no
  // other control to go to.
  FControle->SetTabStop(true);
  FControle->SetFocus();
  FTraces.clear();
  Touche(*FControle, Qt::Key_Left, Qt::NoModifier);
  // The first key made a CM_DIALOGKEY for the form before its key down. With this answer to
  // WM_GETDLGCODE the second key goes straight to the control, which is why the journal holds a
  // single dialog key.
  FControle->CodeDialogue = DLGC_WANTARROWS;
  Touche(*FControle, Qt::Key_Left, Qt::NoModifier);
  EXPECT_EQ(FTraces, (Journal{"F CM_DIALOGKEY $25", "C WM_KEYDOWN $25", "C WM_KEYUP $25",
                              "C WM_KEYDOWN $25", "C WM_KEYUP $25"}));
}

// The window-level pair comes first and the control-level pair after it: the old control has lost
// the focus and the new one has it before CM_EXIT and CM_ENTER are sent.
TEST_F(EntreesTest, FocusMovesWithKillFocusSetFocusThenExitEnter) {
  auto* autre = Ajouter<TControleEntrees>(u"D", Bounds(150, 20, 20, 20));
  FControle->SetFocus();
  FTraces.clear();
  autre->SetFocus();
  EXPECT_EQ(FTraces, (Journal{"C WM_KILLFOCUS", "D WM_SETFOCUS", "C CM_EXIT", "D CM_ENTER"}));
  EXPECT_TRUE(autre->Focused());
}

TEST_F(EntreesTest, AnInputFilterSeesTheMessageWithItsTargetBeforeDispatchAndMaySwallowIt) {
  std::vector<std::pair<HWND, UINT>> vus;
  // A filter that returns true swallows the message. The returned number identifies the filter for
  // its removal, which has to happen before the locals captured by reference go out of scope.
  const int32_t filtre = Application()->AjouterFiltreEntrees([&](TMsg& AMessage) {
    vus.emplace_back(AMessage.hwnd, AMessage.message);
    return AMessage.message == WM_LBUTTONDOWN || AMessage.message == WM_LBUTTONUP;
  });
  Clic(*FControle, {5, 5});
  Application()->RetirerFiltreEntrees(filtre);
  // Even a swallowed press may count for double clicks, so the clock moves on before the click
  // that has to arrive as a plain one.
  FHorloge.Avancer(1000);
  Clic(*FControle, {5, 5});
  const HWND c = FControle->GetHandle();
  EXPECT_EQ(vus, (std::vector<std::pair<HWND, UINT>>{{c, WM_LBUTTONDOWN}, {c, WM_LBUTTONUP}}));
  EXPECT_EQ(FTraces, (Journal{"C WM_LBUTTONDOWN 5,5", "C WM_LBUTTONUP 5,5", "C WM_CAPTURECHANGED",
                              "C Click"}))
      << "nothing reaches the control while the filter swallows";
}

TEST_F(EntreesTest, APressOnAFormAWaitDisabledIsRefusedAndToldOnce) {
  int refusees = 0;
  // The callback refers to a local counter, so it is set back to null before the test ends.
  DefinirSuiviPressionsRefusees([&refusees] { ++refusees; });
  // Disables the form and not C itself: input to a control has to be refused because of the state
  // of the form that holds it.
  EnableWindow(FFiche->GetHandle(), false);
  // A move is refused without being counted; the count of 2 comes from the two presses alone,
  // their releases adding nothing.
  Souris(*FControle, QEvent::MouseMove, {5, 5});
  Clic(*FControle, {5, 5});
  Clic(*FFiche, {200, 150});
  EXPECT_EQ(refusees, 2) << "one per press, whether on the form or on a control of it";
  EXPECT_EQ(FTraces, Journal{}) << "a disabled form takes no input";
  EnableWindow(FFiche->GetHandle(), true);
  FHorloge.Avancer(1000);
  Clic(*FControle, {5, 5});
  DefinirSuiviPressionsRefusees(nullptr);
  EXPECT_EQ(refusees, 2);
  EXPECT_EQ(FTraces, (Journal{"C WM_LBUTTONDOWN 5,5", "C WM_LBUTTONUP 5,5", "C WM_CAPTURECHANGED",
                              "C Click"}));
}

TEST_F(EntreesTest, TheCursorUnderThePointerIsTheControlsUnlessTheScreensOverridesIt) {
  auto* graphique = Ajouter<TGraphiqueEntrees>(u"G", Bounds(50, 0, 30, 30), FControle);
  FControle->Cursor = crHSplit;
  graphique->Cursor = crHandPoint;
  // At 5,40 the pointer is over C itself, at 60,10 over G. Both share the host widget of C, so
  // that widget has to change its cursor as the pointer crosses between them.
  Souris(*FControle, QEvent::MouseMove, {5, 40});
  EXPECT_EQ(FControle->Hote()->cursor().shape(), Qt::SplitHCursor);
  Souris(*FControle, QEvent::MouseMove, {60, 10});
  EXPECT_EQ(FControle->Hote()->cursor().shape(), Qt::PointingHandCursor);
  // A screen cursor becomes the override cursor of the Qt application, which covers the cursors of
  // the widgets; crDefault takes it away again, so overrideCursor returns null.
  Screen()->SetCursor(crHourGlass);
  // An assertion that stops the test, because the next line dereferences the pointer.
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  Screen()->SetCursor(crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // Puts a cursor loaded from a resource into slot 1, after which the number 1 can be used as a
  // Cursor value. The hot spot 1,2 is followed from the resource to the widget; an unknown
  // resource name gives null.
  Screen()->SetCursors(1, LoadCursor(HInstance, u"fleche"));
  ASSERT_NE(Screen()->GetCursors(1), nullptr);
  EXPECT_EQ(Screen()->GetCursors(1)->Curseur.hotSpot(), QPoint(1, 2));
  EXPECT_EQ(LoadCursor(HInstance, u"absent"), nullptr);
  graphique->Cursor = 1;
  // A new move, one pixel further, lets the widget pick up the changed cursor number before its
  // shape is read.
  Souris(*FControle, QEvent::MouseMove, {61, 10});
  EXPECT_EQ(FControle->Hote()->cursor().shape(), Qt::BitmapCursor);
  EXPECT_EQ(FControle->Hote()->cursor().hotSpot(), QPoint(1, 2));
  // The screen object outlives the test, so the slot is emptied again.
  Screen()->SetCursors(1, nullptr);
}

}  // namespace
