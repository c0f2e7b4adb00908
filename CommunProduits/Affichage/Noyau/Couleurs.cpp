/*
 * Converts colours to text and back through one table of constant names, with a number as the
 * fallback. Both directions scan the table from the top, so its order decides which name is
 * written for a shared value. What ColorToString writes, StringToColor reads back to the same
 * value, although an alias may come back under another name: "clDkGray" is read as 0x808080 and
 * written as "clGray".
 */
#include "CommunProduits/Affichage/Noyau/Couleurs.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <string>

#include "CommunProduits/Base/Exception.h"

namespace {

struct TNomCouleur {
  TColor Couleur;
  const char* Nom;
};

// Where two names share a value (clGray and clDkGray), the first is the one written.
constexpr TNomCouleur kNoms[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
    {clLtGray, "clLtGray"},
    {clDkGray, "clDkGray"},
};

// Folds the case of ASCII letters only and needs both texts to end together. Against "clBlue",
// "CLBLUE" matches, "clBlu" stops at index 5 and "clBlue2" fails the final length test.
bool MemeNom(StringView ATexte, const char* ANom) {
  size_t i = 0;
  for (; ANom[i] != 0; ++i) {
    if (i == ATexte.size()) return false;
    const char16_t a = ATexte[i];
    const char b = ANom[i];
    const auto minuscule = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
    if (minuscule(a) != minuscule(static_cast<char16_t>(b))) return false;
  }
  return i == ATexte.size();
}

}  // namespace

// AIdent is left untouched when no name matches.
bool ColorToIdent(TColor AColor, String& AIdent) {
  for (const TNomCouleur& nom : kNoms)
    if (nom.Couleur == AColor) {
      AIdent = DepuisLatin1(nom.Nom);
      return true;
    }
  return false;
}

bool IdentToColor(StringView AIdent, TColor& AColor) {
  for (const TNomCouleur& nom : kNoms)
    if (MemeNom(AIdent, nom.Nom)) {
      AColor = nom.Couleur;
      return true;
    }
  return false;
}

String ColorToString(TColor AColor) {
  String texte;
  if (ColorToIdent(AColor, texte)) return texte;
  static constexpr char kChiffres[] = "0123456789ABCDEF";
  texte = u"$";
  // Taken as unsigned so that the shifts bring in zeros for system colours too. Shifts from 28
  // down to 0 give eight digits, leading zeros kept: 0x123456 becomes "$00123456".
  const auto valeur = static_cast<uint32_t>(AColor);
  for (int decalage = 28; decalage >= 0; decalage -= 4)
    texte += static_cast<char16_t>(kChiffres[(valeur >> decalage) & 0xF]);
  return texte;
}

TColor StringToColor(StringView ATexte) {
  TColor couleur = 0;
  if (IdentToColor(ATexte, couleur)) return couleur;
  // Another character than ASCII fails the number's reading below.
  std::string ascii;
  // The '?' is a digit in neither base, so it stops the reading and the text is refused.
  for (const char16_t c : ATexte) ascii += c < 0x80 ? static_cast<char>(c) : '?';
  const bool hexa = !ascii.empty() && ascii[0] == '$';
  const char* debut = ascii.data() + (hexa ? 1 : 0);
  const char* fin = ascii.data() + ascii.size();
  // Refuses an empty text and a lone "$".
  bool valide = debut != fin;
  if (valide && hexa) {
    // Read as unsigned because system colours exceed the signed range: "$FF00000F" is accepted and
    // its bits become clBtnFace. A sign after the "$" is refused.
    uint32_t valeur = 0;
    const auto [fait, erreur] = std::from_chars(debut, fin, valeur, 16);
    // The whole text must be consumed: "$12G" stops at the G and fails, and "$1FFFFFFFF" fails as
    // out of range.
    valide = erreur == std::errc() && fait == fin;
    couleur = static_cast<TColor>(valeur);
  } else if (valide) {
    // Signed here, so a system colour in decimal is negative: "-16777201" gives clBtnFace, while
    // "4278190095", the same bits unsigned, is out of range.
    int32_t valeur = 0;
    const auto [fait, erreur] = std::from_chars(debut, fin, valeur, 10);
    valide = erreur == std::errc() && fait == fin;
    couleur = valeur;
  }
  if (!valide) throw EConvertError(u"'" + String(ATexte) + u"' n'est pas une couleur valide");
  return couleur;
}
