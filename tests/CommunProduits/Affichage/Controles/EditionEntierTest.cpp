/*
 * Checks an integer edit and a suggestion list that opens below it, both on a shown form so that
 * focus can really move. The first fixture builds and focuses the edit; its tests type keys or set
 * the text, then compare the text shown with the value read, because the two can differ. The
 * second fixture derives from the first and adds the list, so the edit must keep the focus while
 * the list is clicked or sent messages. Validation by the list is queued, so those tests run
 * ProcessMessages before they count it.
 */
#include "CommunProduits/Affichage/Controles/EditionEntier.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Controles/ListeSuggestions.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/ClavierEssai.h"

namespace {

// A shown form with a focused integer edit, its changes and special keys journalled.
class EditionEntierTest : public TBoucleFichesEssai {
 protected:
  // The order matters: CreateForm fills FFiche, which the edit needs as owner and parent, and the
  // focus is taken last, once the edit sits on a visible form.
  EditionEntierTest() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 300, 200);
    FFiche->Show();
    FEdition = CreerComposant<TKzEditEntier>(FFiche);
    FEdition->SetBounds(10, 10, 120, 24);
    FEdition->SetParent(FFiche);
    FEdition->OnChange = TNotifyEvent(this, &EditionEntierTest::SurChange);
    FEdition->SetFocus();
  }

  void SurChange(TObject*) { ++FChangements; }
  std::string Texte() const { return EnUtf8(FEdition->GetText()); }

  TForm* FFiche = nullptr;
  TKzEditEntier* FEdition = nullptr;
  int FChangements = 0;
};

// Limits filter keys by sign and length, not by range. With -50..100 the text holds three
// characters, so "1000" stops at "100" with one beep, while "999" passes under 0..100 although it
// exceeds the maximum. A minus is refused after a digit, when negatives are off, or when the
// minimum is 0. Equal limits (0, 0) lift the length limit, so "-123456" passes whole.
TEST_F(EditionEntierTest, LesTouchesSontFiltreesSelonLeSigneEtLaLongueurDesLimites) {
  const struct {
    bool Negatifs;
    int32_t Min, Max;
    const char* Tape;
    const char* Texte;
    int32_t Valeur;
    int Bips;
  } kCas[] = {
      {true, -50, 100, "-50", "-50", -50, 0},
      {true, -50, 100, "-500", "-50", -50, 1},
      {true, -50, 100, "1000", "100", 100, 1},
      {true, -50, 100, "5-", "5", 5, 1},
      {true, -50, 100, "a7", "7", 7, 1},
      {true, 0, 100, "-3", "3", 3, 1},
      {false, -50, 100, "-3", "3", 3, 1},
      {false, 0, 100, "999", "999", 999, 0},
      {true, 0, 0, "-123456", "-123456", -123456, 0},
      {true, -50, -10, "-100", "-10", -10, 1},
  };
  for (const auto& cas : kCas) {
    FEdition->DefinirLimites(cas.Negatifs, cas.Min, cas.Max);
    // Empties the text left by the previous case, as the same edit serves the whole table.
    FEdition->SetText(u"");
    // The beep counter runs on across cases, so each case compares the difference.
    const int32_t bips = NombreBips();
    Taper(*FEdition, QString::fromLatin1(cas.Tape));
    EXPECT_EQ(Texte(), cas.Texte) << cas.Tape << " " << cas.Min << ".." << cas.Max;
    EXPECT_EQ(FEdition->GetValeur(), cas.Valeur) << cas.Tape;
    EXPECT_EQ(NombreBips() - bips, cas.Bips) << cas.Tape;
  }
  EXPECT_EQ(FEdition->GetAlignment(), taRightJustify);
}

