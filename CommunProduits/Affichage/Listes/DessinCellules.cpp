// One cell of a frame: the generic drawing of its record by kind, the column's own drawing, the
// cumul lines and the error cell; the state colours and the theme's font colours.
#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Controles/ControleDessine.h"
#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/ImagesRessources.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Affichage/Listes/CanevasCapture.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Base/Format.h"

namespace {

// Not editable: alternate 1, alternate 2, fixed, normal; editable the same; deactivated.
constexpr std::array<TColor, 9> kEtatsClair = {0xE2E2E2, 0xEDEDED, 0xE2E2E2, 0xEDEDED, 0xF8F8F8,
                                               0xFFFFFF, 0xE2E2E2, 0xFFFFFF, 0x949494};
// Holds the same nine places as the light table. CouleurEtat and the debug tables pick by
// position, so an entry moved in one must move in the other.
constexpr std::array<TColor, 9> kEtatsSombre = {0x4B4B4B, 0x776E6B, 0x4B4B4B, 0x776E6B, 0x9C9C9C,
                                                0x000000, 0x4B4B4B, 0x000000, 0xC5C5C5};
// TColor keeps red in the low byte and blue in the high one. CouleurPoliceSelonTheme recognises
// exactly these three values and swaps them for the dark theme's shades.
constexpr TColor kRougePur = 0x0000FF;
constexpr TColor kVertPur = 0x008000;
constexpr TColor kBleuPur = 0xFF0000;

// A list of addresses separated by ";" or ",", each "local@domain.tld" without blanks.
bool AdressesBienFormees(StringView ATexte) {
  // Stays false when the text holds only blanks and separators, so an empty text is not well
  // formed.
  bool une = false;
  size_t debut = 0;
  while (debut <= ATexte.size()) {
    size_t fin = ATexte.find_first_of(u";,", debut);
    if (fin == StringView::npos) fin = ATexte.size();
    StringView adresse = ATexte.substr(debut, fin - debut);
    while (!adresse.empty() && adresse.front() == u' ') adresse.remove_prefix(1);
    while (!adresse.empty() && adresse.back() == u' ') adresse.remove_suffix(1);
    if (!adresse.empty()) {
      const size_t arobase = adresse.find(u'@');
      // Exactly one "@", not in first place, and no blank left inside once the ends are trimmed.
      if (arobase == 0 || arobase == StringView::npos ||
          adresse.find(u'@', arobase + 1) != StringView::npos ||
          adresse.find(u' ') != StringView::npos)
        return false;
      const StringView domaine = adresse.substr(arobase + 1);
      const size_t point = domaine.rfind(u'.');
      // The domain's last point may be neither its first nor its last character: "a@b", "a@.fr"
      // and "a@b." are refused.
      if (point == 0 || point == StringView::npos || point + 1 == domaine.size()) return false;
      une = true;
    }
    debut = fin + 1;
  }
  return une;
}

// A zero that the record wants shown as blank; DessinerInfosCell gives such a cell no hint.
bool ZeroVide(const TypeInfosCell& AInfo) {
  return (AInfo.FDrawCell == dwNombre || AInfo.FDrawCell == dwDuree ||
          AInfo.FDrawCell == dwValTexte) &&
         AInfo.FValue == 0 && AInfo.FAffZero == azVide;
}

}  // namespace

const std::array<TColor, 9>& CouleursEtatsListe(bool ASombre) {
  return ASombre ? kEtatsSombre : kEtatsClair;
}

// Flag and table change together: CouleurPoliceSelonTheme reads the one and CouleurEtat the other,
// and they must speak of the same theme.
void TVeskListe::AppliquerTableEtats(bool ASombre) {
  FThemeSombre = ASombre;
  FCouleursEtats = CouleursEtatsListe(ASombre);
}

// The order of the tests is the precedence: selected, deactivated, alternate rows, fixed, normal.
// During a frame the selection colour is the one held for that frame.
TColor TVeskListe::CouleurEtat(TListQovDrawState AState) const {
  if (AState.Contient(TQovDrawState::gdSelected))
    return FEnPeinture ? FCouleurSelectionTrame : GetCouleurSelection();
  if (AState.Contient(TQovDrawState::gdDeactivate)) return FCouleursEtats[8];
  // The first four entries are for not editable cells, the next four for editable ones. An
  // editable cell of alternate 2 takes entry 4 + 1 = 5, white in the light table.
  const size_t moitie = AState.Contient(TQovDrawState::gdNotEditable) ? 0 : 4;
  if (AState.Contient(TQovDrawState::gdAlternate1)) return FCouleursEtats[moitie];
  if (AState.Contient(TQovDrawState::gdAlternate2)) return FCouleursEtats[moitie + 1];
  if (AState.Contient(TQovDrawState::gdFixed)) return FCouleursEtats[moitie + 2];
  return FCouleursEtats[moitie + 3];
}

TColor TVeskListe::CouleurPoliceSelonTheme(TListQovDrawState AState, TColor ACouleur) const {
  const bool selectionnee = AState.Contient(TQovDrawState::gdSelected);
  if (!FThemeSombre) {
    // In the light theme a selected cell takes the selection's text colour even when the record
    // gave its own.
    if (selectionnee) return GetCouleurTexteSelection();
    return ACouleur == clNone ? GetCouleurTexte(true) : ACouleur;
  }
  // Black, the window's text colour and no colour all mean the default text, which would be lost
  // on a dark background.
  if (ACouleur == clBlack || ACouleur == clWindowText || ACouleur == clNone)
    return selectionnee ? GetCouleurTexteSelection() : GetCouleurTexte(true);
  if (ACouleur == kRougePur) return GetCouleurRouge(selectionnee);
  if (ACouleur == kVertPur) return GetCouleurVerte(selectionnee);
  if (ACouleur == kBleuPur) return GetCouleurBleue(selectionnee);
  // Any other colour is kept in the dark theme, even on a selected cell.
  return ACouleur;
}

