#pragma once

#include <cstdint>

#include "CommunProduits/Base/Geometrie.h"

enum TypeFormatDocument : int32_t { impA5, impA4, impA3, impPersonnalise };
enum TypeUniteImageImp : int32_t { imgMillimetre, imgPixel };

// The page format of image and PDF output: a standard format, or a custom size in screen pixels.
// Sizes go through a converter of the default printer (its screen side). Main thread.
class TRenduImage {
 public:
  // Copies the format, both custom sides and the unit; the bounds stay.
  void Assign(const TRenduImage& ASource);

  TypeFormatDocument FormatDocument = impA4;
  TypeUniteImageImp UniteDocumentPersonnalise = imgPixel;
  // Bounds of a custom side, in millimetres.
  int32_t TailleMaxDocPersoMM = 700;
  int32_t TailleMinDocPersoMM = 10;

  int32_t TailleDocumentPersonnaliseX() const { return FTailleDocumentPersonnaliseX; }
  int32_t TailleDocumentPersonnaliseY() const { return FTailleDocumentPersonnaliseY; }
  // Clamped to the bounds, in screen pixels.
  void SetTailleDocumentPersonnaliseX(int32_t APixels);
  void SetTailleDocumentPersonnaliseY(int32_t APixels);

  // Screen pixels; 0 x 0 for an unknown format.
  TSize TailleDocumentPixel() const;
  // Tenths of a millimetre; 0 x 0 for an unknown format.
  TSize TailleDocumentMM() const;
  TSize TailleDocumentPersonnaliseMM() const;

 private:
  int32_t FTailleDocumentPersonnaliseX = 1024;
  int32_t FTailleDocumentPersonnaliseY = 768;
};
