// The grouped calculations page over the statistics of a real list of 200 rows: columns, their
// groups and titles, lines and row heights by kinds, columns, levels and check box, and a click on
// a Min or Max result.
#include "CommunProduits/Affichage/Statistiques/FicheCP_FonctionsStats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Listes/GenStatsObjectListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Widgets/CasesHtml.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "tests/Support/Affichage/BoucleFichesEssai.h"
#include "tests/Support/Affichage/Listes/ListeTableurEssai.h"

namespace {

TEST(FonctionsStats, EachKindTitlesItsColumns) {
  const struct {
    TypeDrawCell Genre;
    const char* Titre;
  } cas[] = {{dwDefault, "Fonctions"}, {dwNombre, "Nombre"},         {dwDate, "Date"},
             {dwTime, "Heures"},       {dwDuree, "Volume horaire"}, {dwValTexte, "Valeur"},
             {dwTexte, ""},            {dwCurrency, ""}};
  for (const auto& c : cas) EXPECT_EQ(EnUtf8(TitreGenreStatistique(c.Genre)), c.Titre) << c.Genre;
}

class FicheFonctionsStats : public TBoucleFichesEssai {
 protected:
  void SetUp() override {
    FSource = CreerReference<TGenStatsObjectListe>(FListe.Grille());
    FPage = CreerComposant<TFormFonctionsStats>(
        &FListe.Fiche(), IPtr<IDataSourceListe>(static_cast<IDataSourceListe*>(FSource.get())));
    FPage->SetBounds(720, 100, 600, 300);
    FPage->Show();
  }
  void TearDown() override { FSource = nullptr; }

  // The grid's cells of columns ACols and data rows ADe to AA, at level ANiveau (as the list's
  // grouping would give them), handed to the statistics; the page computed.
  void Calculer(std::vector<int32_t> ACols, int32_t ADe, int32_t AA,
                const std::vector<int32_t>& ANiveaux = {0}) {
    std::vector<TListCoord> selection;
    for (const int32_t c : ACols)
      for (int32_t r = ADe; r <= AA; ++r) selection.push_back({c, r});
    FListe.Grille().SetCellulesSelectionnees(selection);
    std::vector<TypeInfosCell> cellules = FListe.Grille().GetInfosCellsSelection(iceStat);
    for (size_t i = 0; i < cellules.size(); ++i) cellules[i].Level = ANiveaux[i % ANiveaux.size()];
    FSource->SetCellules(0, &cellules);
    FPage->Actualiser();
  }
  TVeskListe& Resultats() { return *FPage->ListeFunc->GetListe(); }
  std::vector<std::string> Titres() {
    std::vector<std::string> titres;
    for (int32_t n = 1; n <= FPage->ListeFunc->GetNombreColonnes(); ++n)
      titres.push_back(EnUtf8(FPage->ListeFunc->GetInfoColonne(n)->TitreLong));
    return titres;
  }
  std::vector<std::string> Groupes() {
    std::vector<std::string> groupes;
    for (const TGroupeColonne& g : Resultats().GetGroupesColonnes())
      groupes.push_back(EnUtf8(g.Titre));
    return groupes;
  }
  // The cell of the list's column ACol (display position from 0) and grid row ARow; false when
  // the column fills none.
  bool Cellule(int32_t ACol, int32_t ARow, TypeInfosCell& AInfo) {
    uint32_t article = 0;
    if (!Resultats().GetNumeroArticle(ARow, article, false)) return false;
    TListQovDrawState etat;
    TAbstractInfoColonne* colonne = Resultats().GetInfoColonneAffichee(ACol);
    return colonne && colonne->GetInfosCell(article, etat, AInfo);
  }
  std::string Texte(int32_t ACol, int32_t ARow) {
    TypeInfosCell info;
    return Cellule(ACol, ARow, info) ? EnUtf8(info.ToString(iceDefault)) : "<vide>";
  }
  // The first row of the function lines under the group line at grid row AGroupe.
  std::vector<std::string> Colonne(int32_t ACol, int32_t AGroupe) {
    std::vector<std::string> textes;
    for (int32_t r = AGroupe + 1; r <= AGroupe + 5; ++r) textes.push_back(Texte(ACol, r));
    return textes;
  }

