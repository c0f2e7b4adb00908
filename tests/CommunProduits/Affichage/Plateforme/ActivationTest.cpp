/*
 * Checks what forms, pop-up windows, the screen and the application are told when the active
 * window, the focus or the program's activation changes, along with shortcut routing, monitors,
 * topmost windows and theme fonts. Forms and controls write to one global journal from their
 * window procedures, and a shared handler adds the events of the screen and the application, so a
 * test can compare the order across all of them. The fixture shows two forms, A and B, and pumps
 * messages before a test starts. Screen, application and style outlive each test, so handlers and
 * themes set on them are put back.
 */
#include "CommunProduits/Affichage/Plateforme/Application.h"

#include <gtest/gtest.h>

#include <QWindow>

#include <filesystem>
#include <fstream>

#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

// Shared by all the windows of these tests and cleared when each fixture is built, so lines from
// an earlier test do not count.
std::vector<std::string> GJournal;

// Journals the program's activation as its forms hear it.
class TFicheActivation final : public TForm {
 public:
  KZ_CLASSE(TFicheActivation, TForm)
  TFicheActivation(TCleComposant ACle, TComponent* AOwner) : TForm(ACle, AOwner, CreateNew) {}

 protected:
  // Journals before the base class acts on the message. WParam is 1 when the program takes the
  // activation and 0 when it loses it.
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_ACTIVATEAPP)
      GJournal.push_back("activateapp " + EnUtf8(GetCaption()) + " " +
                         std::to_string(AMessage.WParam));
    TForm::WndProc(AMessage);
  }
};

// A pop-up window of its own, no form, that journals the program's activation.
class TPopupActivation final : public TCustomControl {
 public:
  KZ_CLASSE(TPopupActivation, TCustomControl)
  using TCustomControl::TCustomControl;

 protected:
  // Swapping WS_CHILD for WS_POPUP makes the control a top-level window although it is no form;
  // the other style bits are kept.
  void CreateParams(TCreateParams& AParams) override {
    TCustomControl::CreateParams(AParams);
    AParams.Style = (AParams.Style & ~WS_CHILD) | WS_POPUP;
  }
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_ACTIVATEAPP)
      GJournal.push_back("activateapp " + EnUtf8(GetName()) + " " +
                         std::to_string(AMessage.WParam));
    TCustomControl::WndProc(AMessage);
  }
};

// A windowless control that journals the end of its mouse mode.
class TControleCapture final : public TGraphicControl {
 public:
  KZ_CLASSE(TControleCapture, TGraphicControl)
  using TGraphicControl::TGraphicControl;

 protected:
  // This control has no window of its own, so the message can only reach it through the form that
  // holds the capture for it.
  void WndProc(TMessage& AMessage) override {
    if (AMessage.Msg == WM_CANCELMODE) GJournal.push_back("cancelmode");
    TGraphicControl::WndProc(AMessage);
  }
};

struct TJournalEvenements {
  void Note(TObject* ASender) {
    // The sender is the only way to tell the two sources apart, as both use this handler.
    GJournal.push_back(ASender == Application() ? "application" : "screen");
  }
};

class Activation : public TBoucleFichesEssai {
 protected:
  Activation() {
    GJournal.clear();
    // A spans x from 10 to 210 and B from 300 to 500, so the two forms do not overlap.
    for (auto [fiche, nom, x] : {std::tuple{&FA, u"A", 10}, {&FB, u"B", 300}}) {
      *fiche = CreerComposant<TFicheActivation>(Application());
      (*fiche)->SetCaption(nom);
      (*fiche)->SetBounds(x, 10, 200, 100);
      (*fiche)->Show();
    }
    Application()->ProcessMessages();
  }
  // These handlers point at a member of this fixture, while the screen and the application live on
  // after it.
  ~Activation() override {
    Screen()->OnActiveFormChange = {};
    Application()->OnActivate = Application()->OnDeactivate = {};
  }
  // Pumps the messages after the request, so that the notifications that are posted have arrived
  // when the test reads the journal.
  void Activer(TCustomForm* AFiche) {
    SetActiveWindow(AFiche->GetHandle());
    Application()->ProcessMessages();
  }

  TFicheActivation* FA = nullptr;
  TFicheActivation* FB = nullptr;
  TJournalEvenements FEvenements;
};

