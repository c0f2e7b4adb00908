#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Dessin/ZoneDessin.h"

// One glyph descriptor shown on a form, in a square centred horizontally and placed vertically
// by VerticalAlignment; disabled, it draws in the disabled colour without touching its
// descriptor. Main thread.
class TKzPlimFontImage : public TKzCustomDrawingZone {
 public:
  KZ_CLASSE(TKzPlimFontImage, TKzCustomDrawingZone)
  // Shows the bug glyph.
  TKzPlimFontImage(TCleComposant ACle, TComponent* AOwner);

  const TypeInfoChar& GetInfoChar() const { return FInfoChar; }
  void SetInfoChar(const TypeInfoChar& AInfo);
  void SetCodeEtCouleur(TypeCodeChar ACode, TColor ACouleur);
  bool GetEncadre() const { return FEncadre; }
  void SetEncadre(bool AValeur);
  // The glyph square's side; 0 is the smaller of width and height.
  uint16_t GetGlyphSize() const { return FGlyphSize; }
  void SetGlyphSize(uint16_t AValeur);
  TVerticalAlignment GetVerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment AValeur);
  // Where the glyph is drawn, in client coordinates.
  TRect RectGlyphe() const;

  void ChangeScale(int32_t AM, int32_t AD) override;

 protected:
  void Dessiner() override;
  void WndProc(TMessage& AMessage) override;

 private:
  TypeInfoChar FInfoChar;
  bool FEncadre = false;
  uint16_t FGlyphSize = 0;
  TVerticalAlignment FVerticalAlignment = taVerticalCenter;
};
