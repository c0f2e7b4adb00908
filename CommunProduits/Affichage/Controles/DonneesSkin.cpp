/*
 * Takes the neutral colour set by its index in the predefined list and starts the skin's sets with
 * it.
 */
#include "CommunProduits/Affichage/Controles/DonneesSkin.h"

namespace {

constexpr size_t kJeuNeutre = 1;

}  // namespace

TJeuxCouleurs JeuCouleursNeutre() { return JeuxCouleursPredefinis().at(kJeuNeutre); }

TKzSkinData::TKzSkinData(TCleComposant ACle, TComponent* AOwner) : TComponent(ACle, AOwner) {
  JeuCouleurs = JeuCouleurs2 = JeuCouleurs3 = JeuCouleursNeutre();
}
