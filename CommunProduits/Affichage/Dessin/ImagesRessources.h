#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Noyau/Ressources.h"

// The program's picture resources by name (PNG with a red placeholder when missing, JPEG,
// bitmaps), the six-state error strip of buttons, and the named-image cache service. Main thread.

// The named-image cache, registered in the extension dictionary at start-up.
class IGestionCacheImages : public IInterface {
 public:
  static constexpr TGUID IID{"{61D38BE1-8361-4210-A72C-F5B20F6DD396}"};
  using Parent = IInterface;

  // The cached picture of that name, loaded with ChargerPngRessource on first use; the cache owns
  // it.
  virtual TKzPngImage* GetImage(StringView ANom) = 0;
  // The picture's HTML img element.
  virtual String GetBaliseImg(StringView ANom, const TRect& AMarges, StringView ATitre,
                              StringView AId) = 0;
  // The treatment of the pictures of that key (GetCle's); the first one registered stays.
  virtual void AjouterTraitement(StringView ACle, IPtr<ITraitementImage> ATraitement) = 0;
  // "TKzPngImage-#" then the name: the key the colour-blind variants are listed by.
  virtual String GetCle(StringView ANom) = 0;
  // The cached pictures that have a colour-blind variant forgotten, to be loaded again.
  virtual void PurgerVariantes() = 0;
};

// The plain-text stand-in of some cached pictures (a tick becomes "X" in a copied list).
class IFournisseurTexteRemplacementImage : public IInterface {
 public:
  static constexpr TGUID IID{"{B268A32E-2232-4E78-A41A-84C91F311B9D}"};
  using Parent = IInterface;

  // Empty for a picture the cache did not keep with one.
  virtual String TexteRemplacement(const TKzPngImage* AImage) = 0;
  virtual void AjouterTexteRemplacement(StringView ATexte, StringView ANom) = 0;
};

// The keys ("TKzPngImage-#" and the name) of the pictures that have a colour-blind variant.
bool AVarianteDaltonien(StringView ACle);
void DeclarerVarianteDaltonien(StringView ACle);

// The resource at the current dpi, its name recorded among the debugged resource images; a
// missing or unreadable one gives a 20x20 red square.
std::unique_ptr<TKzPngImage> ChargerPngRessource(StringView ANom);
// AInstance unused: resources come from the program. EResNotFound to the caller.
void ChargerJpegRessource(HINSTANCE AInstance, StringView ANom, TJPEGImage& AImage);
std::unique_ptr<TJPEGImage> ChargerJpeg(StringView ANom);
std::unique_ptr<TBitmap> ChargerBmpRessource(StringView ANom);

// State AIndex (from 0) of a strip of ANombreEtats pictures side by side, the width's remainder
// ignored, into AEtat; with one state the whole strip. The state keeps the strip's alpha when the
// strip has transparent pixels, else it is opaque. A state outside the strip copies nothing.
void CopierGraphicEtatDepuisGraphicComplet(TKzPngImage& AEtat, const TKzPngImage& AComplet,
                                           int32_t AIndex, int32_t ANombreEtats);
// Slot AType made when empty, then, unless it already has the strip's height at the current dpi,
// state AType copied from the strip (stored at 96 dpi) and resized to the current dpi.
void AddOrUpdateState(std::span<std::unique_ptr<TKzPngImage>> AEtats, const TKzPngImage* AComplet,
                      int32_t AType, int32_t ANombreEtats);

// AImage's picture replaced by six crossed squares of side AHauteur in six colours.
void GenericPngLoadFromRessError(TKzPngImage* AImage, int32_t AHauteur);

// Through the registered cache; without one, the dictionary's "Extension non recensée".
TGraphic* GetImageDepuisCache(StringView ANom);
String GetBaliseImgDepuisCache(StringView ANom, const TRect& AMarges, StringView ATitre,
                               StringView AId);
