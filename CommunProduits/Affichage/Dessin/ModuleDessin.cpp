#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/StyleControles.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"

namespace {

void InitialiserDessin() {
  ChargerNomsJeuxCouleurs();
  if (TApplication* application = Application())
    application->SetStyleSkin([](TCustomForm& AFiche) { AppliquerCouleurEtStyleSkin(&AFiche); });
}

void FinaliserDessin() {
  if (TApplication* application = Application()) application->SetStyleSkin(nullptr);
  LibererSurfaceMesure();
  LibererNomsJeuxCouleurs();
}

}  // namespace

const TModule ModuleDessin{"Dessin", &InitialiserDessin, &FinaliserDessin};
