/*
 * Draws a horizontal bar of zones and turns mouse actions into zone selection. Paint sums the
 * values, refreshes the number captions if needed, lets Disposer place the rectangles, then fills
 * and labels each visible zone. The mouse, cursor and hint methods find zones through ZoneEn,
 * using the rectangles the last paint left, so they find nothing before a first paint. FRangAppui
 * holds the pressed zone from MouseDown to MouseUp, and FZonesSauvees the zones as they stood just
 * after the press, from which MouseMove rebuilds a range at each step. Presses, releases and
 * clicks on the side button are also passed on to it.
 */
#include "CommunProduits/Affichage/Controles/ZonesDessinees.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/ImageEtTexte.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Dessin/Marques.h"
#include "CommunProduits/Base/Flottants.h"
#include "CommunProduits/Base/Format.h"

namespace {

// A blue: TColor keeps red in its low byte, so this is red 0x01, green 0x75, blue 0xE4.
constexpr TColor kCadreSelection = 0xE47501;

// Moves each side inwards; a rectangle narrower than twice the step comes out inverted.
TRect Reduire(const TRect& ARect, int32_t ADx, int32_t ADy) {
  return {ARect.Left + ADx, ARect.Top + ADy, ARect.Right - ADx, ARect.Bottom - ADy};
}

}  // namespace

// The general format counts significant digits, so the digits of the integer part are added to the
// decimals wanted. With one decimal, 12.5 has two integer digits and is formatted with a precision
// of 3; 12.0 takes the integer path and gives "12".
String FormatNombre(double AValeur, int32_t ADecimales) {
  if (AValeur == std::trunc(AValeur)) {
    const std::string entier = std::to_string(static_cast<int64_t>(AValeur));
    return String(entier.begin(), entier.end());
  }
  const int32_t chiffres =
      static_cast<int32_t>(std::to_string(static_cast<int64_t>(std::fabs(AValeur))).size());
  return FloatToStrF(AValeur, TypeFormatFlottant::ffGeneral, ADecimales + chiffres, 0);
}

TDrawZoneRects::TDrawZoneRects(TWinControl* AHote, TCanvas* ACanvas, TCanvas* ACanvasSurvol,
                               bool AModeSurvol, TCursor ACurseur)
    : TDrawControl(AHote, ACanvas, ACanvasSurvol, AModeSurvol, ACurseur) {
  FMesurerAChaquePeinture = true;
  FCouleurs = TCtrlColors::CreateMulti(clNone, GetCouleurFond(), PaletteNeutre[8], 0);
}

// Adjacent proportional zones share a column, which goes to the left one because the first match
// wins. A disabled or invisible zone ends the search too: the zone after it is not tried.
int32_t TDrawZoneRects::ZoneEn(int32_t AX, int32_t AY) const {
  for (size_t i = 0; i < FZones.size(); ++i) {
    if (!PtInRect(FZones[i].FRect, {AX, AY})) continue;
    const TZoneStates etats = FZones[i].FStates;
    return etats.Contient(zsDisabled) || etats.Contient(zsInvisible) ? -1
                                                                      : static_cast<int32_t>(i);
  }
  return -1;
}

// A rank that matches no zone, such as -1, clears the whole selection. Neither redraws nor calls
// OnSelection; the callers do both.
void TDrawZoneRects::SelectionnerSeul(int32_t ARang) {
  for (size_t i = 0; i < FZones.size(); ++i) {
    if (static_cast<int32_t>(i) == ARang)
      FZones[i].FStates.Inclure(zsSelected);
    else
      FZones[i].FStates.Exclure(zsSelected);
  }
}

void TDrawZoneRects::SetAfficherNumeros(bool AValeur) {
  FAfficherNumeros = AValeur;
  // Left to the next paint, because the captions depend on FTotal, which Paint computes first.
  FNumerosARecalculer = true;
}

void TDrawZoneRects::SetCouleursJours(TColor APaire, TColor AImpaire, TColor AIndisponible) {
  FCouleurPaire = APaire;
  FCouleurImpaire = AImpaire;
  FCouleurIndisponible = AIndisponible;
}

