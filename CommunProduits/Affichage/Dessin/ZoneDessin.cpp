/*
 * Draws a control either straight onto its own canvas or into a bitmap that Paint then copies to
 * the screen. FTamponValide links the two halves: changes clear it, Dessiner sets it, and a
 * buffered Paint draws again only when it is false. Redessiner draws at once and then repaints,
 * which serves the hover changes and invalidations of a control already shown. The base Dessiner
 * must run first in a derived one, as it paints the background and brings the surface to the
 * control's size. ContextesDessin carries the hover and drag states to the drawing handler.
 */
#include "CommunProduits/Affichage/Dessin/ZoneDessin.h"

#include <algorithm>

#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Plateforme/Indications.h"

namespace {

constexpr int32_t kTailleMax = 65535;
constexpr int32_t kReaffichageIndication = 300;
constexpr int32_t kDureeIndication = 5000;

}  // namespace

TKzCustomDrawingZone::TKzCustomDrawingZone(TCleComposant ACle, TComponent* AOwner)
    : TGraphicControl(ACle, AOwner) {
  // csOpaque declares that the control covers its whole area, so each drawing has to fill the
  // background itself.
  ControlStyle |= csOpaque;
  InitialiserPoliceDefaut(GetFont());
  InitialiserPoliceDefaut(GetCanvas()->GetFont());
  InitialiserPoliceDefaut(FTampon.GetCanvas()->GetFont());
  SetBounds(GetLeft(), GetTop(), 65, 17);
}

TCanvas* TKzCustomDrawingZone::GetCanvasDessin() {
  // A canvas set here takes precedence over both the buffer and the control's canvas.
  // LargeurDessin and HauteurDessin do not follow it: they still give the buffer's or the
  // control's size.
  if (CanevasDessin) return CanevasDessin;
  return FAvecTampon ? FTampon.GetCanvas() : GetCanvas();
}

int32_t TKzCustomDrawingZone::LargeurDessin() {
  return FAvecTampon ? FTampon.GetWidth() : GetWidth();
}

int32_t TKzCustomDrawingZone::HauteurDessin() {
  return FAvecTampon ? FTampon.GetHeight() : GetHeight();
}

void TKzCustomDrawingZone::SetAvecTampon(bool AValeur) {
  if (AValeur == FAvecTampon) return;
  FAvecTampon = AValeur;
  if (GetCanvas()->HandleAllocated()) Repaint();
}

// There is one saved brush and one saved pen, so save and restore pairs cannot be nested, and the
// drawing canvas must stay the same between the two calls.
void TKzCustomDrawingZone::SauverOutilsCanevas() {
  Pinceau.Assign(*GetCanvasDessin()->GetBrush());
  Stylo.Assign(*GetCanvasDessin()->GetPen());
}

void TKzCustomDrawingZone::RestaurerOutilsCanevas() {
  GetCanvasDessin()->GetBrush()->Assign(Pinceau);
  GetCanvasDessin()->GetPen()->Assign(Stylo);
}

void TKzCustomDrawingZone::CopierTampon() {
  if (FAvecTampon) GetCanvas()->Draw(0, 0, &FTampon);
}

void TKzCustomDrawingZone::InvaliderTampon() {
  FTamponValide = false;
  // The parent's client rectangle, in the coordinates of the control's bounds.
  TWinControl* parent = GetParent();
  // Draws at once only if the control has been painted before and overlaps its parent's client
  // area. Otherwise the cleared flag is enough and the next Paint does the work.
  if (parent && FDejaPeint && !IsRectEmpty(IntersectRect(GetBoundsRect(), parent->GetClientRect())))
    Redessiner();
}

void TKzCustomDrawingZone::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Without a buffer the drawing size is the control's own, so this is never true; with one, a
  // plain move does not redraw, only a size that differs from the bitmap's.
  if (GetWidth() != LargeurDessin() || GetHeight() != HauteurDessin()) InvaliderTampon();
}

TDragImageList* TKzCustomDrawingZone::GetDragImages() {
  FImagesGlisser.SetSize(LargeurDessin(), HauteurDessin());
  // The drag look is drawn into the buffer, copied to the list, then drawn over without dcDrag so
  // that it does not reach the screen later. The list returned belongs to the control.
  ContextesDessin.Inclure(dcDrag);
  Dessiner();
  FImagesGlisser.Add(&FTampon, nullptr);
  ContextesDessin.Exclure(dcDrag);
  Dessiner();
  return &FImagesGlisser;
}

void TKzCustomDrawingZone::DessinerFond() {
  TCanvas& canvas = *GetCanvasDessin();
  canvas.GetFont()->Assign(*GetFont());
  canvas.GetBrush()->SetColor(GetColor());
  RemplirZoneDecoupage(canvas);
}

void TKzCustomDrawingZone::RemplirZoneDecoupage(TCanvas& ACanvas) {
  // A bitmap not sized yet has nothing to fill.
  const TRect clip = ACanvas.GetClipRect();
  if (!IsRectEmpty(clip)) ACanvas.FillRect(clip);
}

