/*
 * Describes glyphs and the small overlays drawn on them. A table indexed by overlay kind gives
 * each its glyph, fill mode and colour rule, read through GlypheSuperposition and
 * CouleurSuperposition. The TypeInfoChar builders all start from CreateBasic and add a string or
 * an overlay, while the two update methods change an overlay in place and tell whether anything
 * differed. An overlay's colour is stored as given; the table's rule applies only when
 * CouleurSuperposition is called.
 */
#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"

#include <algorithm>
#include <array>

namespace {

// A forced colour kind, or one of these two rules.
constexpr TypePlimFontColor kCouleurDonnee = fcBaseColor;
// One past fcBaseColor, so it must not coincide with a real colour. It stays inside this table:
// CouleurSuperposition turns it into fcRed or the caller's colour and does not return it as a
// rule.
constexpr auto kRougeSansCouleur = static_cast<TypePlimFontColor>(fcBaseColor + 1);

// One row for each overlay kind; Couleur is either a forced colour or one of the two rules above.
struct TGenreSuperposition {
  TypeCodeChar Code;
  TypePlimFillMode Remplissage;
  TypePlimFontColor Couleur;
};

// The overlay kind is the index, so the rows must keep the order of TypePlimFontSuperposition. The
// size follows fsFood: an extra row does not compile, but a missing one shifts those after it and
// leaves a zeroed row at the end. A kind added after fsFood needs both its row and a new bound
// here.
constexpr std::array<TGenreSuperposition, fsFood + 1> kGenres{{
    {0, fmDetoure, kCouleurDonnee},                            // fsNone
    {C_icon_fermeture_widget, fmDetoure, fcRed},               // fsCheckNone
    {C_icon_ok, fmDetoure, fcGrayed},                          // fsCheckPartial
    {C_icon_ok, fmDetoure, fcGreen},                           // fsCheckAll
    {C_icon_remove, fmDetoure, fcRed},                         // fsDelete
    {C_icon_lock, fmEllipse, kRougeSansCouleur},               // fsLock
    {C_icon_unlock, fmEllipse, kCouleurDonnee},                // fsUnlock
    {C_icon_asterisk, fmEllipse, kCouleurDonnee},              // fsAsterisk
    {C_icon_question, fmDetoure, kCouleurDonnee},              // fsQuestion
    {C_icon_question, fmEllipse, kCouleurDonnee},              // fsQuestionRond
    {C_icon_exclamation, fmDetoure, kCouleurDonnee},           // fsExclamation
    {C_icon_exclamation_sign, fmEllipse, kCouleurDonnee},      // fsExclamationRond
    {C_icon_info_widget, fmRect, kCouleurDonnee},              // fsInformation
    {C_icon_arobase, fmEllipse, kCouleurDonnee},               // fsMail
    {C_icon_piece_jointe, fmEllipse, kCouleurDonnee},          // fsPJ
    {C_icon_user, fmEllipse, kCouleurDonnee},                  // fsIndividu
    {C_icon_info_sondage_publier, fmEllipse, kCouleurDonnee},  // fsNet
    {C_icon_pastille_evaluation, fmEllipse, kCouleurDonnee},   // fsPastille
    {C_icon_ne_pas_deranger, fmEllipse, kRougeSansCouleur},    // fsNePasDeranger
    {C_icon_radio_off, fmEllipse, kCouleurDonnee},             // fsCircle
    {C_icon_plus, fmEllipse, kCouleurDonnee},                  // fsAjouter
    {C_icon_lien_entrepartie, fmEllipse, kCouleurDonnee},      // fsLien
    {C_icon_star, fmEllipse, kCouleurDonnee},                  // fsEtoile
    {C_icon_repeat, fmEllipse, kCouleurDonnee},                // fsRepeat
    {C_icon_refresh, fmEllipse, kCouleurDonnee},               // fsRefresh
    {C_icon_resize_vertical, fmEllipse, kCouleurDonnee},       // fsResizeV
    {C_icon_resize_horizontal, fmEllipse, kCouleurDonnee},     // fsResizeH
    {C_icon_arrow_left, fmEllipse, kCouleurDonnee},            // fsArrowLeft
    {C_icon_arrow_right, fmEllipse, kCouleurDonnee},           // fsArrowRight
    {C_icon_arrow_up, fmEllipse, kCouleurDonnee},              // fsArrowUp
    {C_icon_arrow_down, fmEllipse, kCouleurDonnee},            // fsArrowDown
    {C_icon_cle, fmEllipse, kCouleurDonnee},                   // fsConfig
    {C_icon_vs, fmRect, fcRed},                                // fsVS
    {C_icon_time, fmEllipse, kCouleurDonnee},                  // fsHeure
    {C_icon_cog, fmEllipse, kCouleurDonnee},                   // fsParam
    {C_icon_competence_absent, fmEllipse, kCouleurDonnee},     // fsAbsent
    {C_icon_entreprise, fmRect, kCouleurDonnee},               // fsEntreprise
    {C_icon_reply, fmEllipse, kCouleurDonnee},                 // fsReply
    {C_icon_pencil, fmRect, kCouleurDonnee},                   // fsEditer
    {C_icon_search, fmEllipse, kCouleurDonnee},                // fsLoupe
    {C_icon_eleve, fmEllipse, kCouleurDonnee},                 // fsEleve
    {C_icon_qov_permanence, fmDetoure, kCouleurDonnee},        // fsSablier
    {C_icon_alternance, fmRect, kCouleurDonnee},               // fsAlternance
    {C_icon_percent, fmEllipse, kCouleurDonnee},               // fsPourCent
    {C_icon_list, fmRect, kCouleurDonnee},                     // fsListe
    {C_icon_bell, fmEllipse, kCouleurDonnee},                  // fsCloche
    {C_icon_livret_competence, fmEllipse, kCouleurDonnee},     // fsLaurier
    {C_icon_medkit, fmRect, kCouleurDonnee},                   // fsPremierSecours
    {C_icon_sens_interdit, fmEllipse, kCouleurDonnee},         // fsSensInterdit
    {C_icon_fiche_t_vide, fmRect, kCouleurDonnee},             // fsFicheTVide
    {C_icon_fiche_T, fmRect, kCouleurDonnee},                  // fsFicheTPleine
    {C_icon_bullhorn, fmEllipse, kCouleurDonnee},              // fsMegaphone
    {C_icon_ballon_foot, fmEllipse, kCouleurDonnee},           // fsJeuExterieur
    {C_icon_comment_vide, fmEllipse, kCouleurDonnee},          // fsBulleVide
    {C_icon_fleche_num_bas, fmEllipse, kCouleurDonnee},        // fsDeploye
    {C_icon_fleche_num_gauche, fmEllipse, kCouleurDonnee},     // fsReploye
    {C_icon_fiche_cours_partage, fmEllipse, kCouleurDonnee},   // fsPartage
    {C_icon_eye_open, fmEllipse, kCouleurDonnee},              // fsOeil
    {C_icon_envoyer, fmEllipse, kCouleurDonnee},               // fsEnvoyer
    {C_icon_food, fmDetoure, kCouleurDonnee},                  // fsFood
}};

}  // namespace

