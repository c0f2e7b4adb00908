/*
 * Sets style elements, sizes, colours and fonts on controls, and walks the open forms to swap the
 * old theme's colours for the new ones when the theme changes.
 */
#include "CommunProduits/Affichage/Dessin/StyleControles.h"

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"

void InitialiserStyleControle(TControl* AControle, TStyleElements AStyleElements) {
  if (!AControle) return;
  AControle->ControlStyle &= ~csParentBackground;
  AControle->SetStyleElements(AStyleElements);
}

void PreparerControleSansDoubleBuffer(TControl* AControle, TStyleElements AStyleElements) {
  if (!AControle) return;
  InitialiserStyleControle(AControle, AStyleElements);
  AControle->SetBounds(AControle->GetLeft(), AControle->GetTop(), 60, 20);
}

void PreparerControleSaisie(TControl* AControle) {
  if (!AControle) return;
  InitialiserStyleControle(AControle, kStyleElementsSaisie);
  AControle->SetBounds(AControle->GetLeft(), AControle->GetTop(), 69, 22);
}

namespace {

// Goes down through the children and compares colours by value, so a colour chosen by hand changes
// too if it equals one of the old theme's. Inherited colours are skipped, as the parent brings
// them. The else keeps a background from being replaced twice.
void ReprendreCouleursTheme(TControl& AControle, const TCouleursPrisesDuTheme& AAvant,
                            const TCouleursPrisesDuTheme& AApres) {
  if (!AControle.GetParentColor()) {
    if (AControle.GetColor() == AAvant.Fond)
      AControle.SetColor(AApres.Fond);
    else if (AControle.GetColor() == AAvant.FondMessage)
      AControle.SetColor(AApres.FondMessage);
  }
  TFont& police = *AControle.GetFont();
  if (!AControle.GetParentFont() && police.GetColor() == AAvant.Texte)
    police.SetColor(AApres.Texte);
  if (auto* fenetre = dynamic_cast<TWinControl*>(&AControle))
    for (int32_t i = 0; i < fenetre->GetControlCount(); ++i)
      ReprendreCouleursTheme(*fenetre->GetControls(i), AAvant, AApres);
}

}  // namespace

// Has to run after the switch, since the new colours are read from EstModeSombre().
void ReprendreCouleursTheme(bool AEtaitSombre) {
  const TCouleursPrisesDuTheme avant = CouleursPrisesDuTheme(AEtaitSombre);
  const TCouleursPrisesDuTheme apres = CouleursPrisesDuTheme(EstModeSombre());
  for (int32_t i = 0; i < Screen()->GetFormCount(); ++i)
    ReprendreCouleursTheme(*Screen()->GetForms(i), avant, apres);
}

void AppliquerCouleurEtStyleSkin(TControl* AControle) {
  if (!AControle) return;
  AControle->SetColor(GetCouleurFond());
  const bool sansTheme = !RestrictionsApiWindows().VersionWine.empty() || !IsThemeActive();
  const TStyleElements cible = sansTheme ? kStyleElementsAucun : kStyleElementsBordure;
  // Read before InitialiserStyleControle overwrites the style elements; afterwards the old value
  // would be gone and the window not made again.
  const bool recreer = sansTheme && AControle->GetStyleElements() != kStyleElementsAucun;
  InitialiserStyleControle(AControle, cible);
  if (auto* fenetre = dynamic_cast<TWinControl*>(AControle);
      recreer && fenetre && fenetre->HandleAllocated())
    fenetre->RecreateWnd();
  // Its contents are written for 96 dpi; moving to another monitor scales them.
  TFont& police = *AControle->GetFont();
  police.SetPixelsPerInch(96);
  InitialiserPoliceDefaut(&police);
  // Set last, after the resolution, so that it is a height at 96 dpi: 11 x 72 / 96, about 8
  // points.
  police.SetHeight(-11);
}
