#pragma once

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"

// What puts a freshly made control into the program's own painting: no parent background, the
// style elements chosen. The layer has no double-buffering switch: every window already paints
// into its own pixels. Nothing happens for a null control. Main thread.

inline constexpr TStyleElements kStyleElementsAucun = 0;
inline constexpr TStyleElements kStyleElementsBordure = seBorder;
inline constexpr TStyleElements kStyleElementsSaisie = seClient | seBorder;
inline constexpr TStyleElements kStyleElementsTous = seFont | seClient | seBorder;

void InitialiserStyleControle(TControl* AControle, TStyleElements AStyleElements);
// Then 60 x 20 at the control's position.
void PreparerControleSansDoubleBuffer(TControl* AControle, TStyleElements AStyleElements);
// [seClient, seBorder], then 69 x 22 at the control's position.
void PreparerControleSaisie(TControl* AControle);
// The skinned forms' styling: the theme's background, [seBorder] (none under Wine or without a
// theme, the window made again when it had some), the font "Arial" of height -11 at 96 dpi.
void AppliquerCouleurEtStyleSkin(TControl* AControle);
// After a switch between the light and dark themes (AEtaitSombre: the one before): every control
// of every form whose own background or text colour is one the previous theme gave
// (CouleursPrisesDuTheme) takes the new theme's, so that the whole window changes, not only what
// reads the theme at each painting.
void ReprendreCouleursTheme(bool AEtaitSombre);
