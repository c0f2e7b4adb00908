/*
 * Draws a row of buttons on the canvas given by GetCanvasCourant and handles their hover, clicks
 * and check marks. Paint goes through Erase, which calls CalculerDisposition to place the buttons;
 * the mouse methods then find a button by those stored rectangles, so they depend on the layout
 * having been computed. Paint also keeps the rectangle given to each caption, from which GetHintAt
 * tells whether the text was cut. A click changes the state according to FMode before OnClicBouton
 * is asked, and a refusal puts the earlier check marks back.
 */
#include "CommunProduits/Affichage/Controles/BoutonsGroupe.h"

#include <algorithm>
#include <string>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/DessinPicto.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/ImageEtTexte.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"

namespace {

// Indexed directly by FActiveClr in CouleurCochee, so the order must follow that enumeration; a
// new value needs an entry here or a test of its own there.
constexpr TColor kPalette[] = {0x361DE4, 0x716DF1, 0x46A4E6, 0xA2D0F2, 0x51771E,
                               0xCCDDC3, 0xFF9966, 0xFDCEB7, 0xBDBDBD};

// The two special values are handled before the table is read; only clrButton makes the colour
// depend on the state.
TColor CouleurCochee(const TGroupButton& ABouton, EnumFBITypeImage AEtat) {
  if (ABouton.FActiveClr == clrCustom) return ABouton.FColor;
  if (ABouton.FActiveClr == clrButton) return GetCouleurFondEtat(AEtat);
  return kPalette[ABouton.FActiveClr];
}

String Nombre(int32_t AValeur) {
  // The digits and the sign are plain ASCII, so copying them character by character into a String
  // is enough.
  const std::string texte = std::to_string(AValeur);
  return String(texte.begin(), texte.end());
}

}  // namespace

// An index out of range, such as the -1 returned by BoutonEn, gives an empty string.
String TDrawGroupButtons::GetCaption(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < GetCount() ? FBoutons[AIndex].FCaption : String();
}

bool TDrawGroupButtons::GetChecked(int32_t AIndex) const {
  return AIndex >= 0 && AIndex < GetCount() && FBoutons[AIndex].FChecked;
}

// Outside kModeBascules the other buttons are cleared first, so at most one stays checked. In
// kModeRadio the button ends checked whatever AValeur is: unchecking the checked one clears the
// row, then checks it again.
void TDrawGroupButtons::SetChecked(int32_t AIndex, bool AValeur) {
  if (AIndex < 0 || AIndex >= GetCount() || FBoutons[AIndex].FChecked == AValeur) return;
  if (FMode != kModeBascules)
    for (TGroupButton& bouton : FBoutons) bouton.FChecked = false;
  FBoutons[AIndex].FChecked = FMode == kModeRadio || AValeur;
  Redraw();
}

// A point in the gap between two buttons gives -1.
int32_t TDrawGroupButtons::BoutonEn(int32_t AX, int32_t AY) const {
  for (int32_t i = 0; i < GetCount(); ++i)
    if (PtInRect(FBoutons[i].FRect, {AX, AY})) return i;
  return -1;
}

int32_t TDrawGroupButtons::EcartBoutons() { return ValeurSelonDPICourant(2); }

int32_t TDrawGroupButtons::GetHeight() {
  return 2 * LargeurSelonChiffrePolice(Zoom(2)) + FTailleCar.cy;
}

// A caption "Plan" with a count of 3 gives "Plan x3"; a count below 1 adds nothing.
String TDrawGroupButtons::TexteBouton(const TGroupButton& ABouton) {
  if (ABouton.FCompteurMulti < 1) return ABouton.FCaption;
  return ABouton.FCaption + u" x" + Nombre(ABouton.FCompteurMulti);
}

// Every button is given the width of the widest one. The measure is made in bold, the style of
// checked buttons, so that checking one does not demand more room.
int32_t TDrawGroupButtons::GetPreferredWidth() {
  TCanvas* canvas = GetCanvasCourant();
  if (!canvas || FBoutons.empty()) return 0;
  PreparerCanvas();
  TFont& police = *canvas->GetFont();
  police.SetStyle(fsBold);
  const int32_t ecart = EcartBoutons();
  const int32_t hauteur = GetHeight();
  int32_t plusLarge = 0;
  for (const TGroupButton& bouton : FBoutons) {
    int32_t largeur = static_cast<int32_t>(canvas->TextWidth(bouton.FCaption) * 1.4);
    if (bouton.FInfoChar.Initialized())
      largeur += MesurerPictoZone(*canvas, {0, 0, hauteur, hauteur}, bouton.FInfoChar).Width() +
                 2 * ecart;
    if (bouton.FCompteurMulti > 0)
      largeur += canvas->TextWidth(u"x" + Nombre(bouton.FCompteurMulti));
    plusLarge = std::max(plusLarge, largeur);
  }
  const int32_t n = GetCount();
  // Two gaps separate neighbours, as in CalculerDisposition: three buttons of 70 with a gap of 2
  // need 210 + 4 * 2 = 218.
  return plusLarge * n + (2 * n - 2) * ecart;
}

