// The scroll bars of forms, frames and scroll boxes (declared in Controles.h): their ranges and
// positions, their painting in the non-client area and their mouse.
#include <algorithm>
#include <array>

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"

namespace {

// Shortest thumb in pixels, so that a very long range still leaves something to grab.
constexpr int32_t kPouceMin = 8;

UINT MessageBarre(TScrollBarKind AKind) { return AKind == sbVertical ? WM_VSCROLL : WM_HSCROLL; }

// Packs a scroll message's WParam as Defiler unpacks it: the code in the low word, the position in
// the high word. Position 300 becomes 300 << 16 with the code beneath.
WPARAM AvecPosition(WPARAM ACode, int32_t APosition) {
  return ACode | (static_cast<WPARAM>(APosition & 0xFFFF) << 16);
}

// An arrow's triangle pointing away from the bar's middle.
void DessinerFleche(HDC ADc, const TRect& ACase, TScrollBarKind AKind, bool AVersFin) {
  const int32_t cx = (ACase.Left + ACase.Right) / 2, cy = (ACase.Top + ACase.Bottom) / 2;
  // For a case 17 pixels wide, d is 4: the base spans 8 pixels and the tip lies 4 pixels from it.
  // The sign s swaps the sides of base and tip, turning the arrow towards the bar's start or end.
  const int32_t d = std::max(2, ACase.Width() / 4);
  const int32_t s = AVersFin ? 1 : -1;
  std::array<TPoint, 3> points;
  if (AKind == sbVertical)
    points = {TPoint{cx - d, cy - s * d / 2}, TPoint{cx + d, cy - s * d / 2},
              TPoint{cx, cy + s * d / 2}};
  else
    points = {TPoint{cx - s * d / 2, cy - d}, TPoint{cx - s * d / 2, cy + d},
              TPoint{cx + s * d / 2, cy}};
  ADc->GetBrush()->SetColor(clBtnText);
  ADc->GetPen()->SetColor(clBtnText);
  ADc->Polygon(points);
}

void DessinerBouton(HDC ADc, const TRect& ARect) {
  ADc->GetBrush()->SetColor(clBtnFace);
  ADc->FillRect(ARect);
  ADc->GetBrush()->SetColor(clBtnShadow);
  ADc->FrameRect(ARect);
}

}  // namespace

// A vertical bar's width or a horizontal bar's height at the dpi held in FPpiBarres. The same
// value serves as the length of the arrow buttons, which makes them square.
int32_t TScrollingWinControl::Epaisseur(TScrollBarKind AKind) const {
  return GetSystemMetricsForDpi(AKind == sbVertical ? SM_CXVSCROLL : SM_CYHSCROLL, FPpiBarres);
}

// --- TControlScrollBar

int32_t TControlScrollBar::Etendue() const {
  return FKind == sbHorizontal ? FControl.GetClientWidth() : FControl.GetClientHeight();
}

// The last position that still fills the client area: a range of 468 in an extent of 234 gives
// 234. Contents shorter than the client area give 0.
int32_t TControlScrollBar::PositionMax() const { return std::max(0, FRange - Etendue()); }

void TControlScrollBar::SetRange(int32_t ARange) {
  ARange = std::max(0, ARange);
  if (ARange == FRange) return;
  FRange = ARange;
  FControl.MettreAJourBarres();
}

// FVisible only permits the bar. Whether it is shown, FMontree, is decided by MettreAJourBarres
// from the range and the room.
void TControlScrollBar::SetVisible(bool AVisible) {
  if (AVisible == FVisible) return;
  FVisible = AVisible;
  FControl.MettreAJourBarres();
}

// Every change of position by the bars' messages, the wheel or ScrollInView ends here, so the
// clamp holds for them all; a bar that is not shown stays at 0. The children move by the opposite
// of the change: from 30 to 50, delta is -20 and they go up or left by 20 pixels.
void TControlScrollBar::SetPosition(int32_t APosition) {
  APosition = std::clamp(APosition, 0, FMontree ? PositionMax() : 0);
  if (APosition == FPosition) return;
  const int32_t delta = FPosition - APosition;
  FPosition = APosition;
  if (FKind == sbHorizontal)
    FControl.ScrollBy(delta, 0);
  else
    FControl.ScrollBy(0, delta);
  // The thumb is painted in the non-client area, so the frame is redrawn besides the contents.
  if (FControl.HandleAllocated()) RedrawWindow(FControl.GetHandle(), nullptr, RDW_FRAME);
}

