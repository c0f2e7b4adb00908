#pragma once

#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

// A panel that only holds controls: no frame, no bevel, no caption.
inline void SansBordure(TKzSkinPanel& APanneau) {
  APanneau.BorderStyle = bsNone;
  APanneau.BevelOuter = bvNone;
  APanneau.BevelInner = bvNone;
  APanneau.ShowCaption = false;
}
