/*
 * Covers loading pictures from resources, cutting a strip into its state pictures, and fetching
 * pictures through the cache service. The strip tests build their own pictures, in which the
 * colour of a pixel tells its column and row, so a wrong offset shows up as a wrong number. The
 * last test first runs without the service, then registers a test cache, and removes it at the end
 * because the registry is shared by the whole process.
 */
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"
#include "tests/Support/Affichage/CacheImagesEssai.h"

namespace {

TEST(ImagesRessources, PngLoadsOrGivesARedSquare) {
  const std::unique_ptr<TKzPngImage> carre = ChargerPngRessource(u"Carre16");
  EXPECT_EQ(carre->GetWidth(), 16);
  EXPECT_EQ(carre->GetNomRessource(), u"Carre16");

  std::unique_ptr<TKzPngImage> absente;
  // A missing PNG must give a visible substitute instead of an exception; the JPEG and bitmap
  // loaders below have no substitute and throw.
  ASSERT_NO_THROW(absente = ChargerPngRessource(u"Absente"));
  ASSERT_EQ(absente->GetWidth(), 20);
  ASSERT_EQ(absente->GetHeight(), 20);
  TBitmap bitmap;
  bitmap.Assign(*absente);
  EXPECT_EQ(BornesEncre(bitmap, clRed), TRect{}) << "red all over";

  EXPECT_THROW(ChargerJpeg(u"Absente"), EResNotFound);
  EXPECT_THROW(ChargerBmpRessource(u"Absente"), EResNotFound);
}

TEST(ImagesRessources, ErrorStripEqualsItsGoldenImage) {
  TKzPngImage image;
  GenericPngLoadFromRessError(&image, 20);
  // The strip holds six squares side by side: 6 * 20 = 120.
  EXPECT_EQ(image.GetWidth(), 120);
  EXPECT_EQ(image.GetHeight(), 20);
  // A null target must simply be ignored; returning normally is the whole check.
  GenericPngLoadFromRessError(nullptr, 20);
  TBitmap bitmap;
  bitmap.Assign(image);
  EXPECT_EQ(ComparerImageReference(Capturer(bitmap, "bande-erreur.png"), "bande-erreur.png", 0),
            "");
}

// A strip ALargeur x 4 whose column x has blue x and, with AAlpha, alpha 255 - x (premultiplied:
// blue at most alpha).
void BandeEssai(TKzPngImage& ABande, int32_t ALargeur, bool AAlpha) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(ALargeur, 4);
  for (int32_t y = 0; y < 4; ++y) {
    uint8_t* ligne = bitmap.ScanLine(y);
    for (int32_t x = 0; x < ALargeur; ++x) {
      // Premultiplied colour may not exceed alpha, so x must stay at or below 127; the 96-column
      // strip ends with blue 95 and alpha 160.
      const auto a = static_cast<uint8_t>(AAlpha ? 255 - x : 255);
      const uint8_t pixel[4] = {static_cast<uint8_t>(x), 0, static_cast<uint8_t>(y), a};
      std::memcpy(ligne + 4 * x, pixel, 4);
    }
  }
  bitmap.SetAlphaFormat(afPremultiplied);
  ABande.Assign(bitmap);
}

// The pixel (B, G, R, A) of a picture.
std::array<uint8_t, 4> Pixel(const TKzPngImage& AImage, int32_t AX, int32_t AY) {
  TBitmap bitmap;
  // Asks for 32 bits because the offset below counts four bytes per pixel.
  bitmap.SetPixelFormat(pf32bit);
  bitmap.Assign(AImage);
  std::array<uint8_t, 4> pixel;
  std::memcpy(pixel.data(), bitmap.ScanLine(AY) + 4 * AX, 4);
  return pixel;
}