// --- TScrollingWinControl

void TScrollingWinControl::SetParent(TWinControl* AParent) {
  TWinControl::SetParent(AParent);
  // The nearest scrolling ancestor (the form at worst) has its bars at the tree's dpi.
  for (TWinControl* parent = GetParent(); parent; parent = parent->GetParent()) {
    auto* defilant = dynamic_cast<TScrollingWinControl*>(parent);
    if (!defilant) continue;
    // Epaisseur depends on FPpiBarres, so a control joining a tree at another dpi needs its frame
    // computed again.
    if (defilant->FPpiBarres != FPpiBarres) {
      FPpiBarres = defilant->FPpiBarres;
      CadreChange();
    }
    return;
  }
}

// Turning it on realigns, and AlignControls then computes the ranges from the children. Turning it
// off empties both ranges, which hides the bars and brings the contents back to position 0 through
// MettreAJourBarres.
void TScrollingWinControl::SetAutoScroll(bool AValeur) {
  if (AValeur == FAutoScroll) return;
  FAutoScroll = AValeur;
  if (FAutoScroll) {
    Realign();
    return;
  }
  // Without it, nothing is to scroll until the program sets ranges.
  FHorzScrollBar.SetRange(0);
  FVertScrollBar.SetRange(0);
}

// Moves the children only; the bars' FPosition is the caller's to keep in step, as SetPosition
// does by storing it first. FMiseAJour is put back to its former value, not to false, because a
// caller such as MettreAJourBarres may already hold it, and also when a child's move throws.
void TScrollingWinControl::ScrollBy(int32_t ADeltaX, int32_t ADeltaY) {
  if (ADeltaX == 0 && ADeltaY == 0) return;
  // The children's moves do not compute the ranges again.
  const bool miseAJour = std::exchange(FMiseAJour, true);
  try {
    for (int32_t i = 0; i < GetControlCount(); ++i) {
      TControl* enfant = GetControls(i);
      enfant->SetBounds(enfant->GetLeft() + ADeltaX, enfant->GetTop() + ADeltaY, enfant->GetWidth(),
                        enfant->GetHeight());
      // Even while aligning: the anchors keep the scrolled place.
      enfant->RetenirAncrage();
    }
  } catch (...) {
    FMiseAJour = miseAJour;
    throw;
  }
  FMiseAJour = miseAJour;
  Invalidate();
}

void TScrollingWinControl::ScrollInView(TControl* AControl) {
  if (!AControl || AControl == this || !ContainsControl(AControl)) return;
  // The control may be nested several levels down, so its corner goes through screen coordinates
  // to reach this control's client area.
  const TPoint coin =
      ScreenToClient(AControl->GetParent()->ClientToScreen(AControl->GetBoundsRect().TopLeft()));
  // Scrolls one axis just enough, plus Margin, and leaves a control already in view alone. With an
  // extent of 100, a control starting at 90 and 30 long overruns by 20, so the position grows by
  // 20 plus Margin. One starting at -15 lowers it by 15 plus Margin.
  const auto montrer = [](TControlScrollBar& ABarre, int32_t ADebut, int32_t ALongueur) {
    const int32_t etendue = ABarre.Etendue();
    if (ADebut < 0)
      ABarre.SetPosition(ABarre.FPosition + ADebut - ABarre.Margin);
    else if (ADebut + ALongueur > etendue)
      ABarre.SetPosition(ABarre.FPosition + std::min(ADebut, ADebut + ALongueur - etendue) +
                         ABarre.Margin);
  };
  montrer(FHorzScrollBar, coin.X, AControl->GetWidth());
  montrer(FVertScrollBar, coin.Y, AControl->GetHeight());
}

// Replaces the rectangle received by that of the whole contents. With position 40, range 500 and a
// client width of 200, it runs from -40 to 460; where the range is smaller than the client area,
// the client size is kept.
void TScrollingWinControl::AdjustClientRect(TRect& ARect) {
  // Aligned children are placed on the contents, which start above and left of the client area.
  ARect = Bounds(-FHorzScrollBar.FPosition, -FVertScrollBar.FPosition,
                 std::max(FHorzScrollBar.FRange, ARect.Width()),
                 std::max(FVertScrollBar.FRange, ARect.Height()));
  TWinControl::AdjustClientRect(ARect);
}