// With a positive total the caption is a percentage, whether numbers are shown or not: a value of
// 1 in a total of 4 gives "25%". Otherwise it is FNumeroAffiche, or stays as it was when numbers
// are off. FTotal must be up to date, as it is when Paint calls this.
void TDrawZoneRects::RecalculerNumeros() {
  for (TZoneRect& zone : FZones) {
    if (FTotal > 0) {
      zone.FNumCaption = FormatNombre(zone.FValue * 100 / FTotal, 1) + u"%";
    } else if (FAfficherNumeros) {
      const std::string numero = std::to_string(zone.FNumeroAffiche);
      zone.FNumCaption = String(numero.begin(), numero.end());
    }
  }
  FNumerosARecalculer = false;
}

int32_t TDrawZoneRects::GetWidth() {
  const int32_t largeur = TDrawControl::GetWidth();
  return FLargeurMax > 0 ? std::min(largeur, FLargeurMax) : largeur;
}

// One line of text plus the same margin above and below; the zones do not influence it.
int32_t TDrawZoneRects::GetHeight() {
  return 2 * LargeurSelonChiffrePolice(Zoom(2)) + FTailleCar.cy;
}

// An explicit maximum comes first, then an explicit width, then an estimate from the number of
// zones and the character height. With a height of 16, two proportional zones ask for 3 * 16 * 5 =
// 240, the minimum of three zones applying, and five days for 5 * 16 * 2 = 160. The fixed style
// relies on FLargeurZone, which is measured in Paint.
int32_t TDrawZoneRects::GetPreferredWidth() {
  if (FLargeurMax > 0) return Zoom(LargeurSelonChiffrePolice(FLargeurMax));
  if (FLargeur > 0) return Zoom(LargeurSelonChiffrePolice(FLargeur));
  const int32_t n = static_cast<int32_t>(FZones.size());
  const int32_t ch = FTailleCar.cy;
  switch (FStyle) {
    case kStyleProportionnel:
      return std::max(3, n) * ch * 5;
    case kStyleLargeurFixe:
      return FLargeurZone * n;
    case kStyleJours:
      return std::max(3, n) * ch * 2;
    default:
      return n * ch;
  }
}

TCursor TDrawZoneRects::GetCursorAt(int32_t AX, int32_t AY, TCursor ADefaut) {
  return FModeSelection != kSelectionAucune && ZoneEn(AX, AY) >= 0 ? crHandPoint : ADefaut;
}

// Brings a point inside the bar, one pixel from its edges. The top and bottom of the first zone
// serve for all, since Disposer gives placed zones the same ones. The inner std::max keeps the
// upper bound from falling below the lower one, which std::clamp requires. Without zones the point
// is unchanged and the result false.
bool TDrawZoneRects::AjusterPoint(int32_t& AX, int32_t& AY) {
  if (FZones.empty()) return false;
  const TRect& premiere = FZones.front().FRect;
  AX = std::clamp(AX, premiere.Left + 1, std::max(premiere.Left + 1, FZones.back().FRect.Right - 1));
  AY = std::clamp(AY, premiere.Top + 1, std::max(premiere.Top + 1, premiere.Bottom - 1));
  return true;
}

String TDrawZoneRects::GetHintAt(int32_t AX, int32_t AY) {
  const int32_t rang = ZoneEn(AX, AY);
  if (rang < 0) {
    if (FControleAnnexe && FControleAnnexe->ContientPoint({AX, AY}))
      return FControleAnnexe->GetHint();
    return {};
  }
  const TZoneRect& zone = FZones[rang];
  // The zone's own hint wins; a zone with neither hint nor caption gives an empty one, even when
  // it has a value.
  if (!zone.FHint.empty() || zone.FCaption.empty()) return zone.FHint;
  TCanvas* canvas = GetCanvasCourant();
  String texte;
  // The caption is repeated in the hint only when it is too wide to be read in the zone.
  if (canvas && canvas->TextWidth(zone.FCaption) > zone.FRect.Width()) texte = zone.FCaption;
  if (FTotal > 0) {
    if (!texte.empty()) texte += u"\r\n";
    // A value of 1 in a total of 4 gives " 25 (1/4)".
    texte += Format(u" %s (%s/%s)", {FormatNombre(zone.FValue * 100 / FTotal, 3),
                                     FormatNombre(zone.FValue, 3), FormatNombre(FTotal, 3)});
  }
  return texte;
}

