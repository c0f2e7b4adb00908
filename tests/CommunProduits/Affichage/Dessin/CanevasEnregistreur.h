#pragma once

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"

// A canvas without device, as the export and capture canvases are: it records the texts handed
// to it, the fills and the polygons.
class TCanevasEnregistreur final : public TCanvas {
 public:
  struct TTexte {
    int32_t X, Y;
    String Texte;
  };
  void TextOut(int32_t AX, int32_t AY, StringView ATexte) override {
    Textes.push_back({AX, AY, String(ATexte)});
  }
  void FillRect(const TRect& ARect) override { Remplissages.push_back(ARect); }
  void Polygon(std::span<const TPoint> APoints) override {
    Polygones.emplace_back(APoints.begin(), APoints.end());
  }
  void Rectangle(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) override {
    Formes.push_back({ALeft, ATop, ARight, ABottom});
  }
  void Ellipse(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom) override {
    Formes.push_back({ALeft, ATop, ARight, ABottom});
  }

  std::vector<TTexte> Textes;
  std::vector<TRect> Remplissages;
  std::vector<std::vector<TPoint>> Polygones;
  std::vector<TRect> Formes;
};