  TListeTableurEssai FListe;
  IPtr<TGenStatsObjectListe> FSource;
  TFormFonctionsStats* FPage = nullptr;
};

TEST_F(FicheFonctionsStats, KindsAndColumnsGiveTheColumnsGroupsAndTitles) {
  struct TCas {
    std::vector<int32_t> Colonnes;
    std::vector<std::string> Titres, Groupes;
    int32_t FixedRows;
  };
  // Columns: A name, B whole number, C decimal, D date, E town.
  const std::vector<TCas> cas = {
      {{1}, {"Fonctions", "Nombre"}, {}, 1},
      {{1, 2}, {"Fonctions", "Nombre", "Moitie", "Calculs groupés"}, {"Nombre"}, 2},
      {{1, 3}, {"Fonctions", "Nombre", "Date"}, {}, 1},
      {{0, 4}, {"Fonctions"}, {}, 1},
  };
  for (const TCas& c : cas) {
    Calculer(c.Colonnes, 1, 4);
    EXPECT_EQ(Titres(), c.Titres) << c.Colonnes.size();
    EXPECT_EQ(Groupes(), c.Groupes) << c.Colonnes.size();
    if (c.Titres.size() == 1) {
      EXPECT_FALSE(FPage->AvecDonnees()) << "texts alone compute nothing";
      EXPECT_FALSE(FPage->ListeFunc->GetVisible());
      continue;
    }
    EXPECT_TRUE(FPage->AvecDonnees());
    EXPECT_EQ(Resultats().GetFixedRows(), c.FixedRows);
    // One level, unchecked: the group of every level first, its group row hidden, then the
    // level's own; no title panel.
    EXPECT_EQ(Resultats().GetRowCount(), c.FixedRows + 12);
    EXPECT_EQ(Resultats().GetHauteurLigne(c.FixedRows), 0);
    EXPECT_FALSE(FPage->PanelTitre->GetVisible());
    EXPECT_FALSE(FPage->CBSepLvl->GetEnabled());
  }
  // The values of rows 1 to 4 of B are 0 (shown blank), 1, 2, 3; of C their halves.
  Calculer({1, 2}, 1, 4);
  EXPECT_EQ(Colonne(0, 2), (std::vector<std::string>{"Min", "Max", "Somme", "Moyenne",
                                                     "Occurence"}));
  EXPECT_EQ(Colonne(1, 2), (std::vector<std::string>{"", "3", "6.00", "1.50", "4"}));
  EXPECT_EQ(Colonne(2, 2), (std::vector<std::string>{"", "1.5", "3.00", "0.75", "4"}));
  TypeInfosCell combinee;
  ASSERT_TRUE(Cellule(3, 3, combinee));
  EXPECT_EQ(combinee.FLookCell, lcTotal);
  EXPECT_EQ(combinee.FTxtHAlign, taRightJustify);
  TypeInfosCell minimum;
  ASSERT_TRUE(Cellule(1, 3, minimum));
  EXPECT_EQ(minimum.FCellPos, (TPoint{1, 1})) << "a copy of the source cell";
}

TEST_F(FicheFonctionsStats, LevelsAndTheCheckBoxGiveTheGroupsAndRowHeights) {
  // Rows alternate between levels 1 and 2; column D has a value only at level 1 (odd cells).
  Calculer({1}, 1, 4, {1, 2});
  EXPECT_TRUE(FPage->PanelTitre->GetVisible());
  EXPECT_TRUE(FPage->CBSepLvl->GetEnabled());
  ASSERT_FALSE(FPage->CBSepLvl->GetChecked());
  // Unchecked: every level first (its group row 0 high), then level 1, then level 2.
  const int32_t f = Resultats().GetFixedRows();
  EXPECT_EQ(Resultats().GetRowCount(), f + 18);
  EXPECT_EQ(Resultats().GetHauteurLigne(f), 0);
  EXPECT_EQ(Colonne(1, f)[4], "4");
  EXPECT_EQ(Colonne(1, f + 6), (std::vector<std::string>{"", "2", "2.00", "1.00", "2"}));
  EXPECT_EQ(Colonne(1, f + 12), (std::vector<std::string>{"1", "3", "4.00", "2.00", "2"}));
  EXPECT_FALSE(FPage->ListeFunc->GetAvecBouton(bDeploiement));
  // The form shows ten rows at most.
  EXPECT_LE(FPage->ListeFunc->GetHeight(),
            10 * (Resultats().GetDefaultRowHeight() + Resultats().GetListLineWidth()));
  EXPECT_LT(FPage->ListeFunc->GetHeight(), FPage->ListeFunc->GetHauteurIdeale());

  CocherAvecEvenement(*FPage->CBSepLvl, cbChecked);
  EXPECT_EQ(Resultats().GetRowCount(), f + 12);
  EXPECT_EQ(Resultats().GetHauteurLigne(f), Resultats().GetDefaultRowHeight());
  EXPECT_TRUE(FPage->ListeFunc->GetAvecBouton(bDeploiement));
  EXPECT_EQ(Texte(1, f), "1") << "the group line's rank, across the list";

  // A column without values at a level shows empty cells there: B's rows 1 and 2 at levels 1
  // and 2, D's both at level 1.
  Calculer({1, 3}, 1, 2, {1, 2, 1, 1});
  EXPECT_EQ(Resultats().GetRowCount(), f + 12);
  EXPECT_EQ(Texte(1, f + 7), "1") << "level 2: B of row 2";
  EXPECT_EQ(Texte(2, f + 7), "<vide>");
  EXPECT_NE(Texte(2, f + 1), "<vide>");
}

TEST_F(FicheFonctionsStats, AClickOnAMinimumFramesItsSourceCellAndKeepsTheListSelection) {
  Calculer({1}, 5, 9);
  const std::vector<TListCoord> avant = FListe.Grille().GetCellulesSelectionnees();
  TVeskListe& resultats = Resultats();
  const int32_t f = resultats.GetFixedRows();
  // The minimum of rows 5 to 9 (values 4 to 8) is row 5's; a click on "Min".
  const TRect min = resultats.CellRect(1, f + 1);
  TListeTableurEssai::Glisser(resultats, {(min.Left + min.Right) / 2, (min.Top + min.Bottom) / 2},
                              {});
  ASSERT_EQ(resultats.GetCellulesSelectionnees().size(), 1u);
  EXPECT_EQ(FListe.Grille().GetCellulesSelectionnees(), avant);
  // Framed on the list's window: the accent colour one pixel out of the cell's right edge.
  const TRect cellule = FListe.Grille().CellRect(1, 5, false);
  HDC dc = GetDC(FListe.Grille().GetHandle());
  const TColor couleur = dc->GetPixel(cellule.Right + 1, (cellule.Top + cellule.Bottom) / 2);
  ReleaseDC(FListe.Grille().GetHandle(), dc);
  EXPECT_EQ(couleur, FListe.Grille().JeuCouleurs.CouleurFoncee);

  // The sum frames nothing: the repaint removes the frame.
  const TRect somme = resultats.CellRect(1, f + 3);
  TListeTableurEssai::Glisser(
      resultats, {(somme.Left + somme.Right) / 2, (somme.Top + somme.Bottom) / 2}, {});
  dc = GetDC(FListe.Grille().GetHandle());
  EXPECT_NE(dc->GetPixel(cellule.Right + 1, (cellule.Top + cellule.Bottom) / 2),
            FListe.Grille().JeuCouleurs.CouleurFoncee);
  ReleaseDC(FListe.Grille().GetHandle(), dc);
}

}  // namespace
