// The distribution page over a source whose groups are computed for real from the cells of three
// columns; the list's side is a table of cells by column, which records the highlights asked.
#include "CommunProduits/Affichage/Statistiques/FicheCP_GenerationStatistiquesListe.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Controles/BoiteCombinee.h"
#include "CommunProduits/Affichage/Controles/Libelle.h"
#include "CommunProduits/Affichage/Graphiques/KzGraphObjects.h"
#include "CommunProduits/Affichage/Graphiques/KzPieGraph.h"
#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"

namespace {

using TValeursListees = std::vector<std::pair<String, int32_t>>;

// Columns "Classe" (sort column), "Eleve" and one without a long title; rows 1 to 11.
class TSourceColonnesEssai final : public TGenStatsObject {
 public:
  // The third column is left without a long title on purpose: the combos then show its position,
  // "3", while the chart's caption stays empty.
  TSourceColonnesEssai() {
    const char16_t* titres[] = {u"Classe", u"Élève", u""};
    const char16_t* noms[] = {u"classe", u"eleve", u"divers"};
    for (int i = 0; i < 3; ++i) {
      FColonnes.push_back(std::make_unique<TInfoColonne>(noms[i], 100, u""));
      FColonnes.back()->TitreLong = titres[i];
    }
  }
  // Only the texts are stored. A column whose cells are already loaded keeps them, so this has to
  // be called before the page first loads the column, as SetUp does.
  void DefinirTextes(int32_t AColonne, const std::vector<String>& ATextes) {
    FTextes[AColonne] = ATextes;
  }
  TAbstractInfoColonneBase* Colonne(int32_t AIndex) { return FColonnes[AIndex].get(); }

  // Cells are built from the stored texts on the first load only. Returns true for any of the
  // three columns, even one without texts, and false for a column the source does not own.
  bool ChargerCellulesColonne(TAbstractInfoColonneBase* AColonne) override {
    for (size_t c = 0; c < FColonnes.size(); ++c) {
      if (FColonnes[c].get() != AColonne) continue;
      if (AColonne->FStatInfosCell.empty()) {
        int32_t ligne = 1;
        for (const String& texte : FTextes[static_cast<int32_t>(c)]) {
          TypeInfosCell cellule;
          cellule.CreateStd(texte, taLeftJustify, u"");
          // The row number, counted from 1 in each column, is what lets the page match a slice's
          // cells with the captions of another column.
          cellule.FCellPos = {static_cast<int32_t>(c), ligne++};
          AColonne->FStatInfosCell.push_back(cellule);
        }
      }
      return true;
    }
    return false;
  }
  // The first sort name and the presence of columns can be changed by a test. The second sort name
  // is fixed to "eleve", yet the page falls back to the first column when the first name is empty:
  // the second one does not choose.
  std::vector<TAbstractInfoColonneBase*> GetColonnes(String& ANomTri1, String& ANomTri2) override {
    ANomTri1 = NomTri;
    ANomTri2 = u"eleve";
    std::vector<TAbstractInfoColonneBase*> colonnes;
    if (AvecColonnes)
      for (const auto& colonne : FColonnes) colonnes.push_back(colonne.get());
    return colonnes;
  }
  String GetNomCellule(TPoint) override { return {}; }
  TAbstractInfoColonneBase* GetColonne(int32_t) override { return nullptr; }
  std::array<String, 9> GetNomsNiveaux() override { return {}; }
  void RestaurerListe(TAbstractInfoColonneBase* AColonne,
                      TAbstractInfoColonneBase* AColonneSurlignee) override {
    Restaurations.emplace_back(AColonne, AColonneSurlignee);
  }
  void SurlignerCellules(std::span<const TListCoord>) override {}

  String NomTri = u"eleve";
  bool AvecColonnes = true;
  // The column charted, then the column highlighted, in call order; both are null for a custom
  // selection.
  std::vector<std::pair<TAbstractInfoColonneBase*, TAbstractInfoColonneBase*>> Restaurations;