// Spreadsheet letters from an index starting at 0: 0 is "A", 25 is "Z". From 26 on there are two,
// "@" being the character before "A": 26 gives "AA" and 701 gives "ZZ".
String TVeskListe::GetLibelleColonneTableur(int32_t ACol) {
  String lettres;
  if (ACol < 26) {
    lettres += static_cast<char16_t>(u'A' + ACol);
  } else {
    lettres += static_cast<char16_t>(u'@' + ACol / 26);
    lettres += static_cast<char16_t>(u'A' + ACol % 26);
  }
  return lettres;
}

String TVeskListe::GetLibelleLigneTableur(int32_t ARow) const {
  // The first row after the fixed ones is number 1: with two fixed rows, row 2 is "1".
  return Format(u"%d", {ARow - FFixedRows + 1});
}

String TVeskListe::AdresseCellule(TListCoord ACell) const {
  return GetLibelleColonneTableur(ACell.X) + GetLibelleLigneTableur(ACell.Y);
}

namespace {

// Gives null when the canvas is not a capture, which is how the painting code tells an ordinary
// paint from a capture mode.
TCanvasExportCSV* CaptureDe(TCanvas* ACanvas) { return dynamic_cast<TCanvasExportCSV*>(ACanvas); }

// A cell's alignments as the placement of its draw control takes them.
uint8_t PlacementHorizontalControle(TAlignment AAlignement) {
  // The placement codes are 0 for left, 1 for right and 2 for centre; the vertical function uses
  // the same scheme for top, bottom and centre.
  return AAlignement == taRightJustify ? 1 : AAlignement == taCenter ? 2 : 0;
}

uint8_t PlacementVerticalControle(TVerticalAlignment AAlignement) {
  return AAlignement == taAlignBottom ? 1 : AAlignement == taVerticalCenter ? 2 : 0;
}

}  // namespace

bool TVeskListe::EnCalculTaille() {
  const TCanvasExportCSV* capture = CaptureDe(GetCanvasDessin());
  return capture && capture->GetModeExport() == meCalcSize;
}

bool TVeskListe::EnCalculInfoCell() {
  const TCanvasExportCSV* capture = CaptureDe(GetCanvasDessin());
  return capture && capture->GetModeExport() == meCalcInfoCell;
}

void TVeskListe::SetProceduresPeinture(std::unique_ptr<TProceduresPeinture> AProcedures) {
  // Null brings back the default procedures, so the painting code can call FProcedures without
  // testing it.
  FProcedures = AProcedures ? std::move(AProcedures) : std::make_unique<TProceduresPeinture>();
}

// Tells two independent listeners what was just drawn: the spy's list and, when one is set,
// TracePeinture. The rectangle is handed back unchanged.
TRect TVeskListe::Tracer(StringView AProcedure, const TRect& ARect) {
  if (EspionPeintureActif) FProcsPeinture.emplace_back(AProcedure);
  if (TracePeinture) TracePeinture->Procedure(AProcedure, FCelluleEnPeinture, ARect);
  return ARect;
}

void TVeskListe::EnregistrerHint(StringView ATexte, const TRect& ARect, bool APicto, bool AHtml) {
  // Hint zones belong to the screen, so an export records none.
  if (ATexte.empty() || EstEnExport()) return;
  FHintsCellules.push_back({String(ATexte), ARect, APicto, AHtml});
}

// The message is not drawn, hence the unnamed parameter: the cell shows only a fixed word in red.
void TVeskListe::DessinerErreurCellule(const TRect& ARect, StringView) {
  TCanvas& canvas = *GetCanvasDessin();
  const TColor rouge = GetCouleurRouge(false);
  canvas.GetPen()->SetColor(rouge);
  canvas.GetPen()->SetWidth(1);
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetBrush()->SetColor(GetCouleurFond());
  if (!EstEnExport()) DessinerRectangleArrondi(canvas, ARect, 0, 5);
  const String erreur = u" Erreur ";
  // When the word is wider than the cell, a short " X " takes its place.
  const StringView texte = canvas.TextWidth(erreur) > ARect.Width() ? u" X " : StringView(erreur);
  canvas.GetFont()->SetColor(rouge);
  const TSize taille = canvas.TextExtent(texte);
  const int32_t x = ARect.Left + (ARect.Width() - taille.cx) / 2;
  const int32_t y = ARect.Top + (ARect.Height() - taille.cy) / 2;
  // The clear brush keeps the text from painting over the background; it goes back to solid for
  // the fills that follow.
  canvas.GetBrush()->SetStyle(bsClear);
  canvas.TextRect(ARect, x, y, texte);
  canvas.GetBrush()->SetStyle(bsSolid);
  Tracer(u"DessinerErreurCellule", ARect);
}

void TVeskListe::DessinerColonnePersonnalisee(TAbstractInfoColonne* AColonne, int32_t ACol,
                                              int32_t ARow, TRect& ARect, TListQovDrawState AState,
                                              bool AFixe) {
  // An Exception from a column's own drawing ends here as an error cell, and the painting of the
  // other cells goes on. Anything else thrown reaches DessinerCellule, which paints the cell red
  // and passes it on. Each Tracer call follows the drawing, so one that failed is not listed.
  try {
    if (AFixe) {
      AColonne->DessinerCelluleTitre(ACol, ARow, ARect, AState);
      Tracer(u"DessinerCelluleTitre", ARect);
    } else {
      AColonne->DessinerCellule(ACol, ARow, ARect, AState);
      Tracer(u"DessinerCellulePersonnalisee", ARect);
    }
  } catch (const Exception& e) {
    DessinerErreurCellule(ARect, e.Message());
  }
}

