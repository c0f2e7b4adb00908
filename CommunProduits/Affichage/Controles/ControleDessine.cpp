/*
 * Gives controls without a window of their own a life on a host's canvas, and routes the host's
 * mouse events to them. Redraw erases, then SetSurvol sets the hot state and calls PaintBackground
 * and Paint. A press is recorded by MouseDown, acted on by Click and ended by MouseUp. The router
 * finds the control under the pointer, remembers which one is hot and which is held down, and
 * refreshes the screen origins before it passes an event on. It keeps plain pointers, so Oublier
 * must be called before a control goes away.
 */
#include "CommunProduits/Affichage/Controles/ControleDessine.h"

#include <utility>

#include "CommunProduits/Affichage/Dessin/ArithmetiqueCouleurs.h"
#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"

namespace {

// Measured on the normal canvas when there is one, otherwise on the hover canvas; with neither,
// the size is zero.
TSize TailleCaractere(TCanvas* ACanvas, TCanvas* ACanvasSurvol) {
  TCanvas* canvas = ACanvas ? ACanvas : ACanvasSurvol;
  return canvas ? canvas->TextExtent(u"0") : TSize{};
}

}  // namespace

// In hover mode the state starts with kEtatModeChaud. The methods below clear only kEtatChaud, so
// such a control keeps using the hover canvas and is redrawn as hot.
TDrawControl::TDrawControl(TWinControl* AHote, TCanvas* ACanvas, TCanvas* ACanvasSurvol,
                           bool AModeSurvol, TCursor ACurseur)
    : TImplemente(false),
      FCanvasNormal(ACanvas),
      FCanvasSurvol(ACanvasSurvol),
      FEtat(AModeSurvol ? kEtatModeChaud : 0),
      FTailleCar(TailleCaractere(ACanvas, ACanvasSurvol)),
      FHote(AHote),
      FCouleurs(TCtrlColors::CreateMulti(clNone, clNone, clNone, 0)),
      FCurseur(ACurseur) {}

void TDrawControl::AvantDestruction() {
  TImplemente::AvantDestruction();
  if (FOnDestruction) FOnDestruction(this);
}

void TDrawControl::SetCanvas(TCanvas* ACanvas, TCanvas* ACanvasSurvol) {
  FCanvasNormal = ACanvas;
  FCanvasSurvol = ACanvasSurvol;
  FTailleCar = TailleCaractere(ACanvas, ACanvasSurvol);
}

// Either canvas may be null, which is why the drawing methods test the result.
TCanvas* TDrawControl::GetCanvasCourant() const {
  return FEtat & (kEtatChaud | kEtatModeChaud) ? FCanvasSurvol : FCanvasNormal;
}

void TDrawControl::SetPosition(TPoint APosition) {
  if (OnPeutDeplacer && !OnPeutDeplacer(this)) return;
  FPosition = APosition;
  // Placed on a coloured cell, it takes that colour.
  if (!FCouleurClientFixee) FCouleurs.FClientColor = GetCouleurFondCanvas();
  // Only a control in its plain state is redrawn by a move; one that is hot or in hover mode shows
  // its new place at its next painting.
  if (FEtat == 0) Redraw();
}

// An explicit width wins, then a fixed width in digits, converted and zoomed, then the preferred
// width. Zero means no explicit width.
int32_t TDrawControl::GetWidth() {
  if (FLargeur != 0) return FLargeur;
  if (FLargeurFixe < 1) return GetPreferredWidth();
  return Zoom(LargeurSelonChiffrePolice(FLargeurFixe));
}

TRect TDrawControl::GetBoundsRect() {
  const TPoint position = GetPosition();
  return Bounds(position.X, position.Y, GetWidth(), GetHeight());
}

// The size is set first because SetPosition may redraw at once. When OnPeutDeplacer refuses the
// move, the new size stays all the same.
void TDrawControl::SetBoundsRect(const TRect& ARect) {
  SetWidth(ARect.Width());
  SetHeight(ARect.Height());
  SetPosition(ARect.TopLeft());
}