// Scales by AM / AD: from 96 to 144 dpi, position 40 becomes 60. The fields are written directly,
// since SetPosition would move the children and SetRange would update the bars halfway through.
// Automatic ranges are left out because CalculerPlages computes them from the children again.
void TScrollingWinControl::ChangeScale(int32_t AM, int32_t AD) {
  if (AM == AD) return;
  const bool miseAJour = std::exchange(FMiseAJour, true);
  try {
    for (TControlScrollBar* barre : {&FHorzScrollBar, &FVertScrollBar}) {
      barre->FPosition = MulDiv(barre->FPosition, AM, AD);
      if (!FAutoScroll) barre->FRange = MulDiv(barre->FRange, AM, AD);
    }
    FPpiBarres = MulDiv(FPpiBarres, AM, AD);
    TWinControl::ChangeScale(AM, AD);
  } catch (...) {
    FMiseAJour = miseAJour;
    throw;
  }
  FMiseAJour = miseAJour;
  CadreChange();  // the bars' new thickness
}

// Aligns, computes the ranges from the places obtained, then decides on the bars. If one appeared
// or went, the client area changed and a single second pass places the children in it.
void TScrollingWinControl::AlignControls(TControl* AControl, TRect& ARect) {
  TWinControl::AlignControls(AControl, ARect);
  // Set while the children are being scrolled, scaled or realigned here: only the base alignment
  // runs then, which stops the recursion through MettreAJourBarres.
  if (FMiseAJour) return;
  if (FAutoScroll) CalculerPlages();
  if (!MettreAJourBarres()) return;
  // A bar came or went while aligning, which cannot realign again: the children are placed in
  // the new client area now.
  const bool miseAJour = std::exchange(FMiseAJour, true);
  try {
    ARect = GetClientRect();
    TWinControl::AlignControls(AControl, ARect);
  } catch (...) {
    FMiseAJour = miseAJour;
    throw;
  }
  FMiseAJour = miseAJour;
  // The second pass has just done the alignment that the frame change may have asked for.
  ControlState &= ~csAlignmentNeeded;
}

// Measures the contents as if unscrolled and writes FRange directly: SetRange would update the
// bars after each axis, while AlignControls does it once for both. Hidden children do not count,
// and Margin is added only when there is something to scroll.
void TScrollingWinControl::CalculerPlages() {
  // Children anchored to the far side or aligned there follow the client area: they add their
  // size, not their place.
  int32_t largeur = 0, hauteur = 0, fin = 0, bas = 0;
  for (int32_t i = 0; i < GetControlCount(); ++i) {
    const TControl* enfant = GetControls(i);
    if (!enfant->GetVisible()) continue;
    const TAlign align = enfant->GetAlign();
    const TAnchors ancres = enfant->GetAnchors();
    // A child's place is relative to the scrolled client area, so the position is added back: at
    // position 40, a child at Left 10 and 30 wide ends at 80. A child aligned to the top does not
    // count here, as its width follows the client area.
    if (align == alLeft || (align == alNone && (ancres & (akLeft | akRight)) == akLeft))
      largeur =
          std::max(largeur, FHorzScrollBar.FPosition + enfant->GetLeft() + enfant->GetWidth());
    if (align == alRight) fin += enfant->GetWidth();
    if (align == alTop || (align == alNone && (ancres & (akTop | akBottom)) == akTop))
      hauteur =
          std::max(hauteur, FVertScrollBar.FPosition + enfant->GetTop() + enfant->GetHeight());
    if (align == alBottom) bas += enfant->GetHeight();
  }
  FHorzScrollBar.FRange = largeur + fin > 0 ? largeur + fin + FHorzScrollBar.Margin : 0;
  FVertScrollBar.FRange = hauteur + bas > 0 ? hauteur + bas + FVertScrollBar.Margin : 0;
}