int32_t TDrawZoneRects::Disposer(const TRect& ARect) {
  const int32_t n = static_cast<int32_t>(FZones.size());
  // Emptied first, so that zones the layout does not reach stay empty: ZoneEn cannot hit them and
  // Paint skips them.
  for (TZoneRect& zone : FZones) zone.FRect = {};
  if (ARect.Width() <= 0 || n == 0) return ARect.Left;
  int32_t largeur = 0;
  if (FStyle == kStyleLargeurFixe) {
    largeur = FLargeurZone;
  } else if (FStyle == kStyleRegulier && FControleAnnexe) {
    const int32_t cote = ARect.Height();
    // Room is kept for the square button, one pixel of gap and one more height. For a bar of 200
    // by 20 with 4 zones: (200 - 21 - 20) / 4 = 39, and the button starts 4 * 39 + 1 = 157 pixels
    // from the left.
    largeur = std::max(2, (ARect.Width() - (cote + 1) - ARect.Height()) / n);
    FControleAnnexe->SetOrigine(FOrigine);
    FControleAnnexe->SetTaillePicto({cote, cote});
    FControleAnnexe->SetWidth(cote);
    FControleAnnexe->SetHeight(cote);
    FControleAnnexe->SetVisible(true);
    FControleAnnexe->SetPosition({n * largeur + ARect.Left + 1, ARect.Top});
    FControleAnnexe->SetSurvol((FEtat & kEtatChaud) != 0, FTailleCar);
  } else if (FStyle != kStyleProportionnel) {
    largeur = std::max(2, ARect.Width() / n);
  }

  int32_t droite = ARect.Left;
  if (FStyle == kStyleProportionnel) {
    if (FTotal <= 0) return ARect.Left;
    int32_t x = ARect.Left;
    for (int32_t i = 0; i < n; ++i) {
      // Each zone gets its share of the width by absolute value, at least 2 pixels, and starts on
      // the last column of the one before so that their borders merge. The last zone runs to the
      // right edge and absorbs the rounding. Over 100 pixels, values 1 and 3 give 0..25 and
      // 24..100.
      const int32_t w = std::max(
          2, static_cast<int32_t>(ARect.Width() * std::fabs(FZones[i].FValue) / FTotal));
      FZones[i].FRect = {x, ARect.Top, i == n - 1 ? ARect.Right : x + w, ARect.Bottom};
      x = FZones[i].FRect.Right - 1;
    }
    droite = ARect.Right;
  } else {
    int32_t x = ARect.Left;
    const int32_t separation = FStyle == kStyleLargeurFixe ? 1 : 0;
    for (int32_t i = 0; i < n; ++i) {
      if (x >= ARect.Right) {
        FDebordement = true;
        break;
      }
      TRect rect{x, ARect.Top, x + largeur, ARect.Bottom};
      // A fixed-width zone crossing the right edge is cut there and ends the layout. It counts as
      // overflow if other zones follow or if fewer than 4 pixels of it remain: a last zone of
      // width 20 that loses 10 does not, one that loses 17 does.
      if (FStyle == kStyleLargeurFixe && rect.Right > ARect.Right) {
        const int32_t perte = rect.Right - ARect.Right;
        rect.Right = ARect.Right;
        FZones[i].FRect = rect;
        droite = rect.Right;
        FDebordement = i < n - 1 || perte > largeur - 4;
        break;
      }
      FZones[i].FRect = rect;
      droite = rect.Right;
      x = rect.Right + separation;
    }
  }
  if (FStyle != kStyleLargeurFixe && FStyle != kStyleJours) {
    // The remainder to the last zones, one pixel each, neighbours keeping a shared edge.
    const int32_t ecart = ARect.Right - droite;
    if (ecart > 0) {
      // For 103 pixels and 4 zones of 25, the remainder is 3: the last zone moves by 2 on its left
      // and 3 on its right, the one before by 1 and 2, the second by 0 and 1. The edges become 0,
      // 25, 51, 77, 103, without a gap.
      const int32_t reste = ecart % n;
      for (int32_t j = 0; j < reste && j < n; ++j) {
        TRect& rect = FZones[n - 1 - j].FRect;
        rect.Right += reste - j;
        rect.Left += reste - j - 1;
      }
      droite += reste;
    }
  }
  return droite;
}

