#pragma once

#include <memory>

#include "CommunProduits/Affichage/Impression/CibleRapport.h"

// Lays the pages out on an image format (A5, A4, A3 or a custom size) rather than on a printer's
// paper: on the printer's resolution and metrics when the report had a printer at the target's
// creation, else on the 600-dpi screen reference. Produces nothing itself.
//
// Thread: the main thread.
class TCibleRapportImage : public TCibleRapport {
 public:
  KZ_CLASSE(TCibleRapportImage, TCibleRapport)

  explicit TCibleRapportImage(TRapport& ARapport, std::unique_ptr<TOptionsCibleImage> AOptions =
                                                      std::make_unique<TOptionsCibleImage>());

  void TaillePapierPixels(TSize& ATaille) override;
  // The document's size in pixels at Resolution.
  TSize TailleZoneImprimable() override;
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override;
  void CreerPage(std::unique_ptr<TMetafile>& AMetafile,
                 std::unique_ptr<TMetafileCanvas>& ACanvas) override;
  void ReprendreConfiguration(bool& AFormatPapierChange) override;
  void AppliquerConfiguration() override;
  void AppliquerOrientation(TPrinterOrientation AOrientation) override;
  bool Lancer() override { return false; }
  // The printer's pixels per inch, else 600 x 600.
  virtual TSize Resolution();

  TOptionsCibleImage& OptionsImage() const { return static_cast<TOptionsCibleImage&>(Options()); }
  bool ImprimanteDisponible() const { return FImprimanteDisponible; }

 protected:
  // The report's printer device context, null without a printer.
  HDC ContexteImprimante();
  // The metafile sized in hundredths of a millimetre from the document's size, landscape or
  // portrait as the report is, its canvas on AResolution.
  void CreerPageMillimetres(std::unique_ptr<TMetafile>& AMetafile,
                            std::unique_ptr<TMetafileCanvas>& ACanvas, TSize AResolution);

 private:
  bool FImprimanteDisponible;
};