void TVeskListe::DessinerLigneCumul(const TRect& ARect, const TypeInfoCumul& ACumul,
                                    TypeInfosCell& AInfo, TListQovDrawState AState) {
  // For an editable, coloured group cell that is not a repetition, the level's background is drawn
  // first in any case. The group's text goes with it only when there is no record, since the
  // record then draws its own text on top.
  if (ACumul.OptionsCumul.Contient(ocEditable) && ACumul.AvecCouleurs &&
      ACumul.FCelluleCumul != ccRepetition) {
    FProcedures->DrawStdCumul(*this, ARect, AInfo.Initialized() ? u"" : StringView(ACumul.Texte),
                              AState, ACumul.FLevel, ACumul.FLevelMax, taLeftJustify, fsBold);
    if (AInfo.Initialized()) {
      AInfo.DefaultsProps(ARect, AInfo.FCellPos);
      DessinerInfosCell(AInfo, AState, true);
    }
    return;
  }
  if (AInfo.Initialized()) {
    // DessinerInfosCell draws in the record's own rectangle, so the record is completed with ARect
    // first.
    AInfo.DefaultsProps(ARect, AInfo.FCellPos);
    DessinerInfosCell(AInfo, AState, ACumul.AvecCouleurs);
  } else if (ACumul.AvecCouleurs) {
    FProcedures->DrawStdCumul(*this, ARect, ACumul.Texte, AState, ACumul.FLevel, ACumul.FLevelMax,
                              AInfo.FTxtHAlign, fsBold);
  } else {
    FProcedures->DrawStdCell(*this, ARect, ACumul.Texte, AState, AInfo.FTxtHAlign, fsBold, clNone,
                             bsClear);
  }
}

void TVeskListe::DessinerInfosCell(TypeInfosCell& AInfo, TListQovDrawState AState,
                                   bool ASurFondCumul) {
  // Draws a record in layers: background, total colour, hatching, side elements, then the content
  // of its kind in the space left. Split cells, text copies and deactivated cells leave early.
  // With ASurFondCumul the caller has already painted the background, which is kept, and the text
  // turns bold.
  TCanvas& canvas = *GetCanvasDessin();
  const TRect rect = AInfo.FCellRect;
  if (AInfo.FDrawCell == dwSplittedCell) {
    std::vector<TRect> sousRects;
    // The list of rectangles is not read here: the layout also passes each rectangle to its
    // sub-record, and the loop draws from the records.
    DisposerSousCellules(rect, sousRects, AInfo);
    for (TypeInfosCell& sousCellule : AInfo.FSplittedCells) {
      if (!sousCellule.FHint.empty())
        EnregistrerHint(sousCellule.FHint, sousCellule.FCellRect, false);
      DessinerInfosCell(sousCellule, AState, ASurFondCumul);
    }
    return;
  }
  TCanvasExportCSV* capture = CaptureDe(&canvas);
  // A picture or a check box paints no text: a copy reads the record's own text for it.
  if (capture && capture->GetModeExport() == meCSV &&
      (!AInfo.CustomExportCSV.empty() || AInfo.FDrawCell == dwImage ||
       AInfo.FDrawCell == dwCoche)) {
    canvas.GetFont()->SetStyle(AInfo.FFontStyle);
    capture->AjouterTexte(rect.Left, rect.Top, AInfo.ToString(iceCsv));
    Tracer(u"AjouterTexteExport", rect);
    // A copy needs only the text, so neither background nor elements are drawn.
    return;
  }
  if (AState.Contient(TQovDrawState::gdDeactivate)) {
    FProcedures->DrawDeactivatedCell(*this, rect);
    return;
  }
  TFontStyles style = AInfo.FFontStyle;
  if (ASurFondCumul) style |= fsBold;
  canvas.GetFont()->SetStyle(style);
  // On a group's background the brush still holds the colour last painted, and the contrast below
  // is computed from it.
  const TColor fond = ASurFondCumul           ? canvas.GetBrush()->GetColor()
                      : AInfo.FCustomBkgColor ? AInfo.FCustomBkgColor
                                              : CouleurEtat(AState);
  if (!ASurFondCumul) {
    // Zero stands for no colour given, so pure black cannot be asked for as a custom background;
    // 0x010101 can.
    if (AInfo.FCustomBkgColor) {
      canvas.GetBrush()->SetStyle(bsSolid);
      canvas.GetBrush()->SetColor(fond);
      canvas.FillRect(rect);
      Tracer(u"FillStdCell", rect);
    } else {
      FProcedures->FillStdCell(*this, rect, AState);
    }
  }
  // Zero means no colour here too, and becomes clNone so that the theme chooses.
  TColor police = AInfo.FFontColor ? AInfo.FFontColor : clNone;
  // On a cumul line's colour the text that reads best, which no theme changes.
  const bool contraste = ASurFondCumul && police == clNone;
  // Black as 1/255 off: the text procedures read 0 as no colour given and would take the theme's.
  if (contraste) police = std::max<TColor>(GetCouleurTexteContrastee(fond), 0x010101);
  const bool total = AInfo.FLookCell == lcTotal;
  // A total's colour goes over the background just painted; the record's own colour still wins
  // over the total style's.
  if (total) {
    canvas.GetBrush()->SetColor(
        AInfo.FCustomBkgColor
            ? AInfo.FCustomBkgColor
            : FProcedures->GetCouleursTotal(*this, AState, AInfo.FTotalStyle).first);
    canvas.FillRect(rect);
  }
  // Hatching is drawn over the background and under the content, then the brush goes back to solid
  // for the next fills.
  if (AInfo.BrushHatch != cbhNot && !EstEnExport()) {
    canvas.GetBrush()->SetColor(AInfo.HatchColor);
    canvas.GetBrush()->SetStyle(AInfo.BrushHatch == cbhBDiagonal ? bsBDiagonal : bsDiagCross);
    canvas.FillRect(rect);
    canvas.GetBrush()->SetStyle(bsSolid);
  }
  // The contrast colour was computed for this very background and must not pass through the theme,
  // which would replace it.
  canvas.GetFont()->SetColor(contraste ? police : CouleurPoliceSelonTheme(AState, police));

  // The zone shrinks as left then right elements are placed, so centre elements and text get only
  // what remains between them.
  TRect zone = rect;
  DessinerElements(AInfo.FLeftElementInfos, taLeftJustify, zone);
  DessinerElements(AInfo.FRightElementInfos, taRightJustify, zone);
  // Centre elements take the place of the record's content: the drawing by kind below is not
  // reached.
  if (!AInfo.FCenterElementInfos.empty()) {
    DessinerElements(AInfo.FCenterElementInfos, taCenter, zone);
    return;
  }
  // The text over the background drawn above; a total's in its style's colours.
  const auto texte = [&](StringView ATexte) {
    // The colour is read from the font at the time of the call, which is why the mail case can
    // turn it red just before.
    const TColor couleur = canvas.GetFont()->GetColor();
    if (total && !AInfo.FCustomBkgColor)
      FProcedures->DrawTotalCell(*this, zone, ATexte, AState, AInfo.FTxtHAlign, AInfo.FTotalStyle,
                                 style, AInfo.FFontColor ? couleur : clNone);
    else
      FProcedures->DrawStdCell(*this, zone, ATexte, AState, AInfo.FTxtHAlign, style, couleur,
                               bsClear);
  };
  switch (AInfo.FDrawCell) {
    // These kinds have no content of their own to draw: background and elements are all they show.
    case dwDefault:
    case dwPeriode:
    case dwCustom:
      break;
    case dwImage:
      FProcedures->DrawPicCell(*this, zone,
                               dynamic_cast<TKzPngImage*>(GetImageDepuisCache(AInfo.FNomRes)),
                               AState, AInfo.FSinglePicHAlign, AInfo.FVAlign, AInfo.FTexte,
                               AInfo.FTxtHAlign, style, canvas.GetFont()->GetColor(), bsClear);
      // Recorded as a picture's hint; the general recording at the end leaves out dwImage, so it
      // is not stored twice.
      EnregistrerHint(AInfo.FHint, rect, true);
      break;
    case dwPlimFont:
      FProcedures->DrawPlimFontCell(*this, zone, AInfo.FSingleElementInfo.FInfoChar, AState,
                                    AInfo.FSinglePicHAlign, AInfo.FVAlign, AInfo.FTexte,
                                    AInfo.FTxtHAlign, style, canvas.GetFont()->GetColor(), bsClear);
      break;
    case dwShapeTxt:
      FProcedures->DrawShapeCell(*this, zone, AInfo.FSingleElementInfo.FInfoShape, AState,
                                 AInfo.FSinglePicHAlign, AInfo.FVAlign, AInfo.FTexte,
                                 AInfo.FTxtHAlign, style, canvas.GetFont()->GetColor(), bsClear);
      break;
    case dwHtml:
      // Only a record built as HTML by the program reaches here.
      if (AInfo.FHtmlDoc)
        FProcedures->DrawStdHTMLCache(*this, zone, AInfo.FHtmlDoc, AState, nullptr, true);
      else
        FProcedures->DrawStdHTML(*this, zone, AInfo.FTexte, AState, true);
      break;
    case dwCoche:
      FProcedures->DrawStdCoche(*this, zone, AInfo.FTypeCoche, AInfo.FCocheFille);
      break;
    case dwMail:
      // An address list that is not well formed is still shown, in red. The colour must be set
      // before the text is drawn, as the lambda picks it up from the font.
      if (!AdressesBienFormees(AInfo.FTexte))
        canvas.GetFont()->SetColor(GetCouleurRouge(AState.Contient(TQovDrawState::gdSelected)));
      texte(AInfo.ToString(iceDefault));
      break;
    case dwDrawCtrl:
      // A capture leaves the control where the screen shows it.
      if (AInfo.FSingleElementInfo.FDrawCtrl && !EstEnExport())
        PlacerControle(*AInfo.FSingleElementInfo.FDrawCtrl, zone,
                       PlacementHorizontalControle(AInfo.FSinglePicHAlign), true,
                       PlacementVerticalControle(AInfo.FVAlign), false);
      break;
    default:
      texte(AInfo.ToString(iceDefault));
      break;
  }
  // The canvas is shared with the cells painted next, so the face is set whatever font the drawing
  // above selected.
  canvas.GetFont()->SetName(u"Arial");
  // A zero shown as blank gets no hint, which would otherwise appear over an empty-looking cell.
  if (AInfo.FDrawCell != dwImage && !ZeroVide(AInfo))
    EnregistrerHint(AInfo.FHint, rect, false, AInfo.FDrawCell == dwHtml);
}

