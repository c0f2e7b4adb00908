/*
 * Converts lengths and pixels using two resolutions held by the converter: the output device's,
 * chosen in the constructor from the kind and context, and the screen's. The conversions to pixels
 * go through inches and end in ArrondiPair, while those to lengths stay in double. X and Y use
 * separate resolutions, as a device may differ between its axes. The current converter is a plain
 * global pointer, to be reset by its owner before the object is freed.
 */
#include "CommunProduits/Affichage/Impression/ConvertisseurUnites.h"

#include <cmath>

#include "CommunProduits/Affichage/Plateforme/CapacitesPeripherique.h"
#include "CommunProduits/Affichage/Plateforme/Imprimantes.h"

namespace {

constexpr double kPoucesParPoint = 0.013888888888888888;

TConvertisseurUnitesImp* GConvertisseurCourant = nullptr;

}  // namespace

// nearbyint follows the current rounding mode, which by default sends ties to even: 2.5 gives 2
// and 3.5 gives 4.
int32_t ArrondiPair(double AValeur) { return static_cast<int32_t>(std::nearbyint(AValeur)); }

TConvertisseurUnitesImp* ConvertisseurCourant() { return GConvertisseurCourant; }

void DefinirConvertisseurCourant(TConvertisseurUnitesImp* AConvertisseur) {
  GConvertisseurCourant = AConvertisseur;
}

TConvertisseurUnitesImp::TConvertisseurUnitesImp(TypeGenreHandleConvertisseur AGenreHandle,
                                                 HDC AContexte)
    : FGenreHandle(AGenreHandle), FPixelsPerInchScreen(PixelsPerInchScreen()) {
  // A null context counts as given; only the kContexteNonDonne marker asks for the kind's own.
  const bool donne = AContexte != kContexteNonDonne;
  switch (AGenreHandle) {
    case ghcImprimante:
      // With a null context, given or obtained, the member's initial 600 x 600 stays.
      if (HDC contexte = donne ? AContexte : GetPrinterHandle())
        FPixelsPerInchPrinter = GetResolution(contexte);
      break;
    case ghcEcran:
      FPixelsPerInchPrinter = donne ? GetResolution(AContexte) : FPixelsPerInchScreen;
      break;
    case ghcSpecifique:
      // Without a context this kind falls back on the screen's resolution, through the null case
      // of GetResolution.
      FPixelsPerInchPrinter = GetResolution(donne ? AContexte : nullptr);
      break;
    case ghcManuel:
      break;
  }
}

TConvertisseurUnitesImp::~TConvertisseurUnitesImp() = default;

void TConvertisseurUnitesImp::SetPixelsPerInchPrinter(TSize AResolution) {
  // For the other kinds the call is ignored without an error, so the resolution read from the
  // device stays.
  if (FGenreHandle == ghcManuel) FPixelsPerInchPrinter = AResolution;
}

HDC TConvertisseurUnitesImp::GetPrinterHandle() {
  try {
    return Printer()->GetHandle();
  } catch (const Exception&) {
  }
  try {
    // Index -1 selects the default printer before the second attempt. The former selection is not
    // restored, so the change outlasts this call.
    Printer()->SetPrinterIndex(-1);
    return Printer()->GetHandle();
  } catch (const Exception&) {
    return nullptr;
  }
}

TSize TConvertisseurUnitesImp::GetResolution(HDC AContexte) {
  if (!AContexte) return PixelsPerInchScreen();
  return {GetDeviceCaps(AContexte, LOGPIXELSX), GetDeviceCaps(AContexte, LOGPIXELSY)};
}

TSize TConvertisseurUnitesImp::PixelsPerInchScreen() {
  return TCanvas().CapacitesPeripherique().Resolution;
}

int32_t TConvertisseurUnitesImp::InchesEnPixelsX(double AInches) const {
  return ArrondiPair(AInches * FPixelsPerInchPrinter.cx);
}