// FRangSurvol also follows disabled buttons, so both enabled flags are tested here.
bool TDrawGroupButtons::EstChaud(int32_t AIndex) const {
  return AIndex == FRangSurvol && FEnabled && FBoutons[AIndex].FEnabled;
}

TCursor TDrawGroupButtons::GetCursorAt(int32_t AX, int32_t AY, TCursor ADefaut) {
  const int32_t i = BoutonEn(AX, AY);
  return FEnabled && i >= 0 && FBoutons[i].FEnabled ? GetCursor() : ADefaut;
}

// The button's own hint comes first; otherwise the text is shown only if it is wider than the room
// its caption had at the last painting.
String TDrawGroupButtons::GetHintAt(int32_t AX, int32_t AY) {
  const int32_t i = BoutonEn(AX, AY);
  TCanvas* canvas = GetCanvasCourant();
  if (!FEnabled || i < 0 || !FBoutons[i].FEnabled || !canvas) return {};
  const TGroupButton& bouton = FBoutons[i];
  if (!bouton.FHint.empty()) return bouton.FHint;
  PreparerCanvas();
  // Measured in the weight used by Paint, since bold text is wider.
  canvas->GetFont()->SetStyle(bouton.FChecked ? fsBold : 0);
  const String texte = TexteBouton(bouton);
  return canvas->TextWidth(texte) > bouton.FDrawTextRect.Width() ? texte : String();
}

void TDrawGroupButtons::MouseLeave() {
  TDrawControl::MouseLeave();
  FRangSurvol = -1;
  Redraw();
}

void TDrawGroupButtons::MouseMove(TShiftState AShift, int32_t AX, int32_t AY) {
  TDrawControl::MouseMove(AShift, AX, AY);
  const int32_t i = BoutonEn(AX, AY);
  // Moves within the same button or gap stop here, which spares a hover update on each of them.
  if (i == FRangSurvol) return;
  FRangSurvol = i;
  SetSurvol(true, FTailleCar);
}

// The check marks are saved before any change, so that a refusal by OnClicBouton can restore them.
// The handler runs after the change and therefore sees the new state.
void TDrawGroupButtons::MouseDown(TShiftState AShift, int32_t AX, int32_t AY) {
  TDrawControl::MouseDown(AShift, AX, AY);
  const int32_t i = BoutonEn(AX, AY);
  if (!FEnabled || i < 0 || !FBoutons[i].FEnabled) return;
  std::vector<bool> coches;
  for (const TGroupButton& bouton : FBoutons) coches.push_back(bouton.FChecked);
  if (FMode == kModePoussoirs)
    for (int32_t j = 0; j < GetCount(); ++j) FBoutons[j].FDown = j == i;
  // In kModeRadio a click on the checked button changes nothing; in kModeExclusif it unchecks it
  // and may leave none checked. Push buttons keep their check marks and show only FDown.
  if (FMode == kModeRadio)
    SetChecked(i, true);
  else if (FMode == kModePoussoirs)
    Redraw();
  else if (FMode == kModeExclusif || FMode == kModeBascules)
    SetChecked(i, !GetChecked(i));
  bool accepter = true;
  if (OnClicBouton) OnClicBouton(this, i, accepter);
  if (!accepter)
    for (int32_t j = 0; j < GetCount(); ++j) FBoutons[j].FChecked = coches[j];
}

bool TDrawGroupButtons::MouseUp(TShiftState AShift, int32_t AX, int32_t AY) {
  // All the buttons are released, wherever the pointer is.
  if (FEnfonce && FEnabled)
    for (TGroupButton& bouton : FBoutons) bouton.FDown = false;
  return TDrawControl::MouseUp(AShift, AX, AY);
}

