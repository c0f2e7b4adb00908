#include <gtest/gtest.h>

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "tests/CommunProduits/Affichage/Dessin/Ecran144Essai.h"
#include "tests/CommunProduits/Affichage/Dessin/Html/HtmlEssai.h"

namespace {

class AnalyseurHtml : public TBoucleFichesEssai {};

std::vector<std::filesystem::path> Echantillons() {
  std::vector<std::filesystem::path> fichiers;
  for (const auto& entree : std::filesystem::directory_iterator(DossierEchantillons()))
    if (entree.path().extension() == ".html") fichiers.push_back(entree.path());
  std::sort(fichiers.begin(), fichiers.end());
  return fichiers;
}

void ComparerEchantillons(const char* ASuffixe) {
  const auto fichiers = Echantillons();
  ASSERT_GE(fichiers.size(), 12u);
  for (const auto& fichier : fichiers) {
    ComparerReference(Arbre(LireFichierUtf8(fichier)),
                      fichier.parent_path() / (fichier.stem().string() + ASuffixe + ".txt"));
  }
}

TEST_F(AnalyseurHtml, SamplesParseToTheirGoldenDumps) {
  ComparerEchantillons("-96");
  PasserEcran144();
  ComparerEchantillons("-144");
}

}  // namespace
