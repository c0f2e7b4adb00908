/*
 * Two controls that turn mouse and keyboard input into a position within a range and paint
 * themselves from it. In the scroll bar, presses, timer ticks, drags and keys pass through
 * Defiler, which lets OnScroll adjust the position before SetPosition clamps it, stores it and
 * calls OnChange. The track bar has no scroll codes and calls SetPosition directly. Each computes
 * its thumb rectangle from the current position and uses the same rectangle for painting and for
 * hit testing, so what is seen and what is pressed agree. Both set their limits before clamping
 * the position again.
 */
#include "CommunProduits/Affichage/Plateforme/BarresDefilement.h"

#include <algorithm>
#include <array>

#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"

namespace {

constexpr int32_t kCurseurMin = 8;  // the thumb's least length at 96 dpi

// A raised button face.
void Bouton(TCanvas& ACanvas, TRect ARect) {
  Remplir(ACanvas, ARect, clBtnFace);
  Frame3D(ACanvas, ARect, cl3DLight, cl3DDkShadow);
  Frame3D(ACanvas, ARect, clBtnHighlight, clBtnShadow);
}

// A small solid triangle pointing along ADirection (0 left, 1 up, 2 right, 3 down).
void Fleche(TCanvas& ACanvas, const TRect& ARect, int ADirection, bool AActive) {
  const TPoint c{(ARect.Left + ARect.Right) / 2, (ARect.Top + ARect.Bottom) / 2};
  // A quarter of the shorter side, at least 2 so the arrow stays visible on tiny buttons. In a 17
  // x 17 button h is 4, and the left arrow joins (6, 8), (10, 4) and (10, 12).
  const int32_t h = std::max(2, std::min(ARect.Width(), ARect.Height()) / 4);
  std::array<TPoint, 3> p;
  switch (ADirection) {
    case 0:
      p = {TPoint{c.X - h / 2, c.Y}, TPoint{c.X + h / 2, c.Y - h}, TPoint{c.X + h / 2, c.Y + h}};
      break;
    case 1:
      p = {TPoint{c.X, c.Y - h / 2}, TPoint{c.X - h, c.Y + h / 2}, TPoint{c.X + h, c.Y + h / 2}};
      break;
    case 2:
      p = {TPoint{c.X + h / 2, c.Y}, TPoint{c.X - h / 2, c.Y - h}, TPoint{c.X - h / 2, c.Y + h}};
      break;
    default:
      p = {TPoint{c.X, c.Y + h / 2}, TPoint{c.X - h, c.Y - h / 2}, TPoint{c.X + h, c.Y - h / 2}};
  }
  const TColor couleur = AActive ? clBtnText : clGrayText;
  ACanvas.GetPen()->SetColor(couleur);
  ACanvas.GetBrush()->SetColor(couleur);
  ACanvas.Polygon(p);
}

}  // namespace

// --- TScrollBar

TScrollBar::TScrollBar(TCleComposant ACle, TComponent* AOwner) : TCustomControl(ACle, AOwner) {
  SetBounds(0, 0, 121, 17);
  SetTabStop(true);
  ControlStyle |= csOpaque;
  ControlStyle &= ~csClickEvents;
}

void TScrollBar::SetKind(TScrollBarKind AKind) {
  if (AKind == FKind) return;
  FKind = AKind;
  // Width and height change places, so the default 121 x 17 bar becomes 17 x 121 when turned
  // vertical.
  SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
  Invalidate();
}

// The last position still shows a full page: with 0..100 and a page of 10 it is 91, whose page
// covers 91 to 100. A page size of 0 counts like 1, and the result never falls below FMin, which
// std::clamp needs from its bounds.
int32_t TScrollBar::PositionMax() const {
  return std::max(FMin, FMax - std::max(FPageSize - 1, 0));
}

void TScrollBar::SetPosition(int32_t APosition) {
  APosition = std::clamp(APosition, FMin, PositionMax());
  if (APosition == FPosition) return;
  FPosition = APosition;
  // The field is set before OnChange, so a handler reads the new position, and setting the same
  // one again ends at the test above.
  Invalidate();
  if (OnChange) OnChange(this);
}

void TScrollBar::SetParams(int32_t APosition, int32_t AMin, int32_t AMax) {
  // Thrown before anything is stored, so a refused range leaves the bar as it was.
  if (AMax < AMin) throw EInvalidOperation(u"Propriété hors limites");
  FMin = AMin;
  FMax = AMax;
  SetPosition(APosition);
  // Needed even when the position stays the same, because the thumb's length and place depend on
  // the limits.
  Invalidate();
}