// The product is cut, not rounded: 3 at a factor of 1.25 gives 3.75 and so 3.
int32_t TDrawControl::Zoom(int32_t AValeur) {
  return OnGetZoom ? static_cast<int32_t>(OnGetZoom(this) * AValeur) : AValeur;
}

bool TDrawControl::ContientPoint(TPoint APoint) {
  if (!GetVisible()) return false;
  // A host asks every control at each move: the width, the dearest edge, last.
  const TPoint position = GetPosition();
  // The right and bottom edges are outside: at X 10 with a width of 50, the points 10 to 59 belong
  // to the control and 60 does not, so neighbours placed side by side never share a point.
  if (APoint.X < position.X || APoint.Y < position.Y || APoint.Y >= position.Y + GetHeight())
    return false;
  return APoint.X < position.X + GetWidth();
}

bool TDrawControl::AjusterPoint(int32_t& AX, int32_t& AY) { return ContientPoint({AX, AY}); }

void TDrawControl::SetCaption(StringView ACaption) {
  if (ACaption == FCaption) return;
  FCaption = String(ACaption);
  MesurerTexte();
  Redraw();
}

// A client colour of clNone leaves the control free to take the colour of its place at each
// SetPosition; any other value is kept.
void TDrawControl::SetCouleurs(const TCtrlColors& ACouleurs) {
  FCouleurs = ACouleurs;
  FCouleurClientFixee = ACouleurs.FClientColor != clNone;
}

TColor TDrawControl::GetCouleurTexteEffective(bool AActif) const {
  return FCouleurs.FFontColor != clNone ? FCouleurs.FFontColor : GetCouleurTexte(AActif);
}

TCursor TDrawControl::GetCursorAt(int32_t, int32_t, TCursor ADefaut) {
  return GetEnabled() ? GetCursor() : ADefaut;
}

String TDrawControl::GetHintAt(int32_t, int32_t) {
  return TexteInfoBulle(FHint, FCaption, FRectTexte);
}

// An explicit hint wins. Otherwise the text is returned only if it does not fit: 90 pixels of text
// in a width of 80 give the text, exactly 80 give nothing. MesurerTexte runs first because a
// derived class may set the font there.
String TDrawControl::TexteInfoBulle(const String& AHint, const String& ATexte,
                                    const TRect& ARect) {
  MesurerTexte();
  if (!AHint.empty()) return AHint;
  TCanvas* canvas = GetCanvasCourant();
  if (canvas && canvas->TextWidth(ATexte) > ARect.Width()) return ATexte;
  return {};
}

// With a clear brush its colour means nothing, so the answer is clNone and Erase falls back on the
// general background.
TColor TDrawControl::GetCouleurFondCanvas() {
  TCanvas* canvas = GetCanvasCourant();
  if (!canvas || canvas->GetBrush()->GetStyle() == bsClear) return clNone;
  return canvas->GetBrush()->GetColor();
}

void TDrawControl::PreparerCanvas() {
  TCanvas* canvas = GetCanvasCourant();
  if (!canvas) return;
  TFont& police = *canvas->GetFont();
  if (OnPreparerPolice)
    OnPreparerPolice(this);
  else
    InitialiserPoliceDefaut(&police);
  // The control's own colours come after the font has been prepared, which could overwrite them.
  // With a client colour but no font colour, a contrasting text colour is derived from it.
  if (FCouleurs.FFontColor != clNone) police.SetColor(FCouleurs.FFontColor);
  if (FCouleurs.FClientColor != clNone) {
    canvas->GetBrush()->SetColor(FCouleurs.FClientColor);
    if (FCouleurs.FFontColor == clNone)
      police.SetColor(GetCouleurTexteContrastee(FCouleurs.FClientColor));
  }
  if (FCouleurs.FBorderColor != clNone) canvas->GetPen()->SetColor(FCouleurs.FBorderColor);
  // FTaillePolice holds the size last measured, so the text is measured again only when the size
  // has changed.
  if (police.GetSize() != FTaillePolice) {
    FTaillePolice = police.GetSize();
    MesurerTexte();
  }
}

