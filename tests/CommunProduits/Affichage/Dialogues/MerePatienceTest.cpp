/*
 * Tests the wait window TKzMerePatience on its own, without its factory. TMerePatienceEssai
 * overrides the pump and gauge hooks, still calling the base, so that a table of cases can compare
 * what each setter sends to the gauge and how often messages are pumped. The other tests follow
 * the texts, the disabling of the other forms, the interruption flag and the IProgressable
 * interface. The last one saves pictures of both layouts in each theme and dpi.
 */
#include "CommunProduits/Affichage/Dialogues/MerePatience.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"

namespace {

using enum TKzPatienceOption;

// Compared as a whole by the defaulted operator, which lets EXPECT_EQ compare entire vectors.
// Valeur is the gauge's position and may differ from the window's value: a value of 30 out of 100
// gives 70 when the remainder is shown.
struct TProgressionVue {
  int32_t Min, Max, Valeur;
  bool operator==(const TProgressionVue&) const = default;
};

// Records what reaches the gauge and counts the message pumps.
class TMerePatienceEssai final : public TKzMerePatience {
 public:
  KZ_CLASSE(TMerePatienceEssai, TKzMerePatience)
  using TKzMerePatience::TKzMerePatience;

  std::vector<TProgressionVue> Vues;
  int32_t Pompes = 0;

