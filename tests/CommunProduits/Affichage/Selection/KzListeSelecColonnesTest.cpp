#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Selection/ColonneListeSelec.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Base/Exception.h"
#include "tests/CommunProduits/Affichage/Selection/ContenuSelecEssai.h"

namespace {

class KzListeSelecColonnes : public ::testing::Test {
 protected:
  IPtr<TConteneurListeSelecEssai> Conteneur = CreerReference<TConteneurListeSelecEssai>();
  TPossedeEssai<TContenuCochesEssai> Contenu = PossederEssai<TContenuCochesEssai>();
  TCadreSelecEssai Liste = CreerCadreSelecEssai(Conteneur.get());

  ~KzListeSelecColonnes() override { Liste->DetacherContenu(); }

  // The list's columns in display order: name and content column.
  std::vector<std::pair<std::string, int32_t>> ColonnesListe() {
    std::vector<std::pair<std::string, int32_t>> colonnes;
    TKzSkinListe& liste = *Liste->ListeChoix;
    for (int32_t rang = 1; rang <= liste.GetNombreColonnes(); ++rang) {
      const String nom = liste.GetNomColonneAffichee(rang);
      if (nom.empty()) continue;
      const auto* colonne = static_cast<TInfoColonneListeSelec*>(liste.GetInfoColonneParNom(nom));
      colonnes.emplace_back(EnUtf8(nom), colonne->GetColContenu());
    }
    return colonnes;
  }
};

TEST_F(KzListeSelecColonnes, LargeursDeReferenceReleveesADixAvecLeurSigne) {
  Liste->DefinirColonnes({0, 1, 2, 3}, {5, -3, 0, 40});
  EXPECT_EQ(Liste->GetLargeurColonne(0), 10);
  EXPECT_EQ(Liste->GetLargeurColonne(1), -10);
  EXPECT_EQ(Liste->GetLargeurColonne(2), 0);
  EXPECT_EQ(Liste->GetLargeurColonne(3), 40);
  EXPECT_EQ(Liste->GetLargeurColonne(9), 0);
  EXPECT_THROW(Liste->DefinirColonnes({0, 1, 0}, {10, 10, 10}), Exception);
  EXPECT_THROW(Liste->DefinirColonnes({0, 1}, {10}), Exception);
}

// The check column comes first, then the content's displayed columns; a hidden one is kept in
// the list but not shown; names default to the class and the number.
TEST_F(KzListeSelecColonnes, ColonneDeCocheDevantLesColonnesAffichees) {
  Liste->DefinirColonnes({4, 7, 9}, {50, 50, 50}, {7}, {u"Nom", u"Cachée", u"Ville"});
  Contenu->FEtats = {cEtatDecoche, cEtatCoche};
  ASSERT_TRUE(Liste->SetContenu(Contenu.get(), {cSelecAvecCheck}));
  EXPECT_EQ(ColonnesListe(), (std::vector<std::pair<std::string, int32_t>>{
                                 {"Check", -1}, {"Nom", 4}, {"Ville", 9}}));
  EXPECT_TRUE(Liste->AvecColonneCoche());
  EXPECT_EQ(Liste->ListeChoix->GetFixedCols(), 1);
  EXPECT_EQ(Liste->GetColonneDeNom(u"Ville"), 9);
  EXPECT_EQ(Liste->GetColonneDeNom(u"Autre"), -1);
  Liste->DefinirColonnes({3}, {50});
  EXPECT_EQ(EnUtf8(Liste->GetNomColonne(3)), "TListeSelec_3");
  EXPECT_EQ(ColonnesListe(), (std::vector<std::pair<std::string, int32_t>>{
                                 {"Check", -1}, {"TListeSelec_3", 3}}));
}

// The same content again keeps the list's column objects; another one gets new ones.
TEST_F(KzListeSelecColonnes, UnAutreContenuReconstruitLesColonnes) {
  Liste->DefinirColonnes({0, 1}, {50, 50});
  Contenu->FEtats = {cEtatDecoche};
  ASSERT_TRUE(Liste->SetContenu(Contenu.get(), {cSelecAvecCheck}));
  // A mark on the object rather than its address, which a new object may take again.
  const auto marquee = [this] {
    return Liste->ListeChoix->GetInfoColonneParNom(Liste->GetNomColonne(1))->Highlighted;
  };
  Liste->ListeChoix->GetInfoColonneParNom(Liste->GetNomColonne(1))->Highlighted = true;
  ASSERT_TRUE(Liste->SetContenu(Contenu.get(), {cSelecAvecCheck}));
  EXPECT_TRUE(marquee());
  TPossedeEssai<TContenuCochesEssai> autre = PossederEssai<TContenuCochesEssai>();
  autre->FEtats = {cEtatCoche};
  ASSERT_TRUE(Liste->SetContenu(autre.get(), {cSelecAvecCheck}));
  EXPECT_FALSE(marquee());
  EXPECT_EQ(ColonnesListe().size(), 3u);
  Liste->DetacherContenu();
}

// Rows against lines and grid columns against content columns, with and without the check
// column and the creation line.
TEST_F(KzListeSelecColonnes, ConversionsDesRangeesEtDesColonnes) {
  Liste->DefinirColonnes({5, 6}, {50, 50});
  Liste->SetNombreLignesFixes(2);
  Contenu->FEtats.assign(4, cEtatDecoche);
  const struct {
    TypeOptionsListeSelec options;
    int32_t rangee0, colonneGrille0, colonneDe6;
    bool nouveau;  // line -1 is the creation line
  } cas[] = {
      {{}, -2, 5, 1, false},
      {{cSelecAvecCheck}, -2, -1, 2, false},
      {{cSelecAvecCheck, cSelecAvecLigneNouveau}, -3, -1, 2, true},
  };
  for (const auto& c : cas) {
    ASSERT_TRUE(Liste->SetContenu(Contenu.get(), c.options));
    EXPECT_EQ(Liste->RangeeVersLigne(0), c.rangee0);
    EXPECT_EQ(Liste->LigneVersRangee(Liste->RangeeVersLigne(7)), 7);
    EXPECT_EQ(Liste->GetColonneContenu(0), c.colonneGrille0);
    EXPECT_EQ(Liste->GetColonneContenu(9), -1);
    EXPECT_EQ(Liste->GetColonneGrille(6), c.colonneDe6);
    EXPECT_EQ(Liste->GetColonneGrille(8), -1);
    EXPECT_EQ(Liste->EstLigneNouveau(-1), c.nouveau);
    EXPECT_EQ(Liste->EstLigneHorsListe(-1), !c.nouveau);
    EXPECT_TRUE(Liste->EstLigneHorsListe(-2));
    EXPECT_FALSE(Liste->EstLigneHorsListe(0));
    EXPECT_EQ(Liste->VersLigneTitre(-2), c.nouveau ? -1 : -2);
  }
}

// Laying out gives the lines their rows and asks the container for the preferred size; the
// least editing answers: nothing editable, nothing created.
TEST_F(KzListeSelecColonnes, DisposerDemandeLaTailleAuConteneur) {
  Liste->DefinirColonnes({0, 1}, {80, -40});
  Contenu->FEtats.assign(30, cEtatDecoche);
  ASSERT_TRUE(Liste->SetContenu(Contenu.get(), {cSelecAvecCheck}));
  EXPECT_EQ(Liste->ListeChoix->GetRowCount() - Liste->ListeChoix->GetFixedRows(), 30);
  ASSERT_FALSE(Conteneur->FTailles.empty());
  const auto [largeur, hauteur] = Conteneur->FTailles.back();
  EXPECT_GE(largeur, 80 + 40);
  // The container left the frame's width as it was: the columns share that width.
  EXPECT_EQ(Liste->GetLargeurIdeale(), Liste->GetWidth());
  EXPECT_GT(hauteur, 0);
  EXPECT_FALSE(Liste->EstCelluleEditable(0, 0));
  EXPECT_FALSE(Liste->CreerLigne(0, true));
}

// A sort criterion on a column no longer displayed moves to the first column.
TEST_F(KzListeSelecColonnes, UnTriSurUneColonneMasqueeVaALaPremiere) {
  Liste->DefinirColonnes({0, 1, 2}, {50, 50, 50});
  Liste->SetColonnesTri(2, 1);
  Liste->DefinirColonnes({0, 1, 2}, {50, 50, 50}, {2});
  Contenu->FEtats = {cEtatDecoche};
  ASSERT_TRUE(Liste->SetContenu(Contenu.get(), {}));
  EXPECT_EQ(EnUtf8(Liste->ListeChoix->GetNomColonneTri(1)), EnUtf8(Liste->GetNomColonne(0)));
  EXPECT_EQ(EnUtf8(Liste->ListeChoix->GetNomColonneTri(2)), EnUtf8(Liste->GetNomColonne(1)));
}

}  // namespace
