/*
 * Checks the list box's selection, scrolling, painting and messages, from a few rows up to a
 * million virtual ones. TDessinateur stands in for an application's owner-draw, measuring and data
 * handlers, and records which rows it was asked for, so tests can show that work is limited to the
 * rows in view. The fixture supplies a focused list of ten visible rows, and most figures expected
 * below follow from that page size.
 */
#include "CommunProduits/Affichage/Plateforme/BoitesListe.h"

#include <gtest/gtest.h>

#include <QWheelEvent>

#include <set>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/Support/Affichage/ClavierEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

// Counts the rows drawn and measured, and draws each as "Ligne <n>" on stripes.
struct TDessinateur {
  // A set drops repeats while Appels counts them; when both give 10, each row was drawn exactly
  // once.
  std::set<int32_t> Dessinees;
  std::set<int32_t> Mesurees;
  int32_t Appels = 0;

  void Dessiner(TWinControl* AControl, int32_t AIndex, TRect ARect, TOwnerDrawState AState) {
    ++Appels;
    Dessinees.insert(AIndex);
    // The cast is unchecked, so this handler may only be connected to list boxes.
    TCanvas* canevas = static_cast<TCustomListBox*>(AControl)->GetCanvas();
    // The selection colour takes precedence over the stripes, which give odd rows the button
    // colour.
    canevas->GetBrush()->SetColor((AState & odSelected) ? clHighlight
                                  : AIndex % 2          ? clBtnFace
                                                        : clWindow);
    canevas->FillRect(ARect);
    canevas->TextOut(ARect.Left + 4, ARect.Top + 1, DepuisUtf8("Ligne " + std::to_string(AIndex)));
  }
  // Heights repeat as 16, 20 and 24, so a row's position depends on the rows before it and not on
  // its index alone.
  void Mesurer(TWinControl*, int32_t AIndex, int32_t& AHeight) {
    Mesurees.insert(AIndex);
    AHeight = 16 + (AIndex % 3) * 4;
  }
  void Donnees(TWinControl*, int32_t AIndex, String& AData) {
    AData = DepuisUtf8("v" + std::to_string(AIndex));
  }
};

// A shown form holding the list box "L" (200 x 162: ten rows of 16 inside its border), focused.
class BoitesListeTest : public ::testing::Test {
 protected:
  BoitesListeTest() {
    FFiche = CreerComposant<TForm>(nullptr);
    FFiche->SetBounds(0, 0, 300, 300);
    FFiche->Show();
    FListe = CreerComposant<TListBox>(FFiche);
    FListe->SetBounds(10, 10, 200, 162);
    FListe->SetParent(FFiche);
    FListe->SetFocus();
  }
  ~BoitesListeTest() override { Detruire(FFiche); }

  // Adds ANombre rows after those already present, without clearing them. The update bracket
  // groups the additions, which matters with thousands of rows.
  void Remplir(int32_t ANombre) {
    FListe->GetItems()->BeginUpdate();
    for (int32_t i = 0; i < ANombre; ++i)
      FListe->GetItems()->Add(DepuisUtf8("e" + std::to_string(i)));
    FListe->GetItems()->EndUpdate();
  }
  // Asks row by row, so the result is in ascending order whatever the order of selection.
  std::vector<int32_t> Choisies() {
    std::vector<int32_t> choisies;
    for (int32_t i = 0; i < FListe->GetCount(); ++i)
      if (FListe->GetSelected(i)) choisies.push_back(i);
    return choisies;
  }

  TForm* FFiche = nullptr;
  TListBox* FListe = nullptr;
};

