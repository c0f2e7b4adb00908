/*
 * Drives the dialog boxes that show an HTML message above a panel of check boxes, radio buttons
 * and buttons, and their variants that answer after a delay. Each test creates a box owned by the
 * fixture's form and reaches it mainly through the interface that Supports finds on it:
 * INCheckBoxable for texts and controls, IDelai for the countdown. The effect is then read from
 * the box's frame, its viewer or its modal result. Interface references are dropped before the box
 * is destroyed, and the countdown tests move time on with Attendre.
 */
#include "CommunProduits/Affichage/Widgets/Dialogues/BoitesCasesACocher.h"

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"

namespace {

// Plus queues a step to run while ShowModal blocks the test, and EtapesFinies tells whether the
// queued steps have run. Attendre counts in the same unit as SetDelai, so the two numbers can be
// compared directly.
class BoitesCasesACocher : public TEtapesModalesEssai, public THorlogeBoucleEssai {
 protected:
  BoitesCasesACocher() {
    // Invoquer stands on the left of && so that the idle services run even when ADone arrives
    // false; swapped, they would be skipped in that case.
    Application()->Initialiser(
        [](bool& ADone) { ADone = TServicesApplication::Invoquer(dsiIdle) && ADone; }, nullptr,
        [] {});
    FProprietaire = CreerComposant<TForm>(Application(), CreateNew);
    FProprietaire->SetBounds(100, 100, 600, 400);
    FProprietaire->Show();
  }
  ~BoitesCasesACocher() override {
    Application()->Finaliser();
    // The stack is a singleton that outlives the fixture, so it is ended here rather than left to
    // the next test.
    TSingletonPileMessagesEnAttente::Finaliser();
  }

  TKzConfirmationNCheckBox* Confirmation() {
    return CreerComposant<TKzConfirmationNCheckBox>(FProprietaire, TKzBDBoutons{KzBYes, KzBNo});
  }
  // Gives an empty reference when the component lacks the interface, which is why callers test the
  // result before using it.
  static IPtr<INCheckBoxable> Cases(TComponent* ABoite) {
    return Supports<INCheckBoxable>(ABoite);
  }

 public:
  // Public because a test body is a derived class, and C++ does not let it form
  // &BoitesCasesACocher::Clic on a protected member.
  void Clic(TObject*) { ++FClics; }

 protected:

