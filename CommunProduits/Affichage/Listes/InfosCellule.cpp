/*
 * Fills the record that describes one list cell and reads it back as text, number or checked
 * state. A builder wipes the record, sets the kind in FDrawCell with the fields that go with it,
 * and returns the record so that calls can be chained. The readers branch on that kind, so a field
 * left by another use has no effect unless the kind looks at it. Position, total look and extra
 * elements must be applied after a builder, because its wipe erases them. The wipe also clears the
 * two text caches, which a later change to a field does not.
 */
#include "CommunProduits/Affichage/Listes/InfosCellule.h"

#include "CommunProduits/Affichage/Controles/CasesDessinees.h"
#include "CommunProduits/Affichage/Controles/InterrupteurDessine.h"
#include "CommunProduits/Affichage/Dessin/Html/DocumentHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Affichage/Listes/CelluleDepuisTexte.h"
#include "CommunProduits/Affichage/Listes/TextesCellule.h"
#include "CommunProduits/Objets/Notes/ParametresNotes.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/Normalisation.h"

namespace {

// Links and mails of statistics tables: red 20, green 82, blue 210.
constexpr TColor kCouleurLienStat = 13783572;

}  // namespace

TElementInfo TElementInfo::CreatePng(StringView AResName, StringView AHintPng,
                                     TVerticalAlignment AVAlign) {
  TElementInfo element;
  element.FKind = pkPng;
  element.FText = AResName;
  element.FHintPng = AHintPng;
  element.FVAlign = AVAlign;
  return element;
}

TElementInfo TElementInfo::CreatePlimFont(const TypeInfoChar& AInfoChar,
                                          TVerticalAlignment AVAlign) {
  TElementInfo element;
  element.FKind = pkPlim;
  element.FInfoChar = AInfoChar;
  element.FVAlign = AVAlign;
  return element;
}

TElementInfo TElementInfo::CreateShapeText(const TShapeInfos& AInfoShape,
                                           TVerticalAlignment AVAlign) {
  TElementInfo element;
  element.FKind = pkShapeTxt;
  element.FInfoShape = AInfoShape;
  element.FVAlign = AVAlign;
  return element;
}

void TElementInfo::SetInfoChar(const TypeInfoChar& AInfoChar) {
  if (FKind == pkPlim || FKind == pkShapeEF) FInfoChar = AInfoChar;
}

