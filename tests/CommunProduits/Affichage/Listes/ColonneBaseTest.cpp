/*
 * Checks the column description used by the lists, both as the plain base class and through a
 * derived column that fills its own cells. A caller hands the column a cell and a state; the
 * column fills them and returns whether it answered, and the tests then read the cell back as
 * text. The other tests follow the column's own settings: flags that switch others off, a width
 * worked out from a number of characters until a saved width is marked as read, and the range of
 * levels among its statistics cells.
 */
#include "CommunProduits/Affichage/Listes/ColonneBase.h"

#include <gtest/gtest.h>

#include "CommunProduits/Base/Format.h"

namespace {

TEST(ColonneBase, ConstructorsSetTitlesAndWidths) {
  TAbstractInfoColonneBase nom;
  nom.CreateNom(u"Classe", 80, u"La classe");
  // CreateNom leaves both titles empty; the name shows up in neither, and the third argument
  // becomes the title's hint.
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

// A column that answers for its cells as a console column does.
class TColonneEssai final : public TAbstractInfoColonneBase {
 public:
  TColonneEssai() { Create(u"Nom", u"Nom", u"Nom de l'élève", 100, u"", false, nullptr); }
  bool GetInfosCell(uint32_t ANumero, TListQovDrawState& AState,
                    TypeInfosCell& AInfosCell) override {
    AInfosCell.CreateStd(Format(u"Élève %d", {ANumero}), taLeftJustify, u"");
    AState.Inclure(TQovDrawState::gdNotEditable);
    return true;
  }
  bool GetFixedInfosCell(uint32_t, TypeFixedCellKind ACellKind, int32_t AIndex, TListQovDrawState&,
                         TypeInfosCell& AInfosCell) override {
    // Refuses every fixed cell but the bottom row, returning before the cell is touched.
    if (ACellKind != fckFixedBottomRow) return false;
    AInfosCell.CreateNombre(AIndex, 0, azDefaut, false);
    AInfosCell.AppliquerLookTotal(tsLightTotal);
    return true;
  }
  bool GetTitleInfosCellAtypique(int32_t, TListQovDrawState&, TypeInfosCell& AInfosCell) override {
    AInfosCell.CreateStd(TitreLong, taCenter, TitreCourt);
    return true;
  }
  // Seven per character makes the expected widths easy to follow: 12 characters give 84.
  int32_t GetLargeurDefaultAuDPI() override { return GetNombreDefaultChar() * 7; }
};

TEST(ColonneBase, ColumnFillsDataFixedAndTitleCells) {
  TColonneEssai colonne;
  TListQovDrawState etat;
  TypeInfosCell cellule;
  cellule.DefaultInfoCell({0, 0, 100, 20}, {1, 3});
  ASSERT_TRUE(colonne.GetInfosCell(7, etat, cellule));
  EXPECT_EQ(cellule.ToString(iceDefault), u"Élève 7");
  EXPECT_TRUE(etat.Contient(TQovDrawState::gdNotEditable));

  TypeInfosCell total;
  EXPECT_FALSE(colonne.GetFixedInfosCell(7, fckFixedRow, 0, etat, total));
  // The index 12 is what the column writes as its number, hence "12" in the CSV text.
  ASSERT_TRUE(colonne.GetFixedInfosCell(7, fckFixedBottomRow, 12, etat, total));
  EXPECT_EQ(total.FLookCell, lcTotal);
  EXPECT_EQ(total.ToString(iceCsv), u"12");

  TypeInfosCell titre;
  ASSERT_TRUE(colonne.GetTitleInfosCellAtypique(0, etat, titre));
  EXPECT_EQ(titre.ToString(iceDefault), u"Nom de l'élève");
  EXPECT_EQ(titre.ToHint(), u"Nom");

  // The base class declines to fill data and bottom title cells, but accepts the cumul step with
  // true. Its overlay drawing sets the refresh flag to false, which is why the flag starts as
  // true.
  TAbstractInfoColonneBase base;
  EXPECT_FALSE(base.GetInfosCell(7, etat, cellule));
  EXPECT_FALSE(base.GetFixedBottomTitleInfosCell(0, etat, cellule));
  bool rafraichir = true;
  base.DessinerCelluleOverlay(0, 0, {}, nullptr, false, rafraichir);
  EXPECT_FALSE(rafraichir);
  TypeInfoCumul cumul;
  EXPECT_TRUE(base.CompleterInfosCumul(7, cumul, cellule));
}

TEST(ColonneBase, FlagsThatClearOthers) {
  TAbstractInfoColonneBase colonne;
  colonne.Create(u"Nom", u"", u"", 50, u"", true, nullptr);
  colonne.SetIsListBreaker(true);
  EXPECT_FALSE(colonne.DrawTitleLine);
  colonne.SetFixed(true);
  EXPECT_FALSE(colonne.ToujoursVisible);
  colonne.SetFixed(false);
  EXPECT_FALSE(colonne.ToujoursVisible) << "unfixing does not give it back";
}

TEST(ColonneBase, WidthFromCharacters) {
  TColonneEssai colonne;
  colonne.ChaineLargeurInitialeUC = u"Dupont-Durand";
  // Zero is ignored: the width of 100 and the sample text both stay.
  colonne.SetNombreDefaultChar(0);
  EXPECT_EQ(colonne.GetLargeurDefautDPI96(), 100);
  EXPECT_EQ(colonne.ChaineLargeurInitialeUC, u"Dupont-Durand");
  // A real count replaces both earlier sources of width, clearing them before 12 * 7 = 84 is
  // taken.
  colonne.SetNombreDefaultChar(12);
  EXPECT_EQ(colonne.GetLargeurDefautDPI96(), 0);
  EXPECT_EQ(colonne.ChaineLargeurInitialeUC, u"");
  EXPECT_EQ(colonne.Largeur, 84);
  // From here on the width counts as restored from storage, so 20 characters no longer change it
  // to 140.
  colonne.SetLargeurLuePersistance();
  colonne.SetNombreDefaultChar(20);
  EXPECT_EQ(colonne.Largeur, 84) << "a saved width stays";
}

TEST(ColonneBase, LevelsOfTheStatisticsCells) {
  TAbstractInfoColonneBase colonne;
  int32_t minimum = 0, maximum = 0;
  EXPECT_FALSE(colonne.GetNiveauxMinMax(0, minimum, maximum));
  EXPECT_EQ(minimum, -1);
  EXPECT_EQ(maximum, -1);
  // The levels are added out of order, so the result cannot depend on their position in the list.
  for (const int32_t niveau : {3, 1, 2, 4}) {
    colonne.FStatInfosCell.emplace_back();
    colonne.FStatInfosCell.back().Level = niveau;
  }
  // The first argument is an inclusive lower bound: 2 leaves out level 1 and gives 2 to 4, while 9
  // is above them all and gives false, as an empty list does.
  EXPECT_TRUE(colonne.GetNiveauxMinMax(2, minimum, maximum));
  EXPECT_EQ(minimum, 2);
  EXPECT_EQ(maximum, 4);
  EXPECT_FALSE(colonne.GetNiveauxMinMax(9, minimum, maximum));
}

}  // namespace
