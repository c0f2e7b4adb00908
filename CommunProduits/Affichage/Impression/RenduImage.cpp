/*
 * Turns the chosen page format into screen pixels or tenths of a millimetre. Standard formats
 * start from a millimetre table and the custom one from stored pixels, so each is converted only
 * toward the unit it lacks. The converter is built anew at each conversion and not kept.
 */
#include "CommunProduits/Affichage/Impression/RenduImage.h"

#include <algorithm>

#include "CommunProduits/Affichage/Impression/ConvertisseurUnites.h"

namespace {

// Width and height in millimetres of A5, A4 and A3.
constexpr int32_t kFormatsStandard[3][2] = {{148, 210}, {210, 297}, {297, 420}};

// Guards the table lookups: the enum value is the row index, so kFormatsStandard must keep the
// order A5, A4, A3.
bool EstStandard(TypeFormatDocument AFormat) { return AFormat >= impA5 && AFormat <= impA3; }

}  // namespace

void TRenduImage::Assign(const TRenduImage& ASource) {
  FormatDocument = ASource.FormatDocument;
  // Copied without clamping, so the sides may lie outside this object's own bounds.
  FTailleDocumentPersonnaliseX = ASource.FTailleDocumentPersonnaliseX;
  FTailleDocumentPersonnaliseY = ASource.FTailleDocumentPersonnaliseY;
  UniteDocumentPersonnalise = ASource.UniteDocumentPersonnalise;
}

void TRenduImage::SetTailleDocumentPersonnaliseX(int32_t APixels) {
  const TConvertisseurUnitesImp convertisseur(ghcImprimante);
  // std::clamp needs a lower bound not above the upper one, so TailleMinDocPersoMM must not exceed
  // TailleMaxDocPersoMM.
  FTailleDocumentPersonnaliseX =
      std::clamp(APixels, convertisseur.MillimetresEnPixelsEcranX(TailleMinDocPersoMM),
                 convertisseur.MillimetresEnPixelsEcranX(TailleMaxDocPersoMM));
}

void TRenduImage::SetTailleDocumentPersonnaliseY(int32_t APixels) {
  const TConvertisseurUnitesImp convertisseur(ghcImprimante);
  FTailleDocumentPersonnaliseY =
      std::clamp(APixels, convertisseur.MillimetresEnPixelsEcranY(TailleMinDocPersoMM),
                 convertisseur.MillimetresEnPixelsEcranY(TailleMaxDocPersoMM));
}

TSize TRenduImage::TailleDocumentPixel() const {
  if (FormatDocument == impPersonnalise)
    return {FTailleDocumentPersonnaliseX, FTailleDocumentPersonnaliseY};
  if (!EstStandard(FormatDocument)) return {0, 0};
  const TConvertisseurUnitesImp convertisseur(ghcImprimante);
  const auto& mm = kFormatsStandard[FormatDocument];
  return {convertisseur.MillimetresEnPixelsEcranX(mm[0]),
          convertisseur.MillimetresEnPixelsEcranY(mm[1])};
}

TSize TRenduImage::TailleDocumentMM() const {
  if (FormatDocument == impPersonnalise) return TailleDocumentPersonnaliseMM();
  if (!EstStandard(FormatDocument)) return {0, 0};
  const auto& mm = kFormatsStandard[FormatDocument];
  // Whole millimetres times ten: A4 gives 2100 x 2970.
  return {mm[0] * 10, mm[1] * 10};
}

TSize TRenduImage::TailleDocumentPersonnaliseMM() const {
  const TConvertisseurUnitesImp convertisseur(ghcImprimante);
  // Scaled by ten before rounding, so the rounding applies to tenths.
  return {ArrondiPair(convertisseur.PixelsEcranXEnMillimetres(FTailleDocumentPersonnaliseX) * 10),
          ArrondiPair(convertisseur.PixelsEcranYEnMillimetres(FTailleDocumentPersonnaliseY) * 10)};
}