// Places the buttons from left to right. A width of 202, three buttons and a gap of 2 give (202 -
// 8) / 3 = 64 each: 0 to 64, 68 to 132, then 136 to 202, the last one taking the remainder. A
// non-zero FWidth replaces the shared width for its button, without changing the share of the
// others.
void TDrawGroupButtons::CalculerDisposition() {
  TRect rect = GetBoundsRect();
  if (FLargeurAuto) rect.Right = std::min(rect.Right, rect.Left + GetPreferredWidth());
  const int32_t n = GetCount();
  // Leaves before the division by the number of buttons.
  if (n == 0) return;
  const int32_t ecart = EcartBoutons();
  const int32_t defaut = static_cast<int32_t>((rect.Width() - (2.0 * n - 2) * ecart) / n);
  int32_t x = rect.Left;
  for (int32_t i = 0; i < n; ++i) {
    TGroupButton& bouton = FBoutons[i];
    const int32_t droite = bouton.FWidth != 0 ? x + bouton.FWidth
                           : i == n - 1       ? rect.Right
                                              : x + defaut;
    bouton.FRect = {x, rect.Top, droite, rect.Bottom};
    x = droite + 2 * ecart;
  }
}

void TDrawGroupButtons::Erase() {
  TCanvas* canvas = GetCanvasCourant();
  if (!canvas) return;
  canvas->GetBrush()->SetColor(FCouleurs.FClientColor != clNone ? FCouleurs.FClientColor
                                                                : GetCouleurFond());
  canvas->GetBrush()->SetStyle(bsSolid);
  // The rectangles are recomputed here, before they are filled and before Paint draws in them; the
  // gaps between buttons are not filled.
  CalculerDisposition();
  for (const TGroupButton& bouton : FBoutons) canvas->FillRect(bouton.FRect);
}

void TDrawGroupButtons::Paint() {
  TCanvas* canvas = GetCanvasCourant();
  if (!canvas) return;
  PreparerCanvas();
  Erase();
  const int32_t ecart = EcartBoutons();
  TFont& police = *canvas->GetFont();
  for (int32_t i = 0; i < GetCount(); ++i) {
    TGroupButton& bouton = FBoutons[i];
    const bool chaud = EstChaud(i);
    // Disabled comes before pressed, and pressed before hovered.
    const EnumFBITypeImage etat = !bouton.FEnabled ? FBITI_Disabled
                                  : bouton.FDown   ? (chaud ? FBITI_DownMouseOn : FBITI_Down)
                                  : chaud          ? FBITI_MouseOn
                                                   : FBITI_Normal;
    // Set for each button, because the previous one, or the width measure of the layout, may have
    // left another style.
    police.SetStyle(bouton.FChecked ? fsBold : 0);
    // The face is a polygon in the brush.
    canvas->GetBrush()->SetStyle(bsSolid);
    if (bouton.FChecked) {
      TColor fond = CouleurCochee(bouton, etat);
      // A button with a count is filled with a pastel of its colour, and the contrast is computed
      // from that final fill.
      if (bouton.FCompteurMulti > 0) fond = CouleurPastel(fond);
      const TColor contraste = GetCouleurTexteContrastee(fond);
      DessinerCadreEtat(*canvas, bouton.FRect, etat, true, false, fond, contraste, contraste,
                        chaud ? contraste : fond);
    } else {
      DessinerCadreEtat(*canvas, bouton.FRect, etat, true, false, clNone, clNone, clNone, clNone);
    }
    TRect rect{bouton.FRect.Left + ecart / 2, bouton.FRect.Top, bouton.FRect.Right - ecart / 2,
               bouton.FRect.Bottom};
    // The count is drawn at the right edge, then its width is taken off the rectangle so that the
    // caption and picture do not run into it.
    if (bouton.FCompteurMulti > 0) {
      const String compte = u"x" + Nombre(bouton.FCompteurMulti);
      canvas->GetBrush()->SetStyle(bsClear);
      DessinerTexteCentreVerticalement(*canvas, rect, compte, taRightJustify, dtoSingleLine,
                                       clNone);
      rect.Right -= canvas->TextWidth(compte);
    }
    TypeParametresImageTexte params;
    params.Texte = bouton.FCaption;
    params.Info = bouton.FInfoChar;
    params.Marge = ecart;
    params.TailleTexte = canvas->TextExtent(bouton.FCaption);
    params.FondSuperposition = canvas->GetBrush()->GetColor();
    params.OptionsTexte = dtoSingleLine;
    params.AlignTexte = bouton.FTextAlign;
    params.AlignImage = bouton.FPicHAlign;
    params.ImageDabord = bouton.FPictoLeftPos;
    const TypeDispositionImageTexte disposition = DessinerImageEtTexte(*canvas, rect, params);
    // Kept for GetHintAt, which compares the text's width with this rectangle.
    bouton.FDrawTextRect = disposition.RectTexte;
    bouton.FDrawPicRect = disposition.RectImage;
  }
}
