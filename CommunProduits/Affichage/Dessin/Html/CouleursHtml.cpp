/*
 * Turns colour text into TColor values and back, and picks the colours a document is painted with.
 * ParseHtmlColor is the way in: text without a parenthesis goes through the name table and then
 * the number reader, text with one is scanned for up to three numbers. The table and the numbers
 * hold red in the high byte while TColor holds it in the low one, so those colours are swapped on
 * the way in and CouleurVersHtml swaps them back. The palette methods keep no result: they ask the
 * theme at each call when CouleursAuto is set, else they fall back on fixed colours or, in
 * AutoColor, on the colour received.
 */
#include "CommunProduits/Affichage/Dessin/Html/CouleursHtml.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

// The names are views on string literals, so they last as long as the program and can be handed
// out freely.
struct TCouleurNommee {
  StringView Nom;
  uint32_t Rgb;  // 0xRRGGBB
};

// In alphabetical order, so that the first name of a value is the one written.
constexpr TCouleurNommee kCouleursNommees[] = {
    {u"Aliceblue", 0xF0F8FF},
    {u"Antiquewhite", 0xFAEBD7},
    {u"Aqua", 0x00FFFF},
    {u"Aquamarine", 0x7FFFD4},
    {u"Azure", 0xF0FFFF},
    {u"Beige", 0xF5F5DC},
    {u"Bisque", 0xFFE4C4},
    {u"Black", 0x000000},
    {u"Blanchedalmond", 0xFFEBCD},
    {u"Blue", 0x0000FF},
    {u"Blueviolet", 0x8A2BE2},
    {u"Brown", 0xA52A2A},
    {u"Burlywood", 0xDEB887},
    {u"Cadetblue", 0x5F9EA0},
    {u"Chartreuse", 0x7FFF00},
    {u"Chocolate", 0xD2691E},
    {u"Coral", 0xFF7F50},
    {u"Cornflowerblue", 0x6495ED},
    {u"Cornsilk", 0xFFF8DC},
    {u"Crimson", 0xDC143C},
    {u"Cyan", 0x00FFFF},
    {u"Darkblue", 0x00008B},
    {u"Darkcyan", 0x008B8B},
    {u"Darkgoldenrod", 0xB8860B},
    {u"Darkgray", 0xA9A9A9},
    {u"Darkgreen", 0x006400},
    {u"Darkgrey", 0xA9A9A9},
    {u"Darkkhaki", 0xBDB76B},
    {u"Darkmagenta", 0x8B008B},
    {u"Darkolivegreen", 0x556B2F},
    {u"Darkorange", 0xFF8C00},
    {u"Darkorchid", 0x9932CC},
    {u"Darkred", 0x8B0000},
    {u"Darksalmon", 0xE9967A},
    {u"Darkseagreen", 0x8FBC8F},
    {u"Darkslateblue", 0x483D8B},
    {u"Darkslategray", 0x2F4F4F},
    {u"Darkslategrey", 0x2F4F4F},
    {u"Darkturquoise", 0x00CED1},
    {u"Darkviolet", 0x9400D3},
    {u"Deeppink", 0xFF1493},
    {u"Deepskyblue", 0x00BFFF},
    {u"Dimgray", 0x696969},
    {u"Dimgrey", 0x696969},
    {u"Dodgerblue", 0x1E90FF},
    {u"Firebrick", 0xB22222},
    {u"Floralwhite", 0xFFFAF0},
    {u"Forestgreen", 0x228B22},
    {u"Fuchsia", 0xFF00FF},
    {u"Gainsboro", 0xDCDCDC},
    {u"Ghostwhite", 0xF8F8FF},
    {u"Gold", 0xFFD700},
    {u"Goldenrod", 0xDAA520},
    {u"Gray", 0x808080},
    {u"Green", 0x008000},
    {u"Greenyellow", 0xADFF2F},
    {u"Grey", 0x808080},
    {u"Honeydew", 0xF0FFF0},
    {u"Hotpink", 0xFF69B4},
    {u"Indianred", 0xCD5C5C},
    {u"Indigo", 0x4B0082},
    {u"Ivory", 0xFFFFF0},
    {u"Khaki", 0xF0E68C},
    {u"Lavender", 0xE6E6FA},
    {u"Lavenderblush", 0xFFF0F5},
    {u"Lawngreen", 0x7CFC00},
    {u"Lemonchiffon", 0xFFFACD},
    {u"Lightblue", 0xADD8E6},
    {u"Lightcoral", 0xF08080},
    {u"Lightcyan", 0xE0FFFF},
    {u"Lightgoldenrodyellow", 0xFAFAD2},
    {u"Lightgray", 0xD3D3D3},
    {u"Lightgreen", 0x90EE90},
    {u"Lightgrey", 0xD3D3D3},
    {u"Lightpink", 0xFFB6C1},
    {u"Lightsalmon", 0xFFA07A},
    {u"Lightseagreen", 0x20B2AA},
    {u"Lightskyblue", 0x87CEFA},
    {u"Lightslategray", 0x778899},
    {u"Lightslategrey", 0x778899},
    {u"Lightsteelblue", 0xB0C4DE},
    {u"Lightyellow", 0xFFFFE0},
    {u"Lime", 0x00FF00},
    {u"Limegreen", 0x32CD32},
    {u"Linen", 0xFAF0E6},
    {u"Magenta", 0xFF00FF},
    {u"Maroon", 0x800000},
    {u"Mediumaquamarine", 0x66CDAA},
    {u"Mediumblue", 0x0000CD},
    {u"Mediumorchid", 0xBA55D3},
    {u"Mediumpurple", 0x9370DB},
    {u"Mediumseagreen", 0x3CB371},
    {u"Mediumslateblue", 0x7B68EE},
    {u"Mediumspringgreen", 0x00FA9A},
    {u"Mediumturquoise", 0x48D1CC},
    {u"Mediumvioletred", 0xC71585},
    {u"Midnightblue", 0x191970},
    {u"Mintcream", 0xF5FFFA},
    {u"Mistyrose", 0xFFE4E1},
    {u"Moccasin", 0xFFE4B5},
    {u"Navajowhite", 0xFFDEAD},
    {u"Navy", 0x000080},
    {u"Oldlace", 0xFDF5E6},
    {u"Olive", 0x808000},
    {u"Olivedrab", 0x6B8E23},
    {u"Orange", 0xFFA500},
    {u"Orangered", 0xFF4500},
    {u"Orchid", 0xDA70D6},
    {u"Palegoldenrod", 0xEEE8AA},
    {u"Palegreen", 0x98FB98},
    {u"Paleturquoise", 0xAFEEEE},
    {u"Palevioletred", 0xDB7093},
    {u"Papayawhip", 0xFFEFD5},
    {u"Peachpuff", 0xFFDAB9},
    {u"Peru", 0xCD853F},
    {u"Pink", 0xFFC0CB},
    {u"Plum", 0xDDA0DD},
    {u"Powderblue", 0xB0E0E6},
    {u"Purple", 0x800080},
    {u"Rebeccapurple", 0x663399},
    {u"Red", 0xFF0000},
    {u"Rosybrown", 0xBC8F8F},
    {u"Royalblue", 0x4169E1},
    {u"Saddlebrown", 0x8B4513},
    {u"Salmon", 0xFA8072},
    {u"Sandybrown", 0xF4A460},
    {u"Seagreen", 0x2E8B57},
    {u"Seashell", 0xFFF5EE},
    {u"Sienna", 0xA0522D},
    {u"Silver", 0xC0C0C0},
    {u"Skyblue", 0x87CEEB},
    {u"Slateblue", 0x6A5ACD},
    {u"Slategray", 0x708090},
    {u"Slategrey", 0x708090},
    {u"Snow", 0xFFFAFA},
    {u"Springgreen", 0x00FF7F},
    {u"Steelblue", 0x4682B4},
    {u"Tan", 0xD2B48C},
    {u"Teal", 0x008080},
    {u"Thistle", 0xD8BFD8},
    {u"Tomato", 0xFF6347},
    {u"Turquoise", 0x40E0D0},
    {u"Violet", 0xEE82EE},
    {u"Wheat", 0xF5DEB3},
    {u"White", 0xFFFFFF},
    {u"Whitesmoke", 0xF5F5F5},
    {u"Yellow", 0xFFFF00},
    {u"Yellowgreen", 0x9ACD32},
};

