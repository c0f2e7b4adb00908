#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Base/Geometrie.h"
#include "CommunProduits/Base/String.h"

enum TypeTraitCellule : uint8_t {
  impTraitHaut,
  impTraitBas,
  impTraitGauche,
  impTraitDroite,
  impTraitCadre
};
// A set of TypeTraitCellule, one bit each in the order above.
using TypeTraitsCellule = uint8_t;
constexpr TypeTraitsCellule Trait(TypeTraitCellule ATrait) {
  return static_cast<TypeTraitsCellule>(1u << ATrait);
}

// Alignments: horizontal left, right, centred; vertical top, bottom, centred.
enum TypeAlignementHorizontal : uint8_t { ahGauche, ahDroite, ahCentre };
enum TypeAlignementVertical : uint8_t { avHaut, avBas, avCentre };

// The default colour: the canvas's brush colour stands for it.
inline constexpr TColor kCouleurFondParDefaut = static_cast<TColor>(0x1FFFFFFF);

// The drawing helpers of printed pages: texts fitted, cut or broken into lines, frames, turned
// fonts, pictures. Heights are the font's in pixels of the canvas's device. Main thread.
class TDessinImp {
 public:
  // The font's size in points kept at APixelsPerInch; true when that changed the font.
  static bool AdapterResolutionFont(int32_t APixelsPerInch, TFont* AFont);
  static void EncadrerRect(TCanvas* ACanvas, const TRect& ARect, TypeTraitsCellule ATraits);
  static void TracerTrait(TCanvas* ACanvas, int32_t AX1, int32_t AY1, int32_t AX2, int32_t AY2);
  // The model turned by AAngle tenths of a degree; the caller owns it.
  static std::unique_ptr<TFont> CreerPoliceInclinee(const TFont& AModele, int32_t AAngle);
  static void EcrireTexte(TCanvas* ACanvas, const TRect& ARect, StringView ATexte,
                          TypeAlignementHorizontal AAlignHoriz, TypeAlignementVertical AAlignVert,
                          bool ACouperSiDepasse, StringView AMarqueCoupure);
  static void EcrireTexteAjuste(TCanvas* ACanvas, const TRect& ARect, StringView ATexte,
                                int32_t AHauteurMin, TypeAlignementHorizontal AAlignHoriz,
                                TypeAlignementVertical AAlignVert, bool ACouperSiDepasse,
                                StringView AMarqueCoupure);
  // Leaves the font at the height that made both texts fit.
  static void EcrireTextesDroiteEtGaucheAjustes(TCanvas* ACanvas, const TRect& ARect,
                                                StringView ATexteDroite, StringView ATexteGauche,
                                                int32_t AHauteurMin,
                                                TypeAlignementVertical AAlignVert);
  static bool EcrireTexteMultiligne(TCanvas* ACanvas, const TRect& ARect, StringView ATexte,
                                    TypeAlignementHorizontal AAlignHoriz,
                                    TypeAlignementVertical AAlignVert, int32_t AMargeVertical,
                                    StringView ASeparateurs, StringView AMarqueCoupure,
                                    bool ACouperChaineSansSeparateur);
  static String CouperTexte(TCanvas* ACanvas, int32_t ALargeur, StringView ATexte,
                            StringView AMarqueCoupure);
  static int32_t CalculerTaillePolice(TCanvas* ACanvas, const TRect& ARect, StringView ATexte);
  static bool DecomposerTexte(TCanvas* ACanvas, StringView AChaineADecouper, int32_t ALargeurMax,
                              StringView ASeparateurs, std::vector<String>* ATableauChaine,
                              bool ACouperChaineSansSeparateur);
  static bool DecomposerTexteAvecRetourChariot(TCanvas* ACanvas, StringView AChaineADecouper,
                                               int32_t ALargeurMax, StringView ASeparateurs,
                                               std::vector<String>* ATableauChaine,
                                               bool ACouperChaineSansSeparateur);
  // The height from the report's converter, else from the font's own resolution.
  static void FixerPolice(TFont* AFont, StringView ANomPolice, int32_t AHauteur);
  static TRect ReduireRect(const TRect& ARect, double ATaux);
  static void DessinerImageSurCanvas(TCanvas* ACanvas, const TRect& ARect, TGraphic* AImage,
                                     bool ANiveauxGris,
                                     TColor AColorFondImage = kCouleurFondParDefaut);
};
