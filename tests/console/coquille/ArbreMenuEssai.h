#pragma once

#include <string>

#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Base/String.h"

// A menu item's sub-items, one a line, two spaces deeper per level: the caption, in brackets when
// hidden, then " [n]" for an image.
inline std::string ArbreMenu(const TMenuItem& AElement, int32_t ANiveau = 0) {
  std::string texte;
  for (int32_t i = 0; i < AElement.GetCount(); ++i) {
    const TMenuItem& element = *AElement.GetItems(i);
    const std::string legende = EnUtf8(element.Caption);
    texte += std::string(2 * ANiveau, ' ') + (element.Visible ? legende : "(" + legende + ")");
    if (element.ImageIndex >= 0) texte += " [" + std::to_string(element.ImageIndex) + "]";
    texte += "\n" + ArbreMenu(element, ANiveau + 1);
  }
  return texte;
}
