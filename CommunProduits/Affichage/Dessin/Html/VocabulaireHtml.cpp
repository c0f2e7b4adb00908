/*
 * Spells the keyword tables and builds the small arrays that carry border sides and CSS colours.
 * An entry's position is its meaning: IndexMotCle turns a text into that position, and the result
 * is used as an enumerator or as a property or attribute code. Entries must therefore stay in step
 * with the enumerations in the header. The array sizes catch an extra entry at compile time, but a
 * missing one leaves an empty text at the end and shifts the codes after the gap. The border and
 * colour helpers rely in the same way on the order of TypeBorder and TypeFontColorStyle.
 */
#include "CommunProduits/Affichage/Dessin/Html/VocabulaireHtml.h"

#include <algorithm>

// In the order of TypeHtmlBlock: "h1" stands at 10 as hbH1 does, and "caption" at 22 as hbCaption.
const std::array<StringView, 23> kBalisesBloc{
    u"div",    u"p",    u"table", u"tr",         u"td",       u"th",     u"head",   u"meta",
    u"script", u"link", u"h1",    u"h2",         u"h3",       u"h4",     u"h5",     u"h6",
    u"ul",     u"ol",   u"li",    u"blockquote", u"fieldset", u"legend", u"caption"};

// In the order of TypeHtmlInLine; hiText, value 6, is spelled "txt" here.
const std::array<StringView, 28> kBalisesEnLigne{
    u"span",  u"a",      u"sub",    u"sup",      u"strong", u"em",   u"txt",
    u"b",     u"i",      u"br",     u"hr",       u"del",    u"ins",  u"mark",
    u"dfn",   u"code",   u"cite",   u"var",      u"kbd",    u"samp", u"address",
    u"input", u"select", u"option", u"textarea", u"pre",    u"img",  u"plimfont"};

// The four sides of margin, border and padding run left, top, right, bottom, not top, right,
// bottom, left as in TypeBorder. Margin-left is code 21 and margin-top 22, while bLeft is 3 and
// bTop 0, so a side cannot be had by subtracting a base code.
const std::array<StringView, 41> kProprietesCss{
    u"font-family",     u"font-size",      u"font-style",    u"font-weight",   u"text-decoration",
    u"text-align",      u"vertical-align", u"line-height",   u"color",         u"background-color",
    u"width",           u"height",         u"border-width",  u"border-style",  u"border-color",
    u"border-radius",   u"outline-width",  u"outline-style", u"outline-color", u"outline",
    u"margin",          u"margin-left",    u"margin-top",    u"margin-right",  u"margin-bottom",
    u"border",          u"border-left",    u"border-top",    u"border-right",  u"border-bottom",
    u"padding",         u"padding-left",   u"padding-top",   u"padding-right", u"padding-bottom",
    u"list-style-type", u"text-shadow",    u"transform",     u"overflow",      u"text-overflow",
    u"white-space"};

// Codes run from 0 for "id" to 39 for "tag"; an entry inserted in the middle renumbers those after
// it, so a new one belongs at the end.
const std::array<StringView, 40> kAttributsHtml{
    u"id",          u"style",       u"tobject",        u"href",      u"type",        u"value",
    u"border",      u"checked",     u"disabled",       u"down",      u"readonly",    u"name",
    u"title",       u"rows",        u"cols",           u"maxlength", u"size",        u"src",
    u"rowspan",     u"colspan",     u"class",          u"onclick",   u"onmouseover", u"onmouseout",
    u"hidden",      u"cellpadding", u"resourceid",     u"plimcode",  u"plimsup",     u"plimsuptxt",
    u"plimsupclr",  u"plimdtrfr",   u"plimdtrclr",     u"plimblcds", u"ffplimcode",  u"ffplimclr",
    u"ffplimratio", u"ffplimdtr",   u"overrideftsize", u"tag"};

// Each prefix includes the comma, so the encoded data starts right after the matched text.
const std::array<StringView, 7> kPrefixesImagesIncorporees{
    u"data:image/png;base64,",  u"data:image/jpg;base64,", u"data:image/gif;base64,",
    u"data:image/tiff;base64,", u"data:image/bmp;base64,", u"data:image/x-wmf;base64,",
    u"data:image/x-emf;base64,"};

// As bit numbers, underline is bit 1 and line-through bit 2, so a set holding both has the value 2
// + 4 = 6.
const std::array<StringView, 4> kDecorationsTexte{u"inherit", u"underline", u"line-through",
                                                  u"none"};
const std::array<StringView, 5> kStylesPolice{u"normal", u"italic", u"oblique", u"none",
                                              u"inherit"};
const std::array<StringView, 12> kTaillesPolice{u"xx-small", u"x-small", u"small",    u"medium",
                                                u"large",    u"x-large", u"xx-large", u"smaller",
                                                u"larger",   u"length",  u"%",        u"inherit"};