// Swaps the red and blue bytes and leaves green in place: 0xF0F8FF (Aliceblue) becomes 0xFFF8F0.
// Bits above the low 24 are dropped.
TColor DepuisRgb(uint32_t ARgb) {
  return static_cast<TColor>(((ARgb >> 16) & 0xFF) | (ARgb & 0xFF00) | ((ARgb & 0xFF) << 16));
}

// The sizes are compared first, so that most table entries are ruled out without lowercasing
// anything.
bool EgalSansCasse(StringView A, StringView B) {
  return A.size() == B.size() && MinusculesInvariantes(A) == MinusculesInvariantes(B);
}

// Scans the table from the top and leaves ACouleur untouched when no name matches.
bool ChercherNom(StringView ATexte, TColor& ACouleur) {
  // No name in the table begins with "cla", so cutting the prefix cannot spoil a plain name. The
  // text "cla" alone is kept whole and matches nothing.
  if (ATexte.size() > 3 && EgalSansCasse(ATexte.substr(0, 3), u"cla")) ATexte.remove_prefix(3);
  for (const TCouleurNommee& couleur : kCouleursNommees)
    if (EgalSansCasse(couleur.Nom, ATexte)) {
      ACouleur = DepuisRgb(couleur.Rgb);
      return true;
    }
  return false;
}

