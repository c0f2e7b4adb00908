#include "CommunProduits/Affichage/Controles/DonneesSkin.h"

namespace {

constexpr size_t kJeuNeutre = 1;

}  // namespace

TKzSkinData::TKzSkinData(TCleComposant ACle, TComponent* AOwner) : TComponent(ACle, AOwner) {
  const TJeuxCouleurs neutre = JeuxCouleursPredefinis().at(kJeuNeutre);
  JeuCouleurs = JeuCouleurs2 = JeuCouleurs3 = neutre;
}
