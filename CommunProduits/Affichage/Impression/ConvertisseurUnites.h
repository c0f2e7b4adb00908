#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Base/Geometrie.h"

// Font sizes in points of 1/72 inch.
using TypePica = int32_t;
using TypeMillimetres = double;

// Inches per centimetre.
inline constexpr double kPoucesParCentimetre = 0.3937007874015748;

enum TypeUniteImp : uint8_t { impCentimetre, impPixel, impInch };
enum TypeUniteConversion : uint8_t { MillimetreEnPixel, PixelEnMillimetre };
enum TypeAxeImp : uint8_t { impAbscisse, impOrdonnee };
enum TypeGenreHandleConvertisseur : uint8_t { ghcImprimante, ghcEcran, ghcSpecifique, ghcManuel };

// A device context that was not given: the kind's own.
inline const HDC kContexteNonDonne = reinterpret_cast<HDC>(static_cast<intptr_t>(-1));

// Converts between the pixels of one output device, the screen's pixels and lengths. Roundings
// go to the nearest integer, ties to even.
//
// Thread: the main thread.
class TConvertisseurUnitesImp {
 public:
  // ghcImprimante: the given context, else the current printer's (600 x 600 without one);
  // ghcEcran: the given context, else the screen; ghcSpecifique: the given context;
  // ghcManuel: 600 x 600 until PixelsPerInchPrinter is set.
  explicit TConvertisseurUnitesImp(TypeGenreHandleConvertisseur AGenreHandle,
                                   HDC AContexte = kContexteNonDonne);
  ~TConvertisseurUnitesImp();
  TConvertisseurUnitesImp(const TConvertisseurUnitesImp&) = delete;
  TConvertisseurUnitesImp& operator=(const TConvertisseurUnitesImp&) = delete;

  TypeGenreHandleConvertisseur GetGenreHandle() const { return FGenreHandle; }
  TSize GetPixelsPerInchPrinter() const { return FPixelsPerInchPrinter; }
  // Changes the resolution of a manual converter only.
  void SetPixelsPerInchPrinter(TSize AResolution);
  TSize GetPixelsPerInchScreen() const { return FPixelsPerInchScreen; }

  // The device context of the application's printer, the system's default printer tried once
  // more; null when neither answers.
  static HDC GetPrinterHandle();
  // The logical pixels per inch of a device context (the screen's for null).
  static TSize GetResolution(HDC AContexte);
  static TSize PixelsPerInchScreen();

  int32_t InchesEnPixelsX(double AInches) const;
  int32_t InchesEnPixelsY(double AInches) const;
  int32_t CentimetresEnPixelsX(double ACentimetres) const;
  int32_t CentimetresEnPixelsY(double ACentimetres) const;
  int32_t Convert10eMillimetresEnPixelsX(double ADixiemes) const;
  int32_t Convert10eMillimetresEnPixelsY(double ADixiemes) const;
  int32_t PicasEnPixelsY(double APoints) const;
  double PixelsEn10eMillimetresX(int32_t APixels) const;
  double PixelsEn10eMillimetresY(int32_t APixels) const;
  int32_t MillimetresEnPixelsEcranX(double AMillimetres) const;
  int32_t MillimetresEnPixelsEcranY(double AMillimetres) const;
  double PixelsEcranXEnMillimetres(int32_t APixels) const;
  double PixelsEcranYEnMillimetres(int32_t APixels) const;
  int32_t PixelsEnPixelsEcranX(int32_t APixels) const;
  int32_t PixelsEnPixelsEcranY(int32_t APixels) const;

 private:
  TypeGenreHandleConvertisseur FGenreHandle;
  TSize FPixelsPerInchPrinter{600, 600};
  TSize FPixelsPerInchScreen;
};

// Round of the run-time library: to the nearest integer, ties to even.
int32_t ArrondiPair(double AValeur);

// The converter of the report being generated or previewed, else null. Not owned here: the
// report sets it and frees it. Main thread.
TConvertisseurUnitesImp* ConvertisseurCourant();
void DefinirConvertisseurCourant(TConvertisseurUnitesImp* AConvertisseur);
