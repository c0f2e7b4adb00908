#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"

namespace {

void InitialiserDessin() { ChargerNomsJeuxCouleurs(); }

void FinaliserDessin() {
  LibererSurfaceMesure();
  LibererNomsJeuxCouleurs();
}

}  // namespace

const TModule ModuleDessin{"Dessin", &InitialiserDessin, &FinaliserDessin};
