/*
 * Reads the attributes of a tag and its CSS declarations into the fields of a THtmlContent.
 * ReadAttributes finds each known name and passes its value to ScanAttributeValue, which cuts a
 * style into declarations and hands every piece to DecodeAttribute; DecodeCssProperty sets the
 * fields for one property code. The Parse methods beneath it turn text into numbers, units, styles
 * and colours, and many leave their output alone when the text does not fit, so a field keeps its
 * earlier value. A table under a mutex, apart from the nodes, links numbers to object pointers so
 * that markup can refer to an object.
 */
#include "CommunProduits/Affichage/Dessin/Html/DecodageHtml.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

#include "CommunProduits/Affichage/Dessin/Html/ContexteHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/CouleursHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/NoeudHtml.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"

namespace {

// Computed once, at the first call. The table must not be empty, since the result of max_element
// is dereferenced.
size_t LongueurMaxAttribut() {
  static const size_t longueur =
      std::max_element(kAttributsHtml.begin(), kAttributsHtml.end(),
                       [](StringView A, StringView B) { return A.size() < B.size(); })
          ->size();
  return longueur;
}

// The characters that end an attribute name. A quote is not among them.
bool EstArretNom(char16_t C) {
  return C == u'\0' || C == u' ' || C == u'/' || C == u'=' || C == u'>';
}

// The attributes that count when they stand without a value; any other bare name is passed over.
bool EstAttributDrapeau(int32_t ACode) {
  switch (ACode) {
    case atChecked:
    case atDisabled:
    case atReadOnly:
    case atHidden:
    case atPlimDtrFr:
    case atPlimBlcDs:
    case atFFPlimDtr:
    case atOverrideFtSize:
      return true;
    default:
      return false;
  }
}

bool EstChiffreAscii(char16_t C) { return C >= u'0' && C <= u'9'; }

// The items between spaces, empty ones included.
std::vector<StringView> Decouper(StringView ATexte) {
  // The items are views on ATexte, which must outlive them. The loop runs one step past the end to
  // close the last item, so empty text gives one empty item and the result is never empty.
  std::vector<StringView> elements;
  size_t debut = 0;
  for (size_t i = 0; i <= ATexte.size(); ++i)
    if (i == ATexte.size() || ATexte[i] == u' ') {
      elements.push_back(ATexte.substr(debut, i - debut));
      debut = i + 1;
    }
  return elements;
}

// Verrou guards both the map and the counter. The pointers are not owned: removing an entry frees
// nothing.
struct TRegistreObjets {
  std::mutex Verrou;
  std::map<int64_t, void*> Objets;
  int64_t Dernier = 0;
};

// A local static is built at first use, under the language's own protection against concurrent
// initialisation.
TRegistreObjets& Registre() {
  static TRegistreObjets registre;
  return registre;
}

// The sides of the single-side properties, in their order: left, top, right, bottom.
TypeBorder CoteCss(int32_t ARang) {
  static constexpr std::array<TypeBorder, 4> kCotes{bLeft, bTop, bRight, bBottom};
  return kCotes[static_cast<size_t>(ARang)];
}

// Returns the field itself, so that ParseLength can write straight into the rectangle.
int32_t& CotePourCent(TRect& ACotes, TypeBorder ACote) {
  switch (ACote) {
    case bTop:
      return ACotes.Top;
    case bRight:
      return ACotes.Right;
    case bBottom:
      return ACotes.Bottom;
    default:
      return ACotes.Left;
  }
}

// The position in the table becomes the enumeration value, so table and enumeration must keep the
// same order. An unknown word leaves AChamp as it was.
template <class T, size_t N>
bool MotCle(const std::array<StringView, N>& ATable, StringView AValeur, T& AChamp) {
  const int32_t index = IndexMotCle(ATable, AValeur);
  if (index < 0) return false;
  AChamp = static_cast<T>(index);
  return true;
}

}  // namespace

// Lowercases the value in place when the property is known, which lets the keyword tables be
// searched directly; the value of an unknown property keeps its case.
int32_t ProprieteCss(StringView ANom, String& AValeur) {
  const int32_t code = IndexMotCle(kProprietesCss, ANom);
  if (code >= 0) AValeur = MinusculesInvariantes(AValeur);
  return code;
}