// Gives -1 for a character that is no digit in the base. The start value 99 lies above both bases
// in use, and a letter such as "a", worth 10, is refused in base 10 by the same test.
int ValeurChiffre(char16_t C, int ABase) {
  int valeur = 99;
  if (C >= u'0' && C <= u'9') valeur = C - u'0';
  if (C >= u'a' && C <= u'f') valeur = C - u'a' + 10;
  if (C >= u'A' && C <= u'F') valeur = C - u'A' + 10;
  return valeur < ABase ? valeur : -1;
}

// A 64-bit integer, decimal with an optional sign, or hexadecimal after "$" or "0x".
bool LireEntier64(StringView ATexte, uint64_t& AValeur) {
  bool negatif = false;
  if (!ATexte.empty() && (ATexte[0] == u'-' || ATexte[0] == u'+')) {
    negatif = ATexte[0] == u'-';
    ATexte.remove_prefix(1);
  }
  int base = 10;
  if (!ATexte.empty() && ATexte[0] == u'$') {
    // The prefix may follow a sign, so "-$10" is read as minus 16.
    base = 16;
    ATexte.remove_prefix(1);
  } else if (ATexte.size() > 2 && ATexte[0] == u'0' && (ATexte[1] == u'x' || ATexte[1] == u'X')) {
    base = 16;
    ATexte.remove_prefix(2);
  }
  // A sign or a "$" with nothing behind it is not a number. "0x" alone fails too: it is too short
  // for the prefix test and its "x" is no decimal digit.
  if (ATexte.empty()) return false;
  uint64_t valeur = 0;
  for (const char16_t c : ATexte) {
    const int chiffre = ValeurChiffre(c, base);
    // The limit is tested before multiplying, since an unsigned overflow would wrap silently and
    // give a wrong number instead of a failure.
    if (chiffre < 0 || valeur > (std::numeric_limits<uint64_t>::max() - chiffre) / base)
      return false;
    valeur = valeur * base + chiffre;
  }
  // A negative number is its two's complement in 64 bits: "-1" gives all bits set, which the
  // colour reader then masks to 0xFFFFFF, white.
  AValeur = negatif ? 0 - valeur : valeur;
  return true;
}

