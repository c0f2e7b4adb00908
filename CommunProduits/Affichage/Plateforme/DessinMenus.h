#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/Menus.h"

// How the layer measures and paints a menu item, the same for the pop-up menus and the main
// menu's band (ABarre): the owner-draw handlers when the item is owner-drawn, else the layer's
// own item in the theme's colours and sizes at ADpi. Thread: main thread.

// The menu's OwnerDraw, or one of the item's drawing or measuring handlers set.
bool EstDessineParProprietaire(const TMenuItem& AElement);
// The canvas's font for menus at ADpi (its PixelsPerInch too), bold for a default item.
void PreparerPoliceMenu(TCanvas& ACanvas, int32_t ADpi, bool AGras);
// The layer's size, then OnMeasureItem's when the item is owner-drawn.
TSize MesurerElementMenu(TMenuItem& AElement, TCanvas& ACanvas, int32_t ADpi, bool ABarre);
// The canvas prepared (font, background brush, text colour for AEtat), then the item's
// OnAdvancedDrawItem, else its OnDrawItem, else the layer's item.
void DessinerElementMenu(TMenuItem& AElement, TCanvas& ACanvas, const TRect& ARect,
                         TOwnerDrawState AEtat, int32_t ADpi, bool ABarre);
// The state the item is drawn in, but for odSelected and odHotLight, which the menu knows.
TOwnerDrawState EtatElementMenu(const TMenuItem& AElement);