// Returns the number of steps taken, the lengths of the values included, as a measure of the work
// done.
int64_t ReadAttributes(THtmlContent& ANode, StringView ATexte) {
  const size_t n = ATexte.size();
  // The next stop of a name from each position, so that no position starts a scan of its own.
  std::vector<uint32_t> prochainArret(n + 1, static_cast<uint32_t>(n));
  // Filled from the end, so that each position copies the answer of the next one unless it is a
  // stop itself. With id="a" positions 0 to 2 all hold 2, the place of "=".
  for (size_t i = n; i-- > 0;)
    prochainArret[i] = EstArretNom(ATexte[i]) ? static_cast<uint32_t>(i) : prochainArret[i + 1];

  int64_t pas = 0;
  size_t i = 0;
  while (i < n) {
    ++pas;
    if (ATexte[i] == u' ') {
      ++i;
      continue;
    }
    const size_t fin = prochainArret[i];
    int32_t code = -1;
    // A longer word cannot be an attribute. Skipping it here avoids copying and lowercasing the
    // rest of a long word from each of its positions.
    if (fin - i <= LongueurMaxAttribut())
      code = IndexMotCle(kAttributsHtml, MinusculesInvariantes(ATexte.substr(i, fin - i)));
    // Moves on by one character, not to the next stop, so a known name that ends a longer unknown
    // word is still found.
    if (code < 0) {
      ++i;
      continue;
    }
    // A name that runs to the end of the text, with no stop behind it, is not decoded.
    if (fin >= n) break;
    const char16_t suivant = ATexte[fin];
    if (suivant == u'=') {
      // A value must open with a double quote right after "="; otherwise the reading ends here.
      if (fin + 1 >= n || ATexte[fin + 1] != u'"') break;
      const size_t debutValeur = fin + 2;
      // A missing closing quote gives npos, which min turns into the end of the text. For id="a1"
      // the value starts at 4 and ends at 6, and the scan resumes at 7, past the quote.
      const size_t finValeur = std::min(ATexte.find(u'"', debutValeur), n);
      pas += static_cast<int64_t>(finValeur - debutValeur);
      ScanAttributeValue(ANode, code, ATexte.substr(debutValeur, finValeur - debutValeur));
      i = finValeur + 1;
      continue;
    }
    // A slash counts as the end of the tag when ">" follows it directly.
    const bool drapeau = suivant == u' ' || suivant == u'>' ||
                         (suivant == u'/' && fin + 1 < n && ATexte[fin + 1] == u'>');
    if (drapeau && EstAttributDrapeau(code)) ANode.DecodeAttribute({}, code, {});
    i = fin;
  }
  return pas;
}

// Leading spaces are cut from values, trailing ones are kept. In a style, "color: red; width:10px"
// gives two calls, color with "red" and width with "10px".
void ScanAttributeValue(THtmlContent& ANode, int32_t ACode, StringView AValeur) {
  if (ACode != atStyle) {
    const size_t debut = AValeur.find_first_not_of(u' ');
    ANode.DecodeAttribute({}, ACode, debut == StringView::npos ? StringView() : AValeur.substr(debut));
    return;
  }
  size_t i = 0;
  while (i < AValeur.size()) {
    const size_t deuxPoints = AValeur.find(u':', i);
    // What remains has no colon, hence no further declaration.
    if (deuxPoints == StringView::npos) return;
    const String nom = MinusculesInvariantes(Rogner(AValeur.substr(i, deuxPoints - i)));
    size_t debut = deuxPoints + 1;
    while (debut < AValeur.size() && AValeur[debut] == u' ') ++debut;
    // The last declaration may do without its semicolon. A colon inside a value does no harm, as
    // the next search starts after the semicolon.
    const size_t fin = std::min(AValeur.find(u';', debut), AValeur.size());
    ANode.DecodeAttribute(nom, atStyle, AValeur.substr(debut, fin - debut));
    i = fin + 1;
  }
}

// Numbers start at 1 and are not reused, so a stale one finds nothing instead of another object.
// The caller must withdraw the number before the object is destroyed.
int64_t EnregistrerObjetHtml(void* AObjet) {
  TRegistreObjets& registre = Registre();
  const std::lock_guard verrou(registre.Verrou);
  registre.Objets.emplace(++registre.Dernier, AObjet);
  return registre.Dernier;
}

// An unknown number, or one already withdrawn, is ignored.
void RetirerObjetHtml(int64_t ANumero) {
  TRegistreObjets& registre = Registre();
  const std::lock_guard verrou(registre.Verrou);
  registre.Objets.erase(ANumero);
}

