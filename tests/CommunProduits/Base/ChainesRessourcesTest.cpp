#include "CommunProduits/Base/ChainesRessources.h"

#include <gtest/gtest.h>

namespace {

KZ_CHAINE_RESSOURCE(UniteEssai, Accent, u"\u00e9t\u00e9");
KZ_CHAINE_RESSOURCE(UniteEssai, Absente, u"absente");
KZ_CHAINE_RESSOURCE(UniteEssai, Longue, u"");

String Prefixe(const TChaineRessource& AChaine) { return u"[" + String(AChaine.Cle) + u"]"; }

TEST(ChainesRessources, TheKeyIsUnitRsNameAndTheCompiledTextIsCut) {
  EXPECT_EQ(String(UniteEssai_RS_Accent.Cle), u"UniteEssai_RS_Accent");
  EXPECT_EQ(ChargerChaine(UniteEssai_RS_Accent), u"été");
  const String longue(5000, u'x');
  const TChaineRessource chaine{u"U_RS_L", longue.c_str()};
  EXPECT_EQ(ChargerChaine(chaine).size(), 4095u);
  EXPECT_EQ(ChargerChaine(UniteEssai_RS_Longue), u"");
}

TEST(ChainesRessources, EveryLoadGoesThroughTheLoaderOnceSet) {
  DefinirChargeurChainesRessources(&Prefixe);
  EXPECT_EQ(ChargerChaine(UniteEssai_RS_Accent), u"[UniteEssai_RS_Accent]");
  DefinirChargeurChainesRessources(nullptr);
  EXPECT_EQ(ChargerChaine(UniteEssai_RS_Accent), u"été");
}

TEST(ChainesRessources, IdentifiersComeFromTheSortedTableAndAreResolvedOnce) {
  EXPECT_EQ(IdentifiantChaineRessource(UniteEssai_RS_Accent), 0) << "no table yet";
  static const TIdentifiantChaineRessource table[] = {
      {u"UniteEssai_RS_Accent", 65535}, {u"UniteEssai_RS_B", 65534}, {u"Z_RS_A", 65533}};
  EnregistrerIdentifiantsChainesRessources(table);
  EXPECT_EQ(IdentifiantChaineRessource(UniteEssai_RS_Accent), 65535);
  EXPECT_EQ(IdentifiantChaineRessource(UniteEssai_RS_Absente), 0);
  EnregistrerIdentifiantsChainesRessources({});
  EXPECT_EQ(IdentifiantChaineRessource(UniteEssai_RS_Accent), 65535) << "cached";
}

}  // namespace