void TScrollBar::SetPageSize(int32_t APageSize) {
  // A page holds at most every position of the range, 101 for 0..100. A larger page lowers
  // PositionMax, hence the position is clamped again.
  FPageSize = std::clamp(APageSize, 0, FMax - FMin + 1);
  SetPosition(FPosition);
  Invalidate();
}

int32_t TScrollBar::LongueurFleche() {
  const int32_t metrique =
      GetSystemMetricsForDpi(FKind == sbHorizontal ? SM_CXHSCROLL : SM_CYVSCROLL, PpiFiche(*this));
  // On a short bar each arrow takes at most half the length, so the two never overlap.
  return std::min(metrique, Longueur() / 2);
}

// The thumb's length is the page's share of the track, at least 8 pixels at 96 dpi and at most the
// track. Its start spreads the remaining travel over the positions. With a length of 121, arrows
// of 17, range 0..100 and no page, the track is 87, the thumb 17 and the travel 70; position 50
// puts it at 17 + 35 = 52.
TRect TScrollBar::RectangleCurseur() {
  const int32_t fleche = LongueurFleche();
  const int32_t piste = Longueur() - 2 * fleche;
  const int32_t etendue = FMax - FMin + 1;
  int32_t longueur = FPageSize > 0 ? MulDiv(piste, FPageSize, etendue) : fleche;
  longueur = std::min(piste, std::max(longueur, MulDiv(kCurseurMin, PpiFiche(*this), 96)));
  const int32_t course = PositionMax() - FMin;
  const int32_t debut =
      fleche + (course > 0 ? MulDiv(piste - longueur, FPosition - FMin, course) : 0);
  return FKind == sbHorizontal ? TRect{debut, 0, debut + longueur, GetClientHeight()}
                               : TRect{0, debut, GetClientWidth(), debut + longueur};
}

void TScrollBar::Defiler(TScrollCode ACode, int32_t APosition) {
  APosition = std::clamp(APosition, FMin, PositionMax());
  // APosition goes to the handler by reference, so it may come back out of range; SetPosition
  // clamps it once more.
  if (OnScroll) OnScroll(this, ACode, APosition);
  SetPosition(APosition);
}