void TDrawControl::Erase() {
  TCanvas* canvas = GetCanvasCourant();
  if (!canvas) return;
  canvas->GetBrush()->SetColor(FCouleurs.FClientColor != clNone ? FCouleurs.FClientColor
                                                                 : GetCouleurFond());
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->FillRect(GetBoundsRect());
}

void TDrawControl::PaintBackground() {
  TCanvas* canvas = GetCanvasCourant();
  // Zero means no background colour here, where the other colours use clNone.
  if (!canvas || FCouleurs.FBackgroundColor == 0) return;
  canvas->GetBrush()->SetColor(FCouleurs.FBackgroundColor);
  canvas->GetBrush()->SetStyle(bsSolid);
  canvas->FillRect(GetBoundsRect());
}

// The character size is stored even for a hidden control. FRectTexte is emptied before Paint,
// which fills it again, so that no hint relies on an earlier layout. Nothing is erased here;
// Redraw does that first.
void TDrawControl::SetSurvol(bool AChaud, TSize ATailleCar) {
  FTailleCar = ATailleCar;
  if (!GetVisible()) return;
  if (AChaud)
    FEtat |= kEtatChaud;
  else
    FEtat &= static_cast<TEtatsControleDessine>(~kEtatChaud);
  FRectTexte = {};
  PaintBackground();
  Paint();
}

void TDrawControl::Redraw() {
  if (!GetVisible() || (OnPeutDessiner && !OnPeutDessiner(this))) return;
  Erase();
  // Outside hover mode this removes the hot state: a redraw brings the control back to its plain
  // look.
  SetSurvol((FEtat & kEtatModeChaud) != 0, FTailleCar);
  if (OnDessine) OnDessine(this);
}

void TDrawControl::SetEnabled(bool AValeur) {
  FEnabled = AValeur;
  Redraw();
}

// Changes the state without painting; hiding a hot control goes through MouseLeave.
void TDrawControl::SetVisible(bool AValeur) {
  FVisible = AValeur;
  if (!AValeur && (FEtat & kEtatChaud))
    MouseLeave();
  else
    FEtat &= static_cast<TEtatsControleDessine>(~kEtatChaud);
}

void TDrawControl::MouseDown(TShiftState, int32_t AX, int32_t AY) {
  if (!FEnabled) return RelacherAppui();
  FEnfonce = true;
  FPointAppui = {AX, AY};
  Redraw();
}

void TDrawControl::MouseMove(TShiftState, int32_t, int32_t) { FEtat |= kEtatChaud; }

// Tells whether a press was held, and redraws only then, so a second call for the same press
// changes nothing.
bool TDrawControl::MouseUp(TShiftState, int32_t, int32_t) {
  const bool etaitEnfonce = FEnfonce;
  if (etaitEnfonce) {
    RelacherAppui();
    Redraw();
  }
  return etaitEnfonce;
}

void TDrawControl::MouseLeave() { FEtat &= static_cast<TEtatsControleDessine>(~kEtatChaud); }

void TDrawControl::RelacherAppui() {
  FEnfonce = false;
  FPointAppui = {-1, -1};
  FEtat &= static_cast<TEtatsControleDessine>(~kEtatChaud);
}

void TDrawControl::Click() {
  // Without a recorded press there is no click: a button pressed elsewhere and released over this
  // control does nothing.
  if (!FEnabled || !FEnfonce) return;
  const TPoint appui = FPointAppui;
  // The press is ended on both paths; otherwise an exception from the handler would leave the
  // control drawn as pushed.
  try {
    AvantClic();
    if (FOnClick) FOnClick(this);
    SuiteClic();
  } catch (...) {
    MouseUp(ssLeft, appui.X, appui.Y);
    throw;
  }
  MouseUp(ssLeft, appui.X, appui.Y);
}

// Holds the hot look while a command runs. The flag is set before painting so that Paint can read
// it, and FinCommande must follow to restore the look.
void TDrawControl::DebutCommande() {
  FCommandeEnCours = true;
  SetSurvol(true, FTailleCar);
}

void TDrawControl::FinCommande() {
  FCommandeEnCours = false;
  SetSurvol(false, FTailleCar);
}

