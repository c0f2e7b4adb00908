#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Dessin/CodesGlyphes.h"
#include "CommunProduits/Affichage/Noyau/Couleurs.h"
#include "CommunProduits/Affichage/Plateforme/AlignementTexte.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// What a control, a list cell or an HTML text wants drawn of the icon font: the glyph or glyph
// string, its size class, colours and state, a small glyph or text superposed on a corner,
// glyphs laid over the whole frame, and a hint. Plain values; nothing here draws.

// A colour kind, turned into a colour of the current set by the glyph's state when drawn;
// fcBaseColor is the canvas font's colour.
enum TypePlimFontColor : uint8_t {
  fcNone,
  fcRed,
  fcGreen,
  fcBlue,
  fcLightBlue,
  fcOrange,
  fcGrayed,
  fcWhite,
  fcBlack,
  fcBaseColor
};
KZ_DECRIRE_ENUMERATION(TypePlimFontColor, fcNone, fcRed, fcGreen, fcBlue, fcLightBlue, fcOrange,
                       fcGrayed, fcWhite, fcBlack, fcBaseColor)

// The background under a superposition; fmDetoure is none but a halo around the glyph.
enum TypePlimFillMode : uint8_t { fmRect, fmWideRect, fmEllipse, fmCircle, fmDetoure };
KZ_DECRIRE_ENUMERATION(TypePlimFillMode, fmRect, fmWideRect, fmEllipse, fmCircle, fmDetoure)

enum TypePlimFontState : uint8_t { efsNormal, efsDisabled, efsDown };
KZ_DECRIRE_ENUMERATION(TypePlimFontState, efsNormal, efsDisabled, efsDown)

// The size class of a glyph over the whole frame: 0.95, 0.90, 0.85 and 0.60 of its height.
enum TypePlimFontRatio : uint8_t { rGrand, rNormal, rMoyen, rPetit };
KZ_DECRIRE_ENUMERATION(TypePlimFontRatio, rGrand, rNormal, rMoyen, rPetit)

// The superposition against the glyph's right edge: ending at it, starting a third or a quarter
// of the glyph before it, or starting at it.
enum TypePlimFontHorsCadre : uint8_t { hcNone, hcMoins1_3, hcMoins1_4, hcACote };
KZ_DECRIRE_ENUMERATION(TypePlimFontHorsCadre, hcNone, hcMoins1_3, hcMoins1_4, hcACote)

enum TypePlimFontSuperposition : uint8_t {
  fsNone,
  fsCheckNone,
  fsCheckPartial,
  fsCheckAll,
  fsDelete,
  fsLock,
  fsUnlock,
  fsAsterisk,
  fsQuestion,
  fsQuestionRond,
  fsExclamation,
  fsExclamationRond,
  fsInformation,
  fsMail,
  fsPJ,
  fsIndividu,
  fsNet,
  fsPastille,
  fsNePasDeranger,
  fsCircle,
  fsAjouter,
  fsLien,
  fsEtoile,
  fsRepeat,
  fsRefresh,
  fsResizeV,
  fsResizeH,
  fsArrowLeft,
  fsArrowRight,
  fsArrowUp,
  fsArrowDown,
  fsConfig,
  fsVS,
  fsHeure,
  fsParam,
  fsAbsent,
  fsEntreprise,
  fsReply,
  fsEditer,
  fsLoupe,
  fsEleve,
  fsSablier,
  fsAlternance,
  fsPourCent,
  fsListe,
  fsCloche,
  fsLaurier,
  fsPremierSecours,
  fsSensInterdit,
  fsFicheTVide,
  fsFicheTPleine,
  fsMegaphone,
  fsJeuExterieur,
  fsBulleVide,
  fsDeploye,
  fsReploye,
  fsPartage,
  fsOeil,
  fsEnvoyer,
  fsFood
};
KZ_DECRIRE_ENUMERATION(TypePlimFontSuperposition, fsNone, fsCheckNone, fsCheckPartial, fsCheckAll,
                       fsDelete, fsLock, fsUnlock, fsAsterisk, fsQuestion, fsQuestionRond,
                       fsExclamation, fsExclamationRond, fsInformation, fsMail, fsPJ, fsIndividu,
                       fsNet, fsPastille, fsNePasDeranger, fsCircle, fsAjouter, fsLien, fsEtoile,
                       fsRepeat, fsRefresh, fsResizeV, fsResizeH, fsArrowLeft, fsArrowRight,
                       fsArrowUp, fsArrowDown, fsConfig, fsVS, fsHeure, fsParam, fsAbsent,
                       fsEntreprise, fsReply, fsEditer, fsLoupe, fsEleve, fsSablier, fsAlternance,
                       fsPourCent, fsListe, fsCloche, fsLaurier, fsPremierSecours, fsSensInterdit,
                       fsFicheTVide, fsFicheTPleine, fsMegaphone, fsJeuExterieur, fsBulleVide,
                       fsDeploye, fsReploye, fsPartage, fsOeil, fsEnvoyer, fsFood)

