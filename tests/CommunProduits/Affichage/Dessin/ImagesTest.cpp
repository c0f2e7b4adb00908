/*
 * Loads embedded pictures of known size, then draws, clones, converts and resizes them, checking
 * dimensions, chosen pixels and returned flags. The TKzPngImage tests use the ImagesTest fixture,
 * and several switch to a 144 dpi screen before loading, because the scale is taken when the
 * resource is read. A recording treatment attached to an image shows what cloning asks of it and
 * in which order. The ImagesWic tests need no screen change: they resize pictures in place and
 * compare the boolean result with the size left behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Dessin/ImagesWic.h"
#include "CommunProduits/Application/Diagnostics/TracePngEcran.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "tests/CommunProduits/Affichage/Dessin/Ecran144Essai.h"

namespace {

// Journals its calls: the resource asked, then each treatment with the size and the canvas font's
// dpi; paints the top-left pixel red.
class TTraitementEnregistre final : public TImplemente<TObjetInterfacable, ITraitementImage> {
 public:
  KZ_CLASSE(TTraitementEnregistre, TObjetInterfacable)
  TTraitementEnregistre() : TImplemente(true) {}
  // Size and dpi go into one string, so a single comparison of the journal proves order, scale and
  // font together. The red pixel is the trace, in the picture itself, that the treatment really
  // drew on the clone.
  void AppliquerTraitement(const TRect& ARect, TCanvas& ACanvas) override {
    Appels.push_back("traiter " + std::to_string(ARect.Width()) + "x" +
                     std::to_string(ARect.Height()) + " a " +
                     std::to_string(ACanvas.GetFont()->GetPixelsPerInch()));
    ACanvas.SetPixel(0, 0, clRed);
  }
  // Names another resource than the Carre16 the tests load, so a clone's resource name and pixels
  // tell whether this answer was used.
  String NomRessourceTraitee() override {
    Appels.push_back("nom");
    return u"Alpha16";
  }
  // Grows from call to call, so a test that makes a second clone has to clear it first.
  std::vector<std::string> Appels;
};

class ImagesTest : public TBoucleFichesEssai {};

TEST_F(ImagesTest, LoadsAtTheCurrentDpi) {
  TKzPngImage image;
  image.LoadFromResourceName(HInstance, u"Carre16");
  EXPECT_EQ(image.GetWidth(), 16);
  EXPECT_EQ(image.GetHeight(), 16);
  EXPECT_FALSE(image.GetUpscaled());
  // The count is already 1 at normal size, so it does not mean that the picture was enlarged;
  // GetUpscaled tells that.
  EXPECT_EQ(image.GetUpscaleCnt(), 1);
  EXPECT_EQ(image.GetNomRessource(), u"Carre16");

  PasserEcran144();
  // A new image is loaded after the switch: 16 pixels at 144/96 give 16 x 1.5 = 24.
  TKzPngImage grande;
  grande.LoadFromResourceName(HInstance, u"Carre16");
  EXPECT_EQ(grande.GetWidth(), 24);
  EXPECT_EQ(grande.GetHeight(), 24);
  EXPECT_TRUE(grande.GetUpscaled());
  EXPECT_EQ(grande.GetUpscaleCnt(), 1);
  // CloneNoDPI goes back to the resource's own 16 pixels, while CloneDPI follows the current
  // screen and stays at 24.
  const auto petite = grande.CloneNoDPI();
  EXPECT_EQ(petite->GetWidth(), 16);
  EXPECT_EQ(grande.CloneDPI()->GetWidth(), 24);

  // The quarters keep their colours through the cubic enlargement.
  TBitmap bitmap;
  // Each quarter is 12 pixels wide after enlargement, so (2, 2) and (21, 21) lie well inside
  // opposite quarters, away from the seams where the cubic filter blends colours.
  bitmap.Assign(grande);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(2, 2), clRed);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(21, 21), clYellow);

  TKzPngImage absente;
  EXPECT_THROW(absente.LoadFromResourceName(HInstance, u"Absente"), EResNotFound);
}

TEST_F(ImagesTest, AssignCarriesOrClearsTheResourceAndTreatment) {
  PasserEcran144();
  TKzPngImage source;
  source.LoadFromResourceName(HInstance, u"Carre16");
  source.SetTraitement(ReferenceVers<ITraitementImage>(Creer<TTraitementEnregistre>()));
  TKzPngImage copie;
  copie.Assign(source);
  EXPECT_EQ(copie.GetNomRessource(), u"Carre16");
  EXPECT_TRUE(copie.GetUpscaled());
  EXPECT_EQ(copie.GetUpscaleCnt(), 1);
  // Both images hold the same treatment object: Assign shares it instead of duplicating it.
  EXPECT_EQ(copie.GetTraitement().get(), source.GetTraitement().get());
  EXPECT_EQ(copie.GetWidth(), 24);

  // A plain TPngImage has no resource name or treatment to pass on, so Assign must wipe those left
  // by the previous copy. The count drops to 0, not to the 1 of a loaded resource, and the width
  // stays 32 in spite of the 144 dpi screen.
  TPngImage simple;
  simple.LoadFromResourceName(HInstance, u"Large32x16");
  copie.Assign(simple);
  EXPECT_EQ(copie.GetNomRessource(), u"");
  EXPECT_FALSE(copie.GetUpscaled());
  EXPECT_EQ(copie.GetUpscaleCnt(), 0);
  EXPECT_EQ(copie.GetTraitement().get(), nullptr);
  EXPECT_EQ(copie.GetWidth(), 32);
}

TEST_F(ImagesTest, ClonesLoadTheTreatedResourceThenApplyTheTreatment) {
  PasserEcran144();
  // The raw pointer serves to read the journal; the reference given to the image below keeps the
  // object alive meanwhile.
  auto* traitement = Creer<TTraitementEnregistre>();
  TKzPngImage image;
  image.LoadFromResourceName(HInstance, u"Carre16");
  image.SetTraitement(ReferenceVers<ITraitementImage>(traitement));

  const auto clone = image.CloneDPI();
  // The name has to be asked before the treatment runs, since it decides which picture the
  // treatment paints on.
  EXPECT_EQ(traitement->Appels, (std::vector<std::string>{"nom", "traiter 24x24 a 144"}));
  EXPECT_EQ(clone->GetNomRessource(), u"Alpha16");
  EXPECT_EQ(image.GetNomRessource(), u"Carre16");
  EXPECT_EQ(clone->GetTraitement().get(), traitement);
  TBitmap pixels;
  pixels.Assign(*clone);
  // Here the red can come only from the treatment, as the corner of Alpha16 is transparent. On the
  // source, checked further down, the same pixel is red because it belongs to the red quarter of
  // Carre16.
  EXPECT_EQ(pixels.GetCanvas()->GetPixel(0, 0), clRed);
  // The disc of Alpha16, not the quarters of Carre16; the source's pixels untouched.
  EXPECT_EQ(pixels.GetCanvas()->GetPixel(12, 12), 0xC85A28);
  pixels.Assign(image);
  EXPECT_EQ(pixels.GetCanvas()->GetPixel(0, 0), clRed);
  EXPECT_EQ(pixels.GetCanvas()->GetPixel(1, 1), clRed);
  pixels.Assign(*clone);
  // The shift leaves just the top byte of the value, so the three colour bytes below it play no
  // part in the check.
  EXPECT_EQ(pixels.GetCanvas()->GetPixel(1, 1) >> 24, 0) << "no colour on the transparent corner";

  // Without this the journal would still hold the two entries of the first clone. The second clone
  // is treated at 16x16 with a 96 dpi font, although the screen is still at 144.
  traitement->Appels.clear();
  const auto petit = image.CloneNoDPI();
  EXPECT_EQ(traitement->Appels, (std::vector<std::string>{"nom", "traiter 16x16 a 96"}));
  EXPECT_EQ(petit->GetWidth(), 16);
}

TEST_F(ImagesTest, DrawingRecordsTheResourceWhileTheSpyIsOn) {
  TKzPngImage image;
  image.LoadFromResourceName(HInstance, u"Carre16");
  TBitmap cible;
  cible.SetSize(20, 20);
  // The recorded lists are static and outlive a test, hence a reset before the first drawing and
  // another at the end.
  TDebuggerListeImage::Reset();
  image.Draw(*cible.GetCanvas(), {0, 0, 10, 10});
  EXPECT_TRUE(TDebuggerListeImage::ListesDebogageImages().empty());
  // This option is global, so it is switched off again right after the two drawings.
  OptionsLibrairies().EspionStructureVesk = true;
  image.Draw(*cible.GetCanvas(), {0, 0, 10, 10});
  image.Draw(*cible.GetCanvas(), {0, 0, 10, 10});
  OptionsLibrairies().EspionStructureVesk = false;
  const auto& listes = TDebuggerListeImage::ListesDebogageImages();
  ASSERT_EQ(listes.count(TDebugType::dtImagesRessources), 1u);
  // Two drawings of one resource count once: the list holds distinct names, not calls.
  EXPECT_EQ(listes.at(TDebugType::dtImagesRessources).Nombre, 1);
  EXPECT_TRUE(listes.at(TDebugType::dtImagesRessources).Contient(u"Carre16"));
  EXPECT_EQ(cible.GetCanvas()->GetPixel(1, 1), clRed);
  TDebuggerListeImage::Reset();
}

TEST_F(ImagesTest, TransparentBitmapOfThePicture) {
  TKzPngImage image;
  image.LoadFromResourceName(HInstance, u"Alpha16");
  TBitmap bitmap;
  image.InitTransparentBitmap(bitmap, clFuchsia);
  EXPECT_EQ(bitmap.GetWidth(), 16);
  EXPECT_TRUE(bitmap.GetTransparent());
  EXPECT_EQ(bitmap.GetTransparentColor(), clFuchsia);
  // Transparent pixels take the key colour, while the disc in the middle keeps its own.
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(0, 0), clFuchsia);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(8, 8), 0xC85A28);
}

// Gives a WIC picture its dimensions by way of a blank bitmap; the callers check sizes, never the
// pixels.
void Remplir(TWICImage& AImage, int32_t ALargeur, int32_t AHauteur) {
  TBitmap bitmap;
  bitmap.SetSize(ALargeur, AHauteur);
  AImage.Assign(bitmap);
}

TEST(ImagesWic, ResizingKeepsTheAspectRatio) {
  TWICImage large;
  large.LoadFromResourceName(HInstance, u"Large32x16");
  // The other side follows the ratio: 16 x 64 / 32 = 32. The next call starts from this 64x32
  // result, so a height of 8 gives a width of 64 x 8 / 32 = 16.
  EXPECT_TRUE(RedimensionnerWicLargeur(large, 64, 2));
  EXPECT_EQ(large.GetWidth(), 64);
  EXPECT_EQ(large.GetHeight(), 32);
  EXPECT_TRUE(RedimensionnerWicHauteur(large, 8, 4));
  EXPECT_EQ(large.GetWidth(), 16);

  TWICImage boite;
  Remplir(boite, 100, 50);
  // The tighter of the two ratios wins: 40/100 = 0.4 against 40/50 = 0.8, hence 40x20. The upright
  // picture gives the mirror case, 20x40.
  EXPECT_TRUE(AjusterWic(boite, 40, 40, 3));
  EXPECT_EQ(boite.GetWidth(), 40);
  EXPECT_EQ(boite.GetHeight(), 20);
  TWICImage haute;
  Remplir(haute, 50, 100);
  EXPECT_TRUE(AjusterWic(haute, 40, 40, 3));
  EXPECT_EQ(haute.GetWidth(), 20);
  EXPECT_EQ(haute.GetHeight(), 40);
}

TEST(ImagesWic, NothingChangesForEmptyPicturesZeroBoundsOrTheSameSize) {
  TWICImage vide;
  EXPECT_FALSE(RedimensionnerWic(vide, 10, 10, 2));
  EXPECT_FALSE(RedimensionnerWicLargeur(vide, 10, 2));
  EXPECT_FALSE(RedimensionnerWicHauteur(vide, 10, 2));
  EXPECT_FALSE(AjusterWic(vide, 10, 10, 2));
  TWICImage image;
  Remplir(image, 30, 20);
  EXPECT_FALSE(RedimensionnerWicLargeur(image, 0, 2));
  EXPECT_FALSE(RedimensionnerWicHauteur(image, 0, 2));
  EXPECT_FALSE(AjusterWic(image, 0, 40, 2));
  EXPECT_FALSE(AjusterWic(image, 40, 0, 2));
  // Asking for the present size also returns false, so false can simply mean that there was
  // nothing to do.
  EXPECT_FALSE(RedimensionnerWic(image, 30, 20, 2));
  EXPECT_EQ(image.GetWidth(), 30);
  EXPECT_EQ(image.GetHeight(), 20);
  // An interpolation the scaler refuses: stretched all the same, and false.
  EXPECT_FALSE(RedimensionnerWic(image, 60, 10, 9));
  EXPECT_EQ(image.GetWidth(), 60);
  EXPECT_EQ(image.GetHeight(), 10);
  // A negative side is refused outright, and the 60 pixels left by the previous call remain.
  EXPECT_FALSE(RedimensionnerWic(image, -4, 10, 2));
  EXPECT_EQ(image.GetWidth(), 60);
}

TEST(ImagesWic, GraphicsKeepTheirClassAndAlpha) {
  TPngImage png;
  png.LoadFromResourceName(HInstance, u"Alpha16");
  // Three requests that leave the width at 16: 1x1, the present size, and 8x1, whose width alone
  // would be a real reduction.
  RedimensionnerGraphic(png, 1, 1);
  RedimensionnerGraphic(png, 16, 16);
  RedimensionnerGraphic(png, 8, 1);
  EXPECT_EQ(png.GetWidth(), 16);
  RedimensionnerGraphic(png, 32, 32);
  EXPECT_EQ(png.GetWidth(), 32);
  EXPECT_EQ(png.GetHeight(), 32);
  TBitmap pixels;
  pixels.Assign(png);
  EXPECT_EQ(pixels.GetPixelFormat(), pf32bit);
  EXPECT_EQ(pixels.ScanLine(0)[3], 0) << "the corner stays transparent";
  // Four bytes per pixel with alpha last: column 16 of row 16 is byte 16 x 4 + 3 = 67, in the
  // opaque disc at the centre.
  EXPECT_EQ(pixels.ScanLine(16)[16 * 4 + 3], 255);
}

TEST(ImagesWic, ErrorTextsAndTheShield) {
  // The table mixes WIC codes, two general system codes reported under WINCODEC names, two small
  // decimal constants, and two values that must fall back to the unknown text.
  const struct {
    uint32_t Code;
    const char16_t* Nom;
  } cas[] = {{0x88982F04, u"WINCODEC_ERR_WRONGSTATE"},
             {0x88982F95, u"WINCODEC_ERR_INVALIDPROGRESSIVELEVEL"},
             {0x88982F61, u"WINCODEC_ERR_BADHEADER"},
             {0x80070057, u"WINCODEC_ERR_INVALIDPARAMETER"},
             {0x80070216, u"WINCODEC_ERR_VALUEOVERFLOW"},
             {2200, u"FACILITY_WINCODEC_ERR"},
             {8192, u"WINCODEC_ERR_BASE"},
             {0x88982F06, u"Unknown WinCodec Error"},
             {0, u"Unknown WinCodec Error"}};
  // The codes are kept unsigned because those starting with 0x8 do not fit a signed 32-bit HRESULT
  // without the cast.
  for (const auto& [code, nom] : cas)
    EXPECT_EQ(TexteErreurWic(static_cast<HRESULT>(code)),
              u"Erreur lors de l'utilisation de windowscodecs.dll (ERR " + String(nom) + u")")
        << std::hex << code;

  TBitmap bouclier;
  EXPECT_TRUE(ChargerIconeBouclierUAC(bouclier));
  EXPECT_EQ(bouclier.GetWidth(), 16);
  EXPECT_EQ(bouclier.GetHeight(), 16);
  EXPECT_TRUE(bouclier.GetTransparent());
  EXPECT_EQ(bouclier.GetPixelFormat(), pf32bit);
}

}  // namespace
