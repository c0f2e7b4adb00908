/*
 * Finds the tables that gained articles by comparing counts taken before and after a creation,
 * matched by table index.
 */
#include "relay/base/Tables/ArticlesInitiaux.h"

#include "relay/base/Tables/BaseXi.h"

std::vector<int32_t> TGestionArticlesInitiauxEtCommandes::CompterArticles() const {
  std::vector<int32_t> compteurs;
  for (int32_t i = 0; i < FBase.NombreTables(); ++i)
    compteurs.push_back(FBase.Tables(i)->NombreArticles());
  return compteurs;
}

void TGestionArticlesInitiauxEtCommandes::NoterArticlesCrees(
    const std::vector<int32_t>& ACompteursAvant) {
  // A table added since the count has no earlier value and is passed over.
  for (int32_t i = 0; i < FBase.NombreTables() && size_t(i) < ACompteursAvant.size(); ++i)
    if (FBase.Tables(i)->NombreArticles() > ACompteursAvant[size_t(i)])
      FClassesAvecArticlesInitiaux.insert(&FBase.Tables(i)->ClasseTable());
}
