// Cell records through the columns and the adapter, merged spans across columns (query and
// painting forms), and a cell's record for export when its column gives none.
#include <gtest/gtest.h>

#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"
#include "tests/Support/Affichage/Listes/HoteListeEssai.h"
#include "tests/Support/Affichage/Listes/TablePeinte.h"

namespace {

class THoteStatistiques : public THoteListeEssai {
 public:
  bool Statistiques = false;
  bool ModeStatistiques() const override { return Statistiques; }
};

// Six columns of 60 over three articles; column c of article a spans Spans[a - 1][c] columns.
class InfosCellulesGrille : public TBoucleFichesEssai {
 protected:
  // The order matters: the articles are added and displayed before the grid takes the table as its
  // adapter, and the row count is read from the table afterwards. StockerAgencement comes last,
  // once columns, adapter and rows are set.
  void SetUp() override {
    TCustomXi::ReinitialiserCompteurBases();
    FTable = Creer<TTablePeinte>();
    for (int i = 0; i < 3; ++i) FArticles.push_back(FTable->Ajouter(u"ligne", i));
    FTable->Afficher();
    FGrille = GrilleSurFiche(100, &FHote);
    FGrille->SetDefaultRowHeight(20);
    for (int32_t c = 0; c < 6; ++c)
      FGrille->AjouterColonne(
          new TColonneFonction(u"C" + String(1, static_cast<char16_t>(u'0' + c)), 60,
                               [this, c](uint32_t ANumero, TypeInfosCell& AInfo) {
                                 // The function reads Spans through the fixture each time it is
                                 // called, so a test can change Spans after SetUp and the next
                                 // query sees it.
                                 AInfo.CreateStd(u"t", taLeftJustify, u"");
                                 AInfo.ColSpan = Spans[Rang(ANumero)][static_cast<size_t>(c)];
                                 return true;
                               }));
    FGrille->SetInterfaceur(IPtr<IInterfaceurListe>(static_cast<IInterfaceurListe*>(FTable)));
    // Three articles plus the fixed rows, so with one title row the articles are at rows 1 to 3.
    FGrille->SetRowCount(FTable->GetNombreLignes() + FGrille->GetFixedRows());
    FGrille->StockerAgencement();
  }
  // The components go first: the grid still refers to the table as its adapter, so the table is
  // destroyed last.
  void TearDown() override {
    Application()->DestroyComponents();
    Detruire(FTable);
  }
  // Index in Spans of an article number. A number not found answers 0, so it would read the first
  // article's spans instead of failing.
  size_t Rang(uint32_t ANumero) const {
    for (size_t k = 0; k < FArticles.size(); ++k)
      if (FArticles[k] == ANumero) return k;
    return 0;
  }

