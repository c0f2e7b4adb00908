/*
 * Keeps the control's picture in an off-screen bitmap and copies it to the window when painting.
 * Invalidations and settled resizes only raise FBufferARecreer; the next Paint sees it and runs
 * RecreerBuffer, which clears the bitmap, calls the subclass's Dessiner and drops the flag.
 * FGraphics exists only during that redraw, so the primitives use GDI+ there and plain canvas
 * calls at other times. Nothing is repainted before FPret is set or while a batch of updates is
 * open. Mouse messages go to FRoutage, which works on the draw controls owned here.
 */
#include "CommunProduits/Affichage/Controles/DoubleTampon.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/EchelleDPI.h"
#include "CommunProduits/Affichage/Dessin/FormesLissees.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"

namespace {

// GDI+'s forward diagonal, the hatch of both modes.
constexpr int32_t kHachureDiagonale = 2;
constexpr int32_t kReaffichageIndication = 200;

// Reports the left button, Shift and Control only: MK_LBUTTON with MK_SHIFT gives ssLeft |
// ssShift, and the other buttons leave no trace.
TShiftState Modificateurs(WPARAM AWParam) {
  TShiftState etat = 0;
  if (AWParam & MK_LBUTTON) etat |= ssLeft;
  if (AWParam & MK_SHIFT) etat |= ssShift;
  if (AWParam & MK_CONTROL) etat |= ssCtrl;
  return etat;
}

}  // namespace

TKzDoubleBufferedCtrl::TKzDoubleBufferedCtrl(TCleComposant ACle, TComponent* AOwner)
    : TCustomControl(ACle, AOwner) {
  InitialiserPoliceDefaut(GetFont());
  FBuffer.SetPixelFormat(pf32bit);
  // FPret is still false here, so SetBounds returns before starting the resize timer, which would
  // need a window handle.
  SetBounds(GetLeft(), GetTop(), 200, 200);
  InvaliderBuffer();
  // Measured now so that mouse moves have a character size before the first redraw measures it
  // again.
  FTailleCar = GetCanvasDessin()->TextExtent(u"0");
  FRoutage.RetenirToutAppui = true;
  // A change of state in a draw control only copies the existing buffer out; Dessiner does not run
  // again.
  FRoutage.ApresChangement = [this] { CopierBuffer(); };
}

TKzDoubleBufferedCtrl::~TKzDoubleBufferedCtrl() { ArreterTimerRetaillage(); }

TCanvas* TKzDoubleBufferedCtrl::GetCanvasDessin() {
  return FCanvasDessin ? FCanvasDessin : FBuffer.GetCanvas();
}

void TKzDoubleBufferedCtrl::AssurerPret() {
  if (!PeutDessiner()) SetPret();
}

int32_t TKzDoubleBufferedCtrl::EchelleDPI(int32_t AValeur) {
  if (EstImpressionMetafile())
    return ValeurSelonDPI(AValeur, GetCanvasDessin()->GetFont()->GetPixelsPerInch());
  return ValeurSelonDPICourant(AValeur);
}

void TKzDoubleBufferedCtrl::SetSansAntiAlias(bool AValeur) {
  FSansAntiAlias = AValeur;
  // Marked explicitly because Invalidate does nothing before the control is ready or during a
  // batch; the mark then waits for the next paint.
  InvaliderBuffer();
  Invalidate();
}

// Only the call that brings the level from 1 to 0 goes on: after two BeginUpdate, the first
// EndUpdate returns at level 1 and the second repaints.
void TKzDoubleBufferedCtrl::EndUpdate() {
  if (FNiveauMiseAJour < 1) return;
  if (--FNiveauMiseAJour > 0) return;
  // The level is already 0 and the buffer not yet redrawn, so what the handler changes is part of
  // the repaint that follows.
  if (OnEndUpdate) OnEndUpdate();
  Repaint();
}

void TKzDoubleBufferedCtrl::Invalidate() {
  if (FPret && !EnMiseAJour()) TCustomControl::Invalidate();
}

// Paints directly instead of waiting for WM_PAINT, with the buffer marked first so that Paint
// redraws it and doesn't just copy the old picture.
void TKzDoubleBufferedCtrl::Repaint() {
  if (!FPret || EnMiseAJour()) return;
  InvaliderBuffer();
  Paint();
}

void TKzDoubleBufferedCtrl::Paint() {
  if (FBufferARecreer) RecreerBuffer(GetWidth(), GetHeight());
  CopierBuffer();
}

