#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"

#include <gtest/gtest.h>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/CommunProduits/Affichage/Dessin/ImageEssai.h"

namespace {

TEST(ImagesRessources, PngLoadsOrGivesARedSquare) {
  const std::unique_ptr<TKzPngImage> carre = ChargerPngRessource(u"Carre16");
  EXPECT_EQ(carre->GetWidth(), 16);
  EXPECT_EQ(carre->GetNomRessource(), u"Carre16");

  std::unique_ptr<TKzPngImage> absente;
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
  EXPECT_EQ(image.GetWidth(), 120);
  EXPECT_EQ(image.GetHeight(), 20);
  GenericPngLoadFromRessError(nullptr, 20);
  TBitmap bitmap;
  bitmap.Assign(image);
  EXPECT_EQ(ComparerImageReference(Capturer(bitmap, "bande-erreur.png"), "bande-erreur.png", 0),
            "");
}

class TCacheEssai final : public TImplemente<TObjetInterfacable, IGestionCacheImages> {
 public:
  KZ_CLASSE(TCacheEssai, TObjetInterfacable)
  TCacheEssai() : TImplemente(true) {}
  TKzPngImage* GetImage(StringView ANom) override {
    Noms.push_back(String(ANom));
    return &Image;
  }
  String GetBaliseImg(StringView ANom, const TRect& AMarges, StringView ATitre,
                      StringView AId) override {
    return String(ANom) + u"|" + String(ATitre) + u"|" + String(AId) + u"|" +
           String(1, char16_t(u'0' + AMarges.Top));
  }
  TKzPngImage Image;
  std::vector<String> Noms;
};

TEST(ImagesRessources, CacheEntriesNeedTheService) {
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
  EXPECT_EQ(GetImageDepuisCache(u"Carre16"), &cache->Image);
  EXPECT_EQ(cache->Noms, std::vector<String>{u"Carre16"});
  EXPECT_EQ(GetBaliseImgDepuisCache(u"Carre16", {0, 4, 0, 0}, u"t", u"i"), u"Carre16|t|i|4");
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
}

}  // namespace
