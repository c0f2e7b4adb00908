#pragma once

#include "CommunProduits/Affichage/Plateforme/Themes.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"

// The light or dark theme for a test: the library option and the layer's theme together, as the
// skin service sets them; the light theme comes back at the end.
class TThemeEssai {
 public:
  explicit TThemeEssai(bool ASombre) { Appliquer(ASombre); }
  ~TThemeEssai() { Appliquer(false); }
  TThemeEssai(const TThemeEssai&) = delete;
  TThemeEssai& operator=(const TThemeEssai&) = delete;

 private:
  static void Appliquer(bool ASombre) {
    OptionsLibrairies().GestionThemesVCL.ModeSombre = ASombre;
    TStyleManager::SetStyle(ASombre ? kThemeSombre : kThemeClair);
  }
};