  // One line per article and one value per column. A 0 stands for a cell that begins no span.
  std::vector<std::vector<int32_t>> Spans =
      std::vector<std::vector<int32_t>>(3, {0, 0, 0, 0, 0, 0});
  std::vector<uint32_t> FArticles;
  THoteStatistiques FHote;
  TTablePeinte* FTable = nullptr;
  TVeskListe* FGrille = nullptr;
};

TEST_F(InfosCellulesGrille, SpansCoverTheirColumnsAndStopAtTheFixedOrLastColumn) {
  FGrille->SetFixedCols(1);
  // Data row 1: a span of 3 from column 1; row 2: a span of 4 from the last fixed column; row
  // 3: a span of 9 from column 4, beyond the last column.
  Spans[0][1] = 3;
  Spans[1][0] = 4;
  Spans[2][4] = 9;
  struct TCas {
    TListCoord Cellule;
    int32_t Premiere, Derniere, Nombre;
    bool Trouve, Tronque;
  };
  // For {5, 3}, the span begins at column 4 and asks for 9 columns, up to 12. It is cut at the
  // last column, 5, so Derniere is 5 while Nombre keeps the 9 asked for and Tronque is set. For
  // {0, 2}, the span of 4 is cut at the fixed column itself, which leaves {1, 2} a cell of its
  // own. A cell in no span answers false, yet the span is still filled with its own column and a
  // count of 1.
  const TCas cas[] = {
      {{3, 1}, 1, 3, 3, true, false},  {{1, 1}, 1, 3, 3, true, false},
      {{4, 1}, 4, 4, 1, false, false}, {{0, 2}, 0, 0, 4, true, true},
      {{1, 2}, 1, 1, 1, false, false}, {{5, 3}, 4, 5, 9, true, true},
  };
  for (const TCas& c : cas) {
    TypeSpanCellule span;
    EXPECT_EQ(FGrille->GetSpanCellule(c.Cellule, span, true), c.Trouve) << c.Cellule.X;
    EXPECT_EQ(span.Premiere, c.Premiere) << c.Cellule.X << "," << c.Cellule.Y;
    EXPECT_EQ(span.Derniere, c.Derniere) << c.Cellule.X << "," << c.Cellule.Y;
    EXPECT_EQ(span.Nombre, c.Nombre) << c.Cellule.X << "," << c.Cellule.Y;
    EXPECT_EQ(span.Tronque, c.Tronque) << c.Cellule.X << "," << c.Cellule.Y;
  }
  // Column 3 is inside the span 1 to 3, so its start is column 1. Column 4 is the first one after
  // the span and is its own start.
  EXPECT_EQ(FGrille->DebutSpan({3, 1}), (TListCoord{1, 1}));
  EXPECT_EQ(FGrille->DebutSpan({4, 1}), (TListCoord{4, 1}));

  // A covered cell exports an empty record; the span's start its own.
  TypeInfosCell info;
  FGrille->GetInfosCellExport(info, FGrille->FDrawInfo, {3, 1}, iceCsv);
  EXPECT_FALSE(info.Initialized());
  FGrille->GetInfosCellExport(info, FGrille->FDrawInfo, {1, 1}, iceCsv);
  EXPECT_EQ(EnUtf8(info.ToString(iceDefault)), "t");
}

// The selected cells' records follow the cell list; a cell under a span exports an empty one.
TEST_F(InfosCellulesGrille, TheSelectedCellsExportTheirRecordsInTheirListsOrder) {
  Spans[0][1] = 3;
  FGrille->SetCellulesSelectionnees({{4, 2}, {3, 1}, {1, 1}});
  // The list is read back from the grid instead of reusing the order given above, so the test
  // holds whatever order the grid keeps. What it requires is that record i belongs to cell i.
  const std::vector<TListCoord> cellules = FGrille->GetCellulesSelectionnees();
  std::vector<TypeInfosCell> infos = FGrille->GetInfosCellsSelection(iceCsv);
  ASSERT_EQ(infos.size(), 3u);
  const TListCoord couverte{3, 1};
  for (size_t i = 0; i < infos.size(); ++i)
    EXPECT_EQ(EnUtf8(infos[i].ToString(iceDefault)), cellules[i] == couverte ? "" : "t")
        << cellules[i].X << "," << cellules[i].Y;
}

// With one fixed column and the view scrolled to column 2, the span's start, column 1, is hidden.
// The painting query must look back from column 2 to find it, or the visible part of the span
// would be drawn as separate cells.
TEST_F(InfosCellulesGrille, APaintedSpanBegunOutOfViewCoversTheFirstScrollableColumnShown) {
  FGrille->SetFixedCols(1);
  Spans[0][1] = 3;
  FGrille->SetLeftCol(2);
  FGrille->StockerAgencement();
  TypeSpanCellule span;
  int32_t visuelle = -1;
  ASSERT_TRUE(FGrille->GetSpanPeinture(2, 1, span, visuelle, 10));
  EXPECT_EQ(span.Premiere, 1);
  EXPECT_EQ(span.Derniere, 3);
  // Column 3 is the second scrollable column shown, after the fixed one.
  EXPECT_EQ(visuelle, 2);
  // Further right, a column starts its own search.
  EXPECT_FALSE(FGrille->GetSpanPeinture(4, 1, span, visuelle, 10));

  FGrille->FusionCellules = true;
  // The painting runs with merging on, before the cell records are looked up by point below.
  FGrille->PeindreListe();
  TListCoord cellule{3, 1};
  TRect rect;
  EXPECT_TRUE(FGrille->AjusterCelluleFusionnee(true, cellule, rect));
  EXPECT_EQ(cellule, (TListCoord{1, 1}));
  // Column 4 follows the span, so the cell is not moved to another start and the rectangle is
  // simply that of the cell.
  cellule = {4, 1};
  EXPECT_FALSE(FGrille->AjusterCelluleFusionnee(true, cellule, rect));
  EXPECT_EQ(rect, FGrille->CellRect(4, 1));
  const TMetaInfosCell* meta = FGrille->GetCelluleMetaAuPoint({3, 1});
  ASSERT_NE(meta, nullptr);
  EXPECT_EQ(meta->FPositionCell, (TListCoord{1, 1}));
  // The painted record names the hidden start {1, 1}, but its rectangle covers only what is shown
  // of the span, from the left of column 2 to the right of column 3.
  EXPECT_EQ(meta->FCellRect.Left, FGrille->CellRect(2, 1).Left);
  EXPECT_EQ(meta->FCellRect.Right, FGrille->CellRect(3, 1).Right);
}

// The column is given no record function, only a drawing one. The text exported must therefore be
// the one its drawing passes to TextOut, without the two pixel offsets playing a part.
TEST_F(InfosCellulesGrille, ATextCellWithoutRecordExportsWhatItsPaintingDrew) {
  auto* colonne = new TColonneFonction(u"Dessinee", 80, nullptr);
  colonne->Dessiner = [this](int32_t, int32_t, TRect& ARect) {
    FGrille->GetCanvasDessin()->TextOut(ARect.Left + 2, ARect.Top + 2, u"peint 42");
  };
  FGrille->AjouterColonne(colonne);
  FGrille->StockerAgencement();
  TypeInfosCell info;
  // The column was added after the six of SetUp, numbered 0 to 5, so its index is 6.
  FGrille->GetInfosCellExport(info, FGrille->FDrawInfo, {6, 2}, iceCsv);
  EXPECT_EQ(EnUtf8(info.ToString(iceDefault)), "peint 42");
  EXPECT_EQ(info.FCellPos, (TPoint{6, 2}));
}

TEST_F(InfosCellulesGrille, CumulLinesAreSelectableInStatisticsModeOnly) {
  TypeInfoCumul cumul = TypeInfoCumul::CreateLevel(true, 1, 2, dcCellule);
  cumul.NumeroArticle = FArticles[0];
  TypeInfosCell info;
  EXPECT_TRUE(FGrille->CompleterCumul(1, cumul, info));
  EXPECT_FALSE(cumul.OptionsCumul.Contient(ocSelectionnable));
  // The same record is completed again after the mode changes. The option was absent after the
  // first call, so its presence at the end comes from the second one.
  FHote.Statistiques = true;
  // Even when no column completes the line.
  EXPECT_FALSE(FGrille->CompleterCumul(42, cumul, info));
  EXPECT_TRUE(cumul.OptionsCumul.Contient(ocSelectionnable));
}

TEST(TypeCellDominant, TheMostFrequentKindWinsBlankTextsApart) {
  std::vector<TypeInfosCell> cellules(7);
  cellules[0].CreateStd(u"", taLeftJustify, u"");
  cellules[1].CreateStd(u"", taLeftJustify, u"");
  cellules[2].CreateStd(u"", taLeftJustify, u"");
  cellules[3].CreateNombre(1, 0, azVide, false);
  cellules[4].CreateCoche(csCocheVerteAvecCadre, false);
  // Three blank texts are left out of the count. One number and one check box remain, a tie that
  // goes to the number.
  EXPECT_EQ(TVeskListe::GetTypeCellDominant(cellules), dwNombre);
  cellules[5].CreateCoche(csCocheVideAvecCadre, false);
  // Two check boxes now outnumber the single number. The next cell makes it two against two, and
  // the number wins again.
  EXPECT_EQ(TVeskListe::GetTypeCellDominant(cellules), dwCoche);
  cellules[6].CreateNombre(2, 0, azVide, false);
  EXPECT_EQ(TVeskListe::GetTypeCellDominant(cellules), dwNombre);
  EXPECT_EQ(TVeskListe::GetTypeCellDominant({}), dwDefault);
  // Two numbers against two dates: the kind first in the enumeration.
  cellules.resize(7);
  cellules[4].CreateDate(45000, dfAnnee4Digits, 0);
  cellules[5].CreateDate(45001, dfAnnee4Digits, 0);
  cellules[6].CreateNombre(2, 0, azVide, false);
  EXPECT_EQ(TVeskListe::GetTypeCellDominant(cellules), dwNombre);
}

// The valid columns are 0 to 5 and row 0 is the title. Each look-up answers false, 0 or a null
// pointer instead of raising, so callers have to test the result. Column 6 is tried because it is
// the first index past the end.
TEST_F(InfosCellulesGrille, LookUpsOutOfRangeAnswerEmpty) {
  TypeInfosCell info;
  EXPECT_FALSE(FGrille->GetInfosCell(1, 0, {}, info));
  EXPECT_FALSE(FGrille->GetInfosCell(99, 1, {}, info));
  EXPECT_FALSE(FGrille->GetInfosCell(1, 99, {}, info));
  EXPECT_EQ(FGrille->GetColSpan({99, 1}), 0);
  EXPECT_EQ(FGrille->GetInfoColonneAffichee(-1), nullptr);
  EXPECT_EQ(FGrille->GetInfoColonneToutes(6), nullptr);
  EXPECT_EQ(FGrille->GetCelluleMetaAuPoint({1, 1}), nullptr);
}

}  // namespace