// A text that is not yet a number leaves the value alone: "-" typed over 42 still reads 42. A text
// set in one go is taken or refused whole: "12ab" is not cut to 12, nor "99999" to three digits;
// both give way to the current value.
TEST_F(EditionEntierTest, UnMoinsSeulGardeLaValeurEtUnTexteColleNonNumeriqueEstRemplace) {
  FEdition->DefinirLimites(true, -50, 100);
  FEdition->AffecterValeur(42);
  FEdition->SelectAll();
  Taper(*FEdition, "-");
  EXPECT_EQ(Texte(), "-");
  EXPECT_EQ(FEdition->GetValeur(), 42);
  FEdition->SetText(u"12ab");
  EXPECT_EQ(Texte(), "42");
  FEdition->SetText(u"99999");
  EXPECT_EQ(Texte(), "42");
}

// XXX stands for an undefined value, which reads as 0. It is display text that survives a loss of
// focus, unlike an empty text, which becomes "0" when the edit is left.
TEST_F(EditionEntierTest, LeTexteIndefiniResteEnSortantEtCedeAUnChiffre) {
  FEdition->DefinirLimites(false, 0, 100);
  FEdition->AffecterValeur(12);
  FEdition->AfficherIndefini();
  EXPECT_EQ(Texte(), "XXX");
  EXPECT_EQ(FEdition->GetValeur(), 0);
  EXPECT_TRUE(FEdition->EstIndefini());

  TEdit* autre = CreerComposant<TEdit>(FFiche);
  autre->SetParent(FFiche);
  autre->SetBounds(10, 50, 100, 24);
  autre->SetFocus();
  EXPECT_EQ(Texte(), "XXX");

  FEdition->SetFocus();
  // Selecting the XXX first lets the digit replace it entirely, leaving a plain "7".
  FEdition->SelectAll();
  Taper(*FEdition, "7");
  EXPECT_EQ(Texte(), "7");
  EXPECT_EQ(FEdition->GetValeur(), 7);

  FEdition->AfficherIndefini();
  // Here the caret is after the XXX with nothing selected, so the 5 does not replace it. The text
  // falls back to the value, which AfficherIndefini had reset to 0, not to the 7 typed earlier.
  FEdition->SetSelStart(3);
  FEdition->SetSelLength(0);
  Taper(*FEdition, "5");
  EXPECT_EQ(Texte(), "0");
  EXPECT_EQ(FEdition->GetValeur(), 0);

  FEdition->SetText(u"");
  EXPECT_EQ(FEdition->GetValeur(), 0);
  autre->SetFocus();
  EXPECT_EQ(Texte(), "0");
}

TEST_F(EditionEntierTest, UnVideNeRemetLaValeurAZeroQueSiLIndefiniEstAutorise) {
  FEdition->AffecterValeur(8);
  FEdition->SetText(u"");
  EXPECT_EQ(FEdition->GetValeur(), 8);
  FEdition->IndefiniAutorise = true;
  // Puts the 8 back as text too, so that the emptying below is a real change of text.
  FEdition->AffecterValeur(8);
  FEdition->SetText(u"");
  EXPECT_EQ(FEdition->GetValeur(), 0);
}

// These keys must reach OnKeyDown as virtual key codes, in the order sent, and none may take the
// focus elsewhere.
TEST_F(EditionEntierTest, TabEntreeEchapEtFlechesRestentALEdition) {
  std::vector<uint16_t> recues;
  struct TJournal {
    std::vector<uint16_t>& Recues;
    void SurTouche(TObject*, uint16_t& AKey, TShiftState) { Recues.push_back(AKey); }
  } journal{recues};
  // The handler points at the local journal, so it is valid only while this test body runs.
  FEdition->OnKeyDown = TKeyEvent(&journal, &TJournal::SurTouche);
  for (const int cle : {int(Qt::Key_Tab), int(Qt::Key_Return), int(Qt::Key_Escape),
                        int(Qt::Key_Left), int(Qt::Key_Right), int(Qt::Key_Up), int(Qt::Key_Down)})
    EnvoyerTouche(*FEdition, cle);
  EXPECT_EQ(recues, (std::vector<uint16_t>{VK_TAB, VK_RETURN, VK_ESCAPE, VK_LEFT, VK_RIGHT, VK_UP,
                                           VK_DOWN}));
  EXPECT_TRUE(FEdition->Focused());
}