 protected:
  ~TSourceColonnesEssai() override = default;

 private:
  std::vector<std::unique_ptr<TInfoColonne>> FColonnes;
  std::map<int32_t, std::vector<String>> FTextes;
};

class FicheGenerationStatistiquesListe : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    FSource = CreerReference<TSourceColonnesEssai>();
    // Eleven rows in each column. Column 0 holds one value, column 1 holds c five times and A and
    // b three times each, and column 2 holds 1 to 7 once each with empty texts at rows 1, 9, 10
    // and 11.
    FSource->DefinirTextes(0, {u"6A", u"6A", u"6A", u"6A", u"6A", u"6A", u"6A", u"6A", u"6A",
                               u"6A", u"6A"});
    FSource->DefinirTextes(1, {u"b", u"A", u"c", u"b", u"A", u"c", u"b", u"A", u"c", u"c", u"c"});
    FSource->DefinirTextes(2, {u"", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"", u"", u""});
    Application()->CreateForm(FHote);
    FHote->SetBounds(0, 0, 800, 500);
  }
  // The pages are destroyed before the fixture lets go of the source they were given.
  void TearDown() override {
    Application()->DestroyComponents();
    FSource = nullptr;
  }
  TFormGenerationStatistiquesListe* Creer() {
    auto* page = CreerComposant<TFormGenerationStatistiquesListe>(
        FHote, IPtr<IDataSourceListe>(FSource.get()));
    page->SetParent(FHote);
    page->SetAlign(alClient);
    page->Show();
    FHote->Show();
    return page;
  }
  static std::vector<String> Textes(TKzComboBox& ACombo) {
    std::vector<String> textes;
    for (int32_t i = 0; i < ACombo.GetItems()->GetCount(); ++i)
      textes.push_back(ACombo.GetItems()->Get(i));
    return textes;
  }
  // The column's cells become the source's, as when the user picks it.
  static void ChoisirColonne(TFormGenerationStatistiquesListe& APage, int32_t AIndex) {
    APage.CBColonnes->SetItemIndex(AIndex);
    APage.CBColonnesChange(nullptr);
  }
  static void ChoisirLibelles(TFormGenerationStatistiquesListe& APage, int32_t AIndex) {
    APage.CBCaptions->SetItemIndex(AIndex);
    APage.CBCaptionsChange(nullptr);
  }
  // Finds a slice by its exact name, and gives null when there is none. Empty cells are grouped
  // under the name "<vide>".
  static TGraphValue* Part(TFormGenerationStatistiquesListe& APage, StringView ANom) {
    for (TGraphValue* valeur : APage.PieGraph->GetSerie())
      if (valeur->ValName == ANom) return valeur;
    return nullptr;
  }

  IPtr<TSourceColonnesEssai> FSource;
  TForm* FHote = nullptr;
};

TEST_F(FicheGenerationStatistiquesListe, CombosListTheColumnsWithTheSortColumnChosen) {
  TFormGenerationStatistiquesListe& page = *Creer();
  EXPECT_EQ(page.GetCaption(), u"Graphique");
  EXPECT_EQ(Textes(*page.CBColonnes), (std::vector<String>{u"Classe", u"Élève", u"3"}));
  EXPECT_EQ(page.CBColonnes->GetItemIndex(), 1);
  // The captions combo starts with an entry for the source data, so its indexes are one ahead of
  // the columns: 2 there means column 1.
  EXPECT_EQ(Textes(*page.CBCaptions),
            (std::vector<String>{u"<Données sources>", u"Classe", u"Élève", u"3"}));
  EXPECT_EQ(page.CBCaptions->GetItemIndex(), 0);
  EXPECT_TRUE(page.CBColonnes->GetEnabled());
  EXPECT_TRUE(page.PieGraph->GetVisible());
  EXPECT_EQ(page.PieGraph->GetFont()->GetName(), u"Plim-Font");
  EXPECT_EQ(page.PieGraph->GetTitleFontSize(), 11);
  EXPECT_FALSE(page.AvecDonnees());
}

