/*
 * Resizes pictures through RedimensionnerWic, which tries the imaging scaler first and falls back
 * on a stretched drawing. The width, height and box variants only work out the missing side and
 * end in that function. RedimensionnerGraphic opens the same path to other graphic classes by
 * copying them into a TWICImage and back. The rest turns error codes into text from a constant
 * table and loads the elevation shield.
 */
#include "CommunProduits/Affichage/Dessin/ImagesWic.h"

#include <cmath>
#include <map>

#include "CommunProduits/Base/Format.h"

namespace {

constexpr int32_t kCoteMaximal = 32767;
// Follows the mode numbering of RedimensionnerWic, to which it is passed unchanged.
constexpr int kInterpolationCubique = 2;

// The documented codes of the imaging component's errors, by their names.
const std::map<uint32_t, const char16_t*>& NomsErreursWic() {
  // Built once, at the first call. The keys are whole HRESULT values except the last two: 2200 is
  // 0x898, the facility field found inside codes such as 0x88982F50, and 8192 is 0x2000, the base
  // of their low part.
  static const std::map<uint32_t, const char16_t*> kNoms = {
      {0x80004001, u"WINCODEC_ERR_NOTIMPLEMENTED"},
      {0x80004004, u"WINCODEC_ERR_ABORTED"},
      {0x80004005, u"WINCODEC_ERR_GENERIC_ERROR"},
      {0x80070005, u"WINCODEC_ERR_ACCESSDENIED"},
      {0x8007000E, u"WINCODEC_ERR_OUTOFMEMORY"},
      {0x80070057, u"WINCODEC_ERR_INVALIDPARAMETER"},
      {0x80070216, u"WINCODEC_ERR_VALUEOVERFLOW"},
      {0x88982F04, u"WINCODEC_ERR_WRONGSTATE"},
      {0x88982F05, u"WINCODEC_ERR_VALUEOUTOFRANGE"},
      {0x88982F07, u"WINCODEC_ERR_UNKNOWNIMAGEFORMAT"},
      {0x88982F0B, u"WINCODEC_ERR_UNSUPPORTEDVERSION"},
      {0x88982F0C, u"WINCODEC_ERR_NOTINITIALIZED"},
      {0x88982F0D, u"WINCODEC_ERR_ALREADYLOCKED"},
      {0x88982F40, u"WINCODEC_ERR_PROPERTYNOTFOUND"},
      {0x88982F41, u"WINCODEC_ERR_PROPERTYNOTSUPPORTED"},
      {0x88982F42, u"WINCODEC_ERR_PROPERTYSIZE"},
      {0x88982F43, u"WINCODEC_ERR_CODECPRESENT"},
      {0x88982F44, u"WINCODEC_ERR_CODECNOTHUMBNAIL"},
      {0x88982F45, u"WINCODEC_ERR_PALETTEUNAVAILABLE"},
      {0x88982F46, u"WINCODEC_ERR_CODECTOOMANYSCANLINES"},
      {0x88982F48, u"WINCODEC_ERR_INTERNALERROR"},
      {0x88982F49, u"WINCODEC_ERR_SOURCERECTDOESNOTMATCHDIMENSIONS"},
      {0x88982F50, u"WINCODEC_ERR_COMPONENTNOTFOUND"},
      {0x88982F51, u"WINCODEC_ERR_IMAGESIZEOUTOFRANGE"},
      {0x88982F52, u"WINCODEC_ERR_TOOMUCHMETADATA"},
      {0x88982F60, u"WINCODEC_ERR_BADIMAGE"},
      {0x88982F61, u"WINCODEC_ERR_BADHEADER"},
      {0x88982F62, u"WINCODEC_ERR_FRAMEMISSING"},
      {0x88982F63, u"WINCODEC_ERR_BADMETADATAHEADER"},
      {0x88982F70, u"WINCODEC_ERR_BADSTREAMDATA"},
      {0x88982F71, u"WINCODEC_ERR_STREAMWRITE"},
      {0x88982F72, u"WINCODEC_ERR_STREAMREAD"},
      {0x88982F73, u"WINCODEC_ERR_STREAMNOTAVAILABLE"},
      {0x88982F80, u"WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT"},
      {0x88982F81, u"WINCODEC_ERR_UNSUPPORTEDOPERATION"},
      {0x88982F8A, u"WINCODEC_ERR_INVALIDREGISTRATION"},
      {0x88982F8B, u"WINCODEC_ERR_COMPONENTINITIALIZEFAILURE"},
      {0x88982F8C, u"WINCODEC_ERR_INSUFFICIENTBUFFER"},
      {0x88982F8D, u"WINCODEC_ERR_DUPLICATEMETADATAPRESENT"},
      {0x88982F8E, u"WINCODEC_ERR_PROPERTYUNEXPECTEDTYPE"},
      {0x88982F8F, u"WINCODEC_ERR_UNEXPECTEDSIZE"},
      {0x88982F90, u"WINCODEC_ERR_INVALIDQUERYREQUEST"},
      {0x88982F91, u"WINCODEC_ERR_UNEXPECTEDMETADATATYPE"},
      {0x88982F92, u"WINCODEC_ERR_REQUESTONLYVALIDATMETADATAROOT"},
      {0x88982F93, u"WINCODEC_ERR_INVALIDQUERYCHARACTER"},
      {0x88982F94, u"WINCODEC_ERR_WIN32ERROR"},
      {0x88982F95, u"WINCODEC_ERR_INVALIDPROGRESSIVELEVEL"},
      {2200, u"FACILITY_WINCODEC_ERR"},
      {8192, u"WINCODEC_ERR_BASE"},
  };
  return kNoms;
}

// Under the default rounding mode a half goes to the even neighbour: 12.5 gives 12 and 13.5 gives
// 14.
int32_t Arrondir(double AValeur) { return static_cast<int32_t>(std::nearbyint(AValeur)); }

}  // namespace

