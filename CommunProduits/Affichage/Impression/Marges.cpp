/*
 * Converts margins from their shared unit to device pixels or millimetres, through the current
 * converter where resolution matters.
 */
#include "CommunProduits/Affichage/Impression/Marges.h"

#include <cmath>

int32_t TMargesBase::EnPixels(int32_t AIndice) const {
  const double valeur = Vals[AIndice];
  const bool horizontal = AIndice % 2 == 0;
  // Dereferenced before the unit is known, so even margins in pixels need a current converter.
  const TConvertisseurUnitesImp& convertisseur = *ConvertisseurCourant();
  switch (Unite) {
    case impCentimetre:
      return horizontal ? convertisseur.CentimetresEnPixelsX(valeur)
                        : convertisseur.CentimetresEnPixelsY(valeur);
    case impPixel:
      // Halves round up: 2.5 gives 3, -2.5 gives -2.
      return static_cast<int32_t>(std::floor(valeur + 0.5));
    case impInch:
      return horizontal ? convertisseur.InchesEnPixelsX(valeur)
                        : convertisseur.InchesEnPixelsY(valeur);
  }
  return 0;
}

void TMargesBase::SetEnPixels(int32_t AIndice, int32_t APixels) {
  // The unit covers all four values: after this call on position 1, a left margin of 2 cm reads as
  // 2 pixels.
  Unite = impPixel;
  Vals[AIndice] = APixels;
}

TypeMillimetres TMargesBase::EnMillimetres(double AValeur, bool AHorizontal) const {
  switch (Unite) {
    case impCentimetre:
      return AValeur * 10;
    case impInch:
      // Inches divided by inches per centimetre give centimetres, then times 10.
      return AValeur / kPoucesParCentimetre * 10;
    case impPixel: {
      const TConvertisseurUnitesImp& convertisseur = *ConvertisseurCourant();
      const int32_t pixels = ArrondiPair(AValeur);
      return AHorizontal ? convertisseur.PixelsEcranXEnMillimetres(
                               convertisseur.PixelsEnPixelsEcranX(pixels))
                         : convertisseur.PixelsEcranYEnMillimetres(
                               convertisseur.PixelsEnPixelsEcranY(pixels));
    }
  }
  return 0;
}
