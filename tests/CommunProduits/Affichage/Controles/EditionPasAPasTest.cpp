/*
 * Checks a spin edit, made of an inner edit and two stacked buttons, for its layout, its repeat
 * while a button is held, its events and its enabled state. Appuyer and Relacher imitate the mouse
 * on a button, and the test clock moves time on between them. The click handlers append a letter
 * to FEvenements, so one string records how many steps were signalled, in which direction and in
 * what order.
 */
#include "CommunProduits/Affichage/Controles/EditionPasAPas.h"

#include <gtest/gtest.h>

#include <string>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

class EditionPasAPasTest : public TBoucleFichesEssai, public THorlogeBoucleEssai {
 protected:
  EditionPasAPasTest() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(100, 100, 400, 200);
    FFiche->Show();
    FSpin = CreerComposant<TKzSpinEdit>(FFiche);
    FSpin->SetParent(FFiche);
    FSpin->SetBounds(10, 10, 120, 50);
    FSpin->OnUpButtonClick = TNotifyEvent(this, &EditionPasAPasTest::SurHaut);
    FSpin->OnDownButtonClick = TNotifyEvent(this, &EditionPasAPasTest::SurBas);
  }

  // Sets the cursor and the button state before sending the messages, so that code which polls
  // them during the press sees the same thing as the handlers. SetCursorPos takes screen
  // coordinates; the message takes the button's own.
  void Appuyer(TFlatHelper& ABouton) {
    const TPoint centre = ABouton.ClientToScreen({ABouton.GetWidth() / 2, ABouton.GetHeight() / 2});
    SetCursorPos(centre.X, centre.Y);
    DefinirEtatTouche(VK_LBUTTON, true);
    ABouton.Perform(CM_MOUSEENTER);
    ABouton.Perform(WM_LBUTTONDOWN, MK_LBUTTON,
                    MAKELPARAM(ABouton.GetWidth() / 2, ABouton.GetHeight() / 2));
  }
  void Relacher(TFlatHelper& ABouton) {
    // The button reads as up before WM_LBUTTONUP is handled, as on a real release.
    DefinirEtatTouche(VK_LBUTTON, false);
    ABouton.Perform(WM_LBUTTONUP, 0, MAKELPARAM(ABouton.GetWidth() / 2, ABouton.GetHeight() / 2));
  }

 public:
  // A capital letter means the sender was the button itself. The handlers are public because a
  // test body, being in a derived class, could not otherwise take their address through this
  // class.
  void SurHaut(TObject* ASender) { FEvenements += ASender == FSpin->BoutonHaut() ? "H" : "h"; }
  void SurBas(TObject* ASender) { FEvenements += ASender == FSpin->BoutonBas() ? "B" : "b"; }
  void SurChange(TObject* ASender) { FSenderChange = ASender; }

 protected:
  TParametresRegionauxInjectes FFrancais{ParametresFrancais()};
  TForm* FFiche = nullptr;
  TKzSpinEdit* FSpin = nullptr;
  std::string FEvenements;
  TObject* FSenderChange = nullptr;
};

// The 50 pixels asked for are cut to one line of 20. Of the 120 in width, 105 go to the edit; the
// buttons span 105 to 119, nine pixels high each, meeting at y = 10 inside a one-pixel edge.
TEST_F(EditionPasAPasTest, DispositionSurUneLigne) {
  EXPECT_EQ(FSpin->GetHeight(), 20);
  EXPECT_EQ(FSpin->Edition()->GetWidth(), 120 - 15);
  EXPECT_EQ(FSpin->BoutonHaut()->GetBoundsRect(), (TRect{105, 1, 119, 10}));
  EXPECT_EQ(FSpin->BoutonBas()->GetBoundsRect(), (TRect{105, 10, 119, 19}));
  // Moves the form to a 144 dpi screen, one and a half times 96, so 20 becomes 30.
  FFiche->SetBounds(2000, 100, 400, 200);
  Application()->ProcessMessages();
  EXPECT_EQ(FSpin->GetHeight(), 30);
}

TEST_F(EditionPasAPasTest, LAppuiTenuRepeteEtSArreteAuMaximum) {
  FSpin->SetMaxValue(5);
  FSpin->SetMinValue(1);
  FSpin->SetValue(3);
  Appuyer(*FSpin->BoutonHaut());
  // Holds the button for 1500 ms in steps of 50. The value goes 3, 4, 5 and then stays, and
  // repeats at the maximum raise no event, hence just two letters.
  for (int instant = 0; instant < 1500; instant += 50) Attendre(50);
  Relacher(*FSpin->BoutonHaut());
  EXPECT_EQ(FSpin->GetValue(), 5);
  EXPECT_EQ(FEvenements, "HH");
}

// 1.00 - 0.01 is 0.99, corrected to 0.59. The value changes but no click event is raised, because
// the step was corrected; the next one, to 0.58, is plain and signals.
TEST_F(EditionPasAPasTest, LaDescenteCorrigeeNeSignalePas) {
  FSpin->SetValueType(vtHours);
  FSpin->SetIncrement(0.01);
  FSpin->SetValue(1.00);
  Appuyer(*FSpin->BoutonBas());
  Relacher(*FSpin->BoutonBas());
  EXPECT_NEAR(FSpin->GetValue(), 0.59, 1e-9);
  EXPECT_EQ(EnUtf8(FSpin->Edition()->GetText()), "0:59");
  EXPECT_EQ(FEvenements, "");
  Appuyer(*FSpin->BoutonBas());
  Relacher(*FSpin->BoutonBas());
  EXPECT_NEAR(FSpin->GetValue(), 0.58, 1e-9);
  EXPECT_EQ(FEvenements, "B");
}

TEST_F(EditionPasAPasTest, OnChangeRecoitLEditionEtLaDesactivationGagneTout) {
  // In a test body this has the generated class's type, so it is cast to the class that declares
  // the handler.
  FSpin->OnChange =
      TNotifyEvent(static_cast<EditionPasAPasTest*>(this), &EditionPasAPasTest::SurChange);
  FSpin->SetValue(7);
  // The sender is the inner edit, not the spin edit whose OnChange was set.
  EXPECT_EQ(FSenderChange, FSpin->Edition());
  FSpin->SetEnabled(false);
  EXPECT_FALSE(FSpin->Edition()->GetEnabled());
  EXPECT_FALSE(FSpin->BoutonHaut()->GetEnabled());
  EXPECT_FALSE(FSpin->BoutonBas()->GetEnabled());
}

}  // namespace
