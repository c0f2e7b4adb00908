#pragma once

#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Base/String.h"

// Text of floating values as the platform's run-time library writes it.
enum class TypeFormatFlottant { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// APrecision: significant digits (at most 18, doubles give at most 17 meaningful ones);
// AChiffres: exponent digits (general, exponent) or decimals (fixed, number, currency).
String FloatToStrF(double AValeur, TypeFormatFlottant AFormat, int APrecision, int AChiffres,
                   const TParametresRegionaux& AParametres = ParametresRegionaux());

// General format with 15 significant digits.
String FloatToStr(double AValeur, const TParametresRegionaux& AParametres = ParametresRegionaux());

// Picture formats: "0", "#", ".", ",", "E+00", quoted literals and up to three ";" sections.
String FormatFloat(StringView AFormat, double AValeur,
                   const TParametresRegionaux& AParametres = ParametresRegionaux());

// What a text read as a float may hold besides the number itself.
struct TLectureFlottant {
  bool Blancs = true;         // spaces and tabs around the number
  bool InfinisEtNaN = false;  // "INF", "-INF", "NAN" in any case, as FloatToStr writes them
};

// Optional sign, digits, at most one ASeparateurDecimal followed by digits, optional exponent ("e"
// or "E", sign, digits); no thousands separators. False, AValeur untouched, for anything else or a
// value beyond the double range.
bool TryTexteEnFlottant(StringView ATexte, char16_t ASeparateurDecimal, double& AValeur,
                        TLectureFlottant ALecture = {});
