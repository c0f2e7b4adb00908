#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Dessin/Textes.h"

class TKzPngImage;

// A list cell or button face showing a picture with a caption: the picture is a three-dot
// marker, a glyph descriptor or a PNG, placed before or after the caption by their alignments
// and a disposition (0 and 1: side by side, 1 keeping the picture nearer the middle; 2: each
// placed on its own in the cell). Main thread.

struct TypeParametresImageTexte {
  StringView Texte;
  TypeInfoChar Info;
  TKzPngImage* Png = nullptr;
  int32_t Marge = 0;
  // The caption's measured size.
  TSize TailleTexte;
  TColor FondSuperposition = clNone;
  TypeDrawTextOptions OptionsTexte = 0;
  // The three-dot marker instead of a picture.
  bool AvecPoints = false;
  bool LargeurTexteFixe = false;
  int32_t Disposition = 0;
  TAlignment AlignTexte = taLeftJustify;
  TAlignment AlignImage = taLeftJustify;
  bool ImageDabord = false;
};

struct TypeDispositionImageTexte {
  TRect RectTexte;
  TRect RectImage;
};

TypeDispositionImageTexte CalculerDispositionImageTexte(TCanvas& ACanvas, const TRect& ACellule,
                                                        const TypeParametresImageTexte& AParams);
// Both rectangles, in every disposition; in disposition 2 the picture is drawn over the caption.
TypeDispositionImageTexte DessinerImageEtTexte(TCanvas& ACanvas, const TRect& ACellule,
                                               const TypeParametresImageTexte& AParams);
