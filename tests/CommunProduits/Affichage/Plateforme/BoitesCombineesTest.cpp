/*
 * Exercises a combo box through real key and mouse events, window messages and direct calls. It
 * covers completion while typing, where the list drops, what closes it and the style without an
 * edit. The fixture builds a form with a four-row combo and connects its events to a journal, so a
 * test can check both the resulting state and the exact order of notifications. Preparer can
 * rebuild form and combo at another position in the middle of a test.
 */
#include "CommunProduits/Affichage/Plateforme/BoitesCombinees.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Moniteurs.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

// Sends a left click at APoint, given in the control's own coordinates, to its host widget. The
// held buttons include the left one during the press and none at the release, as Qt reports a real
// click.
void Presser(TWinControl& AControle, QPoint APoint) {
  QWidget* hote = AControle.Hote();
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent evenement(type, QPointF(APoint), QPointF(hote->mapToGlobal(APoint)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
    // sendEvent delivers before it returns, so the caller can check the effect at once and the
    // event may live on the stack.
    QCoreApplication::sendEvent(hote, &evenement);
  }
}

// A form at (AX, AY) with a focused combo "pomme, poire, prune, abricot" whose events are
// journaled.
class BoitesCombineesTest : public ::testing::Test {
 protected:
  BoitesCombineesTest() { Preparer(100, 100); }
  ~BoitesCombineesTest() override {
    Detruire(FFiche);
    // The work area is set outside the form and would outlive it, so it is reset here lest a later
    // test place its list by it.
    DefinirZoneTravailMoniteur(0, nullptr);
  }

  void Preparer(int32_t AX, int32_t AY) {
    // A second call replaces the form, so pointers to the earlier form, combo or list must not be
    // kept across it.
    if (FFiche) Detruire(FFiche);
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(AX, AY, 300, 100);
    FFiche->Show();
    FCombo = CreerComposant<TComboBox>(FFiche);
    FCombo->SetBounds(10, 10, 120, 22);
    FCombo->SetParent(FFiche);
    for (const char16_t* texte : {u"pomme", u"poire", u"prune", u"abricot"})
      FCombo->GetItems()->Add(texte);
    FCombo->OnChange = TNotifyEvent(this, &BoitesCombineesTest::SurChange);
    FCombo->OnSelect = TNotifyEvent(this, &BoitesCombineesTest::SurSelect);
    FCombo->OnDropDown = TNotifyEvent(this, &BoitesCombineesTest::SurDropDown);
    FCombo->OnCloseUp = TNotifyEvent(this, &BoitesCombineesTest::SurCloseUp);
    FCombo->SetFocus();
    // Cleared last, so that nothing journaled during the setup counts in a test.
    FJournal.clear();
  }
  // The text is read while the event runs, so the entry shows what a handler would see at that
  // moment.
  void SurChange(TObject*) { FJournal.push_back("Change " + EnUtf8(FCombo->GetText())); }
  void SurSelect(TObject*) {
    FJournal.push_back("Select " + std::to_string(FCombo->GetItemIndex()));
  }
  void SurDropDown(TObject*) { FJournal.push_back("DropDown"); }
  void SurCloseUp(TObject*) { FJournal.push_back("CloseUp"); }
  // Gives the combo's whole rectangle on the screen. ClientToScreen starts from the client area,
  // so the client's offset within the window is taken off to reach the outer corner.
  TRect EcranCombo() {
    const TRect client = FCombo->RectangleClientFenetre();
    const TPoint coin = FCombo->ClientToScreen({-client.Left, -client.Top});
    return Bounds(coin.X, coin.Y, FCombo->GetWidth(), FCombo->GetHeight());
  }

  TForm* FFiche = nullptr;
  TComboBox* FCombo = nullptr;
  std::vector<std::string> FJournal;
};

TEST_F(BoitesCombineesTest, TypingCompletesFromTheRowsAndDownSelectsTheNext) {
  Taper(*FCombo, QStringLiteral("p"));
  Taper(*FCombo, QStringLiteral("o"));
  // "po" starts both "pomme" and "poire", and the first row wins. The completed "mme" is selected:
  // start 2, length 3.
  EXPECT_EQ(FCombo->GetText(), u"pomme");
  EXPECT_EQ(FCombo->GetSelStart(), 2);
  EXPECT_EQ(FCombo->GetSelLength(), 3);
  EXPECT_EQ(FCombo->GetItemIndex(), 0);
  // The letter replaces the selected "mme", which makes "poi" and completes to row 1.
  Taper(*FCombo, QStringLiteral("i"));
  EXPECT_EQ(FCombo->GetText(), u"poire");
  EnvoyerTouche(*FCombo, Qt::Key_Down);
  EXPECT_EQ(FCombo->GetText(), u"prune");
  Taper(*FCombo, QStringLiteral("z"));
  EXPECT_EQ(FCombo->GetText(), u"z") << "a row chosen is all selected";
  EXPECT_EQ(FCombo->GetItemIndex(), -1) << "a text no row starts with chooses none";
  EXPECT_EQ(FJournal,
            (std::vector<std::string>{"Change pomme", "Change poire", "Select 2", "Change z"}))
      << "each key is one change; a row chosen is told by OnSelect";
}

TEST_F(BoitesCombineesTest, TheDropDownIsAComboLBoxBelowOrAboveAsTheWorkAreaAllows) {
  FCombo->Perform(CB_SETDROPPEDWIDTH, 200);
  FCombo->SetDroppedDown(true);
  TCustomListBox* liste = FCombo->Liste();
  EXPECT_EQ(GetClassName(liste->GetHandle()), u"ComboLBox");
  // The list is 200 wide as asked, though the combo is 120, and 4 * 16 + 2 = 66 high: four rows
  // and a border of 1 on each side.
  EXPECT_EQ(liste->GetBoundsRect(),
            Bounds(EcranCombo().Left, EcranCombo().Bottom, 200, 4 * 16 + 2));
  EXPECT_EQ(FCombo->Perform(CB_GETDROPPEDSTATE), 1);
  EXPECT_FALSE(liste->Focused());
  FCombo->SetDroppedDown(false);

  struct TCas {
    const char* Nom;
    int32_t X, Y;
    bool Dessus;
  };
  const TRect zone = Bounds(0, 0, 1920, 1040);
  DefinirZoneTravailMoniteur(0, &zone);
  // Without counting any form frame, the list would end at 960 + 10 + 22 + 66 = 1058, past the
  // work area's 1040, so it goes above. From 900 it ends at 998 and stays below.
  for (const TCas& c : {TCas{"near the panel", 100, 960, true}, TCas{"room below", 100, 900, false},
                        TCas{"second screen's bottom", 2000, 730, true}}) {
    Preparer(c.X, c.Y);
    FCombo->SetDroppedDown(true);
    const TRect liste_ = FCombo->Liste()->GetBoundsRect();
    EXPECT_EQ(liste_.Top, c.Dessus ? EcranCombo().Top - liste_.Height() : EcranCombo().Bottom)
        << c.Nom;
    // Preparer made a new combo without the dropped width set earlier, so the list takes the
    // combo's own width.
    EXPECT_EQ(liste_.Width(), FCombo->GetWidth()) << c.Nom;
  }
}

TEST_F(BoitesCombineesTest, TheDropDownClosesOnAChoiceEscapeAClickOutsideAndDeactivation) {
  EnvoyerTouche(*FCombo, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(FCombo->GetDroppedDown());
  // 1 for the border, 16 for the first row and 8 for half of the second: y = 25 falls on row 1,
  // "poire".
  Presser(*FCombo->Liste(), QPoint(10, 1 + 16 + 8));
  EXPECT_FALSE(FCombo->GetDroppedDown());
  EXPECT_EQ(FCombo->GetText(), u"poire");

  FCombo->SetDroppedDown(true);
  EnvoyerTouche(*FCombo, Qt::Key_Escape);
  EXPECT_FALSE(FCombo->GetDroppedDown());

  FCombo->SetDroppedDown(true);
  // The combo ends at x = 130, and so does its list, so this point is on the form but outside
  // both.
  Presser(*FFiche, QPoint(250, 80));
  EXPECT_FALSE(FCombo->GetDroppedDown());

  EnvoyerTouche(*FCombo, Qt::Key_F4);
  ASSERT_TRUE(FCombo->GetDroppedDown());
  // The signal is emitted by hand, so the test needs no other application to take the activation.
  Q_EMIT static_cast<QGuiApplication*>(QCoreApplication::instance())
      ->applicationStateChanged(Qt::ApplicationInactive);
  EXPECT_FALSE(FCombo->GetDroppedDown());
  EXPECT_EQ(FCombo->GetText(), u"poire");
  // Only the click on a row gives a Select, and it comes before the CloseUp; the other three ways
  // of closing leave the choice alone.
  EXPECT_EQ(FJournal,
            (std::vector<std::string>{"DropDown", "Select 1", "CloseUp", "DropDown", "CloseUp",
                                      "DropDown", "CloseUp", "DropDown", "CloseUp"}));
}

TEST_F(BoitesCombineesTest, ADropDownListIsPaintedAndChosenByFirstLetters) {
  FCombo->SetStyle(csDropDownList);
  Taper(*FCombo, QStringLiteral("a"));
  EXPECT_EQ(FCombo->GetItemIndex(), 3);
  EXPECT_EQ(FCombo->GetText(), u"abricot");
  EnvoyerTouche(*FCombo, Qt::Key_Home);
  EXPECT_EQ(FCombo->GetText(), u"pomme");
  // A start of -1 searches from the first row. The match covers the whole text but ignores case,
  // so "PRUNE" finds "prune" at row 2.
  EXPECT_EQ(FCombo->Perform(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(u"PRUNE")),
            2);
  ASSERT_TRUE(
      EnregistrerCapturePng(*FCombo, DepuisUtf8((DossierCaptures() / "combo-liste.png").string())));
  EXPECT_EQ(FJournal, (std::vector<std::string>{"Select 3", "Select 0"}));
}

}  // namespace
