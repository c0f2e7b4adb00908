/*
 * Takes a node and all its descendants out of the document's flat list, leaving the tree itself
 * unchanged.
 */
#include "CommunProduits/Affichage/Dessin/Html/ContexteHtml.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/Html/NoeudHtml.h"

void TContexteHtml::RetirerSousArbreDuPlat(const THtmlContent* ANoeud) {
  // Marked first, then removed in one pass.
  std::vector<const THtmlContent*> sousArbre{ANoeud};
  // Walked by index because the vector grows during the loop, which would invalidate iterators.
  for (size_t i = 0; i < sousArbre.size(); ++i)
    for (const auto& enfant : sousArbre[i]->GetChildNodes()) sousArbre.push_back(enfant.get());
  std::sort(sousArbre.begin(), sousArbre.end());
  std::erase_if(FFlatChildNodes, [&sousArbre](const THtmlContent* N) {
    return std::binary_search(sousArbre.begin(), sousArbre.end(), N);
  });
}