  TForm* FProprietaire = nullptr;
  int32_t FClics = 0;
};

TEST_F(BoitesCasesACocher, TheMessageIsBuiltFromTheEscapedTextsJoinedByBreaks) {
  // An empty text leaves out both its div and its break. In the second row the title is trimmed
  // and its & escaped; in the third, DisplayHTML keeps the <b> of the message and the line end of
  // the question becomes <br />; the last row shows the same <b> escaped when DisplayHTML is off.
  const struct {
    const char16_t* TitreMessage;
    const char16_t* TexteMessage;
    const char16_t* TitreQuestion;
    const char16_t* TexteQuestion;
    bool DisplayHTML;
    const char16_t* Html;
  } cas[] = {
      {u"Titre", u"", u"", u"", false, u"<div style=\"font-weight: bold;\">Titre</div>"},
      {u"  A & B  ", u"x<y", u"", u"", false,
       u"<div style=\"font-weight: bold;\">A &amp; B</div><br /><div>x&lt;y</div>"},
      {u"", u"<b>gras</b>", u"Q", u"un\r\ndeux", true,
       u"<div><b>gras</b></div><br /><div style=\"font-weight: bold;\">Q</div><br />"
       u"<div>un<br />deux</div>"},
      {u"", u"<b>gras</b>", u"", u"", false, u"<div>&lt;b&gt;gras&lt;/b&gt;</div>"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(EnUtf8(c.Html));
    auto* boite = Confirmation();
    IPtr<INCheckBoxable> cases = Cases(boite);
    ASSERT_TRUE(cases);
    // Set ahead of the texts, so that they are built in the row's mode from the start.
    cases->SetDisplayHTML(c.DisplayHTML);
    cases->SetTitreMessage(c.TitreMessage);
    cases->SetTexteMessage(c.TexteMessage);
    cases->SetTitreQuestion(c.TitreQuestion);
    cases->SetTexteQuestion(c.TexteQuestion);
    TFrameNCheckBox& frame = *boite->GetNCheckBox()->GetFrame();
    EXPECT_EQ(frame.GetHtml(), c.Html);
    // The local reference would otherwise be released at the end of the scope, after the box it
    // points to is gone.
    cases = nullptr;
    Detruire(boite);
  }
}

TEST_F(BoitesCasesACocher, ATitleAloneShowsNeitherPanelNorBottomBoxAndTheSameTextDoesNotRebuild) {
  auto* boite = Confirmation();
  IPtr<INCheckBoxable> cases = Cases(boite);
  TFrameNCheckBox& frame = *boite->GetNCheckBox()->GetFrame();
  cases->SetTitreMessage(u"Seul titre");
  EXPECT_FALSE(frame.GetPanelCheckBox()->GetVisible());
  EXPECT_FALSE(frame.GetCheckBoxBas()->GetVisible());
  EXPECT_EQ(cases->GetTitreMessage(), u"Seul titre");
  // A changed viewer document would show that the message was built again.
  frame.GetHTMLViewer()->SetHtml(u"repère");
  cases->SetTitreMessage(u"Seul titre");
  // Trimmed, this equals the title already held, so the comparison has to take place after
  // trimming for the marker to survive.
  cases->SetTitreMessage(u"  Seul titre \t");
  EXPECT_EQ(frame.GetHTMLViewer()->Document().GetHTMLString(), u"repère");
  // The counterpart of the two calls above: a text that really differs replaces the marker, which
  // proves that the marker can detect a rebuild.
  cases->SetTitreMessage(u"Autre titre");
  EXPECT_EQ(frame.GetHTMLViewer()->Document().GetHTMLString(),
            u"<div style=\"font-weight: bold;\">Autre titre</div>");
  cases->SetTexteCheckBoxBas(u"Ne plus demander");
  EXPECT_TRUE(frame.GetCheckBoxBas()->GetVisible());
  EXPECT_EQ(frame.GetCheckBoxBas()->GetCaption(), u"Ne plus demander");
  cases = nullptr;
  Detruire(boite);
}

// Positions inside the list insert, others append; lookups ignore case and reach the first of a
// name; buttons count, hidden controls do not.
TEST_F(BoitesCasesACocher, ControlsAreStackedInListOrderAndLookedUpByName) {
  auto* boite = Confirmation();
  IPtr<INCheckBoxable> cases = Cases(boite);
  // Inside TEST_F, this has the generated test's type; the cast gives the object the same class as
  // the member pointer.
  const TNotifyEvent clic(static_cast<BoitesCasesACocher*>(this), &BoitesCasesACocher::Clic);
  // The list grows as follows: a; then a, b, since position 5 lies past the end; then Radio, a, b
  // with position 0; then Radio, bouton, a, b with position 1; last, -1 appends A. Radio was given
  // an empty name and answers to its caption instead.
  cases->AjouterUneCheckBox(u"Case A", 0, u"a", -1, true, clic);
  cases->AjouterUneCheckBox(u"Case B", 2, u"b", 5, false, clic);
  cases->AjouterUnRadioButton(u"Radio", 0, u"", 0, false, clic);
  cases->AjouterUnBouton(u"Autre", u"bouton", 1, clic);
  cases->AjouterUneCheckBox(u"Doublon", 0, u"A", -1, false, clic);
  EXPECT_EQ(cases->GetNbCheckBox(), 5u);
  const char16_t* ordre[] = {u"Radio", u"bouton", u"a", u"b", u"A"};
  TControl* precedent = nullptr;
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(cases->GetNomIemeCheckBoxVisible(i), ordre[i]);
    // The last one's name reaches the first "a".
    if (i == 4) break;
    TControl* controle = boite->GetNCheckBox()->GetFrame()->TrouverControle(ordre[i]);
    if (precedent) EXPECT_GT(controle->GetTop(), precedent->GetTop()) << EnUtf8(ordre[i]);
    precedent = controle;
  }
  // An index equal to the count gives an empty name and does not throw.
  EXPECT_EQ(cases->GetNomIemeCheckBoxVisible(5), u"");
  TFrameNCheckBox& frame = *boite->GetNCheckBox()->GetFrame();
  // The second argument of AjouterUneCheckBox is the indent: 2 against 0 puts b 6 pixels further
  // right.
  EXPECT_EQ(frame.TrouverControle(u"B")->GetLeft() - frame.TrouverControle(u"a")->GetLeft(), 6);
  auto* bouton = dynamic_cast<TButtonChoix*>(frame.TrouverControle(u"bouton"));
  ASSERT_TRUE(bouton);
  EXPECT_EQ(bouton->GetLeft(), 0);
  EXPECT_LT(bouton->GetWidth(), frame.GetPanelCheckBox()->GetWidth() / 2);

  // Case A was created checked and Doublon unchecked, so true can come only from the first of the
  // two.
  EXPECT_TRUE(cases->GetCheckBoxChecked(u"A")) << "the first of the name";
  cases->SetCheckBoxChecked(u"radio", true);
  EXPECT_TRUE(cases->GetCheckBoxChecked(u"Radio"));
  // Creating Case A already checked fired no click, otherwise the count would be 2 here.
  EXPECT_EQ(FClics, 1);
  cases->SetCheckBoxChecked(u"b", true);
  // The box is already checked, so this second call changes nothing and the count goes from 1 to
  // 2, not to 3.
  cases->SetCheckBoxChecked(u"b", true);
  EXPECT_EQ(FClics, 2) << "a change clicks, as a click would";
  EXPECT_FALSE(cases->GetCheckBoxChecked(u"inconnu"));
  // An unknown name is answered with false, whereas a control that exists but has no checked state
  // raises an exception.
  EXPECT_THROW(cases->GetCheckBoxChecked(u"bouton"), EInvalidCast);
  EXPECT_THROW(cases->SetCheckBoxOnClick(u"bouton", clic), EInvalidCast);
  EXPECT_TRUE(cases->GetCheckBoxOnClick(u"b"));
  cases->SetCheckBoxEnabled(u"bouton", false);
  EXPECT_FALSE(cases->GetCheckBoxEnabled(u"bouton"));

  frame.TrouverControle(u"bouton")->SetVisible(false);
  EXPECT_EQ(cases->GetNbCheckBox(), 4u);
  // With the button hidden, a moves up from index 2 to index 1.
  EXPECT_EQ(cases->GetNomIemeCheckBoxVisible(1), u"a");
  cases = nullptr;
  Detruire(boite);
}

// At least 450 x 80 (96 dpi); a long message stops at the frame's 450 pixels and scrolls.
TEST_F(BoitesCasesACocher, TheBoxFitsItsFrameWithinTheMaximumHeight) {
  auto* boite = Confirmation();
  IPtr<INCheckBoxable> cases = Cases(boite);
  cases->SetTitreMessage(u"Court");
  TControl* frame = boite->GetControle();
  EXPECT_GE(frame->GetWidth(), 450);
  EXPECT_GE(frame->GetHeight(), 80);
  String longue;
  for (int i = 0; i < 200; ++i) longue += u"Ligne " + DepuisUtf8(std::to_string(i)) + u"\n";
  cases->SetTexteMessage(longue);
  cases->AjouterUneCheckBox(u"Case", 0, u"c", -1, false, {});
  // The limit covers the viewer and the check box panel together, so the viewer gives up height to
  // leave room for the check box.
  EXPECT_EQ(frame->GetHeight(), 450);
  TKzHTMLViewer& viewer = *cases->GetHtmlViewer();
  EXPECT_LE(viewer.GetTop() + viewer.GetHeight(), 450);
  boite->Show();
  Application()->ProcessMessages();
  viewer.SetPositionDefilement(300);
  // Reading back 300 shows that the position was not cut down to the end of a shorter content.
  EXPECT_EQ(viewer.GetPositionDefilement(), 300);
  cases = nullptr;
  Detruire(boite);
}

TEST_F(BoitesCasesACocher, TheInformationBoxAddsCloseToItsButtons) {
  auto* boite =
      CreerComposant<TKzInformationNCheckBox>(FProprietaire, TKzBDBoutons{KzBOK});
  // Only KzBOK was asked for; the box adds KzBFermer itself.
  EXPECT_EQ(boite->GetBoutons(), (TKzBDBoutons{KzBOK, KzBFermer}));
  EXPECT_TRUE(boite->GetCaption().starts_with(u"Information - "));
  EXPECT_TRUE(Cases(boite));
  EXPECT_FALSE(Supports<IDelai>(boite));
  Detruire(boite);
}

// The grab: a bold title, an HTML message, two check boxes (one indented), a radio pair, an extra
// button and a bottom check box.
TEST_F(BoitesCasesACocher, Grabs) {
  for (const int32_t dpi : {96, 144}) {
    // The form moves before the box is created, so that the box opens on the screen with the
    // wanted resolution. The test desktop must therefore have a 144 dpi screen at x = 2100, which
    // the assertion on GetCurrentPPI checks.
    FProprietaire->SetLeft(dpi == 96 ? 100 : 2100);
    auto* boite = Confirmation();
    IPtr<INCheckBoxable> cases = Cases(boite);
    cases->SetDisplayHTML(true);
    cases->SetTitreMessage(u"Supprimer les relais choisis ?");
    cases->SetTexteMessage(u"Les <b>3 relais</b> choisis seront <i>arrêtés</i> puis supprimés.");
    cases->AjouterUneCheckBox(u"Garder les journaux", 0, u"journaux", -1, true, {});
    cases->AjouterUneCheckBox(u"Y compris les archives", 2, u"archives", -1, false, {});
    cases->AjouterUnRadioButton(u"Maintenant", 0, u"maintenant", -1, true, {});
    cases->AjouterUnRadioButton(u"Cette nuit", 0, u"nuit", -1, false, {});
    cases->AjouterUnBouton(u"Voir la liste", u"liste", -1, {});
    cases->SetTexteCheckBoxBas(u"Ne plus poser la question");
    boite->Show();
    Application()->ProcessMessages();
    ASSERT_EQ(boite->GetCurrentPPI(), dpi);
    // The minimum width follows the resolution: 450 at 96 dpi becomes 675 at 144 dpi.
    EXPECT_GE(boite->GetControle()->GetWidth(), ValeurSelonDPI(450, dpi));
    TBitmap image;
    image.SetSize(boite->GetWidth(), boite->GetHeight());
    boite->PaintTo(image.GetCanvas(), 0, 0);
    Capturer(image, "boite-cases-a-cocher-" + std::to_string(dpi) + ".png");
    cases = nullptr;
    Detruire(boite);
  }
}

// --- The countdown

TEST_F(BoitesCasesACocher, AModalCountdownClosesWithOkAtItsDelayAndNotBefore) {
  auto* boite = CreerComposant<TKzConfirmationNCheckBoxAvecDelai>(FProprietaire,
                                                                   TKzBDBoutons{KzBYes, KzBNo});
  IPtr<IDelai> delai = Supports<IDelai>(boite);
  ASSERT_TRUE(delai);
  EXPECT_EQ(delai->GetDelai(), 0u);
  delai->SetDelai(20000);
  EXPECT_EQ(delai->GetDelai(), 20000u);
  Plus([] {});
  Plus([this, boite] {
    // 19999 + 1 reaches the delay of 20000 exactly. The result is mrOk although the box has only
    // Yes and No buttons.
    Attendre(19999);
    EXPECT_TRUE(boite->GetVisible());
    Attendre(1);
  });
  EXPECT_EQ(boite->ShowModal(), mrOk);
  EXPECT_TRUE(EtapesFinies());
  delai = nullptr;
  Detruire(boite);
}

TEST_F(BoitesCasesACocher, ZeroStopsTheCountdownAndASecondDelayRestartsIt) {
  auto* boite = CreerComposant<TKzSkinBoiteDeDialogueNCheckBoxAvecDelai>(
      FProprietaire, TKzBDBoutons{KzBOK}, u"Titre");
  IPtr<IDelai> delai = Supports<IDelai>(boite);
  ASSERT_TRUE(delai);
  EXPECT_TRUE(Supports<INCheckBoxable>(boite));
  boite->Show();
  delai->SetDelai(1000);
  Attendre(600);
  delai->SetDelai(0);
  EXPECT_EQ(delai->GetDelai(), 0u);
  Attendre(5000);
  EXPECT_EQ(boite->ModalResult, mrNone);

  delai->SetDelai(1000);
  Attendre(600);
  // 600 + 600 would exceed the first delay of 1000, but setting the delay again restarts the
  // count, so only 600 have passed by the next check and the last 400 complete it.
  delai->SetDelai(1000);
  Attendre(600);
  EXPECT_EQ(boite->ModalResult, mrNone) << "the count started again";
  Attendre(400);
  EXPECT_EQ(boite->ModalResult, mrOk);
  EXPECT_TRUE(boite->GetVisible()) << "not modal: only the result";
  // Cleared by hand so that a second expiry, one full delay later, can be seen.
  boite->ModalResult = mrNone;
  Attendre(1000);
  EXPECT_EQ(boite->ModalResult, mrOk) << "the timer stays enabled";
  delai = nullptr;
  Detruire(boite);
}

// Its timer belongs to the box: once the box is gone, time passing touches nothing (ASan).
TEST_F(BoitesCasesACocher, AFreedBoxTakesItsCountdownWithIt) {
  auto* boite = CreerComposant<TKzInformationNCheckBoxAvecDelai>(FProprietaire, TKzBDBoutons{});
  // The temporary reference dies at the end of this statement, so none is left when the box is
  // destroyed.
  Supports<IDelai>(boite)->SetDelai(1000);
  Detruire(boite);
  // Twice the delay, so a timer left behind would have fired by now.
  Attendre(2000);
}

}  // namespace