void TKzDoubleBufferedCtrl::CopierBuffer() {
  if (GetParent()) GetCanvas()->CopyRect(FRectBuffer, FBuffer.GetCanvas(), FRectBuffer);
}

void TKzDoubleBufferedCtrl::ReinitialiserZoneDessin() {
  FRectBuffer = {0, 0, GetWidth(), GetHeight()};
  GetCanvasDessin()->GetFont()->Assign(*GetFont());
}

void TKzDoubleBufferedCtrl::ApresRetaillage() {
  NotifierPeinture(false);
  InvaliderBuffer();
  Invalidate();
}

TDrawControl* TKzDoubleBufferedCtrl::AjouterControle(TPossede<TDrawControl> AControle) {
  // The plain pointer is taken before the move empties AControle. FDrawControls owns the control;
  // FRoutage holds only this pointer, so the two lists must stay in step.
  TDrawControl* controle = AControle.get();
  FDrawControls.push_back(std::move(AControle));
  FRoutage.Controles.push_back(controle);
  return controle;
}

TDrawControl* TKzDoubleBufferedCtrl::ControleEn(int32_t AX, int32_t AY,
                                                bool AInclureDesactives) const {
  // The routing's flag has the opposite sense: true there leaves disabled controls out.
  return FRoutage.ControleEn({AX, AY}, !AInclureDesactives);
}

// Screen position of the client area's corner, or (0, 0) while there is no window to convert from.
TPoint TKzDoubleBufferedCtrl::OrigineControles() {
  if (EstImpressionMetafile() || !HandleAllocated() || !GetParent()) return {};
  return ClientToScreen({0, 0});
}

void TKzDoubleBufferedCtrl::RecreerBuffer(int32_t AWidth, int32_t AHeight) {
  const TPoint origine = OrigineControles();
  for (const auto& controle : FDrawControls) {
    controle->SetOrigine(origine);
    // Hidden before the content is drawn: a control that is not made visible again during the
    // redraw stays hidden.
    controle->SetVisible(false);
  }
  const int32_t largeur = std::clamp(AWidth, 0, 65535);
  const int32_t hauteur = std::clamp(AHeight, 0, 65535);
  // The bitmap is at least 1 x 1 while FRectBuffer keeps the true size: a width of 0 gives a
  // bitmap 1 pixel wide and an empty rectangle to copy.
  if (!EstImpressionMetafile()) FBuffer.SetSize(std::max(1, largeur), std::max(1, hauteur));
  FRectBuffer = {0, 0, largeur, hauteur};
  // Lowered before Dessiner runs, so that an invalidation raised while drawing is kept for the
  // next paint.
  FBufferARecreer = false;
  TCanvas& canvas = *GetCanvasDessin();
  GetCanvas()->GetFont()->Assign(*GetFont());
  canvas.GetFont()->Assign(*GetFont());
  canvas.GetBrush()->SetColor(GetColor());
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.FillRect(FRectBuffer);
  FTailleCar = canvas.TextExtent(u"0");
  FGraphics = CreerGraphicsAntiAlias(canvas);
  // Releases FGraphics on leaving the function, even when Dessiner or the handler throws; from
  // then on UtiliserGdiPlus is false and the primitives draw plainly.
  struct TLibererGraphics {
    std::unique_ptr<TGPGraphics>& Graphics;
    ~TLibererGraphics() { Graphics.reset(); }
  } liberer{FGraphics};
  Dessiner(largeur, hauteur);
  if (OnRecreateBuffer) OnRecreateBuffer(this);
  // With anti-aliasing off the controls' hover state is left alone; otherwise the visible ones go
  // back to not hovered, with the new character size.
  if (SansAntiAlias()) return;
  for (const auto& controle : FDrawControls)
    if (controle->GetVisible()) controle->SetSurvol(false, FTailleCar);
}

void TKzDoubleBufferedCtrl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth,
                                      int32_t AHeight) {
  // Compared with the size read back after the base call, so a mere move starts no timer.
  const TSize avant{GetWidth(), GetHeight()};
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Every resize comes through here: the buffer waits for the size to settle.
  if (!FPret || (avant == TSize{GetWidth(), GetHeight()})) return;
  // Each new size restarts the delay: a drag with steps less than 100 ms apart causes one redraw,
  // 100 ms after its last step.
  ArreterTimerRetaillage();
  SetTimer(GetHandle(), kTimerRetaillage, kDelaiRetaillage);
  FTimerRetaillage = true;
}

