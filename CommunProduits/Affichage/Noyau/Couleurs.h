#pragma once

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Declarations/CouleursSysteme.h"

// The toolkit's colours: 0x00BBGGRR, a system colour (0xFF0000nn, nn its index), clNone or
// clDefault.
using TColor = TypeCouleur;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// The system colours by their index.
inline constexpr TColor CouleurSysteme(int AIndex) {
  return static_cast<TColor>(0xFF000000u | static_cast<unsigned>(AIndex));
}
inline constexpr TColor clScrollBar = CouleurSysteme(0);
inline constexpr TColor clBackground = CouleurSysteme(1);
inline constexpr TColor clActiveCaption = CouleurSysteme(2);
inline constexpr TColor clInactiveCaption = CouleurSysteme(3);
inline constexpr TColor clMenu = CouleurSysteme(4);
inline constexpr TColor clWindow = CouleurSysteme(5);
inline constexpr TColor clWindowFrame = CouleurSysteme(6);
inline constexpr TColor clMenuText = CouleurSysteme(7);
inline constexpr TColor clWindowText = CouleurSysteme(8);
inline constexpr TColor clCaptionText = CouleurSysteme(9);
inline constexpr TColor clActiveBorder = CouleurSysteme(10);
inline constexpr TColor clInactiveBorder = CouleurSysteme(11);
inline constexpr TColor clAppWorkSpace = CouleurSysteme(12);
inline constexpr TColor clHighlight = CouleurSysteme(13);
inline constexpr TColor clHighlightText = CouleurSysteme(14);
inline constexpr TColor clBtnFace = CouleurSysteme(15);
inline constexpr TColor clBtnShadow = CouleurSysteme(16);
inline constexpr TColor clGrayText = CouleurSysteme(17);
inline constexpr TColor clBtnText = CouleurSysteme(18);
inline constexpr TColor clInactiveCaptionText = CouleurSysteme(19);
inline constexpr TColor clBtnHighlight = CouleurSysteme(20);
inline constexpr TColor cl3DDkShadow = CouleurSysteme(21);
inline constexpr TColor cl3DLight = CouleurSysteme(22);
inline constexpr TColor clInfoText = CouleurSysteme(23);
inline constexpr TColor clInfoBk = CouleurSysteme(24);
inline constexpr TColor clHotLight = CouleurSysteme(26);
inline constexpr TColor clGradientActiveCaption = CouleurSysteme(27);
inline constexpr TColor clGradientInactiveCaption = CouleurSysteme(28);
inline constexpr TColor clMenuHighlight = CouleurSysteme(29);
inline constexpr TColor clMenuBar = CouleurSysteme(30);

// A colour's constant name ("clBtnFace"); false when it has none.
bool ColorToIdent(TColor AColor, String& AIdent);
// The colour of a constant name, ignoring case; false when the name is not one.
bool IdentToColor(StringView AIdent, TColor& AColor);
// The constant name, else "$" and eight upper-case hexadecimal digits.
String ColorToString(TColor AColor);
// A constant name, a "$" hexadecimal or a decimal number; raises EConvertError otherwise.
TColor StringToColor(StringView ATexte);
// The RGB value of a system colour; any other colour unchanged.
inline TColor ColorToRGB(TColor AColor) { return CouleurEnRGB(AColor); }