// The lock covers the lookup and not the use of the object afterwards; its owner must keep it
// alive meanwhile.
void* ObjetHtml(int64_t ANumero) {
  TRegistreObjets& registre = Registre();
  const std::lock_guard verrou(registre.Verrou);
  const auto objet = registre.Objets.find(ANumero);
  return objet == registre.Objets.end() ? nullptr : objet->second;
}

// Reads the leading whole number and ignores what follows, except "%", which takes that share of
// AScale: "50%" with 200 gives 100. With a scale of 100 the percentage comes back as it is, with 0
// it gives 0.
int32_t THtmlContent::ParseInteger(StringView AText, int32_t AScale) const {
  size_t i = 0;
  while (i < AText.size() && AText[i] == u' ') ++i;
  const size_t debut = i;
  bool negatif = false;
  if (i < AText.size() && (AText[i] == u'-' || AText[i] == u'+')) negatif = AText[i++] == u'-';
  int64_t valeur = 0;
  while (i < AText.size() && EstChiffreAscii(AText[i])) {
    const int64_t suivant = valeur * 10 + (AText[i] - u'0');
    // Stops before the value passes INT32_MAX, so it can be narrowed and negated below.
    if (suivant > INT32_MAX) break;
    valeur = suivant;
    ++i;
  }
  // Tells a real number from a lone sign, which gives 0.
  const bool aDesChiffres = i > debut && EstChiffreAscii(AText[i - 1]);
  if (i == AText.size()) return aDesChiffres ? static_cast<int32_t>(negatif ? -valeur : valeur) : 0;
  if (i == 0) return 0;
  int32_t resultat = static_cast<int32_t>(valeur);
  if (AText[i] == u'%') resultat = MulDiv(static_cast<int32_t>(valeur), AScale, 100);
  return AText.front() == u'-' ? -resultat : resultat;
}

// The size without its sign: "-3" gives 3, and a percentage gives 0 because the scale is 0.
// INT32_MIN has no positive counterpart, hence its own case.
int32_t THtmlContent::ParseCount(StringView AText) const {
  const int32_t valeur = ParseInteger(AText, 0);
  return valeur == INT32_MIN ? INT32_MAX : std::abs(valeur);
}

// The unit is all that follows the last digit and must match exactly: "1.5pt" is in points, while
// "12 px" with its space has no known unit.
TypeParamUnit THtmlContent::ParseUnit(StringView AText) const {
  size_t dernier = StringView::npos;
  for (size_t i = 0; i < AText.size(); ++i)
    if (EstChiffreAscii(AText[i])) dernier = i;
  if (dernier == StringView::npos) return puNotDefined;
  const String unite = MinusculesInvariantes(AText.substr(dernier + 1));
  if (unite == u"pt") return puPt;
  if (unite == u"px") return puPx;
  if (unite == u"%") return puPerCent;
  return puNotDefined;
}

// Writes APixels or APerCent according to the unit and leaves the other one alone, so callers set
// both beforehand. At a ratio of 1, "12pt" gives 12 * 96 / 72 = 16 pixels; fractions are cut, so
// "10pt" gives 13.
TypeParamUnit THtmlContent::ParseLength(StringView AText, int32_t& APixels, int32_t& APerCent,
                                        bool AUnitlessAsPixels) const {
  const double ratio = FDocument != nullptr ? FDocument->CnvsFontRatio() : 1.0;
  const TypeParamUnit unite = ParseUnit(AText);
  switch (unite) {
    case puPt:
      APixels = static_cast<int32_t>(std::trunc(ParseInteger(AText, 100) * ratio * 96 / 72));
      break;
    case puPx:
      APixels = static_cast<int32_t>(std::trunc(ParseInteger(AText, 100) * ratio));
      break;
    case puPerCent:
      APerCent = ParseInteger(AText, 100);
      break;
    case puNotDefined:
      // A bare number is taken as it stands, without the font ratio.
      if (AUnitlessAsPixels) APixels = ParseInteger(AText, 100);
      break;
  }
  return unite;
}

// Accepts a comma as the decimal mark, so "1,5" is 1.5. Unreadable and infinite values give 0.
double THtmlContent::ParseFactor(StringView AText) const {
  String texte(Rogner(AText));
  std::replace(texte.begin(), texte.end(), u',', u'.');
  double valeur = 0;
  return TryTexteEnReel(texte, valeur) && std::isfinite(valeur) ? valeur : 0;
}