void TKzDoubleBufferedCtrl::ArreterTimerRetaillage() {
  if (!FTimerRetaillage) return;
  FTimerRetaillage = false;
  // Without a window handle there is no timer left to kill, and the flag alone is cleared.
  if (HandleAllocated()) KillTimer(GetHandle(), kTimerRetaillage);
}

// Erasing, painting and invalidation are handled first and may return early; other messages go
// through the base class before they are routed to the draw controls.
void TKzDoubleBufferedCtrl::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_ERASEBKGND:
      if (FPret && FBuffer.GetWidth() >= 1 && FBuffer.GetHeight() >= 1) {
        // Copying the buffer in place of erasing, and answering 1, keeps Windows from filling the
        // background first, which would flicker. Until the control is ready the default erasing
        // applies.
        CopierBuffer();
        AMessage.Result = 1;
        return;
      }
      break;
    case WM_PAINT: {
      if (!FTimerRetaillage && !FPret) SetPret();
      TCustomControl::WndProc(AMessage);
      AMessage.Result = 0;
      // Runs once in the control's life, after the first picture is on screen.
      if (!FPremierePeinture) {
        FPremierePeinture = true;
        if (OnEndUpdate) OnEndUpdate();
        NotifierPeinture(true);
      }
      return;
    }
    case CM_INVALIDATE:
      // The mark is set even when the message is then withheld (hidden, in a batch, WParam 1), so
      // that the next paint doesn't show an outdated buffer.
      FBufferARecreer = true;
      if (FPret && GetVisible() && !EnMiseAJour() && AMessage.WParam != 1)
        TCustomControl::WndProc(AMessage);
      return;
    default:
      break;
  }
  TCustomControl::WndProc(AMessage);
  // Meaningful for the mouse messages only. The macros keep the sign, as coordinates are negative
  // left of or above the control while the mouse is captured.
  const TPoint point{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
  switch (AMessage.Msg) {
    case WM_TIMER:
      if (AMessage.WParam == kTimerRetaillage) {
        ArreterTimerRetaillage();
        ApresRetaillage();
      }
      break;
    case CM_VISIBLECHANGED:
      if (AMessage.WParam) ArreterTimerRetaillage();
      break;
    case CM_MOUSELEAVE:
      FRoutage.SourisSortie();
      break;
    case CM_HINTSHOW:
      if (!FDrawControls.empty()) {
        auto& info = *reinterpret_cast<THintInfo*>(AMessage.LParam);
        // Asks for the hint again after 200 ms, so that its text follows the draw control under
        // the cursor.
        info.ReshowTimeout = kReaffichageIndication;
        info.HintStr = FRoutage.HintEn(info.CursorPos, true);
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // Either button first releases a control still held down; only the left one then presses
      // another.
      FRoutage.RelacherEnfonce();
      if (AMessage.Msg == WM_LBUTTONDOWN) FRoutage.SourisBas(Modificateurs(AMessage.WParam), point);
      break;
    case WM_MOUSEMOVE:
      Cursor = FRoutage.SourisDeplacee(Modificateurs(AMessage.WParam), point, FTailleCar);
      break;
    case WM_LBUTTONUP:
      FRoutage.SourisHaut(Modificateurs(AMessage.WParam), point);
      break;
    default:
      break;
  }
}

void TKzDoubleBufferedCtrl::PreparerCrayon() {
  TPen& stylo = *GetCanvasDessin()->GetPen();
  // GDI draws dashed and dotted pens only at width 1; a wider one would come out solid.
  if (!UtiliserGdiPlus() && stylo.GetStyle() != psSolid) stylo.SetWidth(1);
}

// The hatch is a brush style, so the shapes that ask for it set bsSolid again afterwards, whatever
// the style was before.
void TKzDoubleBufferedCtrl::PreparerPinceau(bool AHachure) {
  if (AHachure) GetCanvasDessin()->GetBrush()->SetStyle(bsFDiagonal);
}

void TKzDoubleBufferedCtrl::MoveTo(int32_t AX, int32_t AY) {
  if (!UtiliserGdiPlus()) GetCanvasDessin()->MoveTo(AX, AY);
  // GDI+ has no current position: LineTo starts from this field and moves it to the end of the
  // line. It is kept up to date in plain mode too.
  FPositionCrayon = {AX, AY};
}

void TKzDoubleBufferedCtrl::LineTo(int32_t AX, int32_t AY) {
  if (UtiliserGdiPlus())
    GPLigne(*FGraphics, *GetCanvasDessin(), FPositionCrayon, {AX, AY});
  else
    GetCanvasDessin()->LineTo(AX, AY);
  FPositionCrayon = {AX, AY};
}

void TKzDoubleBufferedCtrl::DessinerEllipse(const TRect& ARect, bool AHachure) {
  TCanvas& canvas = *GetCanvasDessin();
  PreparerPinceau(AHachure);
  if (UtiliserGdiPlus()) {
    GPRemplirEllipse(*FGraphics, canvas, ARect, 0, AHachure ? kHachureDiagonale : kSansHachure);
    // GDI+ fills and outlines in separate calls, so a clear pen has to skip the outline here; the
    // canvas call below does both at once.
    if (canvas.GetPen()->GetStyle() != psClear) GPEllipse(*FGraphics, canvas, ARect);
  } else {
    canvas.Ellipse(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
  }
  if (AHachure) canvas.GetBrush()->SetStyle(bsSolid);
}

// The arc is given twice and both forms must agree: GDI+ reads the start and sweep angles, the
// plain canvas the points AP1 and AP2.
void TKzDoubleBufferedCtrl::DessinerArc(const TRect& ARect, TPoint AP1, TPoint AP2, float ADebut,
                                        float ABalayage) {
  TCanvas& canvas = *GetCanvasDessin();
  if (UtiliserGdiPlus())
    GPArc(*FGraphics, canvas, ARect, ADebut, ABalayage);
  else
    canvas.Arc(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom, AP1.X, AP1.Y, AP2.X, AP2.Y);
}

void TKzDoubleBufferedCtrl::DessinerCamembert(const TRect& ARect, TPoint AP1, TPoint AP2,
                                              float ADebut, float ABalayage, bool AHachure) {
  TCanvas& canvas = *GetCanvasDessin();
  PreparerPinceau(AHachure);
  if (UtiliserGdiPlus()) {
    GPRemplirSecteur(*FGraphics, canvas, ARect, ADebut, ABalayage, 0,
                     AHachure ? kHachureDiagonale : kSansHachure);
    if (canvas.GetPen()->GetStyle() != psClear)
      GPSecteur(*FGraphics, canvas, ARect, ADebut, ABalayage);
  } else {
    canvas.Pie(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom, AP1.X, AP1.Y, AP2.X, AP2.Y);
  }
  if (AHachure) canvas.GetBrush()->SetStyle(bsSolid);
}

// AAlpha acts only on the GDI+ path; the plain canvas ignores it.
void TKzDoubleBufferedCtrl::DessinerPolygone(std::span<const TPoint> APoints, bool AHachure,
                                             uint8_t AAlpha) {
  if (APoints.empty()) return;
  TCanvas& canvas = *GetCanvasDessin();
  PreparerPinceau(AHachure);
  if (UtiliserGdiPlus()) {
    GPRemplirPolygone(*FGraphics, canvas, APoints, AAlpha,
                      AHachure ? kHachureDiagonale : kSansHachure);
    if (canvas.GetPen()->GetStyle() != psClear) {
      std::vector<TPoint> ferme(APoints.begin(), APoints.end());
      // The polyline does not close itself: a triangle A, B, C is outlined as A, B, C, A.
      ferme.push_back(APoints.front());
      GPPolyligne(*FGraphics, canvas, ferme);
    }
    FPositionCrayon = APoints.front();
  } else {
    canvas.Polygon(APoints);
  }
  if (AHachure) canvas.GetBrush()->SetStyle(bsSolid);
}

void TKzDoubleBufferedCtrl::DessinerCadre(const TRect& ARect, TColor ACouleur) {
  TCanvas& canvas = *GetCanvasDessin();
  TPen& stylo = *canvas.GetPen();
  TBrush& pinceau = *canvas.GetBrush();
  const TColor couleurStylo = stylo.GetColor();
  const TColor couleurPinceau = pinceau.GetColor();
  const TBrushStyle stylePinceau = pinceau.GetStyle();
  // Rectangle also fills its inside; the clear brush leaves the content under the frame.
  pinceau.SetStyle(bsClear);
  stylo.SetColor(ACouleur);
  canvas.Rectangle(ARect);
  stylo.SetColor(couleurStylo);
  pinceau.SetColor(couleurPinceau);
  // Style after colour, so that setting the colour cannot alter the restored style.
  pinceau.SetStyle(stylePinceau);
}