 protected:
  // The base still pumps, so queued messages really are processed while the calls are counted.
  void Pomper() override {
    ++Pompes;
    TKzMerePatience::Pomper();
  }
  // The base runs first: the record must hold the gauge as it stands after the update, not before
  // it.
  void MettreAJourJauge() override {
    TKzMerePatience::MettreAJourJauge();
    Vues.push_back({GetJauge()->GetMin(), GetJauge()->GetMax(), GetJauge()->GetPosition()});
  }
};

class MerePatience : public TEtapesModalesEssai {
 protected:
  // Passes neither a disabler nor a factory, so the window has to do its own disabling of the
  // other forms, which a test below checks.
  TMerePatienceEssai* Fenetre(TKzPatienceOptions AOptions, StringView ACaption = u"Copie",
                              TComponent* AOwner = Application()) {
    return CreerComposant<TMerePatienceEssai>(AOwner, IPtr<IDesactivateurFenetres>(),
                                              IPtr<IFabriqueMerePatience>(), TGUID{}, ACaption,
                                              AOptions);
  }
  TForm* Fiche(int32_t AX) {
    auto* fiche = CreerComposant<TForm>(Application(), CreateNew);
    fiche->SetBounds(AX, 100, 200, 150);
    fiche->Show();
    return fiche;
  }
};

// One row of the table: the options to create the window with, the calls to make, then the value,
// gauge updates and pump count expected. Vues lists each update in order, so a superfluous one
// fails the case as a missing one does.
struct TCasValeurs {
  const char* Nom;
  TKzPatienceOptions Options;
  std::function<void(TKzMerePatience&)> Appels;
  int32_t Valeur;
  // The last values the gauge received; none when it was not updated.
  std::vector<TProgressionVue> Vues;
  int32_t Pompes;
};

TEST_F(MerePatience, ValuesReachTheGaugeAndPumpOnlyWhereDue) {
  // In these cases a pump needs one of the two pumping options and a value strictly between the
  // bounds: 30 and 40 out of 100 pump once, while 10 of 10 and 100 of 100 do not. With
  // KzPOAfficherRestant the gauge gets maximum minus value, 100 - 30 = 70; a count-down already
  // holds what remains, so 30 goes through unchanged.
  const TCasValeurs cas[] = {
      {"a count-down's maximum is its value and stops at the minimum",
       {KzPODecroissant},
       [](TKzMerePatience& F) {
         // On a count-down the new maximum is also the new value, giving {0, 50, 50}.
         F.SetValeurMax(50);
         // Counts down here: 50 - 80 would be -30 and is held at the minimum, giving {0, 50, 0}.
         F.Incrementer(80);
       },
       0,
       {{0, 50, 50}, {0, 50, 0}},
       0},
      {"an increment pumps with the interruption",
       {KzPOAvecInterruption},
       [](TKzMerePatience& F) { F.Incrementer(30); },
       30,
       {{0, 100, 30}},
       1},
      {"an increment past the maximum stops there, without pumping",
       {KzPOAvecInterruption},
       [](TKzMerePatience& F) {
         F.SetValeurMax(10);
         // 0 + 15 passes the maximum of 10 and is held there. The value then equals the bound,
         // which is why the interruption option brings no pump.
         F.Incrementer(15);
       },
       10,
       {{0, 10, 0}, {0, 10, 10}},
       0},
      {"the value shown again does nothing",
       {KzPOAvecInterruption},
       [](TKzMerePatience& F) { F.SetValeur(0); },
       0,
       {},
       0},
      {"the maximum updates without pumping",
       {KzPOForcerProcessMessage},
       [](TKzMerePatience& F) { F.SetValeur(100); },
       100,
       {{0, 100, 100}},
       0},
      {"a value between the bounds pumps when forced",
       {KzPOForcerProcessMessage},
       [](TKzMerePatience& F) { F.SetValeur(40); },
       40,
       {{0, 100, 40}},
       1},
      {"no pump without either option",
       {},
       [](TKzMerePatience& F) { F.SetValeur(40); },
       40,
       {{0, 100, 40}},
       0},
      {"what remains is shown",
       {KzPOAfficherRestant},
       [](TKzMerePatience& F) { F.SetValeur(30); },
       30,
       {{0, 100, 70}},
       0},
      {"a count-down shows its value",
       {KzPOAfficherRestant, KzPODecroissant},
       [](TKzMerePatience& F) { F.SetValeur(30); },
       30,
       {{0, 100, 30}},
       0},
      {"a new minimum is the value unless counting down",
       {},
       [](TKzMerePatience& F) { F.SetValeurMin(5); },
       5,
       {{5, 100, 5}},
       0},
  };
  for (const TCasValeurs& c : cas) {
    SCOPED_TRACE(c.Nom);
    TMerePatienceEssai* fenetre = Fenetre(c.Options);
    // Updates made while the window was being created are dropped, so that only those of c.Appels
    // are compared. Pompes is not reset: a pump during creation would show up in the count and
    // fail the case.
    fenetre->Vues.clear();
    c.Appels(*fenetre);
    EXPECT_EQ(fenetre->GetValeur(), c.Valeur);
    EXPECT_EQ(fenetre->Vues, c.Vues);
    EXPECT_EQ(fenetre->Pompes, c.Pompes);
    Detruire(fenetre);
  }
}

TEST_F(MerePatience, TextsAndTheInterruptButtonFollowTheOptions) {
  // An empty caption selects the default title; the window never shows an empty one.
  TMerePatienceEssai* sansTitre = Fenetre({}, u"");
  EXPECT_EQ(sansTitre->GetLabelTitre()->GetCaption(), u"Traitement en cours...");
  EXPECT_EQ(sansTitre->GetLabelPatientez()->GetCaption(), u"Veuillez patienter.");
  EXPECT_FALSE(sansTitre->GetBoutonInterrompre()->GetVisible());
  TMerePatienceEssai* avec = Fenetre({KzPOAvecInterruption, KzPOInfoSecondaire});
  // With KzPOInfoSecondaire the information goes under the title as a second line of the same
  // label, hence the line break in the expected caption.
  avec->SetTexteInfo(u"Fichier 2");
  EXPECT_EQ(avec->GetLabelTitre()->GetCaption(), u"Copie\nFichier 2");
  EXPECT_TRUE(avec->GetBoutonInterrompre()->GetVisible());
  EXPECT_EQ(avec->GetBoutonInterrompre()->GetCaption(), u"&Interrompre");
  // Without skin data: the butterfly gauge.
  EXPECT_EQ(avec->GetJauge()->GetAnimationType(), atComboPapillon);
}

TEST_F(MerePatience, ShownItDisablesTheOthersRefusesToCloseAndKeepsAnInterruptionUntilCleared) {
  TForm* active = Fiche(100);
  TForm* autre = Fiche(400);
  // autre was shown last and holds the activation. Handing it to active gives the test a known
  // form that must be active again after Masquer.
  SetActiveWindow(active->GetHandle());
  Application()->ProcessMessages();
  TMerePatienceEssai* fenetre = Fenetre({KzPOAvecInterruption});
  fenetre->Afficher();
  EXPECT_TRUE(fenetre->GetVisible());
  EXPECT_FALSE(IsWindowEnabled(active->GetHandle()));
  EXPECT_FALSE(IsWindowEnabled(autre->GetHandle()));
  EXPECT_TRUE(IsWindowEnabled(fenetre->GetHandle()));
  EXPECT_TRUE(fenetre->GetJauge()->EnMarche());

  // Alt+F4 reaches the close path, which the visible window refuses.
  SendMessage(fenetre->GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(fenetre->GetVisible());

  EXPECT_FALSE(fenetre->Interruption());
  Cliquer(*fenetre->GetBoutonInterrompre());
  EXPECT_TRUE(fenetre->Interruption());
  // Asked twice on purpose: reading the interruption does not consume it, so nested pieces of work
  // can each see the same click.
  EXPECT_TRUE(fenetre->Interruption());
  fenetre->NettoyerInterruption();
  EXPECT_FALSE(fenetre->Interruption());
  Cliquer(*fenetre->GetBoutonInterrompre());
  // Afficher on a window already visible also starts afresh: the click made just before must no
  // longer count.
  fenetre->Afficher();
  EXPECT_FALSE(fenetre->Interruption());

  fenetre->Masquer();
  // Lets the activation messages arrive before GetActive is read below.
  Application()->ProcessMessages();
  EXPECT_FALSE(fenetre->GetJauge()->EnMarche());
  EXPECT_TRUE(IsWindowEnabled(active->GetHandle()));
  EXPECT_TRUE(IsWindowEnabled(autre->GetHandle()));
  EXPECT_TRUE(active->GetActive());
  // Shown again, it disables them again.
  fenetre->Afficher();
  EXPECT_FALSE(IsWindowEnabled(autre->GetHandle()));
  // Destroyed while still shown, without Masquer: the destruction itself must enable the other
  // forms again, or the application would stay blocked.
  Detruire(fenetre);
  EXPECT_TRUE(IsWindowEnabled(autre->GetHandle()));
}

TEST_F(MerePatience, TheProgressInterfaceStartsStepsAndSetsTheHourglass) {
  TMerePatienceEssai* fenetre = Fenetre({KzPOInfinie});
  IPtr<IProgressable> progression = Supports<IProgressable>(fenetre);
  ASSERT_TRUE(progression);
  // Starting with a known number of steps shows the window and drops KzPOInfinie, since the gauge
  // now has a real end.
  progression->Demarrer(20);
  EXPECT_TRUE(fenetre->GetVisible());
  EXPECT_EQ(fenetre->GetOptions(), TKzPatienceOptions{});
  // The first argument advances the value, 0 + 5 = 5, and the second extends the maximum, 20 + 10
  // = 30. The options are empty by now, a state in which SetValeur does not pump, so the single
  // pump expected below shows that this path pumps by itself.
  progression->Progresser(5, 10);
  EXPECT_EQ(fenetre->GetValeurMax(), 30);
  EXPECT_EQ(progression->GetValeur(), 5);
  EXPECT_EQ(fenetre->Pompes, 1);
  progression->SetSablier(true);
  EXPECT_EQ(Screen()->GetCursor(), crHourGlass);
  progression->SetSablier(false);
  EXPECT_EQ(Screen()->GetCursor(), crDefault);
  // The window belongs to Application, not to this reference, which is dropped while the window
  // still exists.
  progression = nullptr;
}

}  // namespace

namespace {

// The compact layout (skin data whose gauge is the three squares) and the one without skin data
// (the butterfly in the identity colours), light and dark, at both dpi (kept by CI).
TEST_F(MerePatience, Grabs) {
  auto* skin = CreerComposant<TKzSkinData>(Application());
  skin->AnimationJauge = at3CarresAdmin;
  for (const int32_t dpi : {96, 144}) {
    for (const bool sombre : {false, true}) {
      const TThemeEssai theme(sombre);
      // The main form: the window keeps to its monitor.
      TForm* principale = nullptr;
      Application()->CreateForm(principale);
      // The x position decides which monitor, and so which dpi, the form gets; the assertion on
      // GetCurrentPPI below stops the test when the screens are not laid out that way.
      principale->SetBounds(dpi == 96 ? 100 : 2100, 100, 500, 400);
      principale->Show();
      for (const bool compacte : {true, false}) {
        // Centred on its owner, as the factory makes it.
        TMerePatienceEssai* fenetre = Fenetre({KzPOAvecInterruption, KzPOInfinie}, u"", principale);
        if (compacte) {
          // Set before Afficher, so the window is first shown in its compact layout.
          fenetre->SetKzSkinData(skin);
        }
        fenetre->Afficher();
        Application()->ProcessMessages();
        ASSERT_EQ(fenetre->GetCurrentPPI(), dpi);
        EXPECT_EQ(fenetre->GetJauge()->GetAnimationType(),
                  compacte ? at3CarresAdmin : atComboPapillon);
        if (compacte) {
          EXPECT_EQ(fenetre->GetWidth(), ValeurSelonDPI(360, dpi));
        }
        // "Veuillez patienter." above the button.
        EXPECT_LT(fenetre->GetLabelPatientez()->GetTop(),
                  fenetre->GetBoutonInterrompre()->GetParent()->GetTop());
        // The animation is stopped so that the gauge no longer changes frame while the window is
        // painted.
        fenetre->GetJauge()->Arreter();
        TBitmap image;
        image.SetSize(fenetre->GetWidth(), fenetre->GetHeight());
        fenetre->PaintTo(image.GetCanvas(), 0, 0);
        Capturer(image, std::string("patience-") + (compacte ? "compacte" : "sans-skin") +
                            (sombre ? "-sombre-" : "-clair-") + std::to_string(dpi) + ".png");
        // The pixel at (3, 3) serves as the background colour; an empty ink rectangle would mean
        // that nothing was drawn over it.
        EXPECT_FALSE(IsRectEmpty(BornesEncre(image, image.GetCanvas()->GetPixel(3, 3))));
        // The window goes before principale, which owns it and would otherwise free it.
        Detruire(fenetre);
      }
      Detruire(principale);
    }
  }
}

}  // namespace