// Only the row of days computes its colours. There, unavailability comes before selection. When
// both day colours are equal, an unselected day is neutral and a selected one takes its own colour
// if it has one. Otherwise the colours alternate by index, and unselected days keep 41% of the
// lightness and 83% of the saturation.
TColor TDrawZoneRects::CouleurZone(size_t AIndex) const {
  const TZoneRect& zone = FZones[AIndex];
  if (FStyle != kStyleJours) return zone.FColor;
  if (zone.FStates.Contient(zsDisabled) || zone.FStates.Contient(zsFerie))
    return FCouleurIndisponible;
  const bool selectionnee = zone.FStates.Contient(zsSelected);
  if (FCouleurPaire == FCouleurImpaire) {
    if (!selectionnee) return PaletteNeutre[7];
    return zone.FColor != 0 ? zone.FColor : FCouleurPaire;
  }
  const TColor couleur = AIndex % 2 == 0 ? FCouleurPaire : FCouleurImpaire;
  return selectionnee ? couleur : AjusterLuminositeSaturation(true, couleur, 41, 83);
}

void TDrawZoneRects::RemplirZone(TCanvas& ACanvas, const TZoneRect& AZone, TColor ACouleur) {
  if (AZone.FBrushStyle == bsClear) return;
  TBrush& pinceau = *ACanvas.GetBrush();
  pinceau.SetStyle(bsSolid);
  pinceau.SetColor(ACouleur);
  // Rectangle also draws the border with the current pen, which Paint has set; the hatch below is
  // inset by one pixel to leave that border visible.
  ACanvas.Rectangle(AZone.FRect);
  if (AZone.FBrushStyle == bsSolid) return;
  pinceau.SetStyle(AZone.FBrushStyle);
  pinceau.SetColor(AZone.FHatchColor);
  ACanvas.FillRect(Reduire(AZone.FRect, 1, 1));
  pinceau.SetStyle(bsSolid);
}

// Shows one thing only: the caption, else the glyph, else the number. Nothing is drawn in a zone
// no wider than one character.
void TDrawZoneRects::DessinerContenu(TCanvas& ACanvas, const TZoneRect& AZone, TColor ACouleur) {
  const int32_t cw = FTailleCar.cx;
  if (AZone.FRect.Width() <= cw) return;
  TFont& police = *ACanvas.GetFont();
  police.SetColor(GetCouleurTexteContrastee(ACouleur));
  // A clear brush keeps the text from painting a background over the fill or the hatch.
  ACanvas.GetBrush()->SetStyle(bsClear);
  const auto peintre = [&](StringView ATexte, const TypeInfoChar& AInfo) {
    TypeParametresImageTexte params;
    params.Texte = ATexte;
    params.Info = AInfo;
    params.Marge = ValeurSelonDPICourant(2);
    params.TailleTexte = ACanvas.TextExtent(ATexte);
    params.FondSuperposition = ACouleur;
    params.OptionsTexte = dtoSingleLine;
    params.AlignTexte = AZone.FTxtHAlign;
    params.AlignImage = AZone.FPicHAlign;
    DessinerImageEtTexte(ACanvas, AZone.FRect, params);
  };
  if (!AZone.FCaption.empty()) {
    peintre(AZone.FCaption, AZone.FPlimFont);
  } else if (AZone.FPlimFont.Initialized()) {
    const TRect cadre = Reduire(Reduire(AZone.FRect, 1, 1), ValeurSelonDPICourant(2), 0);
    DessinerPicto(ACanvas, cadre, AZone.FPlimFont, taCenter, taVerticalCenter, ACouleur);
  } else if (FAfficherNumeros && !AZone.FNumCaption.empty()) {
    if (FStyle == kStyleProportionnel && AZone.FRect.Width() >= 4 * cw) {
      peintre(AZone.FNumCaption, TypeInfoChar::Empty());
    } else if (FStyle == kStyleJours) {
      if (AZone.FStates.Contient(zsFerie)) {
        // Set before the call because peintre measures the text with the current font; reset
        // afterwards so that the next zones are not bold.
        police.SetStyle(fsBold);
        police.SetColor(clMaroon);
        peintre(u"F", TypeInfoChar::Empty());
        police.SetStyle(0);
      } else {
        const String& numero = AZone.FNumCaption;
        // A day narrower than two characters shows only its last digit, "12" becoming "2". The
        // test for an empty caption above keeps size() - 1 valid.
        peintre(AZone.FRect.Width() < 2 * cw ? StringView(numero).substr(numero.size() - 1)
                                            : StringView(numero),
                TypeInfoChar::Empty());
      }
    }
  }
}

