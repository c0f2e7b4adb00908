#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"
#include "CommunProduits/Affichage/Dessin/Html/VocabulaireHtml.h"
#include "CommunProduits/Base/Geometrie.h"

class TGraphic;

// The small builders with which the program writes HTML for its own engine: styled spans, margins,
// images embedded as base64, icon-font glyph tags, and the look of links. Attribute values are
// written as given: the engine reads them up to the next double quote. Main thread (the image
// builders save pictures); the others any thread.

// Bit 0 bold, 1 italic, 2 underline, 3 line-through.
String StylePoliceCss(uint8_t AStyles);
String StyleCouleursCss(const TColorsArray& ACouleurs);
String StyledSpan(StringView ATexte, uint8_t AStyles, const TColorsArray& ACouleurs);
String SpanWithAttributes(StringView ATexte, const TColorsArray& ACouleurs, StringView AAttributs);
// Left, top, right and bottom as "margin: top right bottom left;", in style="" with AEnAttribut;
// empty for four zeros.
String MarginsToCss(const TRect& AMarges, bool AEnAttribut);
String EchapperHtml(StringView ATexte);
// Escaped, carriage returns dropped, each line feed a "<br />".
String TextToHtmlLines(StringView ATexte);
// Escaped, each CR LF a "<br />".
String TexteMultiligneVersHtml(StringView ATexte);
// AGenre 0 to 6 indexes kPrefixesImagesIncorporees.
String ImgTag(StringView ABase64, int32_t AGenre, const TRect& AMarges, StringView ATitre,
              StringView AId);
// Empty for no picture or one without area; a resource picture enlarged to the dpi is written
// at its own size.
String PngVersBaliseImg(const TGraphic* AImage, int32_t AGenre, const TRect& AMarges,
                        StringView ATitre, StringView AId);
String PlimFontAttributes(const TypeInfoChar& AInfo, StringView ATitre, int32_t ATaille,
                          StringView AStyleEnPlus);
String PictoVersBaliseHtml(const TypeInfoChar& AInfo, StringView ATitre, int32_t ATaille,
                           StringView AStyleEnPlus, StringView AAttributsEnPlus);
String CodePictoVersHtml(TypeCodeChar ACode, TColor ACouleur, StringView ATitre, int32_t ATaille,
                         StringView AStyleEnPlus);
// utDefault for an unknown class.
TypeUrlType UrlTypeFromClass(StringView AClasse);
void ApplyUrlStyle(TypeUrlType AType, TFontStyles& AStyles, TColor& ACouleur);
