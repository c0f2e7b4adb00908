/*
 * Measures text on a shared canvas and locates controls on the screen.
 */
#include "CommunProduits/Affichage/Controles/UtilitairesAffichage.h"

#include "CommunProduits/Affichage/Dessin/Textes.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"

int32_t TKzRetaillageObjet::LargeurTexteSelonPolice(const TFont& AFont, StringView ATexte) {
  return TailleTexteSelonPolice(AFont, ATexte).cx;
}

TSize TKzRetaillageObjet::TailleTexteSelonPolice(const TFont& AFont, StringView ATexte) {
  TCanvas& canevas = CanevasMesure();
  TFont precedente;
  // A copy of the font's content: the canvas is shared, and its own font is about to be replaced.
  // Without it the next user would measure with AFont.
  precedente.Assign(*canevas.GetFont());
  canevas.SetFont(AFont);
  const TSize taille = canevas.TextExtent(ATexte);
  canevas.SetFont(precedente);
  return taille;
}

TFont* PoliceA96(TControl& AControl) {
  // Changes the control's own font, not a copy, so the effect outlasts the call.
  AControl.GetFont()->SetPixelsPerInch(USER_DEFAULT_SCREEN_DPI);
  return AControl.GetFont();
}

TRect RectangleEcranControle(const TControl& AControl) {
  const TRect bornes = AControl.GetBoundsRect();
  const TWinControl* parent = AControl.GetParent();
  // Without a parent there is nothing to convert from.
  if (!parent) return bornes;
  const TPoint hautGauche = parent->ClientToScreen({bornes.Left, bornes.Top});
  const TPoint basDroite = parent->ClientToScreen({bornes.Right, bornes.Bottom});
  return {hautGauche.X, hautGauche.Y, basDroite.X, basDroite.Y};
}