TEST(ImagesRessources, StatesAreCutOutOfTheirStrip) {
  TKzPngImage bande;
  BandeEssai(bande, 96, true);
  TKzPngImage etat;
  CopierGraphicEtatDepuisGraphicComplet(etat, bande, 2, 6);
  ASSERT_EQ(etat.GetWidth(), 16);
  ASSERT_EQ(etat.GetHeight(), 4);
  // State 2 of 6 starts at column 2 * 16 = 32 and ends at 47, which the blue values confirm.
  EXPECT_EQ(Pixel(etat, 0, 3), (std::array<uint8_t, 4>{32, 0, 3, 255 - 32}));
  EXPECT_EQ(Pixel(etat, 15, 0), (std::array<uint8_t, 4>{47, 0, 0, 255 - 47}));

  // Opaque, as a palette or grey strip reads: copied too, and opaque.
  TKzPngImage opaque;
  BandeEssai(opaque, 100, false);
  CopierGraphicEtatDepuisGraphicComplet(etat, opaque, 5, 6);
  ASSERT_EQ(etat.GetWidth(), 16) << "the remainder of 100 / 6 ignored";
  // State 5 covers columns 80 to 95; the last four of the 100 belong to no state.
  EXPECT_EQ(Pixel(etat, 15, 1), (std::array<uint8_t, 4>{95, 0, 1, 255}));

  TKzPngImage intacte;
  BandeEssai(intacte, 8, false);
  // State 6 lies past the last index, 5, and 200 states in 96 columns would each be 0 wide; both
  // calls must leave the target alone.
  CopierGraphicEtatDepuisGraphicComplet(intacte, bande, 6, 6);
  CopierGraphicEtatDepuisGraphicComplet(intacte, bande, 0, 200);
  EXPECT_EQ(intacte.GetWidth(), 8) << "nothing copied";
  CopierGraphicEtatDepuisGraphicComplet(intacte, bande, 0, 1);
  EXPECT_EQ(intacte.GetWidth(), 96) << "one state: the whole strip";

  std::array<std::unique_ptr<TKzPngImage>, 6> etats;
  // Without a strip no state is created, and the slot stays empty.
  AddOrUpdateState(etats, nullptr, 1, 6);
  EXPECT_FALSE(etats[1]);
  AddOrUpdateState(etats, &bande, 1, 6);
  ASSERT_TRUE(etats[1]);
  EXPECT_EQ(Pixel(*etats[1], 0, 0)[0], 16);
  // The strip becomes opaque, so a fresh copy would have alpha 255; finding 239 shows that the
  // existing state was kept.
  BandeEssai(bande, 96, false);
  AddOrUpdateState(etats, &bande, 1, 6);
  EXPECT_EQ(Pixel(*etats[1], 0, 0)[3], 255 - 16) << "same dpi: neither copied nor resized again";
}

TEST(ImagesRessources, CacheEntriesNeedTheService) {
  // This part must run before the registration below, as it relies on the service being absent.
  // The message has to carry the interface's identifier, so that the missing service can be
  // recognised.
  try {
    GetImageDepuisCache(u"Carre16");
    FAIL() << "no cache registered";
  } catch (const Exception& AErreur) {
    EXPECT_NE(AErreur.Message().find(u"Extension non recensée"), String::npos);
    EXPECT_NE(AErreur.Message().find(u"61D38BE1-8361-4210-A72C-F5B20F6DD396"), String::npos);
  }
  EXPECT_THROW(GetBaliseImgDepuisCache(u"Carre16", {}, {}, {}), Exception);

  auto* cache = Creer<TCacheEssai>();
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionCacheImages::IID,
                                                     ReferenceVers<IGestionCacheImages>(cache));
  // The picture returned is the cache's own object, not a copy, so it stays the cache's property.
  EXPECT_EQ(GetImageDepuisCache(u"Carre16"), &cache->Image);
  EXPECT_EQ(cache->Noms, std::vector<String>{u"Carre16"});
  EXPECT_EQ(GetBaliseImgDepuisCache(u"Carre16", {0, 4, 0, 0}, u"t", u"i"), u"Carre16|t|i|4");
  // Leaves the registry as it was found, so that other tests do not meet this cache.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
}

}  // namespace
