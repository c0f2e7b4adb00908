#pragma once

#include <vector>

#include "CommunProduits/Affichage/Dessin/Textes.h"

// Records each DrawTextW call of the drawing routines (text, rectangle, flags, font colour, name
// and height), then lets the layer's run, while it lives.
class TDrawTextEnregistre {
 public:
  struct TAppel {
    String Texte;
    TRect Rect;
    uint32_t Format;
    TColor Couleur;
    String Police;
    int32_t Hauteur;
  };

  TDrawTextEnregistre() {
    GActif = this;
    DefinirDrawTextDessin(&Enregistrer);
  }
  ~TDrawTextEnregistre() {
    DefinirDrawTextDessin(nullptr);
    GActif = nullptr;
  }
  TDrawTextEnregistre(const TDrawTextEnregistre&) = delete;
  TDrawTextEnregistre& operator=(const TDrawTextEnregistre&) = delete;

  // The calls that draw, measures left out.
  std::vector<TAppel> Dessins() const {
    std::vector<TAppel> dessins;
    for (const TAppel& appel : Appels)
      if (!(appel.Format & DT_CALCRECT)) dessins.push_back(appel);
    return dessins;
  }

  std::vector<TAppel> Appels;

 private:
  static int Enregistrer(HDC ADc, StringView ATexte, TRect& ARect, uint32_t AFormat) {
    const TFont& police = *ADc->GetFont();
    GActif->Appels.push_back({String(ATexte), ARect, AFormat, police.GetColor(), police.GetName(),
                              police.GetHeight()});
    return DrawTextW(ADc, ATexte, ARect, AFormat);
  }

  static inline TDrawTextEnregistre* GActif = nullptr;
};
