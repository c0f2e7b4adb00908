/*
 * Loads PNG pictures from resources, and rebuilds them from the remembered resource name rather
 * than from their pixels. Loading does not itself run the treatment: Cloner loads and then applies
 * it, and other callers must do the same through ExecuterTraitement or its NoDPI form. Pixel
 * changes made inside the class go through TPngImage::Assign, because the class's own Assign also
 * replaces the resource name, treatment and enlargement state.
 */
#include "CommunProduits/Affichage/Dessin/ImagePng.h"

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/ImagesWic.h"
#include "CommunProduits/Application/Diagnostics/TracePngEcran.h"

void TKzPngImage::LoadFromResourceNameNoDPI(StringView ANom) {
  // The name is stored before loading, so it is kept even when the load throws.
  FNomRessource = String(ANom);
  TGraphic::LoadFromResourceName(FindResourceHInstance(HInstance), ANom);
}

void TKzPngImage::LoadFromResourceName(HINSTANCE AInstance, StringView ANom) {
  (void)AInstance;
  LoadFromResourceNameNoDPI(ANom);
  ++FUpscaleCnt;
  if (EstHautDPI()) {
    // Resized as a plain PNG: this class's Assign would forget the resource.
    TPngImage image;
    image.Assign(*this);
    // GetWidth and GetHeight still give the stored size here, since only the copy is resized: 32
    // pixels become 48 at 144 dpi.
    RedimensionnerGraphic(image, ValeurSelonDPICourant(GetWidth()),
                          ValeurSelonDPICourant(GetHeight()));
    TPngImage::Assign(image);
    FUpscaled = true;
  }
}

std::unique_ptr<TKzPngImage> TKzPngImage::Cloner(bool ASelonDPI) const {
  auto clone = std::make_unique<TKzPngImage>();
  // The treatment object is shared, not copied, and must be set before the treatment is run below.
  // Its resource name takes precedence over this picture's. Starting from the resource avoids
  // enlarging or treating the same pixels twice.
  clone->FTraitement = FTraitement;
  const String nom = FTraitement ? FTraitement->NomRessourceTraitee() : FNomRessource;
  if (ASelonDPI) {
    clone->LoadFromResourceName(HInstance, nom);
    clone->ExecuterTraitement();
  } else {
    clone->LoadFromResourceNameNoDPI(nom);
    clone->ExecuterTraitementNoDPI();
  }
  return clone;
}

std::unique_ptr<TKzPngImage> TKzPngImage::CloneDPI() const { return Cloner(true); }

std::unique_ptr<TKzPngImage> TKzPngImage::CloneNoDPI() const { return Cloner(false); }

// A PNG has no canvas here: the treatment draws on a 32-bit copy, which comes back.
void TKzPngImage::Traiter(int32_t APixelsParPouce) {
  if (!FTraitement) return;
  TBitmap copie;
  copie.SetPixelFormat(pf32bit);
  copie.Assign(*this);
  // Lets text drawn by the treatment follow the picture's scale: the current dpi for an enlarged
  // picture, 96 for one at its stored size.
  copie.GetCanvas()->GetFont()->SetPixelsPerInch(APixelsParPouce);
  FTraitement->AppliquerTraitement({0, 0, GetWidth(), GetHeight()}, *copie.GetCanvas());
  // Read before the pixels are replaced and set again afterwards, so the assignment from a bitmap
  // cannot change it.
  const bool transparent = GetTransparent();
  TPngImage::Assign(copie);
  SetTransparent(transparent);
}

void TKzPngImage::ExecuterTraitement() { Traiter(DPICourant()); }

void TKzPngImage::ExecuterTraitementNoDPI() { Traiter(96); }

void TKzPngImage::InitTransparentBitmap(TBitmap& ABitmap, TColor ATransparentColor) const {
  ABitmap.SetSize(GetWidth(), GetHeight());
  TCanvas& canvas = *ABitmap.GetCanvas();
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(ATransparentColor);
  canvas.FillRect({0, 0, GetWidth(), GetHeight()});
  if (FUpscaled) {
    const std::unique_ptr<TKzPngImage> clone = CloneDPI();
    canvas.StretchDraw(canvas.GetClipRect(), clone.get());
  } else {
    // The cast is needed because StretchDraw takes a non-const graphic.
    canvas.StretchDraw(canvas.GetClipRect(), const_cast<TKzPngImage*>(this));
  }
  ABitmap.SetTransparentColor(ATransparentColor);
  ABitmap.SetTransparent(true);
}

void TKzPngImage::Assign(const TGraphic& ASource) {
  // The source's real type decides: a plain PNG or bitmap has no resource to reload from, so the
  // old name and treatment must not outlive the old pixels.
  if (const auto* source = dynamic_cast<const TKzPngImage*>(&ASource)) {
    FUpscaled = source->FUpscaled;
    FUpscaleCnt = source->FUpscaleCnt;
    FNomRessource = source->FNomRessource;
    FTraitement = source->FTraitement;
  } else {
    FUpscaled = false;
    FUpscaleCnt = 0;
    FNomRessource.clear();
    FTraitement = nullptr;
  }
  TPngImage::Assign(ASource);
}

void TKzPngImage::Draw(TCanvas& ACanvas, const TRect& ARect) {
  ACanvas.StretchDraw(ARect, this);
  TDebuggerListeImage::TraceImgRessource(FNomRessource);
}
