// The hint of a point of the grid: which painted hint wins, and a cell's own text shown as typed.
#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Controles/IndicationHtml.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"

namespace {

class IndicationsGrille : public TBoucleFichesEssai {
 protected:
  // The components are destroyed here, while the fixture's members still exist, so the grid does
  // not outlive FHote, the host it was given.
  void TearDown() override { Application()->DestroyComponents(); }
  // Sends CM_HINTSHOW straight to the grid with the address of a local record. Perform returns
  // only once the message is handled, so the record can be read at once, with no mouse or timer
  // involved.
  THintInfo Hint(TVeskListe& AGrille, TPoint APoint) {
    THintInfo info;
    info.HintControl = &AGrille;
    info.CursorPos = APoint;
    AGrille.Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    return info;
  }
  THoteListeEssai FHote;
};

TEST_F(IndicationsGrille, APictureHintWinsOverItsCellAndDataHintsShowAsTyped) {
  TVeskListe* grille = GrilleSurFiche(100, &FHote);
  const String marque = u"<veskohtml!><b>gras</b>";
  grille->EnregistrerHint(marque, {0, 0, 100, 20}, false);
  // The point {70, 10} lies in both this rectangle and the first one, so the expected "image"
  // shows the choice. The point {250, 10} lies in none.
  grille->EnregistrerHint(u"image", {60, 0, 80, 20}, true);
  grille->EnregistrerHint(u"<b>construit</b>", {100, 0, 200, 20}, false, true);
  const struct {
    TPoint Point;
    String Attendu;
    int32_t Reaffichage;
  } cas[] = {
      {{10, 10}, TexteHintExterne(marque), 400},
      {{70, 10}, u"image", 400},
      {{150, 10}, u"<b>construit</b>", 400},
      {{250, 10}, u"", 0},
  };
  for (const auto& c : cas) {
    const THintInfo info = Hint(*grille, c.Point);
    EXPECT_EQ(info.HintStr, c.Attendu) << c.Point.X;
    EXPECT_EQ(info.ReshowTimeout, c.Reaffichage) << c.Point.X;
  }
  // Without this, the first case would still pass if the conversion returned its text unchanged.
  EXPECT_NE(TexteHintExterne(marque), marque);
}

}  // namespace