int32_t TConvertisseurUnitesImp::InchesEnPixelsY(double AInches) const {
  return ArrondiPair(AInches * FPixelsPerInchPrinter.cy);
}

int32_t TConvertisseurUnitesImp::CentimetresEnPixelsX(double ACentimetres) const {
  return ArrondiPair(ACentimetres * FPixelsPerInchPrinter.cx * kPoucesParCentimetre);
}

int32_t TConvertisseurUnitesImp::CentimetresEnPixelsY(double ACentimetres) const {
  return ArrondiPair(ACentimetres * FPixelsPerInchPrinter.cy * kPoucesParCentimetre);
}

int32_t TConvertisseurUnitesImp::Convert10eMillimetresEnPixelsX(double ADixiemes) const {
  // Dividing tenths of a millimetre by 100 gives centimetres: 2100 is 21 cm, which at 600 pixels
  // per inch makes 4960.63, rounded to 4961.
  return ArrondiPair(ADixiemes / 100 * FPixelsPerInchPrinter.cx * kPoucesParCentimetre);
}

int32_t TConvertisseurUnitesImp::Convert10eMillimetresEnPixelsY(double ADixiemes) const {
  return ArrondiPair(ADixiemes / 100 * FPixelsPerInchPrinter.cy * kPoucesParCentimetre);
}

int32_t TConvertisseurUnitesImp::PicasEnPixelsY(double APoints) const {
  // A point is 1/72 inch, so 12 points at 600 pixels per inch give 100 pixels.
  return ArrondiPair(APoints * kPoucesParPoint * FPixelsPerInchPrinter.cy);
}

double TConvertisseurUnitesImp::PixelsEn10eMillimetresX(int32_t APixels) const {
  // An inch holds 254 tenths of a millimetre: 300 pixels at 600 per inch give 127. The resolution
  // must not be zero.
  return APixels * 254.0 / FPixelsPerInchPrinter.cx;
}

double TConvertisseurUnitesImp::PixelsEn10eMillimetresY(int32_t APixels) const {
  return APixels * 254.0 / FPixelsPerInchPrinter.cy;
}

int32_t TConvertisseurUnitesImp::MillimetresEnPixelsEcranX(double AMillimetres) const {
  return ArrondiPair(AMillimetres * 0.1 * FPixelsPerInchScreen.cx * kPoucesParCentimetre);
}

int32_t TConvertisseurUnitesImp::MillimetresEnPixelsEcranY(double AMillimetres) const {
  return ArrondiPair(AMillimetres * 0.1 * FPixelsPerInchScreen.cy * kPoucesParCentimetre);
}

double TConvertisseurUnitesImp::PixelsEcranXEnMillimetres(int32_t APixels) const {
  // Multiplying by 10 turns the centimetres into millimetres: 96 pixels at 96 per inch give 25.4.
  // That product is computed in int, so APixels must stay below about 214 million.
  return APixels * 10 / kPoucesParCentimetre / FPixelsPerInchScreen.cx;
}

double TConvertisseurUnitesImp::PixelsEcranYEnMillimetres(int32_t APixels) const {
  return APixels * 10 / kPoucesParCentimetre / FPixelsPerInchScreen.cy;
}

int32_t TConvertisseurUnitesImp::PixelsEnPixelsEcranX(int32_t APixels) const {
  // The cast makes the product a double, avoiding integer overflow and truncation before the
  // rounding: 300 device pixels at 600 per inch become 48 on a 96 per inch screen.
  return ArrondiPair(static_cast<double>(APixels) * FPixelsPerInchScreen.cx /
                     FPixelsPerInchPrinter.cx);
}

int32_t TConvertisseurUnitesImp::PixelsEnPixelsEcranY(int32_t APixels) const {
  return ArrondiPair(static_cast<double>(APixels) * FPixelsPerInchScreen.cy /
                     FPixelsPerInchPrinter.cy);
}