TEST_F(Activation, ScreenTellsEachChangeOnceAndTheFormThatGoesCancelsItsCapture) {
  Activer(FA);
  auto* controle = CreerComposant<TControleCapture>(FA);
  controle->SetParent(FA);
  controle->SetBounds(0, 0, 20, 20);
  controle->SetMouseCapture(true);
  // A windowless control has no handle to capture with, so the capture is held by its form's
  // window.
  ASSERT_EQ(GetCapture(), FA->GetHandle());
  // Hooked only after A is active and the capture is set, so the journal holds nothing but the
  // changes made below.
  Screen()->OnActiveFormChange = TNotifyEvent(&FEvenements, &TJournalEvenements::Note);
  GJournal.clear();

  Activer(FB);
  EXPECT_EQ(GJournal, (std::vector<std::string>{"cancelmode", "screen"}));
  EXPECT_EQ(GetCapture(), 0u) << "the capture ends with the mode";
  GJournal.clear();
  Activer(FA);
  EXPECT_EQ(GJournal, (std::vector<std::string>{"screen"})) << "no capture: no cancelling";
  EXPECT_EQ(Screen()->GetActiveCustomForm(), FA);
  auto* champ = CreerComposant<TWinControl>(FB);
  champ->SetParent(FB);
  champ->SetFocus();
  // The focus is remembered by B, and becomes the screen's active control once B is activated.
  EXPECT_EQ(Screen()->GetActiveControl(), nullptr) << "focused in a form that is not active";
  Activer(FB);
  EXPECT_EQ(Screen()->GetActiveControl(), champ);
}

// Scripts wait on it before they type: told once the focus is there, once per move.
TEST_F(Activation, ScreenTellsEachMoveOfTheFocus) {
  Activer(FA);
  std::vector<TWinControl*> champs;
  for (int i = 0; i < 2; ++i) {
    champs.push_back(CreerComposant<TWinControl>(FA));
    champs.back()->SetParent(FA);
  }
  std::vector<TWinControl*> focalises;
  struct TSuivi {
    std::vector<TWinControl*>& Focalises;
    // Records the active control as seen inside the event, so an event raised before the focus has
    // moved would record the wrong control.
    void Note(TObject*) { Focalises.push_back(Screen()->GetActiveControl()); }
  } suivi{focalises};
  Screen()->OnActiveControlChange = TNotifyEvent(&suivi, &TSuivi::Note);

  champs[0]->SetFocus();
  champs[0]->SetFocus();
  champs[1]->SetFocus();
  // Cleared before the test ends because suivi is a local variable.
  Screen()->OnActiveControlChange = {};
  // Three calls to SetFocus give two events: the second call targets the control that already has
  // the focus.
  EXPECT_EQ(focalises, champs);
}

TEST_F(Activation, TheProgramLosingAndTakingTheActivationTellsEveryFormThenTheApplication) {
  Activer(FA);
  EXPECT_TRUE(Application()->GetActive());
  Application()->OnActivate = TNotifyEvent(&FEvenements, &TJournalEvenements::Note);
  Application()->OnDeactivate = TNotifyEvent(&FEvenements, &TJournalEvenements::Note);
  GJournal.clear();
  // With both forms hidden the program has no visible form left, and so loses its activation.
  FA->Hide();
  FB->Hide();
  Application()->ProcessMessages();
  EXPECT_FALSE(Application()->GetActive());
  EXPECT_EQ(GJournal,
            (std::vector<std::string>{"activateapp A 0", "activateapp B 0", "application"}))
      << "hidden forms are told too";
  GJournal.clear();
  FB->Show();
  Activer(FB);
  EXPECT_TRUE(Application()->GetActive());
  // B, the form being activated, is told first this time, and the application's own event still
  // comes last.
  EXPECT_EQ(GJournal,
            (std::vector<std::string>{"activateapp B 1", "activateapp A 1", "application"}));
}

TEST_F(Activation, VisiblePopUpsHearTheProgramsActivationHiddenOnesDoNot) {
  Activer(FA);
  std::vector<TPopupActivation*> popups;
  for (const char16_t* nom : {u"Visible", u"Cache"}) {
    popups.push_back(CreerComposant<TPopupActivation>(FA));
    popups.back()->SetName(nom);
    // Kept hidden while the handle is created, so both pop-ups have a window and differ only in
    // whether it is shown.
    popups.back()->SetVisible(false);
    popups.back()->SetBounds(50, 50, 40, 40);
    popups.back()->HandleNeeded();
  }
  // Shown without activation, so that A stays the active form.
  ShowWindow(popups[0]->GetHandle(), SW_SHOWNOACTIVATE);
  Application()->ProcessMessages();
  GJournal.clear();

  // Drives the change directly instead of through window events. Each pass tells the forms first,
  // then the visible pop-up.
  DefinirActivationProgramme(false);
  DefinirActivationProgramme(true);
  EXPECT_EQ(GJournal, (std::vector<std::string>{"activateapp A 0", "activateapp B 0",
                                                "activateapp Visible 0", "activateapp A 1",
                                                "activateapp B 1", "activateapp Visible 1"}));
}