// FOrigine is the host's client corner on the screen, as last set by PlacerOrigines: with an
// origin of (100, 200) and a control at (10, 5), the corner is (110, 205).
TRect TDrawControl::GetRectEcran() {
  const TRect bornes = GetBoundsRect();
  return Bounds(FOrigine.X + bornes.Left, FOrigine.Y + bornes.Top, GetWidth(), GetHeight());
}

// The bottom left corner on the screen, so that a menu opens just under the control.
TPoint TDrawControl::GetPointMenu() {
  const TRect bornes = GetBoundsRect();
  return {FOrigine.X + bornes.Left, FOrigine.Y + bornes.Top + GetHeight()};
}

// Where controls overlap, the first in the list wins. When only enabled ones are wanted, a
// disabled control is passed over and one beneath it can be found.
TDrawControl* TRoutageControlesDessines::ControleEn(TPoint APoint, bool AActifSeulement) const {
  for (TDrawControl* controle : Controles)
    if (controle->ContientPoint(APoint) && (!AActifSeulement || controle->GetEnabled()))
      return controle;
  return nullptr;
}

void TRoutageControlesDessines::PlacerOrigines() {
  const TPoint origine = FHote.ClientToScreen({0, 0});
  for (TDrawControl* controle : Controles) controle->SetOrigine(origine);
}

void TRoutageControlesDessines::SourisBas(TShiftState AShift, TPoint APoint) {
  // Ends a press whose release never arrived, before a new one starts.
  RelacherEnfonce();
  PlacerOrigines();
  TDrawControl* controle = ControleEn(APoint, true);
  if (!controle) return;
  controle->MouseDown(AShift, APoint.X, APoint.Y);
  // Only a control kept here is released by RelacherEnfonce when the button comes up away from it.
  if (RetenirToutAppui || controle->CaptureSouris()) FEnfonce = controle;
}

TCursor TRoutageControlesDessines::SourisDeplacee(TShiftState AShift, TPoint APoint,
                                                  TSize ATailleCar) {
  PlacerOrigines();
  TDrawControl* controle = ControleEn(APoint, true);
  if (!controle) return CurseurDefaut;
  // Painting as hot happens on entry, not at each move. MouseLeave merely clears the old control's
  // state, so Changement is called to report it.
  if (controle != FChaud) {
    if (FChaud) {
      FChaud->MouseLeave();
      Changement();
    }
    FChaud = controle;
    controle->MouseEnter();
    controle->SetSurvol(true, ATailleCar);
  }
  controle->MouseMove(AShift, APoint.X, APoint.Y);
  return controle->GetCursorAt(APoint.X, APoint.Y, CurseurDefaut);
}

void TRoutageControlesDessines::SourisHaut(TShiftState, TPoint APoint) {
  PlacerOrigines();
  // Click must come before RelacherEnfonce, which ends the press; in the other order Click would
  // find none and do nothing.
  if (TDrawControl* controle = ControleEn(APoint, true)) controle->Click();
  RelacherEnfonce();
}

void TRoutageControlesDessines::RelacherEnfonce() {
  // The pointer is emptied before the calls, so a handler that comes back here finds nothing left
  // to release.
  if (TDrawControl* enfonce = std::exchange(FEnfonce, nullptr)) {
    enfonce->MouseUp(0, 0, 0);
    Changement();
  }
}

// Leaving the host ends both the hot state and any held press.
void TRoutageControlesDessines::SourisSortie() {
  if (TDrawControl* chaud = std::exchange(FChaud, nullptr)) {
    chaud->MouseLeave();
    Changement();
  }
  RelacherEnfonce();
}

String TRoutageControlesDessines::HintEn(TPoint APoint, bool AActifSeulement) const {
  TDrawControl* controle = ControleEn(APoint, AActifSeulement);
  return controle ? controle->GetHintAt(APoint.X, APoint.Y) : String();
}

// Compares pointers and calls nothing on the control, so it can be used while that control is
// being destroyed.
void TRoutageControlesDessines::Oublier(TDrawControl* AControle) {
  std::erase(Controles, AControle);
  if (FChaud == AControle) FChaud = nullptr;
  if (FEnfonce == AControle) FEnfonce = nullptr;
}