// Limits are inclusive: 100 is within 0..100. AffecterValeur does not clamp, so 101 is kept and
// reported outside. Equal limits such as 5, 5 mean no limits, and the same 101 then counts as
// within.
TEST_F(EditionEntierTest, LimitesEtEtats) {
  FEdition->DefinirLimites(true, 0, 100);
  FEdition->AffecterValeur(100);
  EXPECT_TRUE(FEdition->ALimites());
  EXPECT_TRUE(FEdition->EstDansLimites());
  FEdition->AffecterValeur(101);
  EXPECT_FALSE(FEdition->EstDansLimites());
  FEdition->DefinirLimites(true, 5, 5);
  EXPECT_FALSE(FEdition->ALimites());
  EXPECT_TRUE(FEdition->EstDansLimites());
  FEdition->SetText(u"");
  EXPECT_TRUE(FEdition->EstVide());
}

// A suggestion list that counts its validations.
class TListeEssai final : public TSuggestListBox {
 public:
  KZ_CLASSE(TListeEssai, TSuggestListBox)
  using TSuggestListBox::TSuggestListBox;
  int Validations = 0;

 protected:
  // The base is not called, so a validation leaves nothing but a count, and the list can be
  // checked again afterwards.
  void ValiderSuggestion() override { ++Validations; }
};

// Sends a press and a release straight to the control's widget, at a point in its own coordinates.
// The held buttons are the left one for the press and none for the release, as Qt reports them.
// What the click posts stays queued until the caller runs ProcessMessages.
void Cliquer(TWinControl& AControle, QPoint APoint) {
  QWidget* hote = AControle.Hote();
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent evenement(type, QPointF(APoint), QPointF(hote->mapToGlobal(APoint)),
                          Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(hote, &evenement);
  }
}

class ListeSuggestionsTest : public EditionEntierTest {
 protected:
  ListeSuggestionsTest() {
    FListe = CreerComposant<TListeEssai>(FEdition);
    for (const char16_t* suggestion : {u"10", u"20", u"30"}) FListe->GetItems()->Add(suggestion);
    // The list is placed in screen coordinates, so the edit's bottom left corner is converted
    // first.
    const TPoint sous = FEdition->ClientToScreen({0, FEdition->GetHeight()});
    FListe->SetBounds(sous.X, sous.Y, 120, 60);
    FListe->Afficher();
    Application()->ProcessMessages();
  }

  void VerifierActivation() {
    EXPECT_TRUE(FListe->Showing());
    EXPECT_TRUE(FEdition->Focused());
    EXPECT_EQ(Screen()->GetActiveForm(), FFiche);
  }

  TListeEssai* FListe = nullptr;
};

// The point (10, 25) falls in the second row, index 1. The first click only selects that row; the
// same click again validates it. At no stage may the form or the edit lose activation.
TEST_F(ListeSuggestionsTest, NiLAffichageNiLesClicsNePrennentLActivation) {
  VerifierActivation();
  Cliquer(*FListe, QPoint(10, 25));
  Application()->ProcessMessages();
  VerifierActivation();
  EXPECT_EQ(FListe->GetItemIndex(), 1);
  EXPECT_EQ(FListe->Validations, 0);

  Cliquer(*FListe, QPoint(10, 25));
  Application()->ProcessMessages();
  VerifierActivation();
  EXPECT_EQ(FListe->Validations, 1);
}

TEST_F(ListeSuggestionsTest, EntreeValideUneFoisEtWmCancelModeCache) {
  // Enter only queues the validation: the count is still 0 when Perform returns and reaches 1 once
  // the queue is run. WM_CANCELMODE, by contrast, hides the list at once.
  FListe->Perform(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(FListe->Validations, 0);
  Application()->ProcessMessages();
  EXPECT_EQ(FListe->Validations, 1);

  FListe->Perform(WM_CANCELMODE);
  EXPECT_FALSE(FListe->Showing());
  EXPECT_TRUE(FEdition->Focused());
}

}  // namespace
