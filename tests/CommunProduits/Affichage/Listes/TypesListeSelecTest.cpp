/*
 * Checks how the display options of a total row are set and reset, then the order of list
 * coordinates, which both a comparer function and a list's own sorted flag follow.
 */
#include "CommunProduits/Affichage/Listes/TypesListeSelec.h"

#include <gtest/gtest.h>

#include "CommunProduits/Objets/Conteneurs/TypeListe.h"

namespace {

TEST(TypesListeSelec, ACumulLineReadsAsItsArgumentsSay) {
  TypeOptionsAffichageCumul options;
  // Selectable state and buttons are filled in beforehand so that the expectations below prove
  // InitCumulLigne clears them.
  options.FEstSelectionnable = true;
  options.FBoutonsCumul = {bcPlus, bcPlus};
  options.InitCumulLigne(true, false, 2, 3);
  EXPECT_TRUE(options.FEstUnCumul);
  EXPECT_EQ(options.FGenreCumul, dcLigne);
  EXPECT_TRUE(options.FEstDeploye);
  EXPECT_EQ(options.FNiveau, 2);
  EXPECT_EQ(options.FNiveauMax, 3);
  EXPECT_TRUE(options.FAvecCouleurs);
  EXPECT_EQ(options.FCustomColIndex, -1);
  EXPECT_TRUE(options.FPropagerCoche);
  EXPECT_TRUE(options.FEstCheckCumul);
  EXPECT_FALSE(options.FEstSelectionnable);
  EXPECT_TRUE(options.FBoutonsCumul.empty());
  // The second argument picks the kind: false gave dcLigne above, true gives dcLigneCustom.
  options.InitCumulLigne(false, true, 1, 2);
  EXPECT_EQ(options.FGenreCumul, dcLigneCustom);

  options.FBoutonsCumul = {bcPlus};
  options.FCustomIndentNegatif = 3;
  options.Initialiser();
  EXPECT_TRUE(options.FBoutonsCumul.empty());
  EXPECT_FALSE(options.FEstUnCumul);
  EXPECT_EQ(options.FNiveau, 0);
  EXPECT_EQ(options.FCustomIndentNegatif, 0);
  EXPECT_TRUE(options.FAvecCouleurs);
  EXPECT_EQ(options.FCustomColIndex, -1);
}

TEST(TypesListeSelec, CoordinatesCompareByTheirBytes) {
  const auto comparer = ComparateurCoordListeSelec();
  const auto coord = TypeCoordListeSelec::Create;
  // Low byte first, 256 is 00 01 00 00 and 1 is 01 00 00 00, so 256 sorts before 1.
  EXPECT_LT(comparer(coord(256, 0), coord(1, 0)), 0);
  EXPECT_LT(comparer(coord(0, 1), coord(1, 0)), 0);
  EXPECT_LT(comparer(coord(1, 256), coord(1, 1)), 0);
  EXPECT_EQ(comparer(coord(7, 9), coord(7, 9)), 0);
  EXPECT_TRUE(coord(7, 9) == coord(7, 9));
  EXPECT_TRUE(coord(7, 9) != coord(9, 7));
  // The program's lists follow the same order to know whether they are still sorted.
  TypeListe<TypeCoordListeSelec> liste;
  liste.Ajouter(coord(256, 0));
  liste.Ajouter(coord(1, 0));
  EXPECT_FALSE(liste.NonTriee);
  // In byte order 256 then 1 is ascending; 0 after 1 breaks it.
  liste.Ajouter(coord(0, 0));
  EXPECT_TRUE(liste.NonTriee);
}

}  // namespace
