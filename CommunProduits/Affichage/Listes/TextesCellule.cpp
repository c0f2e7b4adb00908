/*
 * Builds the text forms of a list cell from its fields. CalculerTexteCellule passes one TFragments
 * through the element lists and the switch on the cell's kind; each step adds its pieces to that
 * accumulator, which alone decides on trimming and blanks. The kind's switch picks a formatter,
 * after the zero rule where the kind has one. Picture elements and in-cell controls speak only in
 * the iceStat and iceCsv forms, and a split cell asks each of its parts for its text in the same
 * form.
 */
#include "CommunProduits/Affichage/Listes/TextesCellule.h"

#include <cmath>

#include "CommunProduits/Affichage/Controles/BoutonsGroupe.h"
#include "CommunProduits/Affichage/Controles/CasesDessinees.h"
#include "CommunProduits/Affichage/Controles/ComboDessine.h"
#include "CommunProduits/Affichage/Controles/InterrupteurDessine.h"
#include "CommunProduits/Affichage/Dessin/Html/BalisesHtml.h"
#include "CommunProduits/Affichage/Dessin/Html/TexteHtml.h"
#include "CommunProduits/Base/Flottants.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"

namespace {

// Up to 1 ms counts as no duration.
constexpr double kToleranceDureeNulle = 1.0 / 86'400'000;
// Lists write numbers to 10 significant digits, scientifically beyond 10 integer digits.
constexpr int kPrecisionNombres = 10;

// Text enters through Ajouter alone, which keeps the joining rule in one place: "a ", "" and " b"
// give "a b".
class TFragments {
 public:
  void Ajouter(StringView AFragment) {
    const StringView rogne = Rogner(AFragment);
    // Leaving before the separator is written keeps a blank fragment from putting two blanks in a
    // row.
    if (rogne.empty()) return;
    if (!FTexte.empty()) FTexte.push_back(u' ');
    FTexte.append(rogne);
  }
  // Callable on an rvalue only: the text is moved out, so the accumulator must not be used
  // afterwards.
  String Texte() && { return std::move(FTexte); }

