/*
 * Checks that measuring a text in a given font leaves the shared measuring canvas as it was, and
 * that the screen rectangle of a form or of a child control is right on the 144 dpi screen.
 */
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

using UtilitairesAffichage = TBoucleFichesEssai;

TEST_F(UtilitairesAffichage, LargeurTexteSelonPoliceMesureSansToucherALaSurface) {
  TFont police;
  police.SetName(u"Arial");
  police.SetHeight(-20);
  EXPECT_EQ(TKzRetaillageObjet::LargeurTexteSelonPolice(police, u""), 0);
  // Kept to prove, after the measures in heights -20 and -10, that the shared canvas got its own
  // font back.
  const int32_t hauteurAvant = CanevasMesure().GetFont()->GetHeight();
  const int32_t large = TKzRetaillageObjet::LargeurTexteSelonPolice(police, u"Emploi du temps");
  police.SetHeight(-10);
  EXPECT_GT(large, TKzRetaillageObjet::LargeurTexteSelonPolice(police, u"Emploi du temps"));
  EXPECT_EQ(CanevasMesure().GetFont()->GetHeight(), hauteurAvant);
}

TEST_F(UtilitairesAffichage, RectangleEcranControleDUneFicheEtDUnControleSurLEcran144) {
  TForm* fiche = nullptr;
  Application()->CreateForm(fiche);
  fiche->SetBounds(2000, 100, 300, 200);
  fiche->Show();
  ASSERT_EQ(fiche->GetCurrentPPI(), 144);
  // A form gives its outer bounds, whereas the child below is placed from the origin of the form's
  // client area.
  EXPECT_EQ(RectangleEcranControle(*fiche), fiche->GetBoundsRect());

  TPanel* panneau = CreerComposant<TPanel>(fiche);
  panneau->SetParent(fiche);
  // The offsets 10 and 20 and the size 50 by 30 come back unscaled in the expected rectangle:
  // positions are in the screen's own pixels, even at 144 dpi.
  panneau->SetBounds(10, 20, 50, 30);
  const TPoint origine = fiche->ClientToScreen({0, 0});
  EXPECT_EQ(RectangleEcranControle(*panneau),
            Bounds(origine.X + 10, origine.Y + 20, 50, 30));
  // Makes sure the check was really made on the second screen, where an offset left out would
  // show.
  EXPECT_GE(origine.X, 2000);
}

}  // namespace
