#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "tests/Support/Affichage/EnvironnementAffichage.h"

// A bitmap filled with one colour, its canvas font "Arial" 8 points at ADpi.
inline void PreparerBitmap(TBitmap& ABitmap, int32_t ALargeur, int32_t AHauteur, TColor AFond,
                           int32_t ADpi = 96) {
  ABitmap.SetSize(ALargeur, AHauteur);
  TCanvas& canvas = *ABitmap.GetCanvas();
  canvas.GetBrush()->SetColor(AFond);
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.FillRect({0, 0, ALargeur, AHauteur});
  canvas.GetFont()->SetName(u"Arial");
  canvas.GetFont()->SetPixelsPerInch(ADpi);
  canvas.GetFont()->SetSize(8);
  canvas.GetFont()->SetColor(clBlack);
}

// The bounds of the pixels that differ from AFond; empty when there are none.
inline TRect BornesEncre(TBitmap& ABitmap, TColor AFond) {
  TRect bornes{ABitmap.GetWidth(), ABitmap.GetHeight(), 0, 0};
  const uint32_t fond = 0xFF000000u | static_cast<uint32_t>(ColorToRGB(AFond) & 0xFF) << 16 |
                        (static_cast<uint32_t>(ColorToRGB(AFond)) & 0xFF00) |
                        static_cast<uint32_t>(ColorToRGB(AFond) >> 16 & 0xFF);
  for (int32_t y = 0; y < ABitmap.GetHeight(); ++y) {
    const uint8_t* octets = ABitmap.ScanLine(y);
    for (int32_t x = 0; x < ABitmap.GetWidth(); ++x) {
      uint32_t pixel;
      std::memcpy(&pixel, octets + 4 * x, 4);
      if (pixel == fond) continue;
      bornes.Left = std::min(bornes.Left, x);
      bornes.Top = std::min(bornes.Top, y);
      bornes.Right = std::max(bornes.Right, x + 1);
      bornes.Bottom = std::max(bornes.Bottom, y + 1);
    }
  }
  return IsRectEmpty(bornes) ? TRect{} : bornes;
}

// The bitmap saved as a PNG in the capture folder; its path.
inline std::filesystem::path Capturer(TBitmap& ABitmap, const std::string& ANom) {
  TPngImage png;
  png.Assign(ABitmap);
  const std::filesystem::path chemin = DossierCaptures() / ANom;
  png.SaveToFile(String(chemin.u16string()));
  return chemin;
}
