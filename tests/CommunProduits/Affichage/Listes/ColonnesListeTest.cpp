/*
 * Checks how columns get their widths and places in a grid, how column tables answer look-ups, and
 * how a title's text gives way to a button. The grid tests build a list on a form, add columns and
 * read back the widths and the tables of displayed and ordered columns; Noms turns such a table
 * into names, in table order, so that it can be compared in one go. The look-up test needs no
 * grid, and the title test calls a single function.
 */
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/GrilleEssai.h"

namespace {

class ColonnesListe : public TBoucleFichesEssai {
 protected:
  static TVeskListe* Grille(int32_t AXFiche) { return GrilleSurFiche(AXFiche, nullptr); }
  static std::vector<String> Noms(const TTableInfoColonne& ATable) {
    std::vector<String> noms;
    for (TAbstractInfoColonne* colonne : ATable) noms.push_back(colonne->Nom);
    return noms;
  }
};

TEST_F(ColonnesListe, DefaultWidthsFollowTheGridsDpi) {
  TVeskListe* grille = Grille(2000);
  ASSERT_EQ(PPIControle(grille), 144);
  auto* simple = new TInfoColonne(u"Simple", 80, u"");
  grille->AjouterColonne(simple);
  // The 80 asked for is scaled to the grid's 144 DPI: 80 * 144 / 96 = 120 pixels.
  EXPECT_EQ(simple->Largeur, 120);

  auto* echantillon = new TInfoColonne;
  echantillon->CreateUtil(u"Echantillon", u"Un titre plus long", u"", u"AAAA", u"", false, nullptr);
  grille->AjouterColonne(echantillon);
  TCanvas* canvas = grille->GetCanvas();
  // TextWidth measures with the canvas font, so the grid's font is copied and made bold before the
  // title is measured.
  canvas->GetFont()->Assign(*grille->GetFont());
  canvas->GetFont()->SetStyle(fsBold);
  const int32_t titre = canvas->TextWidth(u"Un titre plus long");
  // The title must be the wider of the two texts, or the width expected below would come from the
  // sample instead.
  ASSERT_GT(titre, canvas->TextWidth(u"AAAA"));
  EXPECT_EQ(echantillon->Largeur, titre + 2 * 6);

  auto* chiffres = new TInfoColonne;
  chiffres->CreateNbChr(u"Chiffres", u"N", u"", u"", 5, false, nullptr);
  grille->AjouterColonne(chiffres);
  canvas->GetFont()->SetStyle(0);
  EXPECT_EQ(chiffres->Largeur, canvas->TextWidth(u"00000") + 12);
  EXPECT_EQ(grille->GetColCount(), 3);
  EXPECT_EQ(grille->GetColWidths(0), 120);
}

TEST_F(ColonnesListe, AFixedColumnLeavesTheGridColumns) {
  TVeskListe* grille = Grille(100);
  for (const char16_t* nom : {u"A", u"B", u"C"})
    grille->AjouterColonne(new TInfoColonne(nom, 50, u""));
  TAbstractInfoColonne* b = grille->GetColonnesCreation().GetColonneParNom(u"B");
  ASSERT_EQ(b->Numero, 2);
  b->SetFixed(true);
  EXPECT_FALSE(b->Autorisee);
  EXPECT_EQ(Noms(grille->GetColonnesAffichees()), (std::vector<String>{u"A", u"C"}));
  EXPECT_EQ(grille->GetColCount(), 2);
  // Giving up the fixed state does not bring B back among the displayed columns, while the ordered
  // table still holds it at its old place.
  b->SetFixed(false);
  EXPECT_EQ(Noms(grille->GetColonnesAffichees()), (std::vector<String>{u"A", u"C"}));
  EXPECT_EQ(Noms(grille->GetColonnesOrdonnees()), (std::vector<String>{u"A", u"B", u"C"}));
}

TEST_F(ColonnesListe, TableLookUpsAnswerNilOutside) {
  TTableInfoColonneOrdonnee table;
  TInfoColonne a(u"A", 10, u""), b(u"B", 10, u"");
  // Numbers 4 and 7 differ from ranks 1 and 2, so a look-up that mixed up rank and number would
  // show.
  a.Numero = 4;
  b.Numero = 7;
  table.Add(&a);
  table.Add(&b);
  EXPECT_EQ(table.GetColonneParRang(0), nullptr);
  EXPECT_EQ(table.GetColonneParRang(1), &a);
  EXPECT_EQ(table.GetColonneParRang(2), &b);
  EXPECT_EQ(table.GetColonneParRang(3), nullptr);
  EXPECT_EQ(table.GetColonneParNom(u"B"), &b);
  EXPECT_EQ(table.GetColonneParNom(u"b"), nullptr);
  EXPECT_EQ(table.GetColonneParNumero(7), &b);
  EXPECT_EQ(table.GetColonneParNumero(5), nullptr);
}

TEST(PositionTitre, ACentredTextMovesAsideOfAButton) {
  EXPECT_EQ(PositionTitreAvecBoutons(ptpLeftPicCenterTxt, true), ptpCenterPicRightTxt);
  EXPECT_EQ(PositionTitreAvecBoutons(ptpRightPicCenterTxt, true), ptpCenterPicLeftTxt);
  EXPECT_EQ(PositionTitreAvecBoutons(ptpCenterPicLeftTxt, true), ptpCenterPicLeftTxt);
  EXPECT_EQ(PositionTitreAvecBoutons(ptpLeftPicCenterTxt, false), ptpLeftPicCenterTxt);
}

}  // namespace