// What a superposition kind draws: its glyph (0 for fsNone) and its background.
struct TypeGlypheSuperposition {
  TypeCodeChar Code = 0;
  TypePlimFillMode Remplissage = fmDetoure;
};
TypeGlypheSuperposition GlypheSuperposition(TypePlimFontSuperposition AGenre);
// The colour kind a superposition is drawn in: the kind's own where it forces one (unless
// fcBaseColor is asked), fcRed for fsLock and fsNePasDeranger without a colour, else ACouleur.
TypePlimFontColor CouleurSuperposition(TypePlimFontSuperposition AGenre,
                                       TypePlimFontColor ACouleur);

// A string of glyphs has a code unit above U+E000; the others are texts.
bool EstChaineGlyphes(StringView AChaine);

struct TypeInfoSuperposition {
  TypePlimFontSuperposition Superposition = fsNone;
  TVerticalAlignment SuperposVAlign = taAlignTop;
  // Drawn instead of the kind's glyph when not empty.
  String SuperposText;
  TypePlimFontColor SuperposClr = fcNone;
  TypePlimFontHorsCadre SuperposHorsCadre = hcNone;
  friend bool operator==(const TypeInfoSuperposition&, const TypeInfoSuperposition&) = default;
};

// A glyph laid over the whole frame.
struct TypeFullFrameSuperpositionInfoChar {
  TypeCodeChar FFFCodeChar = 0;
  // Wins over FFFCodeChar when not empty.
  String FFFPlimString;
  TypePlimFontColor PlimFontColor = fcNone;
  TypePlimFontRatio Ratio = rNormal;
  bool Detoure = true;

  static TypeFullFrameSuperpositionInfoChar Empty() { return {}; }
  static TypeFullFrameSuperpositionInfoChar CreateFFBasic(TypeCodeChar ACodeChar,
                                                          TypePlimFontRatio ARatio,
                                                          TypePlimFontColor APlimFontColor);
  bool FFInitialized() const { return FFFCodeChar != 0 || !FFFPlimString.empty(); }
  String FullFrameCharsString() const;
};

// The glyph descriptor. Equality looks at what is drawn in one place: not the ratio, background,
// outline, white disc, overlays or hint, so that a change of those alone repaints nothing.
struct TypeInfoChar {
  TypeCodeChar FCodeChar = 0;
  // Wins over FCodeChar when not empty.
  String FPlimString;
  TypePlimFontRatio FRatio = rGrand;
  TypeInfoSuperposition InfoSuperposition;
  // clNone keeps the canvas font colour.
  TColor FontColor = 0;
  // clNone fills nothing.
  TColor BkgColor = 0;
  TColor DetourageColor = 0;
  TypePlimFontState PictoState = efsNormal;
  bool DetourageForce = false;
  bool AvecRondBlancDessous = false;
  std::vector<TypeFullFrameSuperpositionInfoChar> FullFrameSuperpositionInfo;
  String HintPlimFont;

  static TypeInfoChar CreateBasic(TypeCodeChar ACodeChar, TColor AColor, TypePlimFontState AState,
                                  TypePlimFontRatio ARatio);
  static TypeInfoChar CreateBaseString(StringView APlimString, TColor AColor,
                                       TypePlimFontState AState);
  static TypeInfoChar CreateFull(TypeCodeChar ACodeChar, TypePlimFontSuperposition ASuperposition,
                                 TVerticalAlignment ASupVAlign, TypePlimFontColor ASuperposColor,
                                 TypePlimFontState AState);
  static TypeInfoChar CreateFullSupText(TypeCodeChar ACodeChar, StringView ASuperposText,
                                        TVerticalAlignment ASupVAlign,
                                        TypePlimFontColor ASuperposColor, TypePlimFontState AState);
  // No colour, efsNormal, rNormal.
  static TypeInfoChar Empty();

  // Whether the superposition changed; fcNone keeps the current colour.
  bool UpdateSuperposition(TypePlimFontSuperposition ASuperposition,
                           TypePlimFontColor ASuperposColor, TVerticalAlignment ASupVAlign);
  bool UpdateSuperpositionText(StringView ASuperposText, TypePlimFontColor ASuperposColor,
                               TVerticalAlignment ASupVAlign);
  // Every field zero or empty: black colours and rGrand, unlike Empty.
  void Reset() { *this = TypeInfoChar(); }
  bool Initialized() const { return FCodeChar != 0 || !FPlimString.empty(); }
  String CharsString() const;

  friend bool operator==(const TypeInfoChar& A, const TypeInfoChar& B) {
    return A.FCodeChar == B.FCodeChar && A.FPlimString == B.FPlimString &&
           A.InfoSuperposition == B.InfoSuperposition && A.FontColor == B.FontColor &&
           A.PictoState == B.PictoState;
  }
};