// The line's icon size less the inner margin on both sides: an icon of 24 with a margin of 2 gives
// 20. A margin larger than the icon gives 0, not a negative side.
int32_t TVeskListe::CoteElement() const {
  return std::max(TailleIconeLigne() - 2 * MargeInterne(1), 0);
}

int32_t TVeskListe::LargeurElement(const TElementInfo& AElement) {
  switch (AElement.FKind) {
    case pkEmpty:
      return 0;
    case pkShapeTxt:
      // The text is measured in the drawing canvas's current font, so the cell's style must be set
      // beforehand for the width to match.
      return CoteElement() + GetCanvasDessin()->TextWidth(AElement.FInfoShape.FText);
    case pkDrawCtrl:
      return AElement.FDrawCtrl ? AElement.FDrawCtrl->GetWidth() : 0;
    default:
      return CoteElement();
  }
}

// The width a cell needs for its elements alone: their widths, a gap for each and one cell margin.
// Two icons of 16 with a gap of 3 and a margin of 4 need 32 + 6 + 4 = 42.
int32_t TVeskListe::GetLargeurElementsCellule(const TypeInfosCell& ACell) {
  int32_t largeur = 0;
  int32_t elements = 0;
  const auto ajouter = [&](const TElementInfo& AElement) {
    largeur += LargeurElement(AElement);
    ++elements;
  };
  if (ACell.FDrawCell == dwImage || ACell.FDrawCell == dwPlimFont || ACell.FDrawCell == dwDrawCtrl)
    ajouter(ACell.FSingleElementInfo);
  for (const TElementInfos* liste :
       {&ACell.FLeftElementInfos, &ACell.FRightElementInfos, &ACell.FCenterElementInfos})
    for (const TElementInfo& element : *liste) ajouter(element);
  // Without any width, no gap or margin is added either.
  if (largeur <= 0) return 0;
  return largeur + ValeurZoomee(3) * elements + MargeCelluleZoomee();
}