// The views must not point into this record: the wipe runs first, so a text taken from its own
// FTexte would be gone before it is copied. The same holds for the other builders given views or
// references.
TypeInfosCell& TypeInfosCell::CreateStd(StringView ATexte, TAlignment ATxtAlign, StringView AHint) {
  Reinitialiser();
  FDrawCell = dwTexte;
  FTexte = ATexte;
  FTxtHAlign = ATxtAlign;
  FHint = AHint;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateNombre(double AValue, int32_t APrecision,
                                           TypeAffichageZero AZero, bool AAvecSeparateurMilliers) {
  Reinitialiser();
  FDrawCell = dwNombre;
  FValue = AValue;
  FDigit = APrecision;
  FAffZero = AZero;
  FThousandSep = AAvecSeparateurMilliers;
  FTxtHAlign = taRightJustify;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateMonetaire(TypeMonetaire AValue, int32_t APrecision,
                                              StringView ASuffix, bool AAvecSeparateurMilliers) {
  Reinitialiser();
  FDrawCell = dwCurrency;
  FCurrency = AValue;
  FDigit = APrecision;
  FSuffix = ASuffix;
  FThousandSep = AAvecSeparateurMilliers;
  FTxtHAlign = taRightJustify;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateDate(double ADate, uint8_t AFormat, double ADateFin) {
  Reinitialiser();
  FDrawCell = dwDate;
  FValue = ADate;
  FDateFormat = AFormat;
  FStopValue = ADateFin;
  // Either day-name bit aligns the date left; a format with neither, 0 included, is centred.
  FTxtHAlign = AFormat & (dfPrefixeNomJour | dfPrefixeNomJourLong) ? taLeftJustify : taCenter;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateTime(double ATime) {
  Reinitialiser();
  FDrawCell = dwTime;
  FValue = ATime;
  FTxtHAlign = taRightJustify;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateDuree(double ADuree, const IPtr<IOutilDureeCP>& AIOutilDuree,
                                          TypeAffichageZero AZero) {
  Reinitialiser();
  FDrawCell = dwDuree;
  FValue = ADuree;
  FIOutilDuree = AIOutilDuree;
  FAffZero = AZero;
  FTxtHAlign = taRightJustify;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateDureeAvecFormat(double ADuree,
                                                    const IPtr<IOutilDureeCP>& AIOutilDuree,
                                                    TypeFormatDureeEnChaine AFormat,
                                                    TypeAffichageZero AZero) {
  // CreateDuree wipes the record, so the format is set after it. FFormatDuree has a default value
  // of its own, and FAvecFormatDuree is what tells a chosen format from that default.
  CreateDuree(ADuree, AIOutilDuree, AZero);
  FFormatDuree = AFormat;
  FAvecFormatDuree = true;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateImage(StringView ANomRessource, TAlignment APicHAlign,
                                          StringView AHint, TVerticalAlignment APicVAlign) {
  Reinitialiser();
  FDrawCell = dwImage;
  // The resource name is held here and in the element; replacing the element through
  // SetSingleElementInfo leaves FNomRes as it was.
  FNomRes = ANomRessource;
  FSingleElementInfo = TElementInfo::CreatePng(ANomRessource, AHint, APicVAlign);
  FSinglePicHAlign = APicHAlign;
  FVAlign = APicVAlign;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreatePlimFontInfos(const TypeInfoChar& AInfoChar,
                                                  TAlignment APicHAlign,
                                                  TVerticalAlignment APicVAlign) {
  Reinitialiser();
  FDrawCell = dwPlimFont;
  FSingleElementInfo = TElementInfo::CreatePlimFont(AInfoChar, APicVAlign);
  FSinglePicHAlign = APicHAlign;
  FVAlign = APicVAlign;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateShapeText(const TShapeInfos& AInfoShape, TAlignment APicHAlign,
                                              TVerticalAlignment APicVAlign, StringView ATexte,
                                              TAlignment ATxtHAlign) {
  Reinitialiser();
  FDrawCell = dwShapeTxt;
  FSingleElementInfo = TElementInfo::CreateShapeText(AInfoShape, APicVAlign);
  FSinglePicHAlign = APicHAlign;
  FVAlign = APicVAlign;
  FTexte = ATexte;
  FTxtHAlign = ATxtHAlign;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateHtmlStd(StringView AHTML) {
  Reinitialiser();
  FDrawCell = dwHtml;
  FTexte = AHTML;
  return *this;
}

// FTexte stays empty, so ToHint takes the markup from the document, which must still exist
// whenever the record is read.
TypeInfosCell& TypeInfosCell::CreateHtmlCache(THtmlDocument* ADoc) {
  Reinitialiser();
  FDrawCell = dwHtml;
  FHtmlDoc = ADoc;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateCoche(TypeCocheSelec ACoche, bool AFille) {
  Reinitialiser();
  FDrawCell = dwCoche;
  FTypeCoche = ACoche;
  FCocheFille = AFille;
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateValTexte(double AValue, StringView ASuffix, StringView AOrigin,
                                             int32_t APrecision, TypeAffichageZero AZero) {
  // Borrows the wipe and the right alignment, then replaces the kind. The azDefaut passed here is
  // overwritten by AZero below.
  CreateNombre(AValue, APrecision, azDefaut, false);
  FDrawCell = dwValTexte;
  FSuffix = ASuffix;
  FTexte = AOrigin;
  FVAlign = taVerticalCenter;
  FAffZero = AZero;
  return *this;
}

// With null parameters the fields keep their values from the wipe, such as 0 decimals. Call it
// after Reinitialiser, which would erase what it reads.
void TypeInfosCell::LireParametresNotes(IParametresNotes* AParametresNotes) {
  if (AParametresNotes == nullptr) return;
  FNbDecimalesASaisir = AParametresNotes->GetNombreDecimales();
  FBaremeGeneral = AParametresNotes->GetBaremeGeneral();
  FAvecFelicitations = AParametresNotes->GetAvecFelicitations();
}

TypeInfosCell& TypeInfosCell::CreateNote(IParametresNotes* AParametresNotes, TypeNote ANote,
                                         bool AAvecZero, bool AAuFormatIDNB, bool AAfficherDecimale,
                                         bool AAuFormatSIDI) {
  Reinitialiser();
  FDrawCell = dwNote;
  FNote = ANote;
  FAvecZero = AAvecZero;
  FAuFormatIDNB = AAuFormatIDNB;
  FAfficherDecimale = AAfficherDecimale;
  FAuFormatSIDI = AAuFormatSIDI;
  FTxtHAlign = taRightJustify;
  LireParametresNotes(AParametresNotes);
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateNoteBareme(IParametresNotes* AParametresNotes, TypeNote ANote,
                                               TypeNote ABareme) {
  Reinitialiser();
  FDrawCell = dwNoteBareme;
  FNote = ANote;
  // The scale of this one mark, kept apart from FBaremeGeneral, which comes from the parameters.
  FBareme = ABareme;
  FTxtHAlign = taRightJustify;
  LireParametresNotes(AParametresNotes);
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateCoefficient(IParametresNotes* AParametresNotes,
                                                TypeCoefficient ACoefficient, bool AAvecZero) {
  Reinitialiser();
  FDrawCell = dwCoeff;
  FCoefficient = ACoefficient;
  FAvecZero = AAvecZero;
  FTxtHAlign = taRightJustify;
  // Takes the number of decimals alone; FBaremeGeneral and FAvecFelicitations keep their defaults
  // for this kind.
  if (AParametresNotes != nullptr) FNbDecimalesASaisir = AParametresNotes->GetNombreDecimales();
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateBareme(IParametresNotes* AParametresNotes, TypeNote ABareme,
                                           bool AAfficherDecimale) {
  Reinitialiser();
  FDrawCell = dwBareme;
  FBareme = ABareme;
  FAfficherDecimale = AAfficherDecimale;
  FTxtHAlign = taRightJustify;
  if (AParametresNotes != nullptr) FNbDecimalesASaisir = AParametresNotes->GetNombreDecimales();
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateBonus(IParametresNotes* AParametresNotes, TypeNote ABonus) {
  Reinitialiser();
  FDrawCell = dwBonus;
  // A bonus shares FNote with dwNote, so the kind alone tells the two apart.
  FNote = ABonus;
  FTxtHAlign = taRightJustify;
  LireParametresNotes(AParametresNotes);
  return *this;
}

TypeInfosCell& TypeInfosCell::CreateDepuisTexte(StringView ATexte) {
  Reinitialiser();
  RemplirDepuisTexte(*this, ATexte);
  return *this;
}

// Assigning a fresh record puts the other fields back to their initialisers, caches and position
// included. A new field is therefore reset without a line here; one that must outlast a builder
// has to be saved and restored as Borders is.
void TypeInfosCell::Reinitialiser() {
  const TypeCellBorders bordures = Borders;
  *this = TypeInfosCell();
  Borders = bordures;
}

void TypeInfosCell::DefaultsProps(const TRect& ARect, TPoint APos) {
  FCellRect = ARect;
  FCellPos = APos;
}

void TypeInfosCell::DefaultInfoCell(const TRect& ARect, TPoint APos) {
  // The wipe comes first because the rectangle and the position are among what it erases.
  Reinitialiser();
  DefaultsProps(ARect, APos);
}

// An alignment that is neither left nor right goes to the centre list. New elements follow those
// already there, and a cell that has a kind keeps it. AElementInfos must not be the target list
// itself, as a vector cannot insert its own range.
void TypeInfosCell::AddElementsToCell(const TElementInfos& AElementInfos, TAlignment AHAlign) {
  TElementInfos& cible = AHAlign == taLeftJustify    ? FLeftElementInfos
                         : AHAlign == taRightJustify ? FRightElementInfos
                                                     : FCenterElementInfos;
  cible.insert(cible.end(), AElementInfos.begin(), AElementInfos.end());
  if (FDrawCell == dwDefault) FDrawCell = dwCustom;
}

void TypeInfosCell::AppliquerLookTotal(TypeTotalStyle AStyle) {
  FTotalStyle = AStyle;
  FLookCell = lcTotal;
  FFontColor = 0;
  FFontStyle = fsBold;
  FVAlign = taVerticalCenter;
  FTxtHAlign = taRightJustify;
}

void TypeInfosCell::ConvertToStat() {
  // The total look goes on first, whatever the kind, and the switch then corrects it. A link ends
  // underlined instead of bold, in its own colour and on the left; a date stays bold but moves
  // left; a kind with no case keeps the total look. Values and cached texts are untouched.
  AppliquerLookTotal(tsDarkTotal);
  Alterne = false;
  NonEditable = false;
  ColSpan = 0;
  switch (FDrawCell) {
    case dwValTexte:
    case dwNombre:
      FTxtHAlign = taRightJustify;
      FFontColor = 0;
      break;
    case dwMail:
    case dwLink:
      FFontStyle = fsUnderline;
      FFontColor = kCouleurLienStat;
      FTxtHAlign = taLeftJustify;
      break;
    case dwDate:
    case dwTime:
    case dwDuree:
      FTxtHAlign = taLeftJustify;
      FFontColor = 0;
      break;
    default:
      break;
  }
}

// The number a cell counts for in statistics. A currency of 125000 gives 12.5, a ticked box 1 and
// an unticked one 0. A kind with no case gives FValue, which is 0 for a plain text built by
// CreateStd.
double TypeInfosCell::GetStatDouble() const {
  switch (FDrawCell) {
    case dwCurrency:
      return static_cast<double>(FCurrency) / 10'000;
    case dwCoche:
    case dwDrawCtrl:
      return GetCoche() ? 1 : 0;
    case dwNote:
    case dwBonus:
      return FNote;
    case dwNoteBareme:
      return MultiplierNote(FNote, FBareme);
    case dwCoeff:
      return FCoefficient;
    case dwBareme:
      return FBareme;
    default:
      return FValue;
  }
}

String TypeInfosCell::ToString(TypeInfoCellExport AType) {
  if (AType == iceParseur) {
    // An empty string stands for "not computed yet", so a cell whose text is empty is computed
    // again at each call. The parser form is put in lower case and then loses its accents, "Élève"
    // becoming "eleve".
    if (FStringForParseur.empty())
      FStringForParseur =
          SupprimerAccents(MinusculesInvariantes(CalculerTexteCellule(*this, iceParseur)));
    return FStringForParseur;
  }
  if (FToString.empty()) FToString = CalculerTexteCellule(*this, AType);
  return FToString;
}

String TypeInfosCell::ToHint() {
  // An explicit hint is returned as it stands, ahead of the content. HTML gets the marker that
  // makes it read as markup, while other text is protected so that it shows as characters.
  if (!FHint.empty()) return FHint;
  if (FDrawCell == dwHtml)
    return MarquerTexteHtml(
        FHtmlDoc != nullptr ? StringView(FHtmlDoc->GetHTMLString()) : StringView(FTexte), 0);
  return ProtegerTexteBrut(ToString(iceDefault));
}

// Unlike Reinitialiser it resets Borders but leaves FToString filled, so ToString still returns
// the old text afterwards. Use a builder or Reinitialiser when the content changes.
void TypeInfosCell::Invalider() {
  FDrawCell = dwDefault;
  CustomIdEditionSplitted = -1;
  Borders = kToutesBordures;
  FTxtHAlign = taLeftJustify;
  FVAlign = taVerticalCenter;
  FFontColor = 0;
  FLookCell = lcStd;
  NonEditable = false;
  FLeftElementInfos.clear();
  FRightElementInfos.clear();
  FCenterElementInfos.clear();
  FSplittedCells.clear();
  FInfosSplit.clear();
}

void TypeInfosCell::SetFontStyle(TFontStyles AStyle) {
  // ConvertToStat writes FFontStyle directly, which is how it can underline a mail or a link.
  if (FDrawCell != dwTel && FDrawCell != dwMail && FDrawCell != dwLink) FFontStyle = AStyle;
}

void TypeInfosCell::SetSingleElementInfo(const TElementInfo& AElementInfo) {
  if (FDrawCell == dwImage || FDrawCell == dwPlimFont || FDrawCell == dwDrawCtrl)
    FSingleElementInfo = AElementInfo;
}

bool TypeInfosCell::GetCoche() const {
  // These four values count as ticked; any other value of FTypeCoche gives false.
  if (FDrawCell == dwCoche)
    return FTypeCoche == csCocheVerteAvecCadre || FTypeCoche == csCocheGriseAvecCadre ||
           FTypeCoche == csCocheVerteInactiveAvecCadre ||
           FTypeCoche == csCocheGriseInactiveAvecCadre;
  if (FDrawCell != dwDrawCtrl) return false;
  const TDrawControl* controle = FSingleElementInfo.FDrawCtrl;
  // dynamic_cast on a null pointer gives null, so a cell without a control, or with one of another
  // class, falls through to false.
  if (const auto* caseOuRadio = dynamic_cast<const TDrawCBRB*>(controle))
    return caseOuRadio->GetChecked();
  if (const auto* interrupteur = dynamic_cast<const TDrawToggleSwitch*>(controle))
    return interrupteur->GetActif();
  return false;
}
