#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "CommunProduits/Affichage/Noyau/Couleurs.h"
#include "CommunProduits/Affichage/Plateforme/ObjetsGraphiques.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// The vocabulary of the program's HTML and CSS subset: the enumerations naming the tags,
// attributes and style keywords the layout engine understands, and the keyword tables that spell
// them, indexed by those enumerations. Lookups compare the whole text exactly and take the first
// equal entry; callers lower-case names and CSS values first. Stateless: any thread.

enum TypeHtmlBlock : uint8_t {
  hbDiv,
  hbP,
  hbTable,
  hbTr,
  hbTd,
  hbTh,
  hbHead,
  hbMeta,
  hbScript,
  hbLink,
  hbH1,
  hbH2,
  hbH3,
  hbH4,
  hbH5,
  hbH6,
  hbUl,
  hbOl,
  hbLi,
  hbBlockquote,
  hbFieldSet,
  hbLegend,
  hbCaption
};
enum TypeHtmlInLine : uint8_t {
  hiSpan,
  hiA,
  hiSub,
  hiSup,
  hiStrong,
  hiEm,
  hiText,
  hiB,
  hiI,
  hiBr,
  hiHr,
  hiDel,
  hiIns,
  hiMark,
  hiDfn,
  hiCode,
  hiCite,
  hiVar,
  hiKbd,
  hiSamp,
  hiAddress,
  hiInput,
  hiSelect,
  hiOption,
  hiTextArea,
  hiPre,
  hiImg,
  hiPlimFont
};
KZ_DECRIRE_ENUMERATION(TypeHtmlBlock, hbDiv, hbP, hbTable, hbTr, hbTd, hbTh, hbHead, hbMeta,
                       hbScript, hbLink, hbH1, hbH2, hbH3, hbH4, hbH5, hbH6, hbUl, hbOl, hbLi,
                       hbBlockquote, hbFieldSet, hbLegend, hbCaption)
KZ_DECRIRE_ENUMERATION(TypeHtmlInLine, hiSpan, hiA, hiSub, hiSup, hiStrong, hiEm, hiText, hiB, hiI,
                       hiBr, hiHr, hiDel, hiIns, hiMark, hiDfn, hiCode, hiCite, hiVar, hiKbd,
                       hiSamp, hiAddress, hiInput, hiSelect, hiOption, hiTextArea, hiPre, hiImg,
                       hiPlimFont)
using TypeHtmlsBlock = TEnsembleDe<TypeHtmlBlock>;
using TypeHtmlsInLine = TEnsembleDe<TypeHtmlInLine>;

enum TypeInputAttribute : uint8_t {
  iaText,
  iaSubmit,
  iaButton,
  iaCheckbox,
  iaRadio,
  iaToggleSwitch,
  iaChips,
  iaFlat,
  iaHidden
};
enum TypeFontColorStyle : uint8_t { fcsBkg, fcsFont, fcsFrame };
using TColorsArray = std::array<TColor, 3>;
enum TypeBlockState : uint8_t { opened, closed };
enum TypeOnOffNot : uint8_t { SetOn, SetOff, NotDefined };
enum TypeVAlignment : uint8_t { vaInherit, vaAlignTop, vaAlignCenter, vaAlignBottom };
enum TypeHAlignment : uint8_t { haLeft, haRight, haCenter, haJustify, haInherit };
enum TypeFontStyle : uint8_t { ftsNormal, ftsItalic, ftsOblique, ftsNone, ftsInherit };
enum TypeFontWeight : uint8_t { fwNormal, fwBold, fwBolder, fwLighter, fwInherit, fwSize };
enum TypeOlAttribute : uint8_t { Numeric, ABCUpper, ABCLower, RomanUpper, RomanLower };
enum TypeUlAttribute : uint8_t { Disc, Square, Circle, Dash, Arrow, ulNone };
enum TypeUrlType : uint8_t { utDefault, utRollOver, utDefaultClair };
enum TypeOverflowAttribute : uint8_t { oaVisible, oaHidden, oaInherit };
enum TypeTxtOverflowAttr : uint8_t { toaClip, toaEllipsis, toaInherit };
enum TypeWhiteSpace : uint8_t { whsNormal, whsNoWrap, whsInherit };
enum TypeParamUnit : uint8_t { puPt, puPx, puPerCent, puNotDefined };
enum TypeBorder : uint8_t { bTop, bRight, bBottom, bLeft };
using TBorderColors = std::array<TColor, 4>;
using TBorderPixels = std::array<int32_t, 4>;
using TBorderStyles = std::array<TPenStyle, 4>;

KZ_DECLARER_EXCEPTION(EMultiPageException, Exception);
KZ_DECLARER_EXCEPTION(EContentException, Exception);

using TTableMotsCles = std::span<const StringView>;

extern const std::array<StringView, 23> kBalisesBloc;
extern const std::array<StringView, 28> kBalisesEnLigne;
// The index is the property code the style decoder takes.
extern const std::array<StringView, 41> kProprietesCss;
// The index is the attribute code the attribute decoders take.
extern const std::array<StringView, 40> kAttributsHtml;
// By image kind 0 to 6: png, jpg, gif, tiff, bmp, x-wmf, x-emf.
extern const std::array<StringView, 7> kPrefixesImagesIncorporees;
// Bit numbers of a node's decoration set.
extern const std::array<StringView, 4> kDecorationsTexte;
extern const std::array<StringView, 5> kStylesPolice;
extern const std::array<StringView, 12> kTaillesPolice;
extern const std::array<StringView, 6> kGraisPolice;
extern const std::array<StringView, 5> kTypesListeOrdonnee;
extern const std::array<StringView, 6> kTypesListe;
extern const std::array<StringView, 9> kTypesSaisie;
extern const std::array<StringView, 5> kAlignementsTexte;
extern const std::array<StringView, 4> kAlignementsVerticaux;
extern const std::array<StringView, 3> kDebordements;
extern const std::array<StringView, 3> kDebordementsTexte;
extern const std::array<StringView, 3> kEspacesBlancs;
extern const std::array<StringView, 4> kUnites;
extern const std::array<StringView, 10> kStylesBordure;
extern const std::array<StringView, 3> kClassesLien;
extern const std::array<StringView, 2> kFonctionsCouleur;
// The tags a plain-text reading turns into a space (matched as prefixes).
extern const std::array<StringView, 11> kBalisesEspace;

// The first entry equal to ATexte; -1 when none is.
int32_t IndexMotCle(TTableMotsCles ATable, StringView ATexte);

// Four values in the order top, right, bottom, left.
TBorderPixels PixelsBordures(int32_t AHaut, int32_t ADroite, int32_t ABas, int32_t AGauche);
TBorderStyles StylesBordures(TPenStyle AHaut, TPenStyle ADroite, TPenStyle ABas, TPenStyle AGauche);
TBorderColors CouleursBordures(TColor AHaut, TColor ADroite, TColor ABas, TColor AGauche);
bool BorduresNulles(const TBorderPixels& APixels);
// The four widths, colours and styles each equal to the left side's.
bool BorduresEgales(const TBorderPixels& APixels, const TBorderColors& ACouleurs,
                    const TBorderStyles& AStyles);
TColorsArray CouleursVides();
TColorsArray CouleursCss(TColor AFond, TColor APolice, TColor ACadre);
TColorsArray CouleurCssSeule(TypeFontColorStyle AGenre, TColor ACouleur);