TEST_F(BoitesListeTest, ArrowsMoveAndShiftExtendsAMultiSelection) {
  Remplir(30);
  FListe->SetMultiSelect(true);
  struct TPas {
    const char* Nom;
    int Cle;
    Qt::KeyboardModifiers Modificateurs;
    int32_t ItemIndex;
    std::vector<int32_t> Choisies;
  };
  // Each step starts from the state the one before left, so the order matters. The first Down
  // finds no current row and lands on row 0. Ctrl+Down moves the current row to 3 but leaves {1,
  // 2} selected, and Ctrl+Space then adds row 3. Page Down goes nine rows on, from 3 to 12.
  const TPas pas[] = {
      {"Down", Qt::Key_Down, {}, 0, {0}},
      {"Down", Qt::Key_Down, {}, 1, {1}},
      {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, 2, {1, 2}},
      {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, 3, {1, 2, 3}},
      {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier, 2, {1, 2}},
      {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, 3, {1, 2}},
      {"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier, 3, {1, 2, 3}},
      {"Page Down", Qt::Key_PageDown, {}, 12, {12}},
      {"Shift+End", Qt::Key_End, Qt::ShiftModifier, 29, {}},
      {"Home", Qt::Key_Home, {}, 0, {0}},
  };
  for (const TPas& p : pas) {
    EnvoyerTouche(*FListe, p.Cle, p.Modificateurs, p.Cle == Qt::Key_Space ? " " : QString());
    EXPECT_EQ(FListe->GetItemIndex(), p.ItemIndex) << p.Nom;
    // The table leaves this step's rows empty, as they are checked by count: the range from 12 to
    // 29 holds 18 rows. With ten rows in view, the top is 30 - 10 = 20.
    if (std::string(p.Nom) == "Shift+End") {
      EXPECT_EQ(FListe->GetSelCount(), 18) << p.Nom;
      EXPECT_EQ(FListe->GetTopIndex(), 20) << "the last row in view, the page full";
    } else {
      EXPECT_EQ(Choisies(), p.Choisies) << p.Nom;
    }
  }
}

TEST_F(BoitesListeTest, TypeAheadFindsRowsByTheirFirstLettersAndTheWheelScrollsThreeRows) {
  for (const char16_t* texte : {u"pomme", u"poire", u"prune", u"abricot", u"peche"})
    FListe->GetItems()->Add(texte);
  Taper(*FListe, QStringLiteral("p"));
  EXPECT_EQ(FListe->GetItemIndex(), 0);
  // Typed right after "p", the letter extends the search to "pr", which passes over "pomme" and
  // "poire" to row 2.
  Taper(*FListe, QStringLiteral("r"));
  EXPECT_EQ(FListe->GetItemIndex(), 2) << "\"pr\" goes on from the row found";
  Remplir(40);
  FListe->SetTopIndex(10);
  // An angle delta of -120 is one notch towards the user; it scrolls three rows, from 10 to 13.
  QWheelEvent molette(QPointF(20, 20), QPointF(FListe->ClientToScreen({20, 20}).X, 30), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(FListe->Hote(), &molette);
  EXPECT_EQ(FListe->GetTopIndex(), 13);
}

TEST_F(BoitesListeTest, TenThousandOwnerDrawnRowsPaintOnlyThoseInView) {
  TDessinateur dessinateur;
  FListe->SetStyle(lbOwnerDrawFixed);
  FListe->OnDrawItem = TDrawItemEvent(&dessinateur, &TDessinateur::Dessiner);
  Remplir(10000);
  FListe->SetItemIndex(5002);
  const auto png = DossierCaptures() / "liste-10000.png";
  ASSERT_TRUE(EnregistrerCapturePng(*FListe, DepuisUtf8(png.string())));
  // With ten rows in view and 5002 the last of them, the top is 5002 - 9 = 4993.
  EXPECT_EQ(FListe->GetTopIndex(), 4993) << "the chosen row is brought into view at the bottom";
  EXPECT_EQ(dessinateur.Dessinees.size(), 10u);
  EXPECT_EQ(*dessinateur.Dessinees.begin(), 4993);
  EXPECT_EQ(dessinateur.Appels, 10);
  // y = 20 lies in the second visible row, which covers 16 to 31, hence 4993 + 1.
  EXPECT_EQ(FListe->ItemAtPos({5, 20}, true), 4994);
  // Positions count from the top row: (5002 - 4993) * 16 = 144.
  EXPECT_EQ(FListe->ItemRect(5002), (TRect{0, 144, FListe->GetClientWidth(), 160}));
  EXPECT_LT(FListe->GetClientWidth(), 198) << "the scroll bar takes its share of the width";
}

TEST_F(BoitesListeTest, VariableRowsAreMeasuredOnlyInViewAndVirtualRowsComeFromOnData) {
  TDessinateur dessinateur;
  FListe->SetStyle(lbOwnerDrawVariable);
  FListe->OnMeasureItem = TMeasureItemEvent(&dessinateur, &TDessinateur::Mesurer);
  FListe->OnDrawItem = TDrawItemEvent(&dessinateur, &TDessinateur::Dessiner);
  Remplir(5000);
  ASSERT_TRUE(EnregistrerCapturePng(
      *FListe, DepuisUtf8((DossierCaptures() / "liste-variable.png").string())));
  // Even at the smallest height of 16, no more than ten rows fit in the 160 pixels, so rows out of
  // view were not measured.
  EXPECT_LE(dessinateur.Mesurees.size(), 10u);
  // Rows 0 and 1 take 16 + 20 = 36, and row 2 is 24 high, so it ends at 60.
  EXPECT_EQ(FListe->ItemRect(2), (TRect{0, 36, FListe->GetClientWidth(), 60}));

  FListe->SetStyle(lbVirtual);
  FListe->OnData = TLBGetDataEvent(&dessinateur, &TDessinateur::Donnees);
  // A virtual list is given only a count; the text of a row is asked of OnData when needed, so no
  // million strings are added.
  FListe->Perform(LB_SETCOUNT, 1000000);
  EXPECT_EQ(FListe->GetCount(), 1000000);
  char16_t tampon[16];
  // The result is the length without the terminating null: 7 for "v999999". The buffer must also
  // have room for that null.
  EXPECT_EQ(FListe->Perform(LB_GETTEXT, 999999, reinterpret_cast<LPARAM>(tampon)), 7);
  EXPECT_EQ(String(tampon), u"v999999");
  EnvoyerTouche(*FListe, Qt::Key_End);
  EXPECT_EQ(FListe->GetItemIndex(), 999999);
}

TEST_F(BoitesListeTest, MessagesAddFindAndSelectRowsAndSortedListsKeepTheirOrder) {
  FListe->SetSorted(true);
  for (const char16_t* texte : {u"Zèbre", u"âne", u"Cheval"})
    FListe->Perform(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texte));
  // The order is alphabetical and not by character code, which would put "âne" last; accents and
  // capitals do not move a word away from its letter.
  EXPECT_EQ(FListe->GetItems()->GetText(), u"âne\r\nCheval\r\nZèbre\r\n");
  EXPECT_EQ(FListe->Perform(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(u"cheval")),
            1);
  // "che" only begins "Cheval", and an exact search wants the whole text, so nothing is found.
  EXPECT_EQ(FListe->Perform(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(u"che")),
            LB_ERR);
  FListe->Perform(LB_SETCURSEL, 2);
  EXPECT_EQ(FListe->Perform(LB_GETCURSEL), 2);
  EXPECT_EQ(FListe->Perform(LB_GETSELCOUNT), LB_ERR) << "a single selection has no count";
  FListe->Perform(LB_DELETESTRING, 2);
  EXPECT_EQ(FListe->GetItemIndex(), -1) << "the chosen row went";
  // The height is given with row 0 but applies to every row of this style, so row 1 now starts at
  // 20.
  FListe->Perform(LB_SETITEMHEIGHT, 0, 20);
  EXPECT_EQ(FListe->ItemRect(1).Top, 20);
  FListe->SetIntegralHeight(true);
  EXPECT_EQ(FListe->GetClientHeight() % 20, 0);
}

}  // namespace