void TKzCustomDrawingZone::Dessiner() {
  // Set before the drawing, so an invalidation raised while it runs is not lost.
  FTamponValide = true;
  DessinerFond();
  // Comes after DessinerFond because the strips gained by a growing buffer are filled with the
  // brush colour set there.
  SetTailleDessin(GetWidth(), GetHeight());
}

void TKzCustomDrawingZone::EntreeSouris() {
  if (!SuiviSurvol) return;
  ContextesDessin.Inclure(dcRollOver);
  Redessiner();
}

void TKzCustomDrawingZone::SortieSouris() {
  if (!SuiviSurvol) return;
  ContextesDessin.Exclure(dcRollOver);
  Redessiner();
}

void TKzCustomDrawingZone::Paint() {
  // From here on InvaliderTampon may redraw immediately.
  FDejaPeint = true;
  if (!FAvecTampon) return Dessiner();
  if (!FTamponValide) Dessiner();
  CopierTampon();
}

void TKzCustomDrawingZone::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CM_FONTCHANGED:
    // These only mark the buffer stale and go on to the inherited handler. Visibility counts
    // because Redessiner skips the drawing while the control is hidden, so the bitmap may be out
    // of date when it is shown.
    case CM_COLORCHANGED:
    case CM_VISIBLECHANGED:
      FTamponValide = false;
      break;
    // Answered entirely here, without the inherited handler. The zone handler gets the cursor
    // position and the control's hint as a starting text; the white background applies only when
    // there is such a handler.
    case CM_HINTSHOW: {
      AMessage.Result = 0;
      auto& info = *reinterpret_cast<THintInfo*>(AMessage.LParam);
      String texte = GetHint();
      if (OnHintZone) {
        OnHintZone(this, info.CursorPos.X, info.CursorPos.Y, texte);
        info.HintColor = clWhite;
      }
      info.HintStr = texte;
      if (!texte.empty()) {
        info.ReshowTimeout = kReaffichageIndication;
        info.HideTimeout = kDureeIndication;
      }
      return;
    }
    default:
      break;
  }
  TGraphicControl::WndProc(AMessage);
  // Hover is handled after the inherited processing of the same message.
  if (AMessage.Msg == CM_MOUSEENTER) EntreeSouris();
  if (AMessage.Msg == CM_MOUSELEAVE) SortieSouris();
}

void TKzCustomDrawingZone::SetTailleDessin(int32_t ALargeur, int32_t AHauteur) {
  ALargeur = std::clamp(ALargeur, 0, kTailleMax);
  AHauteur = std::clamp(AHauteur, 0, kTailleMax);
  if (!FAvecTampon) {
    // Unbuffered, the control itself takes the size, except under alClient, where the parent
    // decides it.
    if (GetAlign() != alClient) SetBounds(GetLeft(), GetTop(), ALargeur, AHauteur);
  } else if (ALargeur > FTampon.GetWidth() || AHauteur > FTampon.GetHeight()) {
    // One growing side is enough to come here, so the other difference may be negative: from 100 x
    // 50 to 80 x 70 passes -20 and 20.
    AgrandirTampon(ALargeur - FTampon.GetWidth(), AHauteur - FTampon.GetHeight());
  } else {
    FTampon.SetSize(ALargeur, AHauteur);
  }
}

void TKzCustomDrawingZone::AgrandirTampon(int32_t ADx, int32_t ADy) {
  if (ADx <= 0 && ADy <= 0) return;
  SauverOutilsCanevas();
  const int32_t ancienneLargeur = FTampon.GetWidth();
  const int32_t ancienneHauteur = FTampon.GetHeight();
  FTampon.SetSize(std::max(0, ancienneLargeur + ADx), std::max(0, ancienneHauteur + ADy));
  TCanvas& canvas = *GetCanvasDessin();
  canvas.GetBrush()->SetStyle(bsSolid);
  const int32_t largeur = FTampon.GetWidth();
  const int32_t hauteur = FTampon.GetHeight();
  // Only the new strips are painted. From 100 x 50 to 120 x 60 these are columns 100 to 120 and
  // rows 50 to 60; the shared corner is filled twice in the same colour.
  if (ADx > 0) canvas.FillRect({ancienneLargeur, 0, largeur, hauteur});
  if (ADy > 0) canvas.FillRect({0, ancienneHauteur, largeur, hauteur});
  RestaurerOutilsCanevas();
}

void TKzCustomDrawingZone::Redessiner() {
  // With a valid buffer, the Repaint that follows only copies it.
  if (GetVisible()) Dessiner();
  Repaint();
}

void TKzDrawingZone::Dessiner() {
  TKzCustomDrawingZone::Dessiner();
  TCanvas& canvas = *GetCanvasDessin();
  // The tools are set again because a previous handler may have left another brush style or font.
  // The fill then covers the surface at the size the base call has just given it, before the
  // handler draws on top.
  canvas.GetBrush()->SetStyle(bsSolid);
  canvas.GetFont()->Assign(*GetFont());
  canvas.GetBrush()->SetColor(GetColor());
  RemplirZoneDecoupage(canvas);
  if (OnCustomDraw) OnCustomDraw(this, canvas, ContextesDessin);
}
