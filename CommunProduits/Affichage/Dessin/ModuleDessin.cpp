#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"

#include <map>

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/StyleControles.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Application/Diagnostics/TracePngEcran.h"

namespace {

void InitialiserDessin() {
  ChargerNomsJeuxCouleurs();
  std::map<char32_t, String> nomsGlyphes;
  for (const TNomGlyphe& glyphe : kNomsGlyphes) nomsGlyphes.emplace(glyphe.Code, glyphe.Nom);
  TDebuggerListeImage::DefinirTableNomsCaracteresIcones(std::move(nomsGlyphes));
  if (TApplication* application = Application())
    application->SetStyleSkin([](TCustomForm& AFiche) { AppliquerCouleurEtStyleSkin(&AFiche); });
}

void FinaliserDessin() {
  if (TApplication* application = Application()) application->SetStyleSkin(nullptr);
  LibererSurfaceMesure();
  LibererNomsJeuxCouleurs();
  TDebuggerListeImage::DefinirTableNomsCaracteresIcones({});
}

}  // namespace

const TModule ModuleDessin{"Dessin", &InitialiserDessin, &FinaliserDessin};
