// The demo's list page grabbed offscreen at its top, middle and bottom on both screens, in the
// light and the dark theme, and its page of two lists once (the captures CI keeps).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Listes/AscenseursListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/CommunProduits/Affichage/Dessin/ThemeEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"
#include "tests/Support/Affichage/Listes/CacheRessourcesEssai.h"
#include "tests/Support/Affichage/Listes/JournalPeinture.h"
#include "tools/affichage/page-liste.h"
#include "tools/affichage/page-listes.h"

namespace {

// The absence pictures come from the named-image cache.
class PageListe : public TBoucleFichesEssai {
 protected:
  TCacheRessourcesEnregistre FCache;
};

TEST_F(PageListe, GrabbedAtTopMiddleAndBottomOnBothScreensInBothThemes) {
  for (const int32_t dpi : {96, 144})
    for (const bool sombre : {false, true}) {
      // Declared before the form and destroyed after it, at the end of the loop body, so the page
      // is created, painted and torn down under one theme.
      const TThemeEssai theme(sombre);
      auto* fiche = CreerComposant<TForm>(nullptr);
      // The left edge chooses the screen: 20 for the 96 dpi pass, 2000 for the 144 dpi pass. The
      // size stays 900 by 560 on both.
      fiche->SetBounds(dpi == 96 ? 20 : 2000, 100, 900, 560);
      fiche->Show();
      TKzSkinListe* liste = CreerPageListe(*fiche);
      TVeskListe& grille = *liste->GetListe();
      TJournalPeinture journal;
      // The grid keeps the address of a journal local to the loop body, so the pointer is taken
      // back below before either of them goes away. The entries of the three positions add up in
      // it.
      grille.TracePeinture = &journal;
      EXPECT_EQ(grille.GetRowCount() - grille.GetFixedRows(), 10'000);
      EXPECT_EQ(liste->GetFixedBottomRows().size(), 2u);
      EXPECT_EQ(liste->GetFixedRightCols().size(), 1u);
      EXPECT_GT(liste->GetHauteurZoneLibre(), 0);
      const std::string nom = "page-liste-" + std::to_string(dpi) + (sombre ? "-sombre" : "-clair");
      for (const auto& [position, ligne] :
           {std::pair{"haut", 1}, std::pair{"milieu", 5'000}, std::pair{"bas", 10'020}}) {
        // 10 020 overshoots on purpose of the min: with 10 000 data rows and F fixed rows the last
        // index is 9 999 + F, which the min picks as long as F is at most 21.
        grille.SetTopRow(std::min(ligne, grille.GetRowCount() - 1));
        liste->AjusterPositions();
        // The capture needs a form whose pending messages have been handled. Handling one message
        // can post another, hence several passes rather than one.
        for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
        // The name carries the dpi, the theme and the position, as in
        // "page-liste-144-sombre-milieu.png", so the twelve captures never overwrite one another.
        EXPECT_TRUE(EnregistrerCapturePng(
            *fiche, String((DossierCaptures() / (nom + "-" + position + ".png")).u16string())))
            << nom << position;
      }
      // At the bottom the last row is whole and the thumb at its end.
      EXPECT_EQ(grille.FDrawInfo.GetIndexRow(plTopFixedCenter, vComplete),
                grille.GetRowCount() - 1);
      TKzScrollBar* barre = liste->GetAscenseurV()->GetAscenseur();
      // The thumb covers a whole page, so its last position is below the maximum: with a maximum
      // of 99 and a page of 10 it is 90, covering 90 to 99.
      EXPECT_EQ(barre->GetPosition(), barre->GetMax() - barre->GetPageSize() + 1);
      // The footer and the right column under the mouse: their cells and positions.
      grille.PeindreListe();
      int32_t colonne = 0, rangee = 0;
      // The point lies 3 pixels inside column 1 and 3 pixels above the lower edge of the fixed
      // rows, so it falls in the second of the two footer rows, whose index is 1.
      const TMetaInfosCell* total = liste->ChercherCelluleFixedBottomRow(
          {grille.CellRect(1, 1).Left + 3, grille.FDrawInfo.CoinFixeDroitY - 3}, colonne, rangee);
      ASSERT_NE(total, nullptr);
      EXPECT_EQ(total->FCadran, cBottom);
      EXPECT_EQ(rangee, 1);
      const TMetaInfosCell* annee = liste->ChercherCelluleFixedRightCol(
          {grille.FDrawInfo.CoinFixeDroitX - 3, grille.CellRect(1, grille.GetTopRow()).Top + 3},
          colonne, rangee);
      ASSERT_NE(annee, nullptr);
      // The right column is numbered just after the grid's own columns, so its index equals their
      // count.
      EXPECT_EQ(colonne, grille.GetColCount());
      EXPECT_EQ(rangee, grille.GetTopRow());
      // A point outside the right column answers null and also resets the column to -1, so a
      // caller can't go on with the index of an earlier search.
      EXPECT_EQ(liste->ChercherCelluleFixedRightCol({-5, -5}, colonne, rangee), nullptr);
      EXPECT_EQ(colonne, -1);
      for (const char* procedure : {"DrawStdCell", "DrawStdCumul", "DrawDeactivatedCell"})
        EXPECT_TRUE(journal.Contient(procedure)) << procedure;
      grille.TracePeinture = nullptr;
      Detruire(fiche);
    }
}

TEST_F(PageListe, TwoListsPageGrabbedWithItsZoomButtonsAndMailColumn) {
  auto* fiche = CreerComposant<TForm>(nullptr);
  fiche->SetBounds(20, 100, 640, 480);
  fiche->Show();
  const TPageListes page = CreerPageListes(*fiche, [](const std::string&) {});
  for (TKzSkinListe* liste : {page.Gauche, page.Droite}) {
    EXPECT_EQ(liste->GetRowCount() - liste->GetFixedRows(), 300);
    EXPECT_TRUE(liste->GetAvecZoom());
    EXPECT_TRUE(liste->GetQovOptions().Contient(AvecDragDrop));
  }
  // Touching is allowed, overlapping is not: the right edge of the left list may equal the left
  // edge of the other one.
  EXPECT_LE(page.Gauche->GetBoundsRect().Right, page.Droite->GetBoundsRect().Left);
  for (int i = 0; i < 3; ++i) Application()->ProcessMessages();
  EXPECT_TRUE(EnregistrerCapturePng(
      *fiche, String((DossierCaptures() / "page-listes-96.png").u16string())));
  Detruire(fiche);
}

}  // namespace