void TScrollBar::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (CanFocus()) SetFocus();
      const int32_t p = Le({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
      const TScrollCode code = Partie(p);
      if (code == scTrack) {
        FGlisse = true;
        // Remembering where the thumb was gripped keeps it from jumping under the pointer at the
        // first move.
        FDecalageGlisse = p - Le(RectangleCurseur().TopLeft());
        break;
      }
      FCodePresse = code;
      FPointPresse = p;
      // The first step comes at once; the timer adds the repeats. The handle is tested after the
      // step because its handlers may have released the window.
      Pas(code);
      if (HandleAllocated())
        SetTimer(GetHandle(), kMinuterieRepetitionBarre, kDelaiRepetitionBarre);
      break;
    }
    case WM_TIMER:
      if (AMessage.WParam != kMinuterieRepetitionBarre || FCodePresse == scEndScroll) break;
      // Setting the same timer again replaces the long first delay with the shorter repeat
      // interval.
      SetTimer(GetHandle(), kMinuterieRepetitionBarre, kIntervalleRepetitionBarre);
      // Steps only while the pointer is still over the part first pressed. Paging therefore stops
      // when the thumb arrives under the pointer, and an arrow pauses while the pointer is off it.
      if (Partie(FPointPresse) == FCodePresse) Pas(FCodePresse);
      return;
    case WM_MOUSEMOVE:
      if (FCodePresse != scEndScroll)
        FPointPresse = Le({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
      if (FGlisse) {
        const int32_t p = Le({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
        const TRect curseur = RectangleCurseur();
        const int32_t longueur = Le(TPoint{curseur.Right, curseur.Bottom}) - Le(curseur.TopLeft());
        const int32_t piste = Longueur() - 2 * LongueurFleche() - longueur;
        // The inverse of RectangleCurseur: with arrows of 17 and a travel of 70 over 0..100, a
        // thumb start of 52 gives 35 * 100 / 70 = 50. Pointers beyond the ends give values out of
        // range, which Defiler clamps. With no travel the position is FMin.
        const int32_t position = FMin + (piste > 0 ? MulDiv(p - FDecalageGlisse - LongueurFleche(),
                                                            PositionMax() - FMin, piste)
                                                   : 0);
        Defiler(scTrack, position);
      }
      break;
    case WM_LBUTTONUP:
      if (FGlisse) {
        FGlisse = false;
        Defiler(scPosition, FPosition);
        Defiler(scEndScroll, FPosition);
      }
      if (FCodePresse != scEndScroll) {
        // The held code and the timer are cleared before the handlers run, so no repeat can follow
        // the final scEndScroll.
        FCodePresse = scEndScroll;
        KillTimer(GetHandle(), kMinuterieRepetitionBarre);
        Defiler(scEndScroll, FPosition);
      }
      break;
    case WM_GETDLGCODE:
      // Asks for the arrow keys, which dialog navigation would otherwise use to change the focus.
      AMessage.Result = DLGC_WANTARROWS;
      return;
    case WM_KEYDOWN: {
      // Here scEndScroll means that the key is not a scrolling one.
      TScrollCode code = scEndScroll;
      int32_t position = FPosition;
      switch (AMessage.WParam) {
        case VK_LEFT:
        case VK_UP:
          code = scLineUp;
          position -= SmallChange;
          break;
        case VK_RIGHT:
        case VK_DOWN:
          code = scLineDown;
          position += SmallChange;
          break;
        case VK_PRIOR:
          code = scPageUp;
          position -= LargeChange;
          break;
        case VK_NEXT:
          code = scPageDown;
          position += LargeChange;
          break;
        case VK_HOME:
          code = scTop;
          position = FMin;
          break;
        case VK_END:
          code = scBottom;
          position = PositionMax();
          break;
        default:
          break;
      }
      if (code != scEndScroll) {
        Defiler(code, position);
        Defiler(scEndScroll, FPosition);
      }
      break;
    }
    case CM_CANCELMODE:
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
      // Without this, a drag would go on following the pointer and the timer would keep stepping
      // after the press was lost.
      FGlisse = false;
      if (FCodePresse != scEndScroll) {
        FCodePresse = scEndScroll;
        KillTimer(GetHandle(), kMinuterieRepetitionBarre);
      }
      break;
    default:
      break;
  }
  TCustomControl::WndProc(AMessage);
}

// The arrows are tested first, then the track on either side of the thumb. With arrows of 17, a
// length of 121 and the thumb from 52 to 69, 16 is a line up, 40 a page up, 60 the thumb, 69 a
// page down and 104 a line down.
TScrollCode TScrollBar::Partie(int32_t APoint) {
  const TRect curseur = RectangleCurseur();
  if (APoint < LongueurFleche()) return scLineUp;
  if (APoint >= Longueur() - LongueurFleche()) return scLineDown;
  if (APoint < Le(curseur.TopLeft())) return scPageUp;
  if (APoint >= Le(TPoint{curseur.Right, curseur.Bottom})) return scPageDown;
  return scTrack;
}

void TScrollBar::Pas(TScrollCode ACode) {
  switch (ACode) {
    case scLineUp:
      return Defiler(ACode, FPosition - SmallChange);
    case scLineDown:
      return Defiler(ACode, FPosition + SmallChange);
    case scPageUp:
      return Defiler(ACode, FPosition - LargeChange);
    case scPageDown:
      return Defiler(ACode, FPosition + LargeChange);
    default:
      return;
  }
}

void TScrollBar::Paint() {
  TCanvas& canvas = *GetCanvas();
  const TRect client = GetClientRect();
  Remplir(canvas, client, clScrollBar);
  const int32_t fleche = LongueurFleche();
  const bool horizontal = FKind == sbHorizontal;
  const TRect avant =
      horizontal ? TRect{0, 0, fleche, client.Bottom} : TRect{0, 0, client.Right, fleche};
  const TRect apres = horizontal ? TRect{client.Right - fleche, 0, client.Right, client.Bottom}
                                 : TRect{0, client.Bottom - fleche, client.Right, client.Bottom};
  Bouton(canvas, avant);
  Bouton(canvas, apres);
  Fleche(canvas, avant, horizontal ? 0 : 1, GetEnabled());
  Fleche(canvas, apres, horizontal ? 2 : 3, GetEnabled());
  // A disabled bar or a range of one position shows no thumb.
  if (GetEnabled() && FMax > FMin) Bouton(canvas, RectangleCurseur());
}

// --- TTrackBar

TTrackBar::TTrackBar(TCleComposant ACle, TComponent* AOwner) : TCustomControl(ACle, AOwner) {
  SetBounds(0, 0, 150, 45);
  SetTabStop(true);
  ControlStyle |= csOpaque;
  ControlStyle &= ~csClickEvents;
}

void TTrackBar::ChangeScale(int32_t AM, int32_t AD) {
  ThumbLength = MulDiv(ThumbLength, AM, AD);
  TCustomControl::ChangeScale(AM, AD);
}

void TTrackBar::SetMin(int32_t AMin) {
  // The minimum stops at the current maximum instead of pushing it: with 0..10, asking for 20
  // gives 10. To move a range upwards, set the maximum first; to move it downwards, the minimum
  // first.
  FMin = std::min(AMin, FMax);
  SetPosition(FPosition);
  Invalidate();
}

void TTrackBar::SetMax(int32_t AMax) {
  FMax = std::max(AMax, FMin);
  SetPosition(FPosition);
  Invalidate();
}

void TTrackBar::SetPosition(int32_t APosition) {
  APosition = std::clamp(APosition, FMin, FMax);
  if (APosition == FPosition) return;
  FPosition = APosition;
  Invalidate();
  if (OnChange) OnChange(this);
}

// Leaves room for half the thumb at the ends: with a ThumbLength of 20 the span starts at 13, and
// a thumb centred there begins at 8.
int32_t TTrackBar::Debut() const { return 8 + ThumbLength / 4; }

int32_t TTrackBar::Fin() {
  return (Orientation == trHorizontal ? GetClientWidth() : GetClientHeight()) - Debut();
}

int32_t TTrackBar::CoordonneeDe(int32_t APosition) {
  // A range of one position has no width to divide by.
  if (FMax == FMin) return Debut();
  return Debut() + MulDiv(Fin() - Debut(), APosition - FMin, FMax - FMin);
}

// The inverse of CoordonneeDe. On a 150 wide bar with range 0..10 the span is 13 to 137, so
// coordinate 82 gives (69 * 10 * 2 + 124) / 248 = 6. Coordinates outside the span can give
// positions out of range, which SetPosition clamps.
int32_t TTrackBar::PositionDe(int32_t ACoordonnee) {
  if (Fin() <= Debut()) return FMin;
  const int32_t etendue = FMax - FMin;
  const int32_t longueur = Fin() - Debut();
  // Rounded to the nearest position.
  return FMin + ((ACoordonnee - Debut()) * etendue * 2 + longueur) / (2 * longueur);
}

bool TTrackBar::SetTick(int32_t AValue) {
  // The two ends are refused because Graduations adds them itself.
  if (AValue <= FMin || AValue >= FMax) return false;
  // Inserting at the lower bound keeps the list ascending and leaves out a value already there.
  const auto place = std::lower_bound(FGraduations.begin(), FGraduations.end(), AValue);
  if (place == FGraduations.end() || *place != AValue) FGraduations.insert(place, AValue);
  Invalidate();
  return true;
}

void TTrackBar::ClearTicks() {
  FGraduations.clear();
  Invalidate();
}

std::vector<int32_t> TTrackBar::Graduations() const {
  std::vector<int32_t> graduations;
  if (TickStyle == tsAuto && Frequency > 0) {
    // The 64-bit counter can step past FMax without overflowing even at the top of the 32-bit
    // range. Ticks start at FMin, so 0..10 every 3 gives 0, 3, 6 and 9, with none at 10. A
    // Frequency of 0 or less gives none, as the loop would not end.
    for (int64_t v = FMin; v <= FMax; v += Frequency)
      graduations.push_back(static_cast<int32_t>(v));
  } else if (TickStyle == tsManual) {
    graduations.push_back(FMin);
    // Ticks left outside a narrowed range are not drawn.
    for (const int32_t v : FGraduations)
      if (v > FMin && v < FMax) graduations.push_back(v);
    // The test avoids a second tick at the same place when both limits are equal.
    if (FMax > FMin) graduations.push_back(FMax);
  }
  return graduations;
}

TRect TTrackBar::RectangleCurseur() {
  const int32_t c = CoordonneeDe(FPosition);
  // The thumb is 2 * demi + 1 wide, centred on its position. At coordinate 75 on a bar 45 high, a
  // ThumbLength of 20 gives a rectangle from 70 to 81 across and 12 to 32 down.
  const int32_t demi = std::max(5, ThumbLength / 4);
  const int32_t travers = Orientation == trHorizontal ? GetClientHeight() : GetClientWidth();
  const int32_t epaisseur = std::min(ThumbLength, travers - 4);
  const int32_t haut = (travers - epaisseur) / 2;
  return Orientation == trHorizontal ? TRect{c - demi, haut, c + demi + 1, haut + epaisseur}
                                     : TRect{haut, c - demi, haut + epaisseur, c + demi + 1};
}

void TTrackBar::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (CanFocus()) SetFocus();
      const TPoint point{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
      if (PtInRect(RectangleCurseur(), point)) {
        FGlisse = true;
        break;
      }
      // A press beside the thumb moves it one page towards the pointer, once per press, with no
      // timer.
      const bool avant = Le(point) < CoordonneeDe(FPosition);
      SetPosition(FPosition + (avant ? -PageSize : PageSize));
      break;
    }
    case WM_MOUSEMOVE:
      // The thumb's centre goes straight to the pointer; no grip offset is kept as in the scroll
      // bar.
      if (FGlisse)
        SetPosition(PositionDe(Le({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)})));
      break;
    case WM_LBUTTONUP:
    case CM_CANCELMODE:
    case WM_CANCELMODE:
      FGlisse = false;
      break;
    case WM_GETDLGCODE:
      AMessage.Result = DLGC_WANTARROWS;
      return;
    case WM_KEYDOWN:
      switch (AMessage.WParam) {
        case VK_LEFT:
        case VK_UP:
          SetPosition(FPosition - LineSize);
          break;
        case VK_RIGHT:
        case VK_DOWN:
          SetPosition(FPosition + LineSize);
          break;
        case VK_PRIOR:
          SetPosition(FPosition - PageSize);
          break;
        case VK_NEXT:
          SetPosition(FPosition + PageSize);
          break;
        case VK_HOME:
          SetPosition(FMin);
          break;
        case VK_END:
          SetPosition(FMax);
          break;
        default:
          break;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The focus rectangle appears or goes with the focus, so the bar is repainted.
      Invalidate();
      break;
    default:
      break;
  }
  TCustomControl::WndProc(AMessage);
}

void TTrackBar::Paint() {
  TCanvas& canvas = *GetCanvas();
  const TRect client = GetClientRect();
  Remplir(canvas, client, GetColor());
  const bool horizontal = Orientation == trHorizontal;
  const int32_t travers = horizontal ? client.Height() : client.Width();
  const int32_t milieu = travers / 2;
  // The channel reaches 4 pixels beyond the span of the thumb's centre at both ends.
  TRect canal = horizontal ? TRect{Debut() - 4, milieu - 2, Fin() + 4, milieu + 2}
                           : TRect{milieu - 2, Debut() - 4, milieu + 2, Fin() + 4};
  Frame3D(canvas, canal, clBtnShadow, clBtnHighlight);
  canvas.GetBrush()->SetColor(clWindow);
  canvas.FillRect(canal);
  // An empty or reversed selection is not drawn, and one reaching past the limits is cut at FMin
  // and FMax.
  if (SelEnd > SelStart) {
    const int32_t a = CoordonneeDe(std::max(SelStart, FMin));
    const int32_t b = CoordonneeDe(std::min(SelEnd, FMax));
    canvas.GetBrush()->SetColor(clHighlight);
    canvas.FillRect(horizontal ? TRect{a, canal.Top, b, canal.Bottom}
                               : TRect{canal.Left, a, canal.Right, b});
  }
  canvas.GetPen()->SetColor(clWindowText);
  const TRect curseur = RectangleCurseur();
  for (const int32_t v : Graduations()) {
    const int32_t c = CoordonneeDe(v);
    const auto trait = [&](int32_t ADe, int32_t AA) {
      if (horizontal) {
        canvas.MoveTo(c, ADe);
        canvas.LineTo(c, AA);
      } else {
        canvas.MoveTo(ADe, c);
        canvas.LineTo(AA, c);
      }
    };
    const int32_t fin = horizontal ? curseur.Bottom : curseur.Right;
    const int32_t debut = horizontal ? curseur.Top : curseur.Left;
    // Ticks are 3 pixels long and start 2 pixels from the thumb's edges, on both sides for tmBoth
    // since neither test excludes it.
    if (TickMarks != tmTopLeft) trait(fin + 2, fin + 5);
    if (TickMarks != tmBottomRight) trait(debut - 5, debut - 2);
  }
  // Drawn after the channel, the selection and the ticks, so that the thumb covers them.
  Bouton(canvas, curseur);
  if (Focused()) canvas.DrawFocusRect(client);
}
