/*
 * Checks how AjusterGridPanel fits the rows and columns of a grid panel to the sizes of its
 * children. Each test places children in a two-by-two panel, runs the adjustment, then reads the
 * cell values, their style and the panel's size. The cases are a child spanning two rows, a panel
 * aligned on its client, and a panel that is hidden or null.
 */
#include "CommunProduits/Affichage/Widgets/AjustementGridPanel.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

// A two-by-two grid panel on a form; children placed by hand.
class AjustementGridPanelTest : public TBoucleFichesEssai {
 protected:
  AjustementGridPanelTest() {
    Application()->CreateForm(FFiche);
    FFiche->SetBounds(0, 0, 600, 400);
    FPanneau = CreerComposant<TKzGridPanel>(FFiche);
    FPanneau->SetParent(FFiche);
    FPanneau->SetBounds(0, 0, 300, 300);
  }
  // The column comes before the row, and the spans follow the same order. The form owns the child
  // while the panel is only its parent.
  TPanel* Enfant(int32_t ALargeur, int32_t AHauteur, int32_t AColonne, int32_t ALigne,
                 int32_t AColonnes = 1, int32_t ALignes = 1) {
    auto* enfant = CreerComposant<TPanel>(FFiche);
    enfant->SetParent(FPanneau);
    enfant->SetBounds(0, 0, ALargeur, AHauteur);
    FPanneau->SetControlCell(enfant, AColonne, ALigne, AColonnes, ALignes);
    return enfant;
  }
  // Only the numbers: 50 may be pixels or a percentage, so tests check SizeStyle apart where it
  // matters.
  static std::vector<double> Valeurs(const std::vector<TCellItem>& AItems) {
    std::vector<double> valeurs;
    for (const TCellItem& item : AItems) valeurs.push_back(item.Value);
    return valeurs;
  }
  TForm* FFiche = nullptr;
  TKzGridPanel* FPanneau = nullptr;
};

TEST_F(AjustementGridPanelTest, UnEtalementSurDeuxLignesAllongeLaDerniere) {
  Enfant(70, 20, 1, 0);
  Enfant(60, 10, 1, 1);
  // The single-row children give rows of 20 and 10. This one needs 50, 20 more than their sum, and
  // the last row takes it all: 10 + 20 = 30. Its side margins count in the width: 40 + 2 + 3 = 45,
  // beside a column of 70, hence a client width of 115.
  auto* haut = Enfant(40, 50, 0, 0, 1, 2);
  haut->SetAlignWithMargins(true);
  haut->SetMargins({2, 0, 3, 0});
  AjusterGridPanel(FPanneau);
  EXPECT_EQ(Valeurs(FPanneau->RowCollection), (std::vector<double>{20, 30}));
  EXPECT_EQ(Valeurs(FPanneau->ColumnCollection), (std::vector<double>{45, 70}));
  EXPECT_EQ(FPanneau->RowCollection[1].SizeStyle, ssAbsolute);
  EXPECT_EQ(FPanneau->GetClientHeight(), 50);
  EXPECT_EQ(FPanneau->GetClientWidth(), 115);
  EXPECT_EQ(haut->GetHeight(), 50);
}

TEST_F(AjustementGridPanelTest, UnEtalementDejaCouvertNeChangeRien) {
  Enfant(30, 30, 1, 0);
  Enfant(10, 20, 1, 1);
  // 25 is less than the 30 + 20 the two rows already offer, so neither grows.
  Enfant(40, 25, 0, 0, 1, 2);
  AjusterGridPanel(FPanneau);
  EXPECT_EQ(Valeurs(FPanneau->RowCollection), (std::vector<double>{30, 20}));
  EXPECT_EQ(Valeurs(FPanneau->ColumnCollection), (std::vector<double>{40, 30}));
}

TEST_F(AjustementGridPanelTest, AligneSurLeClientLaDerniereColonneGardeSonStyle) {
  FPanneau->SetAlign(alClient);
  Enfant(40, 20, 0, 0);
  // Its 300 pixels must not widen column 0, which stays at 40, but its height still makes row 1 15
  // high.
  Enfant(300, 15, 0, 1, 2, 1);  // reaches the last column: no column span
  Enfant(80, 25, 1, 0);
  AjusterGridPanel(FPanneau);
  EXPECT_EQ(FPanneau->ColumnCollection[0].SizeStyle, ssAbsolute);
  EXPECT_EQ(FPanneau->ColumnCollection[0].Value, 40);
  EXPECT_EQ(FPanneau->ColumnCollection[1].SizeStyle, ssPercent);
  // The last column keeps its percentage despite the 80-pixel child, and the panel keeps the
  // form's width.
  EXPECT_EQ(FPanneau->ColumnCollection[1].Value, 50);
  EXPECT_EQ(Valeurs(FPanneau->RowCollection), (std::vector<double>{25, 15}));
  EXPECT_EQ(FPanneau->GetClientWidth(), FFiche->GetClientWidth());
}

TEST_F(AjustementGridPanelTest, UnPanneauCacheOuAbsentEstLaisse) {
  AjusterGridPanel(nullptr);
  Enfant(40, 20, 0, 0);
  // A hidden panel keeps its percentage style and its height of 300, though its child would have
  // given a row of 20.
  FPanneau->SetVisible(false);
  AjusterGridPanel(FPanneau);
  EXPECT_EQ(FPanneau->RowCollection[0].SizeStyle, ssPercent);
  EXPECT_EQ(FPanneau->GetHeight(), 300);
}

}  // namespace
