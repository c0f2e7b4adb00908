/*
 * Sizes a report's pages for an image format, using a printer's device context only as a source of
 * resolution and metrics. The choice between printer and screen reference is fixed at
 * construction, and ContexteImprimante passes it on to the other methods as a handle or null.
 * Pixel sizes are scaled from the screen's density to Resolution; sizes in tenths of a millimetre
 * serve the report's paper and the pages recorded with a printer.
 */
#include "CommunProduits/Affichage/Impression/CibleRapportImage.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Impression/DessinImp.h"
#include "CommunProduits/Affichage/Impression/Rapport.h"
#include "CommunProduits/Affichage/Plateforme/TransformationMonde.h"

TCibleRapportImage::TCibleRapportImage(TRapport& ARapport,
                                       std::unique_ptr<TOptionsCibleImage> AOptions)
    : TCibleRapport(ARapport, std::move(AOptions)),
      FImprimanteDisponible(ARapport.GetPrinterHandle() != nullptr) {}

HDC TCibleRapportImage::ContexteImprimante() {
  // The handle is asked for at each call because the report can be given another one through
  // SetPrinterHandle.
  return FImprimanteDisponible ? Rapport().GetPrinterHandle() : nullptr;
}

TSize TCibleRapportImage::Resolution() {
  if (HDC contexte = ContexteImprimante()) return TConvertisseurUnitesImp::GetResolution(contexte);
  return {kResolutionReferenceEcran, kResolutionReferenceEcran};
}

// An image has no unprintable margin, so the paper and the report's page get the same size.
void TCibleRapportImage::TaillePapierPixels(TSize& ATaille) {
  ATaille = TailleZoneImprimable();
  Rapport().SetTaillePage(ATaille);
}

TSize TCibleRapportImage::TailleZoneImprimable() {
  const TRenduImage& rendu = OptionsImage().RenduImage;
  TSize taille = rendu.TailleDocumentPixel();
  // A custom size is taken as entered; the other formats turn with the report, before each axis is
  // scaled by its own resolution.
  if (rendu.FormatDocument != impPersonnalise && Rapport().Options().Orientation == poLandscape)
    std::swap(taille.cx, taille.cy);
  const TSize ecran = TConvertisseurUnitesImp::PixelsPerInchScreen();
  // At 96 pixels per inch on screen and 600 here, 794 pixels give 4962.5, hence 4963.
  const TSize resolution = Resolution();
  // Halves away from zero, unlike the converter's roundings.
  return {MulDiv(taille.cx, resolution.cx, ecran.cx), MulDiv(taille.cy, resolution.cy, ecran.cy)};
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapportImage::CreerConvertisseur() {
  return std::make_unique<TConvertisseurUnitesImp>(ghcImprimante, ContexteImprimante());
}

void TCibleRapportImage::CreerPageMillimetres(std::unique_ptr<TMetafile>& AMetafile,
                                              std::unique_ptr<TMetafileCanvas>& ACanvas,
                                              TSize AResolution) {
  const TRenduImage& rendu = OptionsImage().RenduImage;
  // Tenths of a millimetre become hundredths, 2540 to the inch: 2100 gives 21000, which is 4961
  // pixels at 600 per inch.
  const TSize dixiemes = rendu.TailleDocumentMM();
  TSize centiemes{dixiemes.cx * 10, dixiemes.cy * 10};
  if (rendu.FormatDocument != impPersonnalise) {
    const bool paysage = Rapport().Options().Orientation == poLandscape;
    // Sorting the sides makes the result independent of the order in which the format holds them.
    const int32_t grand = std::max(centiemes.cx, centiemes.cy);
    const int32_t petit = std::min(centiemes.cx, centiemes.cy);
    centiemes = paysage ? TSize{grand, petit} : TSize{petit, grand};
  }
  AMetafile = std::make_unique<TMetafile>();
  AMetafile->SetSize(MulDiv(centiemes.cx, AResolution.cx, 2540),
                     MulDiv(centiemes.cy, AResolution.cy, 2540));
  ACanvas = std::make_unique<TMetafileCanvas>(*AMetafile, AResolution);
}

void TCibleRapportImage::CreerPage(std::unique_ptr<TMetafile>& AMetafile,
                                   std::unique_ptr<TMetafileCanvas>& ACanvas) {
  if (ContexteImprimante()) {
    CreerPageMillimetres(AMetafile, ACanvas, Resolution());
    return;
  }
  const TSize taille = TailleZoneImprimable();
  AMetafile = std::make_unique<TMetafile>();
  AMetafile->SetSize(taille.cx, taille.cy);
  ACanvas = std::make_unique<TMetafileCanvas>(*AMetafile);
  // GDI refuses world transforms outside the advanced mode.
  if (Rapport().Options().GraphicModeAdvanced) SetGraphicsMode(ACanvas.get(), GM_ADVANCED);
}

void TCibleRapportImage::ReprendreConfiguration(bool& AFormatPapierChange) {
  AFormatPapierChange = false;
  AppliquerConfiguration();
}

void TCibleRapportImage::AppliquerConfiguration() {
  if (HDC contexte = ContexteImprimante())
    TDessinImp::AdapterResolutionFont(TConvertisseurUnitesImp::GetResolution(contexte).cy,
                                      contexte->GetFont());
  Rapport().SetTaillePapier(OptionsImage().RenduImage.TailleDocumentMM());
}

// Starts from the unturned size each time, so asking twice for landscape does not turn the paper
// back.
void TCibleRapportImage::AppliquerOrientation(TPrinterOrientation AOrientation) {
  TSize taille = OptionsImage().RenduImage.TailleDocumentMM();
  if (AOrientation == poLandscape) std::swap(taille.cx, taille.cy);
  Rapport().SetTaillePapier(taille);
}
