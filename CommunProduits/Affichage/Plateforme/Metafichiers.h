#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Base/Geometrie.h"

// The resolution of the reference device when there is no printer: the screen's reference.
inline constexpr int32_t kResolutionReferenceEcran = 600;

// A page kept as a display list in memory, never written to a file: what was drawn on its
// canvas (shapes, texts placed as measured on the reference device, pictures, clip and
// transforms), replayed on any canvas, at its size or scaled. Sizes are in pixels of the
// reference device and in hundredths of a millimetre.
//
// Thread: the main thread.
class TMetafile {
 public:
  TMetafile();
  ~TMetafile();
  TMetafile(const TMetafile&) = delete;
  TMetafile& operator=(const TMetafile&) = delete;

  int32_t GetWidth() const { return FLargeur; }
  int32_t GetHeight() const { return FHauteur; }
  // The size in pixels of the reference device given at recording.
  void SetSize(int32_t ALargeur, int32_t AHauteur);
  TSize GetResolution() const { return FResolution; }
  // The size in 0.01 mm, from the pixels at the reference's resolution.
  int32_t GetMMWidth() const;
  int32_t GetMMHeight() const;
  // True until a canvas has recorded on it.
  bool GetEmpty() const;
  void Clear();

  // Replayed with its top-left at (AX, AY), one pixel of the reference for one of the canvas.
  void Draw(TCanvas& ACanvas, int32_t AX, int32_t AY) const;
  // Replayed scaled into ARect.
  void StretchDraw(TCanvas& ACanvas, const TRect& ARect) const;

  // Inside the layer: the recorded list.
  struct TListe;
  TListe& Liste() const { return *FListe; }

 private:
  friend class TMetafileCanvas;
  std::unique_ptr<TListe> FListe;
  int32_t FLargeur = 0;
  int32_t FHauteur = 0;
  TSize FResolution{kResolutionReferenceEcran, kResolutionReferenceEcran};
};

// Records what is drawn on it into a metafile, whose former content it replaces; the metafile
// holds the page when the canvas goes. Fonts are measured at the reference's resolution
// (pixels per inch), a printer's or the screen reference's.
//
// Thread: the main thread. The metafile must outlive the canvas.
class TMetafileCanvas final : public TCanvas {
 public:
  explicit TMetafileCanvas(TMetafile& AMetafile, TSize AResolution = {kResolutionReferenceEcran,
                                                                      kResolutionReferenceEcran});
  ~TMetafileCanvas() override;
  // The reference's resolution; the page is the metafile's size.
  TCapacites CapacitesPeripherique() const override;

 private:
  struct TEnregistrement;
  TMetafile& FMetafile;
  std::unique_ptr<TEnregistrement> FEnregistrement;
};