const std::array<StringView, 6> kGraisPolice{u"normal",  u"bold",    u"bolder",
                                             u"lighter", u"inherit", u"size"};
// Case matters here: "A" is 1 (ABCUpper) and "a" is 2 (ABCLower), so this value must reach the
// lookup without being lower-cased.
const std::array<StringView, 5> kTypesListeOrdonnee{u"1", u"A", u"a", u"I", u"i"};
const std::array<StringView, 6> kTypesListe{u"disc", u"square", u"circle", u"dash", u"arrow", u""};
const std::array<StringView, 9> kTypesSaisie{u"text",     u"submit", u"button",
                                             u"checkbox", u"radio",  u"toggleswitch",
                                             u"chips",    u"flat",   u"hidden"};
const std::array<StringView, 5> kAlignementsTexte{u"left", u"right", u"center", u"justify",
                                                  u"inherit"};
// Inherit comes first here, as vaInherit is 0, whereas the horizontal table ends with it.
const std::array<StringView, 4> kAlignementsVerticaux{u"inherit", u"top", u"center", u"bottom"};
const std::array<StringView, 3> kDebordements{u"visible", u"hidden", u"inherit"};
const std::array<StringView, 3> kDebordementsTexte{u"clip", u"ellipsis", u"inherit"};
const std::array<StringView, 3> kEspacesBlancs{u"normal", u"nowrap", u"inherit"};
const std::array<StringView, 4> kUnites{u"pt", u"px", u"%", u""};
const std::array<StringView, 10> kStylesBordure{u"dotted", u"dashed", u"solid", u"double",
                                                u"groove", u"ridge",  u"inset", u"outset",
                                                u"none",   u"hidden"};
const std::array<StringView, 3> kClassesLien{u"default", u"over", u"clair"};
const std::array<StringView, 2> kFonctionsCouleur{u"rgb", u"hsl"};
const std::array<StringView, 11> kBalisesEspace{u"br /", u"ol", u"/ol", u"ul",   u"/ul", u"/li",
                                                u"p",    u"/p", u"div", u"/div", u"br/"};

// A linear search, so "bolder" in kGraisPolice gives 2, which is fwBolder. Test for -1 before
// converting to one of the uint8_t enumerations, where it would become 255.
int32_t IndexMotCle(TTableMotsCles ATable, StringView ATexte) {
  const auto trouve = std::find(ATable.begin(), ATable.end(), ATexte);
  return trouve == ATable.end() ? -1 : static_cast<int32_t>(trouve - ATable.begin());
}

// The argument order is that of TypeBorder, so the three border builders give arrays that can be
// indexed with bTop to bLeft.
TBorderPixels PixelsBordures(int32_t AHaut, int32_t ADroite, int32_t ABas, int32_t AGauche) {
  return {AHaut, ADroite, ABas, AGauche};
}

TBorderStyles StylesBordures(TPenStyle AHaut, TPenStyle ADroite, TPenStyle ABas,
                             TPenStyle AGauche) {
  return {AHaut, ADroite, ABas, AGauche};
}

TBorderColors CouleursBordures(TColor AHaut, TColor ADroite, TColor ABas, TColor AGauche) {
  return {AHaut, ADroite, ABas, AGauche};
}

// Looks at the widths alone; colours and styles play no part.
bool BorduresNulles(const TBorderPixels& APixels) {
  return std::all_of(APixels.begin(), APixels.end(), [](int32_t P) { return P == 0; });
}

bool BorduresEgales(const TBorderPixels& APixels, const TBorderColors& ACouleurs,
                    const TBorderStyles& AStyles) {
  // Comparing three sides with the left one is enough to show all four equal. Widths 1, 1, 1, 2
  // already fail at the top, since the left side is 2.
  for (const TypeBorder cote : {bTop, bRight, bBottom})
    if (APixels[cote] != APixels[bLeft] || ACouleurs[cote] != ACouleurs[bLeft] ||
        AStyles[cote] != AStyles[bLeft])
      return false;
  return true;
}

TColorsArray CouleursVides() { return {clNone, clNone, clNone}; }

// Background, font, frame: the positions of fcsBkg, fcsFont and fcsFrame.
TColorsArray CouleursCss(TColor AFond, TColor APolice, TColor ACadre) {
  return {AFond, APolice, ACadre};
}

// Starts from clNone in all three slots and fills one: fcsFont with red gives clNone, red, clNone.
// AGenre indexes the array unchecked, so it must be one of the three enumerators.
TColorsArray CouleurCssSeule(TypeFontColorStyle AGenre, TColor ACouleur) {
  TColorsArray couleurs = CouleursVides();
  couleurs[AGenre] = ACouleur;
  return couleurs;
}