// Reads a name or a number, in that order. On failure ACouleur keeps what the caller put there.
bool LireCouleurSimple(StringView ATexte, TColor& ACouleur) {
  // Empty text counts as a successful read of black, so the caller's default does not apply to it.
  if (ATexte.empty()) {
    ACouleur = clBlack;
    return true;
  }
  String texte(ATexte);
  // Brings both hexadecimal marks to the "$" that LireEntier64 knows: "#FF0000" becomes "$FF0000".
  // Without a mark the digits are decimal, so "255" is 0x0000FF, blue.
  if (texte[0] == u'#' || texte[0] == u'x') texte[0] = u'$';
  if (ChercherNom(texte, ACouleur)) return true;
  uint64_t valeur = 0;
  if (!LireEntier64(texte, valeur)) return false;
  ACouleur = DepuisRgb(static_cast<uint32_t>(valeur & 0xFFFFFF));
  return true;
}

// One channel of the HSL conversion, as a function of the hue in turns: it climbs from AP to AQ
// over the first sixth, stays at AQ up to one half, falls back to AP by two thirds and stays
// there.
double TeinteVersComposante(double AP, double AQ, double AT) {
  // Brings the hue back into one turn, as the callers shift it by a third either way: -1/3 becomes
  // 2/3.
  AT -= std::floor(AT);
  if (AT < 1.0 / 6) return AP + (AQ - AP) * 6 * AT;
  if (AT < 0.5) return AQ;
  if (AT < 2.0 / 3) return AP + (AQ - AP) * (2.0 / 3 - AT) * 6;
  return AP;
}

// The clamp keeps a ratio beyond 0 to 1 from spilling into the neighbouring channel once shifted.
// Halves round up: 0.5 gives 127.5, hence 128.
uint32_t Octet(double AValeur) {
  return static_cast<uint32_t>(std::lround(std::clamp(AValeur, 0.0, 1.0) * 255));
}

// Takes the three values as ratios, the hue in turns. For hsl(120, 100%, 50%) the hue is 1/3, q is
// 1 and p is 0, so green gets 255 and the other two channels 0.
TColor HslVersCouleur(double ATeinte, double ASaturation, double ALuminosite) {
  // Without saturation the hue has no effect and the three channels are equal.
  if (ASaturation == 0) {
    const uint32_t gris = Octet(ALuminosite);
    return static_cast<TColor>(gris | gris << 8 | gris << 16);
  }
  const double q = ALuminosite < 0.5 ? ALuminosite * (1 + ASaturation)
                                     : ALuminosite + ASaturation - ALuminosite * ASaturation;
  const double p = 2 * ALuminosite - q;
  return static_cast<TColor>(Octet(TeinteVersComposante(p, q, ATeinte + 1.0 / 3)) |
                             Octet(TeinteVersComposante(p, q, ATeinte)) << 8 |
                             Octet(TeinteVersComposante(p, q, ATeinte - 1.0 / 3)) << 16);
}

}  // namespace

// Works on a local copy for plain text, so that ACouleur holds either ADefaut or a complete
// result.
bool ParseHtmlColor(StringView ATexte, TColor& ACouleur, TColor ADefaut) {
  ACouleur = ADefaut;
  const size_t parenthese = ATexte.find(u'(');
  if (parenthese == StringView::npos) {
    TColor couleur = ADefaut;
    if (!LireCouleurSimple(ATexte, couleur)) return false;
    ACouleur = couleur;
    return true;
  }
  // A function name takes three characters, so an earlier parenthesis cannot open one.
  if (parenthese < 3) return false;
  bool hsl = false;
  // The search respects case and accepts the function name anywhere in the text.
  size_t debut = ATexte.find(kFonctionsCouleur[0]);
  if (debut == StringView::npos) {
    debut = ATexte.find(kFonctionsCouleur[1]);
    if (debut == StringView::npos) return false;
    hsl = true;
  }
  // Wrapping keeps the low 8 bits exact; the double serves the hsl() ratios.
  uint64_t octets[3] = {0, 0, 0};
  double nombres[3] = {0, 0, 0};
  int lus = 0;
  uint64_t courant = 0;
  double courantReel = 0;
  bool dansNombre = false;
  // Starts right after the three letters of the name. Commas, spaces and "%" act as mere
  // separators: the first of them after a digit closes the number, as ")" does for the last one in
  // "rgb(10, 20, 30)".
  for (size_t i = debut + 3; i < ATexte.size() && lus < 3; ++i) {
    const char16_t c = ATexte[i];
    if (c >= u'0' && c <= u'9') {
      courant = courant * 10 + static_cast<uint64_t>(c - u'0');
      courantReel = courantReel * 10 + (c - u'0');
      dansNombre = true;
    } else if (dansNombre) {
      octets[lus] = courant;
      nombres[lus++] = courantReel;
      courant = 0;
      courantReel = 0;
      dansNombre = false;
    }
  }
  // Numbers that were not found stay 0, so "rgb(255)" is pure red. In rgb(), 300 keeps its low 8
  // bits and gives 44.
  if (hsl)
    ACouleur = HslVersCouleur(nombres[0] / 360, nombres[1] / 100, nombres[2] / 100);
  else
    ACouleur = static_cast<TColor>((octets[0] & 0xFF) | (octets[1] & 0xFF) << 8 |
                                   (octets[2] & 0xFF) << 16);
  return true;
}