// A kind beyond the table gives a default description instead of reading past the end. fsNone
// gives code 0.
TypeGlypheSuperposition GlypheSuperposition(TypePlimFontSuperposition AGenre) {
  if (AGenre >= kGenres.size()) return {};
  return {kGenres[AGenre].Code, kGenres[AGenre].Remplissage};
}

// The row decides whether the caller's colour counts. fsLock turns fcNone into fcRed but keeps
// fcGreen; fsDelete gives fcRed for fcGreen as for fcNone; fsAsterisk returns what it was given.
// fcBaseColor passes through every rule, and a kind beyond the table leaves the colour unchanged.
TypePlimFontColor CouleurSuperposition(TypePlimFontSuperposition AGenre,
                                       TypePlimFontColor ACouleur) {
  if (AGenre >= kGenres.size()) return ACouleur;
  const TypePlimFontColor regle = kGenres[AGenre].Couleur;
  if (regle == kRougeSansCouleur) return ACouleur == fcNone ? fcRed : ACouleur;
  if (regle == kCouleurDonnee || ACouleur == fcBaseColor) return ACouleur;
  return regle;
}

// One character above 0xE000, where Unicode's private use area begins, is enough, even among
// ordinary letters. 0xE000 itself does not count, ordinary characters placed above that area do,
// and an empty string gives false.
bool EstChaineGlyphes(StringView AChaine) {
  return std::any_of(AChaine.begin(), AChaine.end(), [](char16_t C) { return C > 0xE000; });
}

TypeFullFrameSuperpositionInfoChar TypeFullFrameSuperpositionInfoChar::CreateFFBasic(
    TypeCodeChar ACodeChar, TypePlimFontRatio ARatio, TypePlimFontColor APlimFontColor) {
  // Starting from Empty() gives the fields not set here the values of an empty description.
  TypeFullFrameSuperpositionInfoChar info = Empty();
  info.FFFCodeChar = ACodeChar;
  info.Ratio = ARatio;
  info.PlimFontColor = APlimFontColor;
  return info;
}

