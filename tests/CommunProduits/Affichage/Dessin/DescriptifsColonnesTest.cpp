/*
 * Checks how column descriptors are grouped under super-columns and sorted. A super-column starts
 * as a copy of values from its first sub-column, and each one added later can extend its hint, its
 * labels and its visibility. Sorting works in place on a vector of descriptors.
 */
#include "CommunProduits/Affichage/Dessin/DescriptifsColonnes.h"

#include <gtest/gtest.h>

namespace {

TypeDescriptifColonne Colonne(StringView ANom, StringView AHint, bool AVisible, int32_t ARang,
                              int32_t AIndexSurcolonne = 0) {
  // One text serves as name and as both labels, so that a test can follow it through any of them.
  return TypeDescriptifColonne::Create(ANom, ANom, ANom, AHint, AVisible, false, false, ARang,
                                       AIndexSurcolonne);
}

TEST(DescriptifsColonnes, SuperColumnTakesItsFirstSubColumn) {
  TypeDescriptifColonne premiere = Colonne(u"Nom", u"B", true, 4, 3);
  premiere.Cumulable = true;
  const auto surcolonne = TypeDescriptifColonne::CreateSurcol(u"Élève", premiere);
  // The name is built from the super-column index, here 3, and not from the label.
  EXPECT_EQ(surcolonne.Nom, u"Surcol_3");
  EXPECT_EQ(surcolonne.LibelleCourt, u"Élève");
  EXPECT_EQ(surcolonne.LibelleLong, u"Élève");
  EXPECT_EQ(surcolonne.Hint, u"B");
  EXPECT_TRUE(surcolonne.Visible);
  EXPECT_TRUE(surcolonne.Cumulable);
  EXPECT_EQ(surcolonne.Rang, 4);
  EXPECT_EQ(surcolonne.IndexSurcolonne, 3);
  EXPECT_EQ(surcolonne.Couleur, clNone);
  // The first sub-column is already in the list after creation and must not be added again.
  ASSERT_EQ(surcolonne.Souscolonnes.size(), 1u);
  EXPECT_EQ(surcolonne.Souscolonnes[0].Nom, u"Nom");
}

// Hints always join; names and labels only for a generated super-column.
TEST(DescriptifsColonnes, AddedSubColumnJoinsHintsAndLabels) {
  for (const bool autogen : {false, true}) {
    auto surcolonne = Colonne(u"A", u"A", false, 1);
    surcolonne.EstAutogen = autogen;
    surcolonne.AjouterSouscolonne(Colonne(u"B", u"B", false, 2));
    EXPECT_EQ(surcolonne.Hint, u"A / B");
    EXPECT_EQ(surcolonne.Nom, autogen ? u"A / B" : u"A");
    EXPECT_EQ(surcolonne.LibelleLong, autogen ? u"A / B" : u"A");
    EXPECT_EQ(surcolonne.Souscolonnes.size(), 1u);
  }
  auto sansHint = Colonne(u"A", u"", false, 1);
  sansHint.AjouterSouscolonne(Colonne(u"B", u"B", false, 2));
  // An empty hint is joined like any other, so the separator stays in front.
  EXPECT_EQ(sansHint.Hint, u" / B");
}

TEST(DescriptifsColonnes, SubColumnShowsButNeverHidesItsSuperColumn) {
  auto cachee = Colonne(u"A", u"", false, 1);
  // Visibility combines as a logical or: one visible sub-column shows the group, and a hidden one
  // leaves it as it was.
  cachee.AjouterSouscolonne(Colonne(u"B", u"", true, 2));
  EXPECT_TRUE(cachee.Visible);
  auto visible = Colonne(u"A", u"", true, 1);
  visible.AjouterSouscolonne(Colonne(u"B", u"", false, 2));
  EXPECT_TRUE(visible.Visible);
}

TEST(DescriptifsColonnes, SortPutsFixedRightLastThenRankThenVisible) {
  // It shares rank 1 with another column, so only the FixedRight flag can send it behind rank 2.
  auto droite = Colonne(u"droite", u"", true, 1);
  droite.FixedRight = true;
  std::vector<TypeDescriptifColonne> colonnes{Colonne(u"rang2", u"", true, 2), droite,
                                              Colonne(u"rang1", u"", true, 1)};
  TUtilitaireDescriptifColonne::Trier(colonnes);
  EXPECT_EQ(colonnes[0].Nom, u"rang1");
  EXPECT_EQ(colonnes[1].Nom, u"rang2");
  EXPECT_EQ(colonnes[2].Nom, u"droite");

  // The hidden column comes first in the input, so a sort that ignored visibility and kept the
  // order would fail.
  std::vector<TypeDescriptifColonne> memeRang{Colonne(u"cachee", u"", false, 1),
                                              Colonne(u"visible", u"", true, 1)};
  TUtilitaireDescriptifColonne::Trier(memeRang);
  EXPECT_EQ(memeRang[0].Nom, u"visible");
}

}  // namespace