// The order matters: the total feeds the numbers and the proportional layout, and the zone width
// must be known before Disposer runs.
void TDrawZoneRects::Paint() {
  TCanvas* canvas = GetCanvasCourant();
  if (!canvas) return;
  FTotal = 0;
  for (const TZoneRect& zone : FZones) FTotal += std::fabs(zone.FValue);
  if (FNumerosARecalculer) RecalculerNumeros();
  PreparerCanvas();
  const int32_t n = static_cast<int32_t>(FZones.size());
  if (FStyle == kStyleLargeurFixe) {
    FLargeurZone = FTexteLargeur.empty() ? FTailleCar.cx : canvas->TextWidth(FTexteLargeur);
    // GetWidth caps the bar at this value, so any earlier maximum is replaced in this style. Five
    // zones of 20 give (20 + 1) * 5 = 105, one pixel of separation each.
    FLargeurMax = (FLargeurZone + 1) * n;
  }
  TRect rect = Reduire(GetBoundsRect(), 0, 1);
  // Read before the brush is reused for the zones; it is the colour the bar is cleared with.
  const TColor fond = canvas->GetBrush()->GetColor();
  FDebordement = false;
  const int32_t finZones = Disposer(rect);

  TRect remplissage = rect;
  if (FStyle == kStyleLargeurFixe || FStyle == kStyleJours) remplissage.Right = finZones;
  if (FDebordement) remplissage.Right = rect.Right - FTailleCar.cy;
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->GetBrush()->SetColor(fond);
  canvas->FillRect(remplissage);
  canvas->GetPen()->SetColor(FCouleurs.FBorderColor != clNone ? FCouleurs.FBorderColor
                                                              : PaletteNeutre[8]);
  canvas->GetFont()->SetStyle(0);
  for (size_t i = 0; i < FZones.size(); ++i) {
    const TZoneRect& zone = FZones[i];
    if (zone.FStates.Contient(zsInvisible) || IsRectEmpty(zone.FRect) ||
        zone.FRect.Left >= rect.Right)
      continue;
    const TColor couleur = CouleurZone(i);
    RemplirZone(*canvas, zone, couleur);
    DessinerContenu(*canvas, zone, couleur);
  }
  if (FDebordement) {
    // The mark comes after the zones so that it lies over them, and its box is extended a little
    // past the bar's right edge.
    rect.Right += FTailleCar.cy / 3;
    DessinerTriangleAligne(*canvas, rect, rect.Height() - 2, kDirectionDroite, taRightJustify,
                           taVerticalCenter, clWhite, GetCouleurRouge(false));
  }
}

// Outlines without filling, straight on the current canvas; clNone as the inner colour leaves a
// single frame.
void TDrawZoneRects::Encadrer(const TRect& ARect, TColor ACouleur, TColor AInterieur) {
  TCanvas* canvas = GetCanvasCourant();
  if (!canvas || IsRectEmpty(ARect)) return;
  canvas->GetBrush()->SetStyle(bsClear);
  canvas->GetPen()->SetColor(ACouleur);
  canvas->Rectangle(ARect);
  if (AInterieur == clNone) return;
  canvas->GetPen()->SetColor(AInterieur);
  canvas->Rectangle(Reduire(ARect, 1, 1));
}

void TDrawZoneRects::MouseLeave() {
  TDrawControl::MouseLeave();
  FRangSurvol = -1;
}

