/*
 * Keeps the edited profiles in two lists: FArticles owns them in arrival order, and FParNom points
 * to the same objects in name order for display by row. Adding and removing update both lists, and
 * a new name sorts the second again.
 */
#include "console/messagerie/AffichageProfilsMessagerie.h"

#include <algorithm>

#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"

bool TAffichageProfilsMessagerie::Ajouter(TypeAffProfilMessagerie AProfil) {
  if (NomPris(AProfil.Profil.Nom, nullptr)) return false;
  // Each profile has its own allocation, so the pointers in FParNom stay valid when FArticles
  // grows.
  FArticles.push_back(std::make_unique<TypeAffProfilMessagerie>(std::move(AProfil)));
  FParNom.push_back(FArticles.back().get());
  Trier();
  return true;
}

bool TAffichageProfilsMessagerie::Renommer(TypeAffProfilMessagerie& AProfil, const String& ANom) {
  // The profile itself is left out of the search, so giving it its present name succeeds.
  if (NomPris(ANom, &AProfil)) return false;
  AProfil.Profil.Nom = ANom;
  Trier();
  return true;
}

void TAffichageProfilsMessagerie::Supprimer(const TypeAffProfilMessagerie& AProfil) {
  // The pointer goes before the object it designates; AProfil is destroyed by the next step and
  // must not be used afterwards.
  std::erase(FParNom, &AProfil);
  std::erase_if(FArticles, [&](const auto& AArticle) { return AArticle.get() == &AProfil; });
}

TypeAffProfilMessagerie* TAffichageProfilsMessagerie::GetProfilDeLigne(int32_t ARang) const {
  // With three profiles, ranks 0 to 2 give a profile, while -1 and 3 give null.
  return ARang >= 0 && ARang < Nombre() ? FParNom[static_cast<size_t>(ARang)] : nullptr;
}

int32_t TAffichageProfilsMessagerie::RangDe(const TypeAffProfilMessagerie& AProfil) const {
  const auto trouve = std::find(FParNom.begin(), FParNom.end(), &AProfil);
  return trouve == FParNom.end() ? -1 : static_cast<int32_t>(trouve - FParNom.begin());
}

bool TAffichageProfilsMessagerie::NomPris(const String& ANom,
                                          const TypeAffProfilMessagerie* AAutreQue) const {
  return std::any_of(FArticles.begin(), FArticles.end(), [&](const auto& AArticle) {
    return AArticle.get() != AAutreQue && AArticle->Profil.Nom == ANom;
  });
}

void TAffichageProfilsMessagerie::Trier() {
  std::stable_sort(FParNom.begin(), FParNom.end(),
                   [](const TypeAffProfilMessagerie* A, const TypeAffProfilMessagerie* B) {
                     int comparaison = 0;
                     ComparerChaines(A->Profil.Nom, B->Profil.Nom, comparaison);
                     return comparaison < 0;
                   });
}