// Places one group of elements on its side of the zone and takes the used space off the zone for
// what is drawn next. A centred group leaves the zone as it is.
void TVeskListe::DessinerElements(const TElementInfos& AElements, TAlignment ACote, TRect& AZone) {
  if (AElements.empty()) return;
  // Each element in the cell's inner square of kind 1, one element margin apart.
  const int32_t marge = ValeurZoomee(2);
  // In a low row the squares are limited to the height of the zone.
  const int32_t cote = std::min(CoteElement(), std::max(AZone.Height(), 0));
  const int32_t haut = AZone.Top + MargeInterne(1);
  int32_t total = 0;
  for (const TElementInfo& element : AElements) total += LargeurElement(element) + marge;
  // The total counts a margin after each element, one more than there are gaps, so centring adds
  // it back. Two elements of 16 with a margin of 2 in a zone of 100 total 36 and start at 33; they
  // end at 67, which leaves 33 on both sides.
  int32_t x = ACote == taRightJustify ? AZone.Right - marge
              : ACote == taCenter     ? AZone.Left + (AZone.Width() - total + marge) / 2
                                      : AZone.Left + marge;
  for (const TElementInfo& element : AElements) {
    const int32_t largeur =
        element.FKind == pkShapeTxt || element.FKind == pkDrawCtrl ? LargeurElement(element) : cote;
    // On the right, x is the right edge of the next element and moves left, so the first element
    // of the list is the outermost.
    const int32_t gauche = ACote == taRightJustify ? x - largeur : x;
    const TRect boite{gauche, haut, gauche + largeur, haut + cote};
    if (element.FKind == pkPlim || element.FKind == pkShapeEF)
      FProcedures->DrawPlimFontType(*this, boite, element.FInfoChar, {}, taCenter, taVerticalCenter,
                                    GetCanvasDessin()->GetBrush()->GetColor());
    if (element.FKind == pkDrawCtrl && element.FDrawCtrl && !EstEnExport())
      PlacerControle(*element.FDrawCtrl, boite, 2, false, 2, true);
    if (!element.FHintPng.empty()) EnregistrerHint(element.FHintPng, boite, true);
    x = ACote == taRightJustify ? gauche - marge : gauche + largeur + marge;
  }
  // The clamp keeps the zone from turning inside out when the elements are wider than the cell.
  if (ACote == taLeftJustify) AZone.Left = std::min(x, AZone.Right);
  if (ACote == taRightJustify) AZone.Right = std::max(x, AZone.Left);
}

// Shares a cell out among its sub-records along FSens and completes each with its rectangle. When
// FInfosSplit has one entry for each sub-record, those with a reference text take its measured
// size and the others a percentage of the rest; otherwise all parts are equal. The canvas font's
// style is changed by the measuring.
void TVeskListe::DisposerSousCellules(const TRect& ARect, std::vector<TRect>& ASousRects,
                                      TypeInfosCell& ACell) {
  std::vector<TypeInfosCell>& sous = ACell.FSplittedCells;
  const size_t n = sous.size();
  // Each part starts as the whole rectangle, so only the two sides along the split need setting.
  ASousRects.assign(n, ARect);
  if (n == 0) return;
  const bool horizontal = ACell.FSens == sHorizontal;
  const int32_t etendue = horizontal ? ARect.Width() : ARect.Height();
  std::vector<int32_t> tailles(n, 0);
  if (ACell.FInfosSplit.size() == n) {
    TCanvas& canvas = *GetCanvasDessin();
    const int32_t margeDouble = 2 * ValeurZoomee(4);
    int32_t mesure = 0;
    int32_t pourcents = 0;
    for (size_t k = 0; k < n; ++k) {
      const TypeInfoSplit& split = ACell.FInfosSplit[k];
      if (split.FChaineRef.empty()) {
        pourcents += split.FRatioPerCent;
        continue;
      }
      // The reference text must be measured in the style its own sub-record will be drawn with.
      canvas.GetFont()->SetStyle(sous[k].FFontStyle);
      const TSize taille = canvas.TextExtent(split.FChaineRef);
      tailles[k] = (horizontal ? taille.cx : taille.cy) + margeDouble;
      mesure += tailles[k];
    }
    // Percentages apply to what the measured parts leave: in a cell of 200 with 60 measured, a
    // share of 50 is 70, not 100.
    const int32_t reste = etendue - mesure;
    for (size_t k = 0; k < n; ++k)
      if (ACell.FInfosSplit[k].FChaineRef.empty())
        tailles[k] =
            static_cast<int32_t>(std::lround(reste * ACell.FInfosSplit[k].FRatioPerCent / 100.0));
    // Shares reaching 100 must fill the cell exactly, so the last part takes what is left and
    // absorbs the rounding: 101 in two halves would round to 51 and 51, and becomes 51 and 50.
    // Below 100 the end of the cell stays unassigned.
    if (pourcents >= 100) {
      int32_t avant = 0;
      for (size_t k = 0; k + 1 < n; ++k) avant += tailles[k];
      tailles[n - 1] = etendue - avant;
    }
  } else {
    const int32_t part = etendue / static_cast<int32_t>(n);
    for (size_t k = 0; k < n; ++k) tailles[k] = part;
    // The last part takes the remainder of the division: 100 in three gives 33, 33 and 34.
    tailles[n - 1] = etendue - part * static_cast<int32_t>(n - 1);
  }
  int32_t debut = horizontal ? ARect.Left : ARect.Top;
  for (size_t k = 0; k < n; ++k) {
    TRect& rect = ASousRects[k];
    if (horizontal) {
      rect.Left = debut;
      rect.Right = debut + tailles[k];
    } else {
      rect.Top = debut;
      rect.Bottom = debut + tailles[k];
    }
    debut += tailles[k];
    sous[k].DefaultsProps(rect, ACell.FCellPos);
    if (sous[k].FDrawCell == dwSplittedCell) {
      // The inner rectangles are needed only on the inner records, which the nested call
      // completes, so the list itself is dropped.
      std::vector<TRect> interieurs;
      DisposerSousCellules(rect, interieurs, sous[k]);
    }
  }
}

