/*
 * Checks the band at the top of a main screen: its colours, its texts when the form gains or loses
 * activation, and the dragging of the form by the band. The fixture puts a toolbar and a button on
 * a panel and spreads the toolbar's dark colour over them. The form then passes its messages to
 * TraiterMessageNonClient, which acts on the toolbar, and tests read the result from the paint
 * count and the recorded commands.
 */
#include "CommunProduits/Affichage/Widgets/AspectEcranPrincipal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

namespace {

class TBarreCompte final : public TKzToolBar {
 public:
  KZ_CLASSE(TBarreCompte, TKzToolBar)
  using TKzToolBar::TKzToolBar;
  int Peintures = 0;

 protected:
  void Paint() override {
    ++Peintures;
    TKzToolBar::Paint();
  }
};

// A main screen as subsystem 21 builds it: the band's non-client messages forwarded, the system
// commands recorded.
class TFicheBande final : public TForm {
 public:
  KZ_CLASSE(TFicheBande, TForm)
  using TForm::TForm;
  // Null while the fixture builds the form; WndProc already receives messages by then and must not
  // forward them.
  TKzToolBar* Barre = nullptr;
  std::vector<WPARAM> Commandes;

 protected:
  void WndProc(TMessage& AMessage) override {
    // Recorded before the base class handles the command, whatever it then does with it.
    if (AMessage.Msg == WM_SYSCOMMAND) Commandes.push_back(AMessage.WParam);
    TForm::WndProc(AMessage);
    if (Barre) TraiterMessageNonClient(*this, AMessage, *Barre);
  }
};

class AspectEcranPrincipal : public TBoucleFichesEssai {
 protected:
  AspectEcranPrincipal() {
    FFiche = CreerComposant<TFicheBande>(nullptr, CreateNew);
    FFiche->SetBounds(20, 100, 500, 200);
    FBande = CreerComposant<TBorderPanel>(FFiche, FFiche);
    FBande->SetHeight(30);
    FBarre = CreerComposant<TBarreCompte>(FFiche);
    FBarre->SetParent(FBande);
    FBarre->SetBounds(0, 0, 200, 30);
    // Chosen before AppliquerCouleurBarreOutils runs, as the band and the button take their colour
    // from this set.
    FBarre->JeuCouleurs = JeuxCouleursPredefinis().at(1);
    FBouton = CreerComposant<TBoutonSansImageEcranPrincipaux>(FFiche, u"Assistance", clNone,
                                                              0x0000FF, 0x776E6B);
    FBouton->SetLeft(300);
    FBouton->SetTop(2);
    FBouton->SetParent(FBande);
    TBorderPanel* panneaux[] = {FBande};
    TKzFlatBoutonImage* boutons[] = {FBouton};
    AppliquerCouleurBarreOutils(*FBarre, panneaux, {}, boutons);
    FFiche->Barre = FBarre;
    FFiche->Show();
    // Lets the messages left by Show be handled, so that its paints do not mix with those the
    // tests count.
    for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  }
  // The form has no owner, so it is destroyed here, along with the controls it owns.
  ~AspectEcranPrincipal() override { Detruire(FFiche); }

  TFicheBande* FFiche = nullptr;
  TBorderPanel* FBande = nullptr;
  TBarreCompte* FBarre = nullptr;
  TBoutonSansImageEcranPrincipaux* FBouton = nullptr;
};

TEST_F(AspectEcranPrincipal, LaBandePrendLaCouleurSombre) {
  const TColor sombre = FBarre->JeuCouleurs.CouleurSombre;
  EXPECT_EQ(FBarre->GetColor(), sombre);
  EXPECT_EQ(FBande->GetColor(), sombre);
  EXPECT_EQ(FBouton->GetFaceColor(), sombre);
  EXPECT_EQ(FBouton->GetHeight(), 26) << "a 30-pixel panel";
  EXPECT_GT(FBouton->GetWidth(), 40);
  const std::filesystem::path chemin = DossierCaptures() / "bande-ecran-principal.png";
  EXPECT_TRUE(EnregistrerCapturePng(*FBande, String(chemin.u16string())));
}

TEST_F(AspectEcranPrincipal, LActivationRecolorieLesTextesDeLaBarre) {
  // Starts from the active state, so that the first case below is a real change.
  FFiche->Perform(WM_ACTIVATE, WA_ACTIVE, 0);
  Application()->ProcessMessages();
  EXPECT_EQ(FBarre->CouleurTexte, TColor(0xFFFFFF));
  struct TCas {
    WPARAM Etat;
    TColor Texte;
    bool Repeinte;
  };
  const TCas cas[] = {
      {WA_INACTIVE, 0xC5C5C5, true},
      {WA_ACTIVE, 0xFFFFFF, true},
  };
  for (const TCas& c : cas) {
    const int avant = FBarre->Peintures;
    FFiche->Perform(WM_ACTIVATE, c.Etat, 0);
    // A repaint waits for the message loop, so the count is read only after this turn. The test
    // asks for more paints than before, not for an exact number.
    Application()->ProcessMessages();
    EXPECT_EQ(FBarre->CouleurTexte, c.Texte);
    EXPECT_EQ(FBarre->Peintures > avant, c.Repeinte);
  }
  // The same state told again: no repaint of the bar.
  const int avant = FBarre->Peintures;
  // The last case left the form active, so this message brings no change and the count must stay
  // equal.
  FFiche->Perform(WM_NCACTIVATE, 1, 0);
  Application()->ProcessMessages();
  EXPECT_EQ(FBarre->Peintures, avant);
}

TEST_F(AspectEcranPrincipal, SeulLeBoutonGaucheDeplaceLaFiche) {
  FBande->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(FFiche->Commandes.empty());
  // Pressed on the band, received by the form: exactly one SC_DRAGMOVE, the right button having
  // added none. The command is read without a turn of the loop, so it has to arrive during
  // Perform.
  FBande->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(FFiche->Commandes, std::vector<WPARAM>{SC_DRAGMOVE});
}

}  // namespace