String TexteErreurWic(HRESULT ACode) {
  const auto& noms = NomsErreursWic();
  // Failure codes are negative as HRESULT; the cast compares their bit pattern with the unsigned
  // keys.
  const auto trouve = noms.find(static_cast<uint32_t>(ACode));
  const StringView nom = trouve == noms.end() ? u"Unknown WinCodec Error" : trouve->second;
  return Format(u"Erreur lors de l'utilisation de windowscodecs.dll (ERR %s)", {nom});
}

bool RedimensionnerWic(TWICImage& AImage, int32_t ALargeur, int32_t AHauteur, int AMode) {
  if (AImage.GetEmpty() || (ALargeur == AImage.GetWidth() && AHauteur == AImage.GetHeight()))
    return false;
  // Only S_OK counts as done; another success code also leads to the fallback.
  if (AImage.Redimensionner(ALargeur, AHauteur, AMode) == S_OK) return true;
  // The scaler refused: a plain stretch into a bitmap of the new size, when it can be had.
  if (ALargeur < 1 || AHauteur < 1 || ALargeur > kCoteMaximal || AHauteur > kCoteMaximal)
    return false;
  // The picture is the source of the drawing, so the result is built in a separate bitmap and
  // assigned afterwards. AMode plays no part here.
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  bitmap.SetSize(ALargeur, AHauteur);
  bitmap.GetCanvas()->StretchDraw({0, 0, ALargeur, AHauteur}, &AImage);
  AImage.Assign(bitmap);
  // The size has changed at this point although the result is false, so a caller that needs to
  // know must compare the dimensions.
  return false;
}

bool RedimensionnerWicLargeur(TWICImage& AImage, int32_t ALargeur, int AMode) {
  if (AImage.GetEmpty() || ALargeur == 0) return false;
  // A picture of 200x100 brought to a width of 50 gets the height 0.5 * 50 = 25. A very flat one
  // can round to 0, which the fallback rejects.
  const double rapport = static_cast<double>(AImage.GetHeight()) / AImage.GetWidth();
  return RedimensionnerWic(AImage, ALargeur, Arrondir(rapport * ALargeur), AMode);
}

bool RedimensionnerWicHauteur(TWICImage& AImage, int32_t AHauteur, int AMode) {
  if (AImage.GetEmpty() || AHauteur == 0) return false;
  const double rapport = static_cast<double>(AImage.GetWidth()) / AImage.GetHeight();
  return RedimensionnerWic(AImage, Arrondir(rapport * AHauteur), AHauteur, AMode);
}

bool AjusterWic(TWICImage& AImage, int32_t ALargeurMax, int32_t AHauteurMax, int AMode) {
  if (AImage.GetEmpty() || ALargeurMax == 0 || AHauteurMax == 0) return false;
  // The side that exceeds its bound by the larger factor decides. For 400x100 in a box of 100x50
  // the factors are 4 and 2, so the width is set and the result is 100x25. On a tie the width
  // decides. A picture smaller than the box is enlarged.
  if (static_cast<double>(AImage.GetWidth()) / ALargeurMax <
      static_cast<double>(AImage.GetHeight()) / AHauteurMax)
    return RedimensionnerWicHauteur(AImage, AHauteurMax, AMode);
  return RedimensionnerWicLargeur(AImage, ALargeurMax, AMode);
}

void RedimensionnerGraphic(TGraphic& AGraphic, int32_t ALargeur, int32_t AHauteur) {
  if (ALargeur <= 1 || AHauteur <= 1 ||
      (ALargeur == AGraphic.GetWidth() && AHauteur == AGraphic.GetHeight()))
    return;
  TWICImage image;
  image.Assign(AGraphic);
  if (image.GetEmpty()) return;
  // The result is ignored because false also follows a successful stretch. If neither way worked,
  // the picture is assigned back at its old size.
  RedimensionnerWic(image, ALargeur, AHauteur, kInterpolationCubique);
  AGraphic.Assign(image);
}

bool ChargerIconeBouclierUAC(TBitmap& ABitmap) {
  // Tested first so that a missing resource gives false; an exception raised while loading an
  // existing one goes to the caller.
  if (!TrouverRessource(u"RCDATA", u"BouclierElevation")) return false;
  TPngImage bouclier;
  bouclier.LoadFromResourceName(HInstance, u"BouclierElevation");
  bouclier.SetTransparent(true);
  ABitmap.Assign(bouclier);
  return true;
}