bool THtmlContent::ParseBorderStyle(StringView AText, TPenStyle& AStyle) const {
  // One pen for each word of kStylesBordure, in the same order; a word added there needs its pen
  // here.
  static constexpr std::array<TPenStyle, 10> kStylos{psDot,   psDash,  psSolid, psSolid, psSolid,
                                                     psSolid, psSolid, psSolid, psClear, psClear};
  const int32_t index = IndexMotCle(kStylesBordure, AText);
  if (index < 0) return false;
  AStyle = kStylos[static_cast<size_t>(index)];
  return true;
}

// The items come in CSS order: top, right, bottom, left. A single one serves the four sides.
bool THtmlContent::ParseBoxSides(StringView AText, TBorderPixels& APixels,
                                 TRect& APerCent) const {
  APixels.fill(0);
  APerCent = TRect{};
  const std::vector<StringView> elements = Decouper(AText);
  std::array<int32_t, 4> pixels{}, pourCent{};
  for (size_t i = 0; i < std::min<size_t>(elements.size(), 4); ++i)
    ParseLength(elements[i], pixels[i], pourCent[i], true);
  if (elements.size() == 1) {
    pixels.fill(pixels[0]);
    pourCent.fill(pourCent[0]);
  }
  APixels = PixelsBordures(pixels[0], pixels[1], pixels[2], pixels[3]);
  // TRect takes left, top, right, bottom, hence the shifted indexes.
  APerCent = TRect{pourCent[3], pourCent[0], pourCent[1], pourCent[2]};
  return !elements.empty();
}

// Width, style and colour may come in any order; the first item that starts with a digit is the
// width. Without one the method returns false before writing to any output.
bool THtmlContent::ParseBorderSide(StringView AText, int32_t& AWidth, TPenStyle& AStyle,
                                   TColor& AColor) const {
  std::vector<String> elements;
  for (const StringView element : Decouper(AText)) elements.emplace_back(element);
  if (elements.size() == 1) elements[0] = MinusculesInvariantes(elements[0]);
  const auto largeur = std::find_if(elements.begin(), elements.end(), [](const String& E) {
    return !E.empty() && EstChiffreAscii(E.front());
  });
  if (largeur == elements.end()) return false;
  int32_t pourCent = 0;
  ParseLength(*largeur, AWidth, pourCent, false);
  // Removed so that a bare number is not read again below as a decimal colour.
  elements.erase(largeur);
  AStyle = psSolid;
  for (auto element = elements.begin(); element != elements.end(); ++element)
    if (!element->empty() && ParseBorderStyle(*element, AStyle)) {
      elements.erase(element);
      // The erase has invalidated the iterator, so the loop must end here.
      break;
    }
  AColor = GetCouleurTrait();
  // The line colour set above stays when no item is left. An item that is no colour replaces it
  // with clNone, since ParseHtmlColor writes its default on failure.
  for (const String& element : elements)
    if (!element.empty() && ParseHtmlColor(element, AColor, clNone)) break;
  return true;
}

bool THtmlContent::ParseBorderShorthand(StringView AText, TBorderPixels& APixels,
                                        TBorderStyles& AStyles, TBorderColors& AColors) const {
  // A width in per cent or without unit gives no border.
  int32_t largeur = 0;
  TPenStyle style = psClear;
  TColor couleur = clNone;
  // ParseLength does not touch largeur for such widths, which is why it has to start at 0.
  const bool lu = ParseBorderSide(AText, largeur, style, couleur);
  if (!lu) largeur = 0, style = psClear, couleur = clNone;
  APixels.fill(largeur);
  AStyles.fill(style);
  AColors.fill(couleur);
  return lu;
}