TEST_F(FicheGenerationStatistiquesListe, WithoutSortColumnTheFirstIsChosenAndWithoutColumnsNothing) {
  FSource->NomTri = u"";
  EXPECT_EQ(Creer()->CBColonnes->GetItemIndex(), 0);

  // The flag is changed before the second page is created, so that page finds no column at all and
  // hides its pie.
  FSource->AvecColonnes = false;
  TFormGenerationStatistiquesListe& vide = *Creer();
  EXPECT_FALSE(vide.PieGraph->GetVisible());
  EXPECT_FALSE(vide.CBColonnes->GetEnabled());
  EXPECT_EQ(vide.CBColonnes->GetItems()->GetCount(), 0);
}

TEST_F(FicheGenerationStatistiquesListe, AChosenColumnGivesOneSlicePerGroupAndTheLegendTheirCount) {
  TFormGenerationStatistiquesListe& page = *Creer();
  ChoisirColonne(page, 1);
  ASSERT_EQ(page.PieGraph->GetSerie().Count(), 3);
  EXPECT_TRUE(page.AvecDonnees());
  EXPECT_EQ(page.PieGraph->GetCaption(), u"Élève");
  EXPECT_EQ(page.PieLegend->GetCaption(), u"3 séries");
  const TGraphValue& premiere = *page.PieGraph->GetSerie()[0];
  // The largest group comes first, although b and A are met before c in the rows.
  EXPECT_EQ(premiere.ValName, u"c");
  EXPECT_EQ(premiere.ValDouble, 5);
  ASSERT_FALSE(FSource->Restaurations.empty());
  EXPECT_EQ(FSource->Restaurations.back(),
            std::make_pair(FSource->Colonne(1), FSource->Colonne(1)));

  ChoisirColonne(page, 2);
  // Seven different texts plus the group of the empty ones make eight.
  EXPECT_EQ(page.PieLegend->GetCaption(), u"8 séries");
  EXPECT_EQ(page.PieGraph->GetCaption(), u"");
}

TEST_F(FicheGenerationStatistiquesListe, RefreshFollowsTheOnlySelectedColumn) {
  TFormGenerationStatistiquesListe& page = *Creer();
  ChoisirColonne(page, 1);
  // One selected column overrides the choice made in the combo just before.
  FSource->Colonne(0)->Selected = true;
  page.Actualiser();
  EXPECT_EQ(page.CBColonnes->GetItemIndex(), 0);
  EXPECT_EQ(page.PieGraph->GetCaption(), u"Classe");

  // With two columns selected, no single one can be shown: the combo is left without choice and
  // the title becomes that of a custom selection.
  FSource->Colonne(1)->Selected = true;
  page.Actualiser();
  EXPECT_EQ(page.CBColonnes->GetItemIndex(), -1);
  EXPECT_EQ(page.PieGraph->GetCaption(), u"Sélection personnalisée");
  EXPECT_EQ(FSource->Restaurations.back().first, nullptr);
  EXPECT_EQ(FSource->Restaurations.back().second, nullptr);

  page.Reinitialiser();
  EXPECT_TRUE(FSource->GetCellules().empty());
  EXPECT_FALSE(page.AvecDonnees());
  // A refresh after the reset gives an empty title, not that of the custom selection, since no
  // cells are left.
  page.Actualiser();
  EXPECT_EQ(page.PieGraph->GetCaption(), u"");
}

