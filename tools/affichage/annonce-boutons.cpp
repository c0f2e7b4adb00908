/*
 * Walks a form's control tree and hands the caller one text line for each button that shows.
 * AnnoncerBoutons converts the form's client origin to screen coordinates once; Annoncer then
 * recurses through the windowed children and subtracts that origin from each button's centre, so
 * the result doesn't depend on where the form stands on the screen.
 */
#include "tools/affichage/annonce-boutons.h"

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Plateforme/Boutons.h"
#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"

namespace {

bool EstBouton(TControl& AControle) {
  return dynamic_cast<TButton*>(&AControle) || dynamic_cast<TRadioButton*>(&AControle) ||
         dynamic_cast<TKzFlatBoutonImage*>(&AControle);
}

// Visible as far as the form: a control in a hidden panel cannot be clicked.
bool Montre(const TControl& AControle, const TCustomForm& AFiche) {
  // Stops before the form itself, whose own visibility is not tested.
  for (const TControl* controle = &AControle; controle && controle != &AFiche;
       controle = controle->GetParent())
    if (!controle->GetVisible()) return false;
  return true;
}

void Annoncer(TWinControl& AParent, TCustomForm& AFiche, const TPoint& AOrigine,
              const std::function<void(const std::string&)>& ALigne) {
  for (int32_t i = 0; i < AParent.GetControlCount(); ++i) {
    TControl& controle = *AParent.GetControls(i);
    if (EstBouton(controle) && Montre(controle, AFiche)) {
      const String& texte =
          controle.GetCaption().empty() ? controle.GetHint() : controle.GetCaption();
      // A 120x28 button placed at (20, 20) on the form has its centre at (60, 14) in its own
      // coordinates, which comes out as 80|34.
      const TPoint centre =
          controle.ClientToScreen({controle.GetWidth() / 2, controle.GetHeight() / 2});
      ALigne("bouton " + EnUtf8(AFiche.GetCaption()) + "|" + EnUtf8(texte) + "|" +
             std::to_string(centre.X - AOrigine.X) + "|" + std::to_string(centre.Y - AOrigine.Y));
    }
    if (auto* fenetre = dynamic_cast<TWinControl*>(&controle))
      Annoncer(*fenetre, AFiche, AOrigine, ALigne);
  }
}

}  // namespace

void AnnoncerBoutons(TCustomForm& AFiche, const std::function<void(const std::string&)>& ALigne) {
  Annoncer(AFiche, AFiche, AFiche.ClientToScreen({0, 0}), ALigne);
}