void TVeskListe::DessinerCellule(const TListQovDrawInfo& ADrawInfo, TMetaInfosCell& AMeta) {
  // Tracer reports the cell from this field, and the trace must hold only this cell's procedures,
  // so both are set before any drawing.
  FCelluleEnPeinture = AMeta.FPositionCell;
  FProcsPeinture.clear();
  TRect rect = AMeta.FCellRect;
  const int32_t col = AMeta.FPositionCell.X;
  const int32_t row = AMeta.FPositionCell.Y;
  // A working copy: the branches below add and remove states without touching the cell's own
  // description.
  TListQovDrawState etat = AMeta.FState;
  TCanvas& canvas = *GetCanvasDessin();
  try {
    TAbstractInfoColonne* colonne = AMeta.FInfoCol;
    TypeInfosCell& info = AMeta.FInfosCell;
    // With the creation option, the last fixed row is the creation row: with two fixed rows, row
    // 1.
    const bool creation = FQovOptions.Contient(AvecCreation) && row == FFixedRows - 1;
    const bool bas = AMeta.FCadran == cBottom || AMeta.FCadran == cFooter;
    if (bas) {
      // A host's bottom row: its record, else the background and the column's own drawing.
      if (info.Initialized()) {
        DessinerInfosCell(info, etat, false);
      } else {
        FProcedures->FillStdCell(*this, rect, etat);
        if (colonne) {
          colonne->DessinerFixedBottomRow(col, row, rect, etat);
          Tracer(u"DessinerFixedBottomRow", rect);
        }
      }
    } else if (colonne && creation) {
      // Tested before the general case, because a creation cell with a record would otherwise be
      // drawn as a data cell.
      colonne->DessinerCelluleCreation(col, row, rect, etat);
    } else if (colonne && (row >= FFixedRows || info.Initialized())) {
      TypeInfoCumul& cumul = AMeta.FInfosCumul;
      if (cumul.Initialized) {
        info.DefaultsProps(rect, {col, row});
        // In an export the editable state is worked out again: a group level follows the cumul's
        // options, the last level the record itself.
        if (EstEnExport()) {
          const bool nonEditable = cumul.FLevel < cumul.FLevelMax
                                       ? !cumul.OptionsCumul.Contient(ocEditable)
                                       : info.NonEditable;
          if (nonEditable)
            etat.Inclure(TQovDrawState::gdNotEditable);
          else
            etat.Exclure(TQovDrawState::gdNotEditable);
        }
        // Otherwise CouleurEtat could pick the fixed shade for a group cell lying in a fixed
        // column.
        etat.Exclure(TQovDrawState::gdFixed);
        DessinerCelluleCumul(ADrawInfo, AMeta, rect, etat);
      } else {
        DessinerCelluleSimple(AMeta, rect, etat);
      }
    } else if (colonne) {
      // The previous cell may have left any font on the shared canvas, so a title starts from the
      // grid's own.
      canvas.GetFont()->Assign(*GetFont());
      DessinerColonnePersonnalisee(colonne, col, row, rect, etat, true);
      // The last scrollable column in view, whether it is fully visible or cut off by the edge.
      const int32_t derniere = std::max(ADrawInfo.GetIndexCol(pcLeftCenter, vComplete),
                                        ADrawInfo.GetIndexCol(pcLeftCenter, vPartielle));
      if (col == derniere && FOptions.Contient(goColSizing) &&
          FListeHote->LigneRedimensionnement(col, col >= FFixedCols)) {
        // One pixel inside the cell, or inside the list when the column runs past it: a right edge
        // of 530 in a list 500 wide puts the line at 499.
        const int32_t x = std::min(rect.Right, ADrawInfo.ListWidth) - 1;
        canvas.GetPen()->SetColor(FCouleurLignes);
        canvas.MoveTo(x, rect.Top);
        canvas.LineTo(x, rect.Bottom);
      }
    }
    // The host draws after the cell is finished, so it can paint over it; the spy's count comes
    // last of all.
    FListeHote->SurDessinerCellule(col, row, rect, etat);
    if (EspionPeintureActif) MarquerCelluleEspion(AMeta.FCellRect);
  } catch (...) {
    // The cell is marked in plain red, even if the failed drawing left a hatched or clear brush,
    // and the exception then goes on to the caller.
    canvas.GetBrush()->SetStyle(bsSolid);
    canvas.GetBrush()->SetColor(clRed);
    canvas.FillRect(AMeta.FCellRect);
    // The column -1 means that no cell is being painted; both ways out must restore it.
    FCelluleEnPeinture = {-1, -1};
    throw;
  }
  FCelluleEnPeinture = {-1, -1};
}

void TVeskListe::DessinerCelluleSimple(TMetaInfosCell& AMeta, TRect& ARect,
                                       TListQovDrawState AState) {
  // Three sources, in order: the record if there is one; the bare background when the record was
  // asked for and left empty, or in the bottom rows; else the column's own drawing.
  TypeInfosCell& info = AMeta.FInfosCell;
  const int32_t col = AMeta.FPositionCell.X;
  const int32_t row = AMeta.FPositionCell.Y;
  if (info.Initialized()) {
    info.DefaultsProps(ARect, {col, row});
    DessinerInfosCell(info, AState, false);
  } else if (AMeta.FResultatGetInfosCell || AMeta.FCadran == cBottom || AMeta.FCadran == cFooter) {
    FProcedures->FillStdCell(*this, ARect, AState);
  } else {
    // The title drawing is for the fixed rows only: a fixed column's data row has the fixed state
    // too, but is drawn as a cell.
    DessinerColonnePersonnalisee(AMeta.FInfoCol, col, row, ARect, AState,
                                 AState.Contient(TQovDrawState::gdFixed) && row < FFixedRows);
  }
}

