#include "CommunProduits/Affichage/Listes/ColonneBase.h"

#include <gtest/gtest.h>

namespace {

TEST(ColonneBase, ConstructorsSetTitlesAndWidths) {
  TAbstractInfoColonneBase nom;
  nom.CreateNom(u"Classe", 80, u"La classe");
  EXPECT_EQ(nom.TitreCourt, u"");
  EXPECT_EQ(nom.TitreLong, u"");
  EXPECT_EQ(nom.Largeur, 80);
  EXPECT_EQ(nom.GetLargeurDefautDPI96(), 80);
  EXPECT_EQ(nom.HintCelluleTitre(), u"La classe");

  TAbstractInfoColonneBase complete;
  complete.Create(u"Nom", u"Nom", u"", 120, u"", true, nullptr);
  EXPECT_EQ(complete.TitreLong, u"Nom");
  EXPECT_TRUE(complete.ToujoursVisible);
  EXPECT_TRUE(complete.GetEditable());
  EXPECT_TRUE(complete.Autorisee);
  EXPECT_EQ(complete.NombreMinChar, 3);
  EXPECT_EQ(complete.NombreMaxChar, 100);
  EXPECT_EQ(complete.GetTitrePicTxtPosition(), ptpRightPicCenterTxt);
  EXPECT_EQ(complete.FCadran, cCentral);
}

}  // namespace
