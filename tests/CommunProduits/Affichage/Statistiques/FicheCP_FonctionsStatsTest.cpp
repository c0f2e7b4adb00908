// The grouped calculations page.
#include "CommunProduits/Affichage/Statistiques/FicheCP_FonctionsStats.h"

#include <gtest/gtest.h>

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

}  // namespace