void TVeskListe::DessinerCelluleCumul(const TListQovDrawInfo& ADrawInfo, TMetaInfosCell& AMeta,
                                      TRect& ARect, TListQovDrawState AState) {
  TypeInfoCumul& cumul = AMeta.FInfosCumul;
  TypeInfosCell& info = AMeta.FInfosCell;
  // The last level is the data row itself rather than a group heading.
  const bool feuille = cumul.FLevel == cumul.FLevelMax;
  const int32_t col = AMeta.FPositionCell.X;
  // In tree mode a check box in the first column is drawn alone, with no arrow or buttons.
  if (ModeArbre() && col == 0 && info.FDrawCell == dwCoche) {
    DessinerLigneCumul(ARect, cumul, info, AState);
    return;
  }
  if (cumul.DessinCumul == dcLigne || cumul.DessinCumul == dcLigneCustom ||
      cumul.DessinCumul == dcTitre) {
    if (feuille) {
      DessinerCelluleSimple(AMeta, ARect, AState);
      return;
    }
    if (cumul.DessinCumul == dcLigneCustom) {
      // Drawn cell by cell: the arrow and buttons in the custom column, then the column's own.
      TRect texte = ARect;
      // A negative custom index counts as column 0, so the arrow always has a column.
      if (col == std::max(cumul.CustomColIndex, 0))
        texte.Left += DessinerFlecheEtBoutons(ARect, AMeta, AState);
      DessinerLigneCumul(texte, cumul, info, AState);
      if (AMeta.FInfoCol)
        AMeta.FInfoCol->DessinerCumulPersonnalise(AMeta.FNumeroArticle, ARect, texte, AState,
                                                  cumul);
      return;
    }
    // A group line is drawn once for the whole row: at column 0 into a capture, else at the last
    // visible scrollable column, over the row.
    const int32_t derniere = std::max(ADrawInfo.GetIndexCol(pcLeftCenter, vComplete),
                                      ADrawInfo.GetIndexCol(pcLeftCenter, vPartielle));
    if (EstEnExport()) {
      if (col == 0) DessinerLigneCumul(ARect, cumul, info, AState);
      return;
    }
    // The other columns draw nothing, as this one draw covers the whole row.
    if (AMeta.FRightCol != derniere) return;
    // In tree mode the first column has its own content, so the line starts after it.
    TRect ligne{ModeArbre() ? LargeurPremiereColonne() : 0, ARect.Top, ARect.Right, ARect.Bottom};
    if (FListeHote->ModeStatistiques() && EstLigneSelectionnee(LigneDonnees(AMeta.FPositionCell.Y)))
      AState.Inclure(TQovDrawState::gdSelected);
    // The background must come before the arrow and buttons, which it would cover.
    if (cumul.AvecCouleurs) DessinerFondNiveau(ligne, cumul, AState);
    // The arrow and buttons are laid out from the row's left edge.
    const TRect rangee{0, ARect.Top, ARect.Right, ARect.Bottom};
    // The row starts at 0, so the width returned is also the position where the text may begin;
    // the larger value keeps it clear of the tree column.
    ligne.Left = std::max(ligne.Left, DessinerFlecheEtBoutons(rangee, AMeta, AState));
    if (cumul.DessinCumul == dcTitre) info.FTxtHAlign = taCenter;
    DessinerLigneCumul(ligne, cumul, info, AState);
    return;
  }
  // Drawn in cells.
  const bool repetition = cumul.FCelluleCumul == ccRepetition;
  TRect texte = ARect;
  if (repetition) {
    if (!cumul.OptionsCumul.Contient(ocEditable))
      FProcedures->DrawShadeCell(*this, ARect, u"", AState, taLeftJustify, 0);
    // Repeated values are greyed, unless the record gives a colour of its own.
    if (info.Initialized() && !info.FFontColor) info.FFontColor = GetCouleurGrise(false);
    // An indent of 2 with a zoomed step of 12 and a margin of 4 moves the text by 28; an indent of
    // 0 adds no margin either.
    texte.Left +=
        cumul.CustomLastLevelOrRepetitionIndent > 0
            ? cumul.CustomLastLevelOrRepetitionIndent * ValeurZoomee(12) + MargeCelluleZoomee()
            : 0;
  }
  if (feuille && repetition) {
    if (info.Initialized()) {
      // Without this a repeated value on the selected row would take the selection's colours.
      AState.Exclure(TQovDrawState::gdSelected);
      info.DefaultsProps(texte, info.FCellPos);
      DessinerLigneCumul(texte, cumul, info, AState);
    } else if (cumul.OptionsCumul.Contient(ocEditable)) {
      FProcedures->DrawStdCell(*this, texte, cumul.Texte, AState, taLeftJustify, 0, clNone,
                               bsClear);
    } else {
      FProcedures->DrawShadeCell(*this, texte, cumul.Texte, AState, taLeftJustify, 0);
    }
    return;
  }
  if (feuille) {
    if (cumul.CustomLastLevelOrRepetitionIndent > 0) {
      // The whole cell is filled first, since the drawing that follows covers only the narrowed
      // rectangle and would leave the indent unpainted.
      FProcedures->FillStdCell(*this, ARect, AState);
      ARect.Left +=
          cumul.CustomLastLevelOrRepetitionIndent * ValeurZoomee(12) + MargeCelluleZoomee();
    }
    DessinerCelluleSimple(AMeta, ARect, AState);
    return;
  }
  // A repetition already has its background, or is editable and gets none here.
  if (!repetition) {
    if (cumul.AvecCouleurs)
      DessinerFondNiveau(ARect, cumul, AState);
    else
      FProcedures->FillStdCell(*this, ARect, AState);
  }
  // Unless a custom column is given, level 1 puts its arrow in column 0, level 2 in column 1, and
  // so on.
  const int32_t colonneNiveau = cumul.CustomColIndex >= 0 ? cumul.CustomColIndex : cumul.FLevel - 1;
  // When that column has scrolled out of view, the arrow moves to the first visible scrolling
  // column: with one fixed column and a left column of 4, the arrow of level 3 goes from column 2
  // to column 4.
  const bool niveauCache = colonneNiveau >= FFixedCols && colonneNiveau < GetLeftCol();
  if (col == colonneNiveau || (niveauCache && col == GetLeftCol()))
    texte.Left += DessinerFlecheEtBoutons(ARect, AMeta, AState);
  DessinerLigneCumul(texte, cumul, info, AState);
}

