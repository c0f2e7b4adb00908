/*
 * Fills the glyph and colour-set names and hooks the application at start, then undoes it at the
 * end, GSombre carrying the last theme seen from one theme notification to the next.
 */
#include "CommunProduits/Affichage/Dessin/ModuleDessin.h"

#include <map>
#include <utility>

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/StyleControles.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Application/Diagnostics/TracePngEcran.h"

namespace {

// The theme the forms' colours were last given.
bool GSombre = false;

void InitialiserDessin() {
  ChargerNomsJeuxCouleurs();
  std::map<char32_t, String> nomsGlyphes;
  // emplace keeps the first name when a code appears twice.
  for (const TNomGlyphe& glyphe : kNomsGlyphes) nomsGlyphes.emplace(glyphe.Code, glyphe.Nom);
  TDebuggerListeImage::DefinirTableNomsCaracteresIcones(std::move(nomsGlyphes));
  // Recorded before the handler is installed, so its first call compares with the real starting
  // theme.
  GSombre = EstModeSombre();
  if (TApplication* application = Application()) {
    application->SetStyleSkin([](TCustomForm& AFiche) { AppliquerCouleurEtStyleSkin(&AFiche); });
    application->SetSurChangementTheme([] {
      // exchange stores the new theme and returns the old one; an unchanged theme recolours
      // nothing.
      const bool avant = std::exchange(GSombre, EstModeSombre());
      if (avant != GSombre) ReprendreCouleursTheme(avant);
    });
  }
}

void FinaliserDessin() {
  if (TApplication* application = Application()) {
    application->SetStyleSkin(nullptr);
    application->SetSurChangementTheme(nullptr);
  }
  LibererSurfaceMesure();
  LibererNomsJeuxCouleurs();
  TDebuggerListeImage::DefinirTableNomsCaracteresIcones({});
}

}  // namespace

const TModule ModuleDessin{"Dessin", &InitialiserDessin, &FinaliserDessin};