void TDrawZoneRects::MouseDown(TShiftState AShift, int32_t AX, int32_t AY) {
  TDrawControl::MouseDown(AShift, AX, AY);
  // Passed on before the selection tests, so the button works even when zones cannot be selected.
  if (FControleAnnexe && FControleAnnexe->ContientPoint({AX, AY}))
    FControleAnnexe->MouseDown(AShift, AX, AY);
  if (FModeSelection == kSelectionAucune || !FEnabled) return;
  FRangAppui = ZoneEn(AX, AY);
  if (FRangAppui < 0) return;
  if (FModeSelection == kSelectionBascule) {
    TZoneStates& etats = FZones[FRangAppui].FStates;
    if (etats.Contient(zsSelected))
      etats.Exclure(zsSelected);
    else
      etats.Inclure(zsSelected);
  } else {
    SelectionnerSeul(FRangAppui);
  }
  // Copied after the pressed zone has changed, so the copy holds the state that a drag will
  // spread.
  if (FModeSelection != kSelectionSeule) FZonesSauvees = FZones;
  if (OnSelection)
    OnSelection(this, FRangAppui, FRangAppui, FZones[FRangAppui].FStates.Contient(zsSelected));
  Redraw();
}

void TDrawZoneRects::MouseMove(TShiftState AShift, int32_t AX, int32_t AY) {
  TDrawControl::MouseMove(AShift, AX, AY);
  if (FControleAnnexe) {
    const bool dedans = FControleAnnexe->ContientPoint({AX, AY});
    if (dedans != ((FControleAnnexe->GetEtat() & kEtatChaud) != 0))
      FControleAnnexe->SetSurvol(dedans, FTailleCar);
  }
  const int32_t rang = ZoneEn(AX, AY);
  // Over a gap or the same zone nothing changes, and the last outline stays.
  if (rang < 0 || rang == FRangSurvol) return;
  if ((AShift & ssLeft) && FRangAppui >= 0 && FModeSelection != kSelectionAucune) {
    FRangSurvol = rang;
    TRect cadre = FZones[rang].FRect;
    if (FModeSelection == kSelectionSeule) {
      SelectionnerSeul(rang);
      if (OnSelection) OnSelection(this, rang, rang, true);
      Redraw();
    } else {
      // The saved selection again, then the range takes the pressed zone's state.
      FZones = FZonesSauvees;
      const bool etat = FZonesSauvees[FRangAppui].FStates.Contient(zsSelected);
      const int32_t debut = std::min(FRangAppui, rang), fin = std::max(FRangAppui, rang);
      // After a press on zone 4, a move to zone 2 covers 2 to 4; coming back to 3 covers 3 to 4,
      // and zone 2 has its saved state again. Whole zones are restored, so changes made to them
      // since the press are replaced.
      for (int32_t i = debut; i <= fin; ++i) {
        if (etat)
          FZones[i].FStates.Inclure(zsSelected);
        else
          FZones[i].FStates.Exclure(zsSelected);
      }
      if (OnSelection) OnSelection(this, debut, fin, etat);
      Redraw();
      cadre = UnionRect(FZones[debut].FRect, FZones[fin].FRect);
    }
    Encadrer(cadre, kCadreSelection, clWhite);
    return;
  }
  // The former zone gets its normal border back before the new one is outlined. The upper bound
  // matters because GetZones lets callers shorten the list between two moves.
  if (FRangSurvol >= 0 && FRangSurvol < static_cast<int32_t>(FZones.size()))
    Encadrer(FZones[FRangSurvol].FRect, FCouleurs.FBorderColor, clNone);
  Encadrer(FZones[rang].FRect, GetCouleurTexteContrastee(CouleurZone(rang)), clNone);
  FRangSurvol = rang;
}

bool TDrawZoneRects::MouseUp(TShiftState AShift, int32_t AX, int32_t AY) {
  const bool enfonce = TDrawControl::MouseUp(AShift, AX, AY);
  if (enfonce && FRangAppui >= 0) {
    Redraw();
    // Reports the pressed zone, even if the pointer was released over another; hence FRangAppui is
    // cleared only afterwards.
    if (OnZoneMouseUp) OnZoneMouseUp(this, FRangAppui);
  }
  if (FControleAnnexe && FControleAnnexe->ContientPoint({AX, AY}))
    FControleAnnexe->MouseUp(AShift, AX, AY);
  FRangAppui = -1;
  return enfonce;
}

// The place of the press decides who gets the click, not that of the release.
void TDrawZoneRects::Click() {
  if (FControleAnnexe && FControleAnnexe->ContientPoint(FPointAppui))
    FControleAnnexe->Click();
  else
    TDrawControl::Click();
}