// Decides which bars are shown, then clamps both positions to the new limits. Returns true when a
// bar came or went, which tells AlignControls to place the children again.
bool TScrollingWinControl::MettreAJourBarres() {
  const bool miseAJour = std::exchange(FMiseAJour, true);
  bool cadre = false;
  try {
    const int32_t cx = Epaisseur(sbVertical), cy = Epaisseur(sbHorizontal);
    // Each bar's need in the client area without bars, then less the other bar's room.
    const int32_t largeur = GetClientWidth() + (FVertScrollBar.FMontree ? cx : 0);
    const int32_t hauteur = GetClientHeight() + (FHorzScrollBar.FMontree ? cy : 0);
    const auto besoin = [](const TControlScrollBar& ABarre, int32_t AEtendue) {
      return ABarre.FVisible && ABarre.FRange > AEtendue;
    };
    bool horizontale = besoin(FHorzScrollBar, largeur);
    bool verticale = besoin(FVertScrollBar, hauteur);
    // One bar can call for the other. With 200 by 100 pixels free, ranges of 195 and 150 and bars
    // 17 thick, the vertical bar is needed at once; it leaves 183 pixels of width, less than 195,
    // so the horizontal one is needed too.
    if (horizontale && !verticale) verticale = besoin(FVertScrollBar, hauteur - cy);
    if (verticale && !horizontale) horizontale = besoin(FHorzScrollBar, largeur - cx);
    cadre = horizontale != FHorzScrollBar.FMontree || verticale != FVertScrollBar.FMontree;
    if (cadre) {
      // Both flags are stored before the frame changes, because WM_NCCALCSIZE reads them to
      // reserve the bars' room.
      FHorzScrollBar.FMontree = horizontale;
      FVertScrollBar.FMontree = verticale;
      CadreChange();
    } else if (HandleAllocated() && (horizontale || verticale)) {
      RedrawWindow(GetHandle(), nullptr, RDW_FRAME);  // the thumbs follow the ranges
    }
    // A shorter range or a larger client area pulls the contents back.
    for (TControlScrollBar* barre : {&FHorzScrollBar, &FVertScrollBar})
      barre->SetPosition(barre->FPosition);
  } catch (...) {
    FMiseAJour = miseAJour;
    throw;
  }
  FMiseAJour = miseAJour;
  return cadre;
}

// In window coordinates, along the client area's right or bottom edge and outside it. A bar not
// shown gives an empty rectangle, which no point hits and DessinerBarres skips.
TRect TScrollingWinControl::RectangleBarre(TScrollBarKind AKind) const {
  const TRect client = RectangleClientFenetre();
  if (!(AKind == sbVertical ? FVertScrollBar : FHorzScrollBar).FMontree) return {};
  if (AKind == sbVertical)
    return {client.Right, client.Top, client.Right + Epaisseur(sbVertical), client.Bottom};
  return {client.Left, client.Bottom, client.Right, client.Bottom + Epaisseur(sbHorizontal)};
}

// The thumb's offset from the bar's start, arrow included, and its length. For a bar of 234 with
// arrows of 17, the track is 200; with an extent of 234 and a range of 468 the thumb is 100 long,
// and position 117 puts it at 17 + 50 = 67. Without a track or a range the length is 0.
std::pair<int32_t, int32_t> TScrollingWinControl::Pouce(TScrollBarKind AKind) const {
  const TControlScrollBar& barre = AKind == sbVertical ? FVertScrollBar : FHorzScrollBar;
  const TRect rect = RectangleBarre(AKind);
  const int32_t fleche = Epaisseur(AKind);
  const int32_t piste = (AKind == sbVertical ? rect.Height() : rect.Width()) - 2 * fleche;
  if (piste <= 0 || barre.FRange <= 0) return {fleche, 0};
  const int32_t longueur =
      std::min(piste, std::max(kPouceMin, MulDiv(piste, barre.Etendue(), barre.FRange)));
  // During a drag the thumb follows the pointer's position, even when Tracking is off and the
  // contents wait for the release.
  const int32_t position =
      FPositionSuivie >= 0 && FBarreGlissee == AKind ? FPositionSuivie : barre.FPosition;
  const int32_t max = barre.PositionMax();
  return {fleche + (max > 0 ? MulDiv(piste - longueur, position, max) : 0), longueur};
}