 private:
  String FTexte;
};

// Tested both for the element lists and for a cell's single element; in any other form those add
// nothing.
bool AvecElements(TypeInfoCellExport AType) { return AType == iceStat || AType == iceCsv; }

// Blanks between the groups of three digits of the integer part; a scientific form as it is.
String GrouperMilliers(String ANombre, char16_t ASeparateurDecimal) {
  // The digits before an exponent are not the whole integer part, so blanks there would mislead.
  if (ANombre.find_first_of(u"Ee") != String::npos) return ANombre;
  // The sign is stepped over, or "-123" would become "- 123": with debut at 1 and fin at 4, the
  // loop below does not start.
  const size_t debut = !ANombre.empty() && ANombre[0] == u'-' ? 1 : 0;
  size_t fin = ANombre.find(ASeparateurDecimal);
  if (fin == String::npos) fin = ANombre.size();
  // Goes from right to left, so an insertion never shifts a position still to be handled:
  // "1234567,89" has fin 7, gets a blank at 4, then at 1, and reads "1 234 567,89".
  for (size_t position = fin; position > debut + 3; position -= 3)
    ANombre.insert(position - 3, 1, u' ');
  return ANombre;
}

String NombreFixe(double AValeur, int32_t ADecimales) {
  return FloatToStrF(AValeur, TypeFormatFlottant::ffFixed, kPrecisionNombres, ADecimales);
}

// A grouped number or one with decimals goes through the 10-digit format. An ungrouped one without
// decimals is written as an integer instead, so 12345678901 keeps all its digits.
String TexteNombre(const TypeInfosCell& ACellule) {
  const auto& parametres = ParametresRegionaux();
  if (ACellule.FThousandSep)
    return GrouperMilliers(NombreFixe(ACellule.FValue, ACellule.FDigit),
                           parametres.SeparateurDecimal);
  if (ACellule.FDigit != 0) return NombreFixe(ACellule.FValue, ACellule.FDigit);
  // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  // The integer cast below also turns a negative zero, from -0.4 for example, into a plain 0.
  const double arrondi = std::nearbyint(ACellule.FValue);
  // The bound lies under the largest int64_t, about 9.2e18, so the cast is defined. A NaN or an
  // infinity fails the test too and is left to NombreFixe.
  if (std::fabs(arrondi) < 1e18) return Format(u"%d", {static_cast<int64_t>(arrondi)});
  return NombreFixe(arrondi, 0);
}

// The locale's currency format with the cell's symbol; grouped by blanks or not at all.
String TexteMonetaire(const TypeInfosCell& ACellule) {
  // A copy, so that the cell's symbol and separator do not leak into the shared settings.
  TParametresRegionaux parametres = ParametresRegionaux();
  parametres.SymboleMonetaire = ACellule.FSuffix;
  parametres.SeparateurMilliers = ACellule.FThousandSep ? u' ' : u'\0';
  // FCurrency counts ten-thousandths: 123456 stands for 12.3456, shown as 12.35 when FDigit is 2.
  return FloatToStrF(static_cast<double>(ACellule.FCurrency) / 10'000,
                     TypeFormatFlottant::ffCurrency, 18, ACellule.FDigit, parametres);
}

// The zero rule: true when the kind's text ends there (nothing, or "-").
bool AppliquerZero(TFragments& AFragments, bool AEstZero, TypeAffichageZero AZero) {
  // False tells the caller to format the value itself: it is not zero, or azDefaut wants the zero
  // written like any other number.
  if (!AEstZero || AZero == azDefaut) return false;
  if (AZero == azTiret) AFragments.Ajouter(u"-");
  return true;
}

// For glyphs and pictures the CSV takes the hint and the statistics the characters or text. A
// pkShapeTxt goes the other way: the CSV takes its text in brackets, and its hint only when that
// text is empty.
void AjouterElement(TFragments& AFragments, const TElementInfo& AElement,
                    TypeInfoCellExport AType) {
  const bool csv = AType == iceCsv;
  switch (AElement.FKind) {
    case pkPlim:
    case pkShapeEF:
      AFragments.Ajouter(csv ? AElement.FInfoChar.HintPlimFont : AElement.FInfoChar.CharsString());
      break;
    case pkShapeTxt:
      if (csv && !AElement.FInfoShape.FText.empty())
        AFragments.Ajouter(u"[" + AElement.FInfoShape.FText + u"]");
      else
        AFragments.Ajouter(AElement.FInfoShape.FHint);
      break;
    case pkPng:
      AFragments.Ajouter(csv ? AElement.FHintPng : AElement.FText);
      break;
    case pkDrawCtrl:
      AFragments.Ajouter(TexteControleDessine(AElement.FDrawCtrl));
      break;
    case pkEmpty:
      break;
  }
}

void AjouterElements(TFragments& AFragments, const TElementInfos& AElements,
                     TypeInfoCellExport AType) {
  if (!AvecElements(AType)) return;
  for (const auto& element : AElements) AjouterElement(AFragments, element, AType);
}

// Without a duration tool on the cell the value is written as cumulated hours; with one, the
// cell's own format is passed on only when FAvecFormatDuree is set.
String TexteDuree(const TypeInfosCell& ACellule) {
  if (!ACellule.FIOutilDuree) return HeuresCumuleesEnChaine(ACellule.FValue, 0);
  if (ACellule.FAvecFormatDuree)
    return ACellule.FIOutilDuree->DureeEnChaineFormat(ACellule.FValue, ACellule.FFormatDuree);
  return ACellule.FIOutilDuree->DureeEnChaine(ACellule.FValue);
}

// A text already set on the cell wins over its value and suffix.
String TexteValTexte(const TypeInfosCell& ACellule) {
  if (!ACellule.FTexte.empty()) return ACellule.FTexte;
  // Formatted twice: the inner call builds the pattern, "%%" leaving a single percent sign, so an
  // FDigit of 2 gives "%.2f"; the outer call applies it to the value.
  const String valeur = Format(Format(u"%%.%df", {ACellule.FDigit}), {ACellule.FValue});
  return ACellule.FSuffix.empty() ? valeur : valeur + u" " + ACellule.FSuffix;
}

// The prefix is bracketed only in front of a number: 33 with 123 gives "(+ 33) 123", 33 alone
// gives "+ 33".
String TexteTelephone(const TypeInfosCell& ACellule) {
  if (ACellule.FPrefix.empty()) return ACellule.FTexte;
  if (ACellule.FTexte.empty()) return Format(u"+ %s", {ACellule.FPrefix});
  return Format(u"(+ %s) %s", {ACellule.FPrefix, ACellule.FTexte});
}

void AjouterTexteDuGenre(TFragments& AFragments, TypeInfosCell& ACellule,
                         TypeInfoCellExport AType) {
  // The mask wins over the kind, but covers the kind's text only: the elements around it are added
  // by the caller all the same.
  if (ACellule.FXXX) {
    AFragments.Ajouter(u"xxx");
    return;
  }
  switch (ACellule.FDrawCell) {
    case dwTexte:
    case dwMail:
    case dwLink:
      AFragments.Ajouter(ACellule.FTexte);
      break;
    case dwNombre:
      if (!AppliquerZero(AFragments, ACellule.FValue == 0, ACellule.FAffZero))
        AFragments.Ajouter(TexteNombre(ACellule));
      break;
    case dwCurrency:
      AFragments.Ajouter(TexteMonetaire(ACellule));
      break;
    case dwDate:
      // A value of 0 or less is no date and writes nothing; an end above 0 turns the date into an
      // interval.
      if (ACellule.FValue > 0)
        AFragments.Ajouter(ACellule.FStopValue > 0
                               ? IntervalleDatesEnChaine(ACellule.FValue, ACellule.FStopValue,
                                                         ACellule.FDateFormat)
                               : DateEnChaine(ACellule.FValue, ACellule.FDateFormat));
      break;
    case dwTime:
      AFragments.Ajouter(HeureEnChaineDT(ACellule.FValue, 0));
      break;
    case dwImage:
    case dwShapeTxt:
    case dwPlimFont:
      // The two alignment tests exclude each other, so the text is added once, before the
      // element's text or after it.
      if (ACellule.FTxtHAlign == taLeftJustify) AFragments.Ajouter(ACellule.FTexte);
      if (AvecElements(AType)) AjouterElement(AFragments, ACellule.FSingleElementInfo, AType);
      if (ACellule.FTxtHAlign != taLeftJustify) AFragments.Ajouter(ACellule.FTexte);
      break;
    case dwHtml:
      if (AType == iceCsv) AFragments.Ajouter(ACellule.FTexte);
      break;
    case dwDuree:
      // Durations are in days and compared by magnitude, so a rounding residue of either sign
      // counts as zero: half a millisecond is about 5.8e-9, under the tolerance of 1.16e-8.
      if (!AppliquerZero(AFragments, std::fabs(ACellule.FValue) <= kToleranceDureeNulle,
                         ACellule.FAffZero))
        AFragments.Ajouter(TexteDuree(ACellule));
      break;
    case dwCoche:
      // Only the framed ticks have a text form; the other values of FTypeCoche write nothing.
      if (ACellule.FTypeCoche == csCocheVerteAvecCadre ||
          ACellule.FTypeCoche == csCocheVerteInactiveAvecCadre)
        AFragments.Ajouter(u"[X]");
      else if (ACellule.FTypeCoche == csCocheGriseAvecCadre ||
               ACellule.FTypeCoche == csCocheGriseInactiveAvecCadre)
        AFragments.Ajouter(u"[/]");
      break;
    case dwValTexte:
      if (!AppliquerZero(AFragments, ACellule.FValue == 0, ACellule.FAffZero))
        AFragments.Ajouter(TexteValTexte(ACellule));
      break;
    case dwTel:
      AFragments.Ajouter(TexteTelephone(ACellule));
      break;
    case dwDrawCtrl:
      if (AvecElements(AType)) AjouterElement(AFragments, ACellule.FSingleElementInfo, AType);
      break;
    case dwNote:
      AFragments.Ajouter(TUtilitaireNoteString::NoteToStr(
          ACellule.FNote, ACellule.FAvecZero, ACellule.FNbDecimalesASaisir, ACellule.FBaremeGeneral,
          ACellule.FAvecFelicitations, ACellule.FAuFormatIDNB, ACellule.FAfficherDecimale,
          ACellule.FAuFormatSIDI));
      break;
    case dwNoteBareme:
      AFragments.Ajouter(TUtilitaireNoteString::NoteToStrBareme(
          ACellule.FNote, ACellule.FBareme, ACellule.FNbDecimalesASaisir, ACellule.FBaremeGeneral,
          ACellule.FAvecFelicitations));
      break;
    case dwCoeff:
      AFragments.Ajouter(TUtilitaireNoteString::CoefficientToStr(
          ACellule.FCoefficient, ACellule.FAvecZero, ACellule.FNbDecimalesASaisir));
      break;
    case dwBareme:
      AFragments.Ajouter(TUtilitaireNoteString::BaremeToStr(
          ACellule.FBareme, ACellule.FAfficherDecimale, ACellule.FNbDecimalesASaisir));
      break;
    case dwBonus:
      AFragments.Ajouter(
          TUtilitaireNoteString::BonusToStr(ACellule.FNote, ACellule.FNbDecimalesASaisir,
                                            ACellule.FBaremeGeneral, ACellule.FAvecFelicitations));
      break;
    case dwSplittedCell:
      // The parts are taken by non-const reference because ToString caches its text in them. A
      // part's whole text then counts here as one fragment.
      for (auto& partie : ACellule.FSplittedCells) AFragments.Ajouter(partie.ToString(AType));
      break;
    // No text of their own, though the element lists around them may still give the cell some.
    case dwDefault:
    case dwPeriode:
    case dwCustom:
      break;
  }
}

}  // namespace

