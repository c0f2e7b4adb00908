#include "CommunProduits/Objets/Modele/Objet.h"

#include <string_view>
#include <vector>

String TClasse::Unite() const {
  // Through ccache, sources are named from the build folder, which lies in the source tree
  // ("../../console/a.h"), and a unity batch names them from its own ("Unity/x/../../console"):
  // the ".." parts are resolved, and those that climb out of the build folder dropped.
  std::vector<std::string_view> parties;
  std::string_view reste(Fichier);
  while (!reste.empty()) {
    const size_t barre = reste.find('/');
    const std::string_view partie = reste.substr(0, barre);
    reste = barre == std::string_view::npos ? std::string_view() : reste.substr(barre + 1);
    if (partie == "..") {
      if (!parties.empty()) parties.pop_back();
    } else if (partie != ".") {
      parties.push_back(partie);
    }
  }
  std::string unite;
  for (const std::string_view partie : parties)
    unite.append(unite.empty() ? "" : "/").append(partie);
  const size_t point = unite.rfind('.');
  const size_t barre = unite.rfind('/');
  if (point != std::string::npos && (barre == std::string::npos || point > barre))
    unite.resize(point);
  return DepuisUtf8(unite);
}

void Detruire(TObject* AObjet) {
  if (!AObjet) return;
  AObjet->AvantDestruction();
  delete AObjet;
}