// Paints in window coordinates with the caller's device context, whose state is saved and restored
// around the work.
void TScrollingWinControl::DessinerBarres(HDC ADc) {
  const int etat = SaveDC(ADc);
  ADc->GetBrush()->SetStyle(bsSolid);
  for (const TScrollBarKind kind : {sbHorizontal, sbVertical}) {
    const TRect rect = RectangleBarre(kind);
    if (IsRectEmpty(rect)) continue;
    ADc->GetBrush()->SetColor(clScrollBar);
    ADc->FillRect(rect);
    const int32_t fleche = Epaisseur(kind);
    const auto [debut, longueur] = Pouce(kind);
    const auto segment = [&](int32_t ADebut, int32_t ALongueur) {
      return kind == sbVertical
                 ? TRect{rect.Left, rect.Top + ADebut, rect.Right, rect.Top + ADebut + ALongueur}
                 : TRect{rect.Left + ADebut, rect.Top, rect.Left + ADebut + ALongueur, rect.Bottom};
    };
    const int32_t longueurBarre = kind == sbVertical ? rect.Height() : rect.Width();
    for (const bool fin : {false, true}) {
      const TRect caseFleche = segment(fin ? longueurBarre - fleche : 0, fleche);
      DessinerBouton(ADc, caseFleche);
      DessinerFleche(ADc, caseFleche, kind, fin);
    }
    if (longueur > 0) DessinerBouton(ADc, segment(debut, longueur));
  }
  // With both bars shown, the corner where they meet belongs to neither rectangle and is filled
  // apart.
  if (FHorzScrollBar.FMontree && FVertScrollBar.FMontree) {
    const TRect v = RectangleBarre(sbVertical), h = RectangleBarre(sbHorizontal);
    ADc->GetBrush()->SetColor(clBtnFace);
    ADc->FillRect({v.Left, h.Top, v.Right, h.Bottom});
  }
  RestoreDC(ADc, etat);
}

// The scroll code for the part under the point, SB_ENDSCROLL standing for none. The arrows are
// tested before the track. With a bar of 234 and a thumb from 67 to 167, offset 10 is the first
// arrow, 40 pages up, 100 is the thumb, 180 pages down and 220 is the last arrow.
WPARAM TScrollingWinControl::PartieBarre(TScrollBarKind AKind, TPoint APoint) const {
  const TRect rect = RectangleBarre(AKind);
  if (!PtInRect(rect, APoint)) return SB_ENDSCROLL;
  const int32_t le_long = AKind == sbVertical ? APoint.Y - rect.Top : APoint.X - rect.Left;
  const int32_t longueurBarre = AKind == sbVertical ? rect.Height() : rect.Width();
  const int32_t fleche = Epaisseur(AKind);
  const auto [debut, longueur] = Pouce(AKind);
  if (le_long < fleche) return SB_LINEUP;
  if (le_long >= longueurBarre - fleche) return SB_LINEDOWN;
  if (le_long < debut) return SB_PAGEUP;
  if (le_long >= debut + longueur) return SB_PAGEDOWN;
  return SB_THUMBTRACK;
}

// Starts either a drag of the thumb, tracked by FBarreGlissee, or a held press on an arrow or the
// track, tracked by FBarrePressee; -1 means none in both. The capture keeps the mouse messages
// coming when the pointer leaves the window.
void TScrollingWinControl::PresserBarre(TScrollBarKind AKind, TPoint APoint) {
  const WPARAM code = PartieBarre(AKind, APoint);
  if (code == SB_ENDSCROLL) return;
  SetCapture(GetHandle());
  if (code == SB_THUMBTRACK) {
    const TRect rect = RectangleBarre(AKind);
    FBarreGlissee = AKind;
    // Where the thumb was grabbed: a press at offset 100 on a thumb starting at 67 keeps 33, so
    // the thumb does not jump under the pointer.
    FPriseGlisse =
        (AKind == sbVertical ? APoint.Y - rect.Top : APoint.X - rect.Left) - Pouce(AKind).first;
    FPositionSuivie = Barre(AKind).FPosition;
    return;
  }
  FBarrePressee = AKind;
  FCodePresse = code;
  FPointPresse = APoint;
  // The first step is taken at once; the timer brings the next ones after the initial delay.
  Perform(MessageBarre(AKind), code);
  SetTimer(GetHandle(), kMinuterieRepetitionBarre, kDelaiRepetitionBarre);
}

void TScrollingWinControl::RepeterPression() {
  // Setting the timer again under the same number replaces the initial delay by the repeat
  // interval.
  SetTimer(GetHandle(), kMinuterieRepetitionBarre, kIntervalleRepetitionBarre);
  // A paged track stops once the thumb reaches the pointer.
  const auto kind = static_cast<TScrollBarKind>(FBarrePressee);
  // A pointer that has left the pressed part also pauses the repetition, which resumes when it
  // returns, as the timer keeps running.
  if (PartieBarre(kind, FPointPresse) == FCodePresse) Perform(MessageBarre(kind), FCodePresse);
}