TEST_F(FicheGenerationStatistiquesListe, ASliceListsItsValuesByCountThenTextWithTheCaptionsOfItsRows) {
  TFormGenerationStatistiquesListe& page = *Creer();
  ChoisirColonne(page, 0);
  TGraphValue* classe = Part(page, u"6A");
  ASSERT_NE(classe, nullptr);
  page.PieGraph->SelectValue(classe, true);
  EXPECT_EQ(page.GetValeursListees(), (TValeursListees{{u"6A", 11}}));
  EXPECT_EQ(page.LblValues->GetCaption(), u"Valeurs de 6A");
  EXPECT_EQ(page.PieGraph->GetSelectedValue(), classe);

  // The names column relabels the same rows; choosing it lists the slice again.
  ChoisirLibelles(page, 2);
  // The eleven rows of 6A are now counted by pupil: c comes first with 5, then A and b, tied at 3,
  // in text order. The slice was not selected again, so changing the captions has to redo the
  // list.
  EXPECT_EQ(page.GetValeursListees(), (TValeursListees{{u"c", 5}, {u"A", 3}, {u"b", 3}}));
  EXPECT_EQ(FSource->Restaurations.back(),
            std::make_pair(FSource->Colonne(0), FSource->Colonne(1)));

  // Empty captions keep the cell's own text.
  ChoisirLibelles(page, 3);
  // The captions of rows 1, 9, 10 and 11 are empty, so those four cells remain "6A"; the other
  // seven rows each give their own caption.
  EXPECT_EQ(page.GetValeursListees(),
            (TValeursListees{{u"6A", 4}, {u"1", 1}, {u"2", 1}, {u"3", 1}, {u"4", 1}, {u"5", 1},
                             {u"6", 1}, {u"7", 1}}));

  ChoisirLibelles(page, 0);
  EXPECT_EQ(page.GetValeursListees(), (TValeursListees{{u"6A", 11}}));
}

TEST_F(FicheGenerationStatistiquesListe, ASliceTheSourceNoLongerKnowsListsNothing) {
  TFormGenerationStatistiquesListe& page = *Creer();
  ChoisirColonne(page, 1);
  TGraphValue* valeur = Part(page, u"A");
  ASSERT_NE(valeur, nullptr);
  // Renaming the slice makes its name one that no group of the source bears. The label still shows
  // that name, but the list must stay empty.
  valeur->ValName = u"absent";
  page.PieGraph->SelectValue(valeur, true);
  EXPECT_TRUE(page.GetValeursListees().empty());
  EXPECT_EQ(page.LblValues->GetCaption(), u"Valeurs de absent");

  // A new column empties the breakdown and its title.
  ChoisirColonne(page, 0);
  EXPECT_TRUE(page.GetValeursListees().empty());
  EXPECT_EQ(page.LblValues->GetCaption(), u"");
}

// The page as the window shows it: the pie of the third column, a slice clicked, its values
// labelled by the names column.
TEST_F(FicheGenerationStatistiquesListe, PageGrab) {
  TFormGenerationStatistiquesListe& page = *Creer();
  ChoisirColonne(page, 2);
  ChoisirLibelles(page, 2);
  // The empty texts are at rows 1, 9, 10 and 11, where the names column reads b, c, c and c: hence
  // c three times and b once.
  page.PieGraph->SelectValue(Part(page, u"<vide>"), true);
  Application()->ProcessMessages();
  EXPECT_EQ(page.GetValeursListees(), (TValeursListees{{u"c", 3}, {u"b", 1}}));
  // One row more than the two values listed.
  EXPECT_EQ(page.ValueList->GetListe()->GetRowCount(), 3);
  EXPECT_EQ(page.ValueList->GetListe()->GetColCount(), 2);
  TBitmap image;
  // The host form is painted straight into a bitmap of its own size, so the image does not depend
  // on what the screen shows.
  image.SetSize(FHote->GetWidth(), FHote->GetHeight());
  FHote->PaintTo(image.GetCanvas(), 0, 0);
  Capturer(image, "page-repartition-96.png");
}

}  // namespace