// True means that the property is known, not that its value could be read.
bool THtmlContent::DecodeCssProperty(int32_t ACode, StringView AValue) {
  int32_t pourCent = 0;
  TRect pourCents{};
  switch (ACode) {
    case cssFontFamily: {
      String nom(AValue);
      // "'Segoe UI', Arial" gives "Segoe UI": the quotes go first, then all from the first comma
      // on.
      std::erase(nom, u'\'');
      FftName = nom.substr(0, nom.find(u','));
      break;
    }
    case cssFontSize: {
      ResolveStyles();
      const int32_t index = IndexMotCle(kTaillesPolice, AValue);
      if (index >= 0 && index <= 6) {
        // The seven absolute sizes give steps from -2 to 4, with the third word at 0. The two
        // relative words below move the step already held.
        FDeltaFtSize = index - 2;
      } else if (index == 7 || index == 8) {
        FDeltaFtSize += index == 7 ? -1 : 1;
      } else if (index < 0) {
        int32_t pixels = 0;
        const TypeParamUnit unite = ParseLength(AValue, pixels, pourCent, false);
        // Points are stored as written, pixels after scaling by the font ratio; FFtUnit tells
        // which of the two FftSize holds.
        if (unite == puPt) FftSize = ParseCount(AValue);
        if (unite == puPx) FftSize = pixels;
        FFtUnit = unite == puPt || unite == puPx ? unite : puNotDefined;
      }
      break;
    }
    case cssFontStyle:
      if (MotCle(kStylesPolice, AValue, FFontStyle)) {
        if (FFontStyle == ftsItalic || FFontStyle == ftsOblique) FftStyles |= fsItalic;
        if (FFontStyle == ftsNormal || FFontStyle == ftsNone)
          FftStyles &= static_cast<TFontStyles>(~fsItalic);
      }
      break;
    case cssFontWeight: {
      if (MotCle(kGraisPolice, AValue, FFontWeight)) {
        if (FFontWeight == fwBold || FFontWeight == fwBolder) FftStyles |= fsBold;
        if (FFontWeight == fwNormal || FFontWeight == fwLighter)
          FftStyles &= static_cast<TFontStyles>(~fsBold);
        break;
      }
      int32_t poids = 0;
      // Reached when the value is no keyword: 400 and below are normal, anything above is bold.
      if (!TryTexteEnEntier32(AValue, poids)) break;
      FFontWeight = poids > 400 ? fwBold : fwNormal;
      if (poids > 400)
        FftStyles |= fsBold;
      else
        FftStyles &= static_cast<TFontStyles>(~fsBold);
      break;
    }
    case cssTextDecoration: {
      const int32_t index = IndexMotCle(kDecorationsTexte, AValue);
      if (index == 0) {
        // FTextDeco has one bit per word. The first word resets it to bit 0 alone; the others
        // clear that bit and add their own, so words 1 and 2 in turn give 2 and then 6.
        FTextDeco = 1;
      } else if (index > 0) {
        if (index == 1) FftStyles |= fsUnderline;
        if (index == 2) FftStyles |= fsStrikeOut;
        if (index == 3) FftStyles &= static_cast<TFontStyles>(~(fsUnderline | fsStrikeOut));
        FTextDeco = static_cast<uint8_t>((FTextDeco & ~1u) | (1u << index));
      }
      break;
    }
    case cssTextAlign:
      MotCle(kAlignementsTexte, AValue, FHAlign);
      break;
    case cssVerticalAlign:
      MotCle(kAlignementsVerticaux, AValue, FVAlign);
      break;
    case cssColor:
      ParseHtmlColor(AValue, FColors[fcsFont],
                     FDocument != nullptr ? FDocument->Racine().GetColorFont() : clNone);
      break;
    case cssBackgroundColor:
      ParseHtmlColor(AValue, FColors[fcsBkg], clNone);
      break;
    case cssWidth:
    case cssHeight: {
      int32_t& pixels = ACode == cssWidth ? FWidth : FHeight;
      int32_t& cent = ACode == cssWidth ? FWidthPerCent : FHeightPerCent;
      ParseLength(AValue, pixels, cent, false);
      // Negative sizes become 0. A number without a unit changes nothing here.
      pixels = std::max(0, pixels);
      cent = std::max(0, cent);
      break;
    }
    case cssBorderWidth:
      ParseBoxSides(AValue, FBorderPixels, pourCents);
      break;
    case cssBorderStyle: {
      TPenStyle style = psSolid;
      if (ParseBorderStyle(AValue, style)) FBorderStyles.fill(style);
      break;
    }
    case cssBorderColor:
      ParseColorAllSides(AValue, FBorderColors, GetCouleurTrait());
      break;
    case cssBorderRadius:
      // A percentage leaves its bare figure as the radius: "50%" gives 50.
      if (ParseLength(AValue, FBorderRadius, pourCent, true) == puPerCent) FBorderRadius = pourCent;
      break;
    case cssOutlineWidth:
      ParseBoxSides(AValue, FOutlinePixels, pourCents);
      break;
    case cssOutlineStyle:
      ParseBorderStyle(AValue, FOutlineStyles[bTop]);
      break;
    case cssOutlineColor:
      ParseColorAllSides(AValue, FOutlineColors, GetCouleurTrait());
      break;
    case cssOutline:
      ParseBorderShorthand(AValue, FOutlinePixels, FOutlineStyles, FOutlineColors);
      break;
    case cssMargin:
      ParseBoxSides(AValue, FMarginPixels, FMarginPerCent);
      break;
    case cssMarginLeft:
    case cssMarginTop:
    case cssMarginRight:
    case cssMarginBottom: {
      const TypeBorder cote = CoteCss(ACode - cssMarginLeft);
      ParseLength(AValue, FMarginPixels[cote], CotePourCent(FMarginPerCent, cote), true);
      break;
    }
    case cssBorder:
      ParseBorderShorthand(AValue, FBorderPixels, FBorderStyles, FBorderColors);
      break;
    case cssBorderLeft:
    case cssBorderTop:
    case cssBorderRight:
    case cssBorderBottom: {
      const TypeBorder cote = CoteCss(ACode - cssBorderLeft);
      ParseBorderSide(AValue, FBorderPixels[cote], FBorderStyles[cote], FBorderColors[cote]);
      break;
    }
    case cssPadding:
      ParseBoxSides(AValue, FPaddingPixels, FPaddingPerCent);
      break;
    case cssPaddingLeft:
    case cssPaddingTop:
    case cssPaddingRight:
    case cssPaddingBottom: {
      const TypeBorder cote = CoteCss(ACode - cssPaddingLeft);
      ParseLength(AValue, FPaddingPixels[cote], CotePourCent(FPaddingPerCent, cote), true);
      break;
    }
    case cssTextShadow: {
      // Found anywhere in the value, the word turns the shadow off; size and colour keep their
      // values.
      if (AValue.find(u"none") != StringView::npos) {
        FShadowText = SetOff;
        break;
      }
      FShadowText = SetOn;
      // Each part runs to the next space; the part ending the value loses its last character.
      std::array<StringView, 3> parties{};
      size_t debut = 0;
      for (StringView& partie : parties) {
        if (debut >= AValue.size()) break;
        const size_t espace = AValue.find(u' ', debut);
        const size_t fin = espace == StringView::npos ? AValue.size() - 1 : espace;
        partie = AValue.substr(debut, fin - debut);
        debut = fin + 1;
      }
      FShadowSize = TSize{ParseInteger(parties[0], 0), ParseInteger(parties[1], 0)};
      // A missing third part is empty text, which reads as black.
      ParseHtmlColor(Rogner(parties[2]), FShadowClr, clBlack);
      break;
    }
    case cssOverflow:
      MotCle(kDebordements, AValue, FOverflowAttribute);
      break;
    case cssTextOverflow:
      MotCle(kDebordementsTexte, AValue, FTxtOverflowAttribute);
      break;
    case cssWhiteSpace:
      MotCle(kEspacesBlancs, AValue, FWhiteSpace);
      break;
    default:
      return false;
  }
  // Reached by each known property, even when an unreadable value left the fields unchanged.
  return true;
}