void TScrollingWinControl::FinirPression() {
  const auto kind = static_cast<TScrollBarKind>(FBarrePressee);
  // Cleared before the capture is released, so that a WM_CAPTURECHANGED arriving from the release
  // finds no press to end a second time. The bar's kind was copied first for the last message.
  FBarrePressee = -1;
  if (HandleAllocated()) KillTimer(GetHandle(), kMinuterieRepetitionBarre);
  if (GetCapture() == GetHandle()) ReleaseCapture();
  Perform(MessageBarre(kind), SB_ENDSCROLL);
}

// The inverse of Pouce: takes the grab offset and the arrow off the pointer's place and scales the
// rest to a position. With 100 pixels of travel and a maximum of 234, offset 100 grabbed at 33
// gives 100 - 33 - 17 = 50, so position 117. Past either end, the clamp holds the thumb there.
void TScrollingWinControl::Glisser(TPoint APoint) {
  const auto kind = static_cast<TScrollBarKind>(FBarreGlissee);
  const TControlScrollBar& barre = Barre(kind);
  const TRect rect = RectangleBarre(kind);
  const TRect client = RectangleClientFenetre();
  const int32_t le_long =
      kind == sbVertical ? APoint.Y + client.Top - rect.Top : APoint.X + client.Left - rect.Left;
  const int32_t fleche = Epaisseur(kind);
  const int32_t piste = (kind == sbVertical ? rect.Height() : rect.Width()) - 2 * fleche;
  const int32_t longueur = Pouce(kind).second;
  const int32_t course = piste - longueur;
  const int32_t position =
      course > 0 ? std::clamp(MulDiv(le_long - FPriseGlisse - fleche, barre.PositionMax(), course),
                              0, barre.PositionMax())
                 : 0;
  if (position == FPositionSuivie) return;
  FPositionSuivie = position;
  Perform(MessageBarre(kind), AvecPosition(SB_THUMBTRACK, position));
  // Needed even if the contents did not move: without Tracking, Defiler ignores SB_THUMBTRACK, but
  // the thumb must still follow.
  RedrawWindow(GetHandle(), nullptr, RDW_FRAME);
}

// AValider is false when the capture is lost or the mode cancelled: no final position is sent
// then, and contents already moved by tracking stay where they are. The drag's state is copied and
// cleared before the release of the capture, as in FinirPression.
void TScrollingWinControl::FinirGlisse(bool AValider) {
  const auto kind = static_cast<TScrollBarKind>(FBarreGlissee);
  const int32_t position = FPositionSuivie;
  FBarreGlissee = -1;
  FPositionSuivie = -1;
  if (GetCapture() == GetHandle()) ReleaseCapture();
  if (AValider) Perform(MessageBarre(kind), AvecPosition(SB_THUMBPOSITION, position));
  Perform(MessageBarre(kind), SB_ENDSCROLL);
  RedrawWindow(GetHandle(), nullptr, RDW_FRAME);
}

// Carries out a scroll message, whether sent by the bars' mouse handling or by the program. Steps
// may go past the ends, as SetPosition clamps them; codes without a case, SB_ENDSCROLL among them,
// change nothing.
void TScrollingWinControl::Defiler(TScrollBarKind AKind, WPARAM AWParam) {
  TControlScrollBar& barre = Barre(AKind);
  int32_t position = barre.FPosition;
  switch (AWParam & 0xFFFF) {
    case SB_LINEUP:
      position -= barre.Increment;
      break;
    case SB_LINEDOWN:
      position += barre.Increment;
      break;
    case SB_PAGEUP:
      position -= barre.Etendue();
      break;
    case SB_PAGEDOWN:
      position += barre.Etendue();
      break;
    case SB_THUMBTRACK:
      // Without Tracking, the contents move only on the SB_THUMBPOSITION sent at the release.
      if (!barre.Tracking) return;
      [[fallthrough]];
    case SB_THUMBPOSITION:
      position = static_cast<int32_t>((AWParam >> 16) & 0xFFFF);
      break;
    case SB_TOP:
      position = 0;
      break;
    case SB_BOTTOM:
      position = barre.PositionMax();
      break;
    default:
      return;
  }
  barre.SetPosition(position);
}

