#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"

#include "CommunProduits/Application/Diagnostics/TracePngEcran.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

namespace {

constexpr int32_t kCotePlaceholder = 20;
constexpr TColor kCouleursEtatsErreur[] = {0xC0DCC0, 0xC0C0C0, 0xF0CAA6,
                                           0x00008B, 0x2FFFAD, 0x7280FA};

// A 24-bit bitmap of that size filled with one colour.
void RemplirBitmap(TBitmap& ABitmap, int32_t ALargeur, int32_t AHauteur, TColor ACouleur) {
  ABitmap.SetPixelFormat(pf24bit);
  ABitmap.SetSize(ALargeur, AHauteur);
  TCanvas& canvas = *ABitmap.GetCanvas();
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(ACouleur);
  canvas.FillRect({0, 0, ALargeur, AHauteur});
}

}  // namespace

std::unique_ptr<TKzPngImage> ChargerPngRessource(StringView ANom) {
  auto image = std::make_unique<TKzPngImage>();
  try {
    image->LoadFromResourceName(HInstance, ANom);
    TDebuggerListeImage::TraceImgRessource(ANom);
  } catch (const Exception&) {
    TBitmap rouge;
    RemplirBitmap(rouge, kCotePlaceholder, kCotePlaceholder, clRed);
    image->Assign(rouge);
  }
  return image;
}

void ChargerJpegRessource(HINSTANCE /*AInstance*/, StringView ANom, TJPEGImage& AImage) {
  AImage.LoadFromResourceName(HInstance, ANom);
}

std::unique_ptr<TJPEGImage> ChargerJpeg(StringView ANom) {
  auto image = std::make_unique<TJPEGImage>();
  ChargerJpegRessource(HInstance, ANom, *image);
  return image;
}

std::unique_ptr<TBitmap> ChargerBmpRessource(StringView ANom) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->LoadFromResourceName(HInstance, ANom);
  return bitmap;
}

void GenericPngLoadFromRessError(TKzPngImage* AImage, int32_t AHauteur) {
  if (AImage == nullptr) return;
  TBitmap bande;
  RemplirBitmap(bande, static_cast<int32_t>(std::size(kCouleursEtatsErreur)) * AHauteur, AHauteur,
                clRed);
  TCanvas& canvas = *bande.GetCanvas();
  canvas.GetPen()->SetColor(clBlack);
  int32_t x = 0;
  for (const TColor couleur : kCouleursEtatsErreur) {
    canvas.GetBrush()->SetColor(couleur);
    canvas.FillRect({x, 0, x + AHauteur, AHauteur});
    canvas.MoveTo(x, 0);
    canvas.LineTo(x + AHauteur, AHauteur);
    canvas.MoveTo(x + AHauteur - 1, 0);
    canvas.LineTo(x - 1, AHauteur);
    x += AHauteur;
  }
  AImage->Assign(bande);
}

TGraphic* GetImageDepuisCache(StringView ANom) {
  return TSingletonDictionnaireExtensions::Get<IGestionCacheImages>()->GetImage(ANom);
}

String GetBaliseImgDepuisCache(StringView ANom, const TRect& AMarges, StringView ATitre,
                               StringView AId) {
  return TSingletonDictionnaireExtensions::Get<IGestionCacheImages>()->GetBaliseImg(ANom, AMarges,
                                                                                    ATitre, AId);
}