void TVeskListe::DessinerFondNiveau(const TRect& ARect, const TypeInfoCumul& ACumul,
                                    TListQovDrawState AState) {
  // The empty text leaves only the level's background; the heading is drawn afterwards, beside the
  // arrow.
  FProcedures->DrawStdCumul(*this, ARect, u"", AState, ACumul.FLevel, ACumul.FLevelMax,
                            taLeftJustify, fsBold);
}

int32_t TVeskListe::LargeurPremiereColonne() const {
  // Zero when there is nothing to keep clear: outside tree mode, without columns, or once a first
  // column that is not fixed has scrolled away.
  if (!ModeArbre() || FColCount == 0 || (FFixedCols == 0 && GetLeftCol() > 0)) return 0;
  return GetColWidths(0) + FListLineWidth;
}

int32_t TVeskListe::DessinerFlecheEtBoutons(const TRect& ARect, const TMetaInfosCell& AMeta,
                                            TListQovDrawState AState) {
  // Draws the arrow and buttons of a group and returns the width they take from ARect.Left. In an
  // export nothing is drawn but the width is still returned, so the text begins at the same place.
  const TypeInfoCumul& cumul = AMeta.FInfosCumul;
  // The arrow's colours depend on whether white text reads best on the cell's state colour.
  const bool texteBlanc = GetCouleurTexteContrastee(CouleurEtat(AState)) == clWhite;
  const TypeFlecheCumul fleche =
      FlecheCumul(AMeta.FNumeroArticle, ARect, cumul, AState, false, texteBlanc);
  TRect couverture;
  const std::vector<TRect> boutons = RectsBoutonsCumul(ARect, cumul, couverture);
  if (!EstEnExport()) {
    TCanvas& canvas = *GetCanvasDessin();
    if (fleche.Visible) {
      const TColor stylo =
          fleche.Bleue ? GetCouleurBleue(false) : CouleurListe(fleche.CouleurStylo);
      const TColor pinceau =
          fleche.Bleue ? GetCouleurBleue(false) : CouleurListe(fleche.CouleurPinceau);
      Tracer(u"DessinerFlecheCumul", DessinerTriangle(canvas, fleche.X, fleche.Y, fleche.Taille,
                                                      fleche.Direction, stylo, pinceau));
    }
    // Each button a framed square with its glyph: "+" for bcPlus.
    for (const TRect& carre : boutons) {
      const TColor couleur = CouleurListe(14);
      canvas.GetPen()->SetColor(couleur);
      canvas.GetPen()->SetWidth(1);
      canvas.GetBrush()->SetStyle(bsClear);
      canvas.Rectangle(carre);
      const int32_t milieuX = (carre.Left + carre.Right) / 2;
      const int32_t milieuY = (carre.Top + carre.Bottom) / 2;
      // An arm is a quarter of the square, at least one pixel. LineTo leaves out its end point,
      // hence the + 1: a square of 12 gives arms of 3 and a line of 7 pixels centred on the
      // middle.
      const int32_t bras = std::max(carre.Width() / 4, 1);
      canvas.MoveTo(milieuX - bras, milieuY);
      canvas.LineTo(milieuX + bras + 1, milieuY);
      canvas.MoveTo(milieuX, milieuY - bras);
      canvas.LineTo(milieuX, milieuY + bras + 1);
      canvas.GetBrush()->SetStyle(bsSolid);
      Tracer(u"DessinerBoutonCumul", carre);
    }
  }
  return FinFlecheEtBoutons(fleche, !boutons.empty(), couverture) - ARect.Left;
}

// Applies a colour set and rebuilds the numbered colours that CouleurListe serves, for the light
// or the dark mode.
void TVeskListe::AppliquerJeuCouleurs(const TJeuxCouleurs& AJeu) {
  JeuCouleurs = AJeu;
  const bool sombre = EstModeSombre();
  AppliquerTableEtats(sombre);
  // The dark mode reads the neutral palette from the other end: gris(3) is entry 3 in light and 5
  // in dark, while gris(4) is the same in both. The argument must stay between 0 and 8.
  const auto gris = [sombre](size_t AK) { return PaletteNeutre[sombre ? 8 - AK : AK]; };
  const TColor claire = AJeu.CouleurClaire, moyen = AJeu.CouleurMoyen;
  const TColor foncee = AJeu.CouleurFoncee;
  // The position is the colour's number, counted from 1, so entries must not be moved or inserted:
  // the cumul buttons ask for 14, which is gris(8). An entry that tests sombre inside gris steps
  // out of the mirroring, as in gris(sombre ? 1 : 7), which is palette entry 7 in both modes.
  FCouleursListe = {claire,
                    moyen,
                    claire,
                    gris(4),
                    gris(3),
                    foncee,
                    moyen,
                    claire,
                    gris(4),
                    gris(3),
                    gris(sombre ? 1 : 7),
                    clWhite,
                    gris(7),
                    gris(8),
                    gris(7),
                    gris(7),
                    clWhite,
                    foncee,
                    clWhite,
                    gris(4),
                    gris(5),
                    gris(7),
                    gris(8),
                    gris(7),
                    0xFFFFFF,
                    gris(3),
                    gris(3),
                    gris(2),
                    0,
                    gris(3),
                    gris(3),
                    gris(2),
                    0,
                    gris(sombre ? 5 : 2),
                    gris(sombre ? 2 : 5),
                    sombre ? AJeu.CouleurSombre : GetColor(),
                    sombre ? clWhite : foncee,
                    sombre ? claire : foncee};
}

TColor TVeskListe::CouleurListe(int32_t ANumero) const {
  // Numbers run from 1 to 38, the size of the list above; any other gives clNone instead of
  // reading outside the array.
  return ANumero >= 1 && ANumero <= 38 ? FCouleursListe[static_cast<size_t>(ANumero - 1)] : clNone;
}