void TScrollingWinControl::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_NCCALCSIZE: {
      // The base computes the client rectangle first; the bars then take their thickness from its
      // right and bottom, never turning it inside out in a small window.
      TWinControl::WndProc(AMessage);
      auto* rect = reinterpret_cast<TRect*>(AMessage.LParam);
      if (FVertScrollBar.FMontree)
        rect->Right = std::max(rect->Left, rect->Right - Epaisseur(sbVertical));
      if (FHorzScrollBar.FMontree)
        rect->Bottom = std::max(rect->Top, rect->Bottom - Epaisseur(sbHorizontal));
      return;
    }
    case WM_NCPAINT:
      TWinControl::WndProc(AMessage);
      DessinerBarres(reinterpret_cast<HDC>(AMessage.WParam));
      return;
    case WM_NCHITTEST: {
      TWinControl::WndProc(AMessage);
      // Only what the base took for the border can be a bar; its other answers stand.
      if (AMessage.Result != HTBORDER) return;
      // The message carries screen coordinates while RectangleBarre is in window coordinates,
      // hence the passage by the client area and its origin.
      const TPoint client =
          ScreenToClient({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
      const TPoint fenetre{client.X + RectangleClientFenetre().Left,
                           client.Y + RectangleClientFenetre().Top};
      if (PtInRect(RectangleBarre(sbVertical), fenetre)) AMessage.Result = HTVSCROLL;
      if (PtInRect(RectangleBarre(sbHorizontal), fenetre)) AMessage.Result = HTHSCROLL;
      return;
    }
    case WM_NCLBUTTONDOWN:
      if (AMessage.WParam == static_cast<WPARAM>(HTVSCROLL) ||
          AMessage.WParam == static_cast<WPARAM>(HTHSCROLL)) {
        const TPoint client =
            ScreenToClient({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
        PresserBarre(
            AMessage.WParam == static_cast<WPARAM>(HTVSCROLL) ? sbVertical : sbHorizontal,
            {client.X + RectangleClientFenetre().Left, client.Y + RectangleClientFenetre().Top});
        return;
      }
      break;
    case WM_MOUSEMOVE:
      // During a held press, a move only records the point, in window coordinates, for the next
      // timer tick to test.
      if (FBarrePressee >= 0) {
        FPointPresse = {GET_X_LPARAM(AMessage.LParam) + RectangleClientFenetre().Left,
                        GET_Y_LPARAM(AMessage.LParam) + RectangleClientFenetre().Top};
        return;
      }
      if (FBarreGlissee < 0) break;
      Glisser({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)});
      return;
    case WM_LBUTTONUP:
      if (FBarrePressee >= 0) {
        FinirPression();
        return;
      }
      if (FBarreGlissee < 0) break;
      FinirGlisse(true);
      return;
    case WM_TIMER:
      if (AMessage.WParam != kMinuterieRepetitionBarre || FBarrePressee < 0) break;
      RepeterPression();
      return;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
      // Losing the capture or a cancelled mode ends the press or drag under way; the message still
      // goes on to the base.
      if (FBarrePressee >= 0) FinirPression();
      if (FBarreGlissee >= 0) FinirGlisse(false);
      break;
    case WM_HSCROLL:
      Defiler(sbHorizontal, AMessage.WParam);
      return;
    case WM_VSCROLL:
      Defiler(sbVertical, AMessage.WParam);
      return;
    case WM_MOUSEWHEEL: {
      // Shift turns the wheel sideways, as most desktops do.
      TControlScrollBar& barre = (AMessage.WParam & MK_SHIFT) ? FHorzScrollBar : FVertScrollBar;
      if (!UseWheelForScrolling || !barre.FMontree) break;
      // A notch is 120, and a positive delta scrolls back: with Increment 8, a delta of -120 adds
      // 8 to the position. Multiplying before dividing keeps partial notches, 60 giving 4. The
      // cast to int16_t restores the sign of the high word.
      barre.SetPosition(barre.FPosition -
                        barre.Increment * static_cast<int16_t>((AMessage.WParam >> 16) & 0xFFFF) /
                            120);
      AMessage.Result = 1;
      return;
    }
    case WM_MOUSEHWHEEL:
      if (!UseWheelForScrolling || !FHorzScrollBar.FMontree) break;
      // The sign is the reverse of the vertical wheel's: a positive delta moves towards the right.
      FHorzScrollBar.SetPosition(FHorzScrollBar.FPosition +
                                 FHorzScrollBar.Increment *
                                     static_cast<int16_t>((AMessage.WParam >> 16) & 0xFFFF) / 120);
      AMessage.Result = 1;
      return;
    default:
      break;
  }
  TWinControl::WndProc(AMessage);
}
