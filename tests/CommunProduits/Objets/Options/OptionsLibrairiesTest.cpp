#include "CommunProduits/Objets/Options/OptionsLibrairies.h"

#include "tests/Support/Support.h"

namespace {

TEST(OptionsLibrairies, DefaultsAreTheDeclaredOnes) {
  const TypeOptionsLibrairies defauts;
  EXPECT_FALSE(defauts.debug);
  EXPECT_EQ(defauts.xi.decalagenumeros, TypeOptionDecalage::cDecalageAucun);
  EXPECT_FALSE(defauts.xi.verifindexes);
  EXPECT_TRUE(defauts.xi.IgnoreCheckCurrent);
  EXPECT_EQ(defauts.xi.SeuilSuppressionMultiple, 20);
  EXPECT_EQ(defauts.resultatbase.profondeurpileappels, -1);
  EXPECT_EQ(defauts.reseau.TaillePaquetsFlux, 1024u);
  EXPECT_EQ(defauts.Interlocuteur.DelaiAttenteMax, 300000);
  EXPECT_EQ(defauts.GuiVesk.DelaiEditabiliteDoubleClicMultilignes, 160u);
  EXPECT_TRUE(defauts.ComparaisonsParIcu);
  EXPECT_EQ(defauts.LimiteBlocsRangeurOnglets, 3000);
  EXPECT_TRUE(defauts.GestionThemesVCL.fichier.ends_with(u"ImplGestionSkin_Theme.vsf"));
  EXPECT_EQ(KTypeInfo<TypeOptionDecalage>.Nom, u"TypeOptionDecalage");
  EXPECT_EQ(KTypeInfo<TypeOptionDecalage>.NomsValeurs[0], u"cDecalageAucun");
  EXPECT_EQ(KTypeInfo<TypeOptionAssert>.NomsValeurs[2], u"cAssertDialogue");
}

}  // namespace