String CalculerTexteCellule(TypeInfosCell& ACellule, TypeInfoCellExport AType) {
  // Replaces the elements as well as the kind's text. The test precedes the trimming, so a custom
  // text made of blanks gives an empty field and does not fall back on the cell.
  if (AType == iceCsv && !ACellule.CustomExportCSV.empty())
    return String(Rogner(ACellule.CustomExportCSV));
  TFragments fragments;
  AjouterElements(fragments, ACellule.FLeftElementInfos, AType);
  AjouterTexteDuGenre(fragments, ACellule, AType);
  AjouterElements(fragments, ACellule.FCenterElementInfos, AType);
  AjouterElements(fragments, ACellule.FRightElementInfos, AType);
  return std::move(fragments).Texte();
}

// A dynamic_cast of a null pointer gives null, so a null control passes all the tests and ends as
// an empty text, like a control of another type.
String TexteControleDessine(const TDrawControl* AControle) {
  if (const auto* groupe = dynamic_cast<const TDrawGroupButtons*>(AControle)) {
    TFragments fragments;
    // With the first and third of three buttons pressed, captions A, B and C give "[A] [C]".
    for (int32_t i = 0; i < groupe->GetCount(); ++i)
      if (groupe->GetChecked(i)) fragments.Ajouter(Format(u"[%s]", {groupe->GetCaption(i)}));
    return std::move(fragments).Texte();
  }
  if (const auto* radio = dynamic_cast<const TDrawRadioButton*>(AControle))
    return radio->GetChecked() ? u"\u25CF" : u"\u25CB";
  if (const auto* caseACocher = dynamic_cast<const TDrawCheckbox*>(AControle))
    return caseACocher->GetChecked() ? u"\u25A1" : u"\u25A0";
  if (const auto* combo = dynamic_cast<const TDrawCombobox*>(AControle))
    return combo->GetTexteCourant();
  if (const auto* interrupteur = dynamic_cast<const TDrawToggleSwitch*>(AControle))
    return interrupteur->GetActif() ? interrupteur->GetTexteDroite()
                                    : interrupteur->GetTexteGauche();
  return {};
}

String ProtegerTexteBrut(String ATexte) {
  if (!EstTexteHtml(ATexte)) return ATexte;
  // Escaping comes before marking: the other way round, the added marker would be escaped with the
  // rest.
  return MarquerTexteHtml(TexteMultiligneVersHtml(ATexte), 0);
}