// The string takes precedence over the single code. With neither, the result is one null character
// and not an empty string, so its length cannot tell whether there is a glyph.
String TypeFullFrameSuperpositionInfoChar::FullFrameCharsString() const {
  return FFFPlimString.empty() ? String(1, FFFCodeChar) : FFFPlimString;
}

// The common base of the other builders: the background is set to clNone, and the string and
// overlay keep their defaults until a caller fills them.
TypeInfoChar TypeInfoChar::CreateBasic(TypeCodeChar ACodeChar, TColor AColor,
                                       TypePlimFontState AState, TypePlimFontRatio ARatio) {
  TypeInfoChar info;
  info.FCodeChar = ACodeChar;
  info.FontColor = AColor;
  info.BkgColor = clNone;
  info.PictoState = AState;
  info.FRatio = ARatio;
  return info;
}

TypeInfoChar TypeInfoChar::CreateBaseString(StringView APlimString, TColor AColor,
                                            TypePlimFontState AState) {
  // The code stays 0 because the string stands in for it: CharsString looks at the code only when
  // the string is empty.
  TypeInfoChar info = CreateBasic(0, AColor, AState, rNormal);
  info.FPlimString = String(APlimString);
  return info;
}

// The main glyph gets no colour of its own, clNone; ASuperposColor concerns the overlay alone.
TypeInfoChar TypeInfoChar::CreateFull(TypeCodeChar ACodeChar,
                                      TypePlimFontSuperposition ASuperposition,
                                      TVerticalAlignment ASupVAlign,
                                      TypePlimFontColor ASuperposColor, TypePlimFontState AState) {
  TypeInfoChar info = CreateBasic(ACodeChar, clNone, AState, rNormal);
  info.InfoSuperposition.Superposition = ASuperposition;
  info.InfoSuperposition.SuperposClr = ASuperposColor;
  info.InfoSuperposition.SuperposVAlign = ASupVAlign;
  return info;
}

// Same as CreateFull with a text as overlay; the overlay kind keeps its default value.
TypeInfoChar TypeInfoChar::CreateFullSupText(TypeCodeChar ACodeChar, StringView ASuperposText,
                                             TVerticalAlignment ASupVAlign,
                                             TypePlimFontColor ASuperposColor,
                                             TypePlimFontState AState) {
  TypeInfoChar info = CreateBasic(ACodeChar, clNone, AState, rNormal);
  info.InfoSuperposition.SuperposText = String(ASuperposText);
  info.InfoSuperposition.SuperposClr = ASuperposColor;
  info.InfoSuperposition.SuperposVAlign = ASupVAlign;
  return info;
}

TypeInfoChar TypeInfoChar::Empty() { return CreateBasic(0, clNone, efsNormal, rNormal); }

// Changes kind, colour and place together, and returns false without writing anything when all
// already match. fcNone means keep the present colour, so it can neither cause a change nor erase
// a colour. The overlay text is left alone.
bool TypeInfoChar::UpdateSuperposition(TypePlimFontSuperposition ASuperposition,
                                       TypePlimFontColor ASuperposColor,
                                       TVerticalAlignment ASupVAlign) {
  TypeInfoSuperposition& sup = InfoSuperposition;
  // For an overlay already in fcRed, the same kind and place with fcNone gives false; with fcGreen
  // it gives true and the colour is replaced.
  const bool change = sup.Superposition != ASuperposition || sup.SuperposVAlign != ASupVAlign ||
                      (ASuperposColor != fcNone && ASuperposColor != sup.SuperposClr);
  if (!change) return false;
  if (ASuperposColor != fcNone) sup.SuperposClr = ASuperposColor;
  sup.Superposition = ASuperposition;
  sup.SuperposVAlign = ASupVAlign;
  return true;
}

// The counterpart for a text overlay, with the same meaning for fcNone. The overlay kind is not
// touched, so one set earlier stays beside the new text.
bool TypeInfoChar::UpdateSuperpositionText(StringView ASuperposText,
                                           TypePlimFontColor ASuperposColor,
                                           TVerticalAlignment ASupVAlign) {
  TypeInfoSuperposition& sup = InfoSuperposition;
  const bool change = sup.SuperposText != ASuperposText || sup.SuperposVAlign != ASupVAlign ||
                      (ASuperposColor != fcNone && ASuperposColor != sup.SuperposClr);
  if (!change) return false;
  if (ASuperposColor != fcNone) sup.SuperposClr = ASuperposColor;
  sup.SuperposText = String(ASuperposText);
  sup.SuperposVAlign = ASupVAlign;
  return true;
}

// Same precedence as FullFrameCharsString: the string first, else the code as one character, which
// is a null character for an empty description.
String TypeInfoChar::CharsString() const {
  return FPlimString.empty() ? String(1, FCodeChar) : FPlimString;
}