// Acts on the code alone; codes without a case are ignored.
void THtmlContent::DecodeAttribute(StringView, int32_t ACode, StringView AValue) {
  switch (ACode) {
    case atId:
      FId = AValue;
      break;
    case atTObject:
      // The value is the registered number in hexadecimal without a prefix. A number that is not
      // in the table gives a null pointer.
      FNodeData = ObjetHtml(TexteEnEntier64(u"$" + String(AValue)));
      break;
    case atBorder: {
      const int32_t largeur = ParseCount(AValue);
      // Zero and percentages, which ParseCount reads as 0, leave the border as it is.
      if (largeur <= 0) break;
      const double ratio = FDocument != nullptr ? FDocument->CnvsFontRatio() : 1.0;
      SetBorderWidths(static_cast<int32_t>(std::trunc(largeur * ratio)));
      FBorderStyles.fill(psSolid);
      FBorderColors.fill(GetCouleurTrait());
      break;
    }
    case atTitle:
      FTitle = AValue;
      break;
    case atClass:
      FClass = AValue;
      // Called at once, so attributes that come later in the tag are applied on top of what the
      // handler set.
      if (FDocument != nullptr && FDocument->OnDecodeClass) FDocument->OnDecodeClass(FClass, *this);
      break;
    case atOnClick:
      FOnClick = AValue;
      break;
    case atOnMouseOver:
      FOnMouseOver = AValue;
      break;
    case atOnMouseOut:
      FOnMouseOut = AValue;
      break;
    case atHidden:
      // The value is not looked at: the presence of the attribute is enough.
      FHidden = true;
      break;
    case atOverrideFtSize:
      FOverrideFtSize = true;
      break;
    case atTag:
      FNodeTag = TexteEnEntier64(AValue);
      break;
    default:
      break;
  }
}
