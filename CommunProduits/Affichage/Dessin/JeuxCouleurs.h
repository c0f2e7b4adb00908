#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/ObjetsGraphiques.h"

// The colours the console's own controls paint with: the named colour sets (four shades each),
// the neutral greys of the light theme, the theme colour getters, the default fonts and the zoom
// of list fonts. The dark theme is the library option GestionThemesVCL.ModeSombre, read at every
// call so that a switch shows at the next paint. Main thread.

enum TypeEnumFlagCouleurs : uint8_t { fcClaire, fcMoyen, fcFoncee };

struct TJeuxCouleurs {
  TColor CouleurClaire = clNone;
  TColor CouleurMoyen = clNone;
  TColor CouleurFoncee = clNone;
  TColor CouleurSombre = clNone;
  String Nom;
  // fcClaire, fcMoyen and fcFoncee pick the three first shades.
  TColor GetCouleur(TypeEnumFlagCouleurs AFlag) const;
};

inline constexpr std::array<TColor, 9> PaletteNeutre = {
    0xF8F8F8, 0xF6F6F6, 0xEDEDED, 0xE2E2E2, 0xDCDBD9, 0xC5C5C5, 0x949494, 0x776E6B, 0x4B4B4B};

inline constexpr size_t kNombreJeuxCouleurs = 17;
// The 17 predefined sets, in their order; the names of sets 2 to 16 are the translated ones that
// ModuleDessin loads.
std::vector<TJeuxCouleurs> JeuxCouleursPredefinis();
// Sets 2 to 15 are the colour choices offered to the user, the skin service's first catalogue.
inline constexpr size_t kPremierJeuCatalogue = 2;
inline constexpr size_t kDernierJeuCatalogue = 15;

// The skin service's second catalogue: the product's theme first, then six dark sets; their
// names are translated like those of the predefined sets.
inline constexpr size_t kNombreJeuxCouleursSecondaires = 7;
std::vector<TJeuxCouleurs> JeuxCouleursSecondaires();
// The translated set names, loaded at the module's start and freed at its end.
void ChargerNomsJeuxCouleurs();
void LibererNomsJeuxCouleurs();

bool EstModeSombre();
// The theme colours a control keeps once made with them (a window's or frame's background, a
// message's, the enabled text), in the dark theme or the light one: a switch of theme gives the
// controls that hold one the other theme's.
struct TCouleursPrisesDuTheme {
  TColor Fond;
  TColor FondMessage;
  TColor Texte;
};
TCouleursPrisesDuTheme CouleursPrisesDuTheme(bool ASombre);
TColor GetCouleurFond();
TColor GetCouleurFondSaisie(bool ALectureSeule);
TColor GetCouleurTexte(bool AActif);
TColor GetCouleurIcone(bool AActif);
TColor GetCouleurLien();
TColor GetCouleurBordureSaisie();
TColor GetCouleurTrait();
TColor GetCouleurCadre();
TColor GetCouleurFondMessage();
TColor GetCouleurBlanche();
TColor GetCouleurNoire();
TColor GetCouleurSelection();
TColor GetCouleurTexteSelection();
TColor GetCouleurFondMenu();
// With AVarianteClaire, or in the dark theme, the light variant.
TColor GetCouleurGrise(bool AVarianteClaire);
TColor GetCouleurOrange(bool AVarianteClaire);
TColor GetCouleurRouge(bool AVarianteClaire);
TColor GetCouleurVerte(bool AVarianteClaire);
TColor GetCouleurBleue(bool AVarianteClaire);
TColor GetCouleurBleuClair(bool AVarianteClaire);
// Grey ANiveau (0 to 8) of the neutral scale, lightest first in the light theme, darkest first in
// the dark one.
TColor EchelleGrisTheme(size_t ANiveau);

// A grid cell's drawing state, as bits.
using TGridDrawState = uint8_t;
inline constexpr TGridDrawState gdSelected = 1;
inline constexpr TGridDrawState gdFocused = 2;
inline constexpr TGridDrawState gdFixed = 4;
inline constexpr TGridDrawState gdRowSelected = 8;
inline constexpr TGridDrawState gdHotTrack = 16;
inline constexpr TGridDrawState gdPressed = 32;
// Colour 8 when pressed; under the pointer 0 fixed, 1 row selected, 2 focused, else 3; otherwise
// 4, 5, 6, else 7.
TColor CouleurSelonEtatGrille(TGridDrawState AEtat, const std::array<TColor, 9>& ACouleurs);

enum TypeFontName : uint8_t { fontDefault, fontSmall, fontChasseFixe };

inline constexpr uint8_t DEFAULT_CHARSET = 1;
// "Arial" with the character set DEFAULT_CHARSET; nothing for a null font.
void InitialiserPolice(TFont* AFont, TFontStyles AStyle, int32_t ATaille, TColor ACouleur);
void InitialiserPoliceDefaut(TFont* AFont);
// clWindowText becomes the theme's text colour.
void InitialiserPoliceGras(TFont* AFont, TColor ACouleur);
void InitialiserPoliceMessage(TFont* AFont);
void InitialiserPoliceZoom(TFont* AFont);

// The zoom level of list fonts, 0 to 3, adding as many points.
void SetNiveauZoomPolice(uint8_t ANiveau);
uint8_t GetNiveauZoomPolice();
int32_t TaillePoliceSelonZoom(uint8_t ANiveau, TypeFontName AGenre);
// The first level whose size is ATaille; 0 when none is.
uint8_t NiveauZoomSelonTaille(int32_t ATaille, TypeFontName AGenre);

// The colour's text form, a blank, and "[JC<set>] <shade>" for the first set (else the neutral
// palette) that has it; nothing after the blank when none does. A diagnostic text.
String LibelleCouleur(TColor ACouleur);