TEST_F(Activation, TheApplicationsShortCutIsAskedOnlyWhenTheFormLeavesTheKey) {
  struct TReponses {
    bool Fiche = false;
    bool Application = false;
    std::vector<TShortCut> Recus;
    void SurFiche(TShortCut, bool& ATraite) { ATraite = Fiche; }
    void SurApplication(TShortCut ARaccourci, bool& ATraite) {
      Recus.push_back(ARaccourci);
      ATraite = Application;
    }
  } reponses;
  FA->OnShortCut = TShortCutEvent(&reponses, &TReponses::SurFiche);
  Application()->OnShortCut = TShortCutEvent(&reponses, &TReponses::SurApplication);
  struct Cas {
    bool Fiche, Application, Pris;
    size_t Recus;
  };
  // When the form takes the key the application is not asked, so it receives nothing. Otherwise it
  // is asked once, and its answer becomes the result.
  for (const Cas& cas :
       {Cas{true, true, true, 0}, Cas{false, true, true, 1}, Cas{false, false, false, 1}}) {
    reponses.Fiche = cas.Fiche;
    reponses.Application = cas.Application;
    reponses.Recus.clear();
    EXPECT_EQ(RouterRaccourci(*FA, 'N'), cas.Pris) << cas.Fiche << cas.Application;
    EXPECT_EQ(reponses.Recus.size(), cas.Recus) << cas.Fiche << cas.Application;
  }
  // The list is emptied for each case, so this is the shortcut of the last one: N without a
  // modifier is just the key code.
  EXPECT_EQ(reponses.Recus, (std::vector<TShortCut>{'N'}));
  // The handler points at a local variable, so it must not stay on the application.
  Application()->OnShortCut = {};
}

TEST_F(Activation, MonitorFromWindowFollowsTheWindowsRectangle) {
  // At x = 2000 the form lies on the second monitor, so this test needs a display that has one
  // there.
  FB->SetBounds(2000, 10, 200, 100);
  auto* enfant = CreerComposant<TWinControl>(FB);
  enfant->SetParent(FB);
  // These coordinates are relative to B. Read as screen coordinates they would put the child on
  // monitor 0 instead of 1.
  enfant->SetBounds(10, 10, 20, 20);
  EXPECT_EQ(Screen()->MonitorFromWindow(FA->GetHandle())->MonitorNum(), 0);
  EXPECT_EQ(Screen()->MonitorFromWindow(FB->GetHandle())->MonitorNum(), 1);
  EXPECT_EQ(Screen()->MonitorFromWindow(enfant->GetHandle())->MonitorNum(), 1);
  // Stands for a handle that belongs to no window, so the answer depends on the default asked for:
  // null for mdNull, monitor 0 for mdPrimary.
  constexpr HWND kInconnue = 0x7FFFFFFF;
  EXPECT_EQ(Screen()->MonitorFromWindow(kInconnue, mdNull), nullptr);
  EXPECT_EQ(Screen()->MonitorFromWindow(kInconnue, mdPrimary)->MonitorNum(), 0);
}

TEST_F(Activation, TopMostKeepsTheWindowShownAboveTheOthersUntilNoTopMost) {
  QWindow* fenetre = FA->Hote()->windowHandle();
  ASSERT_NE(fenetre, nullptr);
  // The zeros for position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE, so the form
  // keeps its bounds of 10, 10, 200, 100.
  SetWindowPos(FA->GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(fenetre->flags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(FA->Hote()->isVisible()) << "a new flag must not hide it";
  EXPECT_EQ(FA->GetBoundsRect(), Bounds(10, 10, 200, 100));
  SetWindowPos(FA->GetHandle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Qt keeps flags on both the window and the widget, so both must lose the hint.
  EXPECT_FALSE(fenetre->flags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(FA->Hote()->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(FA->Hote()->isVisible());
}

TEST_F(Activation, MenuAndHintFontsAreTheThemes) {
  for (TFont* police : {Screen()->GetMenuFont(), Screen()->GetHintFont()}) {
    EXPECT_EQ(police->GetName(), u"Arial");
    EXPECT_EQ(police->GetSize(), 8);
  }
  EXPECT_EQ(Screen()->GetMenuFont()->GetColor(), clMenuText);
  EXPECT_EQ(Screen()->GetHintFont()->GetColor(), clInfoText);
  const std::filesystem::path chemin = DossierCaptures() / "theme-polices.json";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // next line loads it. It sets only the menu font's size, so the hint font has to keep its 8.
  std::ofstream(chemin) << R"({"nom": "Polices", "metriques": {"TaillePoliceMenu": 10}})";
  TStyleManager::SetStyle(TStyleManager::LoadFromFile(DepuisUtf8(chemin.string())));
  EXPECT_EQ(Screen()->GetMenuFont()->GetSize(), 10);
  EXPECT_EQ(Screen()->GetHintFont()->GetSize(), 8);
  // The style is global, so the light theme is put back for later tests, and the menu font returns
  // to 8 with it.
  TStyleManager::SetStyle(kThemeClair);
  EXPECT_EQ(Screen()->GetMenuFont()->GetSize(), 8);
}

}  // namespace
