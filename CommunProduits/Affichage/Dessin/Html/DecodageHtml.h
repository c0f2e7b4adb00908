#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

class THtmlContent;

// The codes of the attribute table, kAttributsHtml's order.
enum TypeAttributHtml : int32_t {
  atId, atStyle, atTObject, atHref, atType, atValue, atBorder, atChecked, atDisabled, atDown,
  atReadOnly, atName, atTitle, atRows, atCols, atMaxLength, atSize, atSrc, atRowSpan, atColSpan,
  atClass, atOnClick, atOnMouseOver, atOnMouseOut, atHidden, atCellPadding, atResourceId,
  atPlimCode, atPlimSup, atPlimSupTxt, atPlimSupClr, atPlimDtrFr, atPlimDtrClr, atPlimBlcDs,
  atFFPlimCode, atFFPlimClr, atFFPlimRatio, atFFPlimDtr, atOverrideFtSize, atTag
};

// The codes of the CSS property table, kProprietesCss's order.
enum TypeProprieteCss : int32_t {
  cssFontFamily, cssFontSize, cssFontStyle, cssFontWeight, cssTextDecoration, cssTextAlign,
  cssVerticalAlign, cssLineHeight, cssColor, cssBackgroundColor, cssWidth, cssHeight,
  cssBorderWidth, cssBorderStyle, cssBorderColor, cssBorderRadius, cssOutlineWidth,
  cssOutlineStyle, cssOutlineColor, cssOutline, cssMargin, cssMarginLeft, cssMarginTop,
  cssMarginRight, cssMarginBottom, cssBorder, cssBorderLeft, cssBorderTop, cssBorderRight,
  cssBorderBottom, cssPadding, cssPaddingLeft, cssPaddingTop, cssPaddingRight, cssPaddingBottom,
  cssListStyleType, cssTextShadow, cssTransform, cssOverflow, cssTextOverflow, cssWhiteSpace
};

// The declaration's property code, AValeur lower-cased, or -1 for an unknown property.
int32_t ProprieteCss(StringView ANom, String& AValeur);

// The attribute scanner of the HTML engine: the known attributes of a tag, the declarations of
// "style", handed to the node's DecodeAttribute. Texts come from peers too: the scan is linear in
// the tag's length, whatever the names and values. Main thread.

// The attributes of ATexte, the tag's text after its name (the closing ">" included). The
// characters the scanner's cursor visited.
int64_t ReadAttributes(THtmlContent& ANode, StringView ATexte);
void ScanAttributeValue(THtmlContent& ANode, int32_t ACode, StringView AValeur);

// The objects the program hands to HTML texts: "tobject" carries the number given here (in
// hexadecimal), never an address. A number is withdrawn before its object is freed; the nodes
// read nil for a number not registered. Any thread.
int64_t EnregistrerObjetHtml(void* AObjet);
void RetirerObjetHtml(int64_t ANumero);
void* ObjetHtml(int64_t ANumero);
