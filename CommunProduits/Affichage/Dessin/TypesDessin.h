#pragma once

#include <cstdint>
#include <span>

#include "CommunProduits/Affichage/Dessin/ImagePng.h"
#include "CommunProduits/Affichage/Plateforme/AlignementTexte.h"
#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// The drawing code's shared value types (control colours, a short text in a shape, the state of
// a drawn check box), rectangle arithmetic for images, parity helpers, and the canvas helpers that
// write a text into a rectangle. A canvas without device (an export's recording canvas) receives
// the text through its TextOut at the target point, and nothing is painted. Main thread.

struct TCtrlColors {
  TColor FFontColor = 0;
  TColor FClientColor = 0;
  TColor FBorderColor = 0;
  TColor FBackgroundColor = 0;

  static TCtrlColors CreateMulti(TColor AFontColor, TColor AClientColor, TColor ABorderColor,
                                 TColor ABkgClr) {
    return {AFontColor, AClientColor, ABorderColor, ABkgClr};
  }
  static TCtrlColors CreateOne(TColor AColor, TColor ABkgClr) {
    return {AColor, AColor, AColor, ABkgClr};
  }
  friend bool operator==(const TCtrlColors&, const TCtrlColors&) = default;
};

enum TypeCharShape : uint8_t {
  csInvalid,
  csRect,
  csFixedRect,
  csRoundRect,
  csLosange,
  csCircle,
  csTriangle,
  csFicheT,
  csPentagon,
  csHexagon,
  csOctogon
};
KZ_DECRIRE_ENUMERATION(TypeCharShape, csInvalid, csRect, csFixedRect, csRoundRect, csLosange,
                       csCircle, csTriangle, csFicheT, csPentagon, csHexagon, csOctogon)
// Thin outline, thick outline, none.
enum TypePerimetre : uint8_t { pFin, pEpais, pSans };

struct TShapeInfos {
  TypeCharShape FShape = csInvalid;
  TypePerimetre FPerimetre = pFin;
  String FText;
  String FHint;
  TCtrlColors Colors;

  static TShapeInfos CreateFull(TypeCharShape AShape, StringView AText,
                                const TCtrlColors& ACtrlColors, StringView AHint,
                                TypePerimetre APerimetre) {
    return {AShape, APerimetre, String(AText), String(AHint), ACtrlColors};
  }
  bool Initialized() const { return FShape != csInvalid; }
  void Reset() { *this = TShapeInfos(); }
};

// The state of a drawn check box, radio button or switch; Rond is set by the drawing routine.
struct TypeEtatControle {
  bool Coche = false;
  bool Indetermine = false;
  bool Actif = false;
  bool Survol = false;
  bool Enfonce = false;
  bool Rond = false;

  static TypeEtatControle Creer(bool ACoche, bool AActif, bool ASurvol = false,
                                bool AEnfonce = false) {
    TypeEtatControle etat;
    etat.Coche = ACoche;
    etat.Actif = AActif;
    etat.Survol = ASurvol;
    etat.Enfonce = AEnfonce;
    return etat;
  }
  friend bool operator==(const TypeEtatControle&, const TypeEtatControle&) = default;
};

// A rectangle of AWidth x AHeight placed in AConteneur; centred, an odd difference leaves the
// extra pixel to the width (not to the height).
TRect AlignerRectDansRect(int32_t AWidth, int32_t AHeight, const TRect& AConteneur,
                          TAlignment AHorizontal, TVerticalAlignment AVertical);
// The image's rectangle in ARect, shrunk keeping its aspect ratio when it does not fit; false for
// no image or a rectangle under one pixel, ASortie then (Left, Top, Left, Bottom).
bool AjusterRectImage(const TRect& ARect, const TKzPngImage* AImage, TAlignment AHorizontal,
                      TVerticalAlignment AVertical, TRect& ASortie);
// The image unscaled where it fits, else stretched into the fitted rectangle; that rectangle.
TRect DessinerPngDansRect(TCanvas& ACanvas, const TRect& ARect, TKzPngImage* AImage,
                          TAlignment AHorizontal, TVerticalAlignment AVertical);

// Whether (AX, AY) lies inside the polygon: an odd number of its edges cross the horizontal half
// line from the point to the right.
bool PointDansPolygone(int32_t AX, int32_t AY, std::span<const TPoint> APoints);

inline bool EstImpair(int32_t AN) { return AN % 2 != 0; }
inline bool EstPair(int32_t AN) { return AN % 2 == 0; }
inline int32_t RendreImpair(int32_t AN, bool AMonter) {
  return EstImpair(AN) ? AN : AMonter ? AN + 1 : AN - 1;
}
inline int32_t RendrePair(int32_t AN, bool AMonter) {
  return EstPair(AN) ? AN : AMonter ? AN + 1 : AN - 1;
}

// On a canvas without device, TextOut at (X, Y) and true; else false.
bool TexteVersCanevasEnregistreur(TCanvas& ACanvas, int32_t AX, int32_t AY, StringView ATexte);
// ARect narrowed to the text's lines, centred vertically with AMarge, whole lines only.
void CentrerTexteVerticalement(TCanvas& ACanvas, TRect& ARect, StringView ATexte, uint32_t AFormat,
                               int32_t AMarge);
// The text in ARect with DrawTextW flags, transparent, without prefix; single line unless
// DT_WORDBREAK; too wide for DT_CENTER, left-aligned 3 pixels in.
void DessinerTexteRect(TCanvas& ACanvas, TRect ARect, StringView ATexte, uint32_t AFormat);
// ARect less ADx on the left and the right and ADy at the top.
void EcrireTexteDecale(TCanvas& ACanvas, const TRect& ARect, int32_t ADx, int32_t ADy,
                       StringView ATexte, uint32_t AFormat);
// ARect filled with the brush first (not on a canvas without device).
void EcrireTexteDansRect(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, uint32_t AFormat,
                         int32_t ADx, int32_t ADy);
// Kind 0 the default font, 1 "Arial" 8 points bold clWindowText; others leave the font.
void InitialiserPoliceSelonGenre(TCanvas& ACanvas, int32_t AGenre);
// ARect filled with AFond, the text placed in it 2 pixels (at 96 dpi) from the sides; ASortie
// the text's rectangle, empty for an empty text.
void DessinerTexteSurFond(TCanvas& ACanvas, TColor AFond, const TRect& ARect, StringView ATexte,
                          TAlignment AHorizontal, TVerticalAlignment AVertical, int32_t AGenre,
                          TRect& ASortie);
