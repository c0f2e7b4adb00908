// The demo's page of draw controls grabbed at rest, with the mouse over a button, with it pressed,
// after the click and with a range of zones dragged, on both screens (the captures CI keeps).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tools/affichage/page-controles-dessines.h"

namespace {

// The fixture only adds the pumping and the grab; each test builds its own form, because the form
// has to land on a given screen before the page is laid out on it.
class PageControlesDessines : public TBoucleFichesEssai {
 protected:
  // Ten passes rather than one, since handling a message can post another that is only seen by a
  // later pass.
  void Tourner() {
    for (int i = 0; i < 10; ++i) Application()->ProcessMessages();
  }
  // A failed ASSERT here leaves this helper only; the test that called it records the failure and
  // goes on.
  void Capturer(TForm& AFiche, const std::string& ANom) {
    Tourner();
    const std::filesystem::path chemin = DossierCaptures() / ANom;
    ASSERT_TRUE(EnregistrerCapturePng(AFiche, String(chemin.u16string())));
  }
};

TEST_F(PageControlesDessines, GrabbedInItsStatesOnBothScreens) {
  for (const int32_t ecran : {96, 144}) {
    // The left edge picks the screen: 20 lies on the 96 dpi one, 2000 on the 144 dpi one. The
    // assertion on GetCurrentPPI stops the test if the screens are arranged otherwise.
    const int32_t gauche = ecran == 96 ? 20 : 2000;
    auto* fiche = CreerComposant<TForm>(Application());
    fiche->SetBounds(gauche, 100, 700, 360);
    fiche->Show();
    ASSERT_EQ(fiche->GetCurrentPPI(), ecran);
    TKzDoubleBufferedCtrl* hote = CreerPageControlesDessines(*fiche);
    const std::string suffixe = "-" + std::to_string(ecran) + ".png";
    Capturer(*fiche, "dessines-repos" + suffixe);
    const auto v = [ecran](int32_t AValeur) { return ValeurSelonDPI(AValeur, ecran); };
    // One point serves the move, the press and the release, so that the press and its release fall
    // on the same button and make a click.
    const LPARAM bouton = MAKELPARAM(v(20), v(20));
    hote->Perform(WM_MOUSEMOVE, 0, bouton);
    ASSERT_NE(hote->GetControleSurvol(), nullptr);
    Capturer(*fiche, "dessines-survol" + suffixe);
    hote->Perform(WM_LBUTTONDOWN, MK_LBUTTON, bouton);
    EXPECT_NE(hote->GetControleEnfonce(), nullptr);
    Capturer(*fiche, "dessines-enfonce" + suffixe);
    hote->Perform(WM_LBUTTONUP, 0, bouton);
    EXPECT_EQ(hote->GetControleEnfonce(), nullptr);
    Capturer(*fiche, "dessines-clic" + suffixe);
    // A range over the proportional bar.
    hote->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(v(20), v(60)));
    // MK_LBUTTON tells the handler that the button is still held, which makes this move a drag and
    // not a hover.
    hote->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(v(150), v(60)));
    Capturer(*fiche, "dessines-plage" + suffixe);
    // Released only after the grab, which has to show the range while it is being dragged.
    hote->Perform(WM_LBUTTONUP, 0, MAKELPARAM(v(150), v(60)));
    // The application owns the form, so this frees it before the next screen's pass; fiche and
    // hote must not be used afterwards.
    Application()->DestroyComponents();
  }
}

}  // namespace