// The result of the read can be ignored because a failed one has already put ADefaut in the
// colour.
void ParseColorAllSides(StringView ATexte, TBorderColors& ACouleurs, TColor ADefaut) {
  TColor couleur = ADefaut;
  ParseHtmlColor(ATexte, couleur, ADefaut);
  ACouleurs.fill(couleur);
}

String CouleurVersHtml(TColor ACouleur) {
  // Tested before ColorToRGB, since clNone stands for no colour and has no RGB value to write.
  if (ACouleur == clNone) return u"white";
  // Resolves system colours such as clWindowText to the value they have now.
  const auto rgb = static_cast<uint32_t>(ColorToRGB(ACouleur)) & 0xFFFFFF;
  const uint32_t rrggbb = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16);
  for (const TCouleurNommee& couleur : kCouleursNommees)
    if (couleur.Rgb == rrggbb) return String(couleur.Nom);
  // Room for "#", six digits and the final zero, which the string below leaves out.
  char hexa[8];
  std::snprintf(hexa, sizeof hexa, "#%06X", rrggbb);
  return String(hexa, hexa + 7);
}

// The cases are TColor values, red in the low byte: 0x0000FF is red and 0xFF0000 blue. They match
// exactly, so other shades pass on to the tests below.
TColor TPaletteHtml::AutoColor(TColor AColor, bool ASelected) const {
  if (!CouleursAuto) return AColor;
  switch (AColor) {
    case 0x0000FF:
      return GetCouleurRouge(ASelected);
    case 0x008000:
      return GetCouleurVerte(ASelected);
    case 0xFF0000:
      return GetCouleurBleue(ASelected);
    default:
      break;
  }
  // Comes after the switch, because red, green and blue have selected variants of their own while
  // any other colour gives way to the selection's text colour.
  if (ASelected) return GetCouleurTexteSelection();
  // System colours are compared by their constant, unresolved, so a plain RGB value equal to the
  // current window text is not caught here.
  if (AColor == clBlack || AColor == clNone || AColor == clWindowText) return GetCouleurTexte(true);
  if (AColor == 0xD25214) return EstModeSombre() ? 0xEF8958 : 0xD25214;
  if (AColor == clGrayText) return GetCouleurCadre();
  return AColor;
}

TColor TPaletteHtml::GetBackgroundColor() const {
  return CouleursAuto ? GetCouleurBlanche() : clWhite;
}

TColor TPaletteHtml::GetDisabledFrameColor() const {
  return CouleursAuto ? GetCouleurCadre() : 0x808080;
}

TColor TPaletteHtml::GetDisabledFontColor() const {
  return CouleursAuto ? GetCouleurTexte(false) : clGrayText;
}

// The same two greys as GetChipFrameColor, exchanged in dark mode; change both methods together to
// keep frame and background distinct.
TColor TPaletteHtml::GetChipBackColor() const {
  return CouleursAuto && EstModeSombre() ? 0x767679 : 0xC0C0C0;
}

TColor TPaletteHtml::GetChipFrameColor() const {
  return CouleursAuto && EstModeSombre() ? 0xC0C0C0 : 0x767679;
}

// The classic palette gives black even when the theme is dark.
TColor TPaletteHtml::GetSelectTextColor() const {
  return CouleursAuto && EstModeSombre() ? clWhite : clBlack;
}
