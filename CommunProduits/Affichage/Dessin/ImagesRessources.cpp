/*
 * Loads pictures from the program's resources and cuts multi-state strips into single pictures
 * scaled to the current dpi. A failed PNG load ends in a plain red square, while the JPEG and
 * bitmap loaders let the exception through. For buttons, AddOrUpdateState checks the slot, has the
 * state cut at its stored size, then resizes it; that order matters because the target width comes
 * from the cut picture. The colour-blind keys sit in one set shared by the functions that declare
 * and query them, and lookups by name are forwarded to the registered cache service.
 */
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"

#include <cstring>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/ImagesWic.h"

#include "CommunProduits/Application/Diagnostics/TracePngEcran.h"
#include "CommunProduits/Objets/Conteneurs/TypeEnsemble.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

namespace {

constexpr int32_t kCotePlaceholder = 20;
// TColor literals are 0xBBGGRR, so 0x00008B is a dark red. The number of entries sets the number
// of squares in the error strip.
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
    // Inside the try and after the load, so a name is traced only once its picture has been read.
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

void CopierGraphicEtatDepuisGraphicComplet(TKzPngImage& AEtat, const TKzPngImage& AComplet,
                                           int32_t AIndex, int32_t ANombreEtats) {
  // Tested before the index, which is therefore ignored when there is one state.
  if (ANombreEtats == 1) return AEtat.Assign(AComplet);
  if (ANombreEtats <= 0 || AIndex < 0 || AIndex >= ANombreEtats) return;
  // Integer division: a strip 125 wide with 6 states gives 20 per state, and the last 5 columns
  // are never copied.
  const int32_t largeur = AComplet.GetWidth() / ANombreEtats;
  const int32_t hauteur = AComplet.GetHeight();
  if (largeur == 0) return;
  // The layer's pictures all hold 32-bit premultiplied pixels, whatever their file's colour type.
  TBitmap bande;
  bande.SetPixelFormat(pf32bit);
  bande.Assign(AComplet);
  // One alpha byte other than 255 anywhere in the strip, even in another state, is enough; all
  // states of a strip thus get the same format.
  bool alpha = false;
  for (int32_t y = 0; y < hauteur && !alpha; ++y) {
    const uint8_t* ligne = bande.ScanLine(y);
    for (int32_t x = 0; x < AComplet.GetWidth() && !alpha; ++x) alpha = ligne[4 * x + 3] != 255;
  }
  TBitmap etat;
  etat.SetPixelFormat(alpha ? pf32bit : pf24bit);
  etat.SetSize(largeur, hauteur);
  for (int32_t y = 0; y < hauteur; ++y)
    std::memcpy(etat.ScanLine(y), bande.ScanLine(y) + 4 * AIndex * largeur, 4 * largeur);
  if (alpha) etat.SetAlphaFormat(afPremultiplied);
  AEtat.Assign(etat);
}

void AddOrUpdateState(std::span<std::unique_ptr<TKzPngImage>> AEtats, const TKzPngImage* AComplet,
                      int32_t AType, int32_t ANombreEtats) {
  if (AComplet == nullptr || AComplet->GetWidth() <= 0 || AType < 0 ||
      AType >= static_cast<int32_t>(AEtats.size()))
    return;
  // AType is both the slot and the state's position in the strip.
  std::unique_ptr<TKzPngImage>& etat = AEtats[AType];
  if (!etat) etat = std::make_unique<TKzPngImage>();
  const int32_t hauteur = ValeurSelonDPICourant(AComplet->GetHeight());
  // The height alone marks a slot as current: a 20-pixel strip at 144 dpi expects 30. Another
  // strip of equal height is not copied over a filled slot.
  if (etat->GetHeight() == hauteur) return;
  CopierGraphicEtatDepuisGraphicComplet(*etat, *AComplet, AType, ANombreEtats);
  RedimensionnerGraphic(*etat, ValeurSelonDPICourant(etat->GetWidth()), hauteur);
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
    // LineTo leaves out its end point, so both diagonals aim one step outside the square. With a
    // side of 20, the second runs from x + 19 to x - 1 and its last drawn pixel is x on row 19.
    canvas.MoveTo(x, 0);
    canvas.LineTo(x + AHauteur, AHauteur);
    canvas.MoveTo(x + AHauteur - 1, 0);
    canvas.LineTo(x - 1, AHauteur);
    x += AHauteur;
  }
  AImage->Assign(bande);
}

namespace {

TypeEnsemble<String>& VariantesDaltonien() {
  // Built at the first call, so a declaration made during static initialisation already finds the
  // set.
  static TypeEnsemble<String> cles;
  return cles;
}

}  // namespace

bool AVarianteDaltonien(StringView ACle) { return VariantesDaltonien().Contient(String(ACle)); }

void DeclarerVarianteDaltonien(StringView ACle) { VariantesDaltonien().Ajouter(String(ACle)); }

TGraphic* GetImageDepuisCache(StringView ANom) {
  return TSingletonDictionnaireExtensions::Get<IGestionCacheImages>()->GetImage(ANom);
}

String GetBaliseImgDepuisCache(StringView ANom, const TRect& AMarges, StringView ATitre,
                               StringView AId) {
  return TSingletonDictionnaireExtensions::Get<IGestionCacheImages>()->GetBaliseImg(ANom, AMarges,
                                                                                    ATitre, AId);
}
