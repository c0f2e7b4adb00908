/*
 * Draws a thin bar and turns a mouse drag on it into a new size for the aligned neighbour. The
 * press picks the control and fixes the starting size and the maximum; moves go through
 * TailleVoulue, which limits the size, then either to Appliquer or to the inverted line. Release
 * applies what is still pending, and a cancel drops it. FControle is non-null just while a drag is
 * under way, and the other drag fields have meaning only then.
 */
#include "CommunProduits/Affichage/Plateforme/Separateur.h"

#include <algorithm>

#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Peinture.h"

TSplitter::TSplitter(TCleComposant ACle, TComponent* AOwner) : TGraphicControl(ACle, AOwner) {
  SetAlign(alLeft);
  SetWidth(3);
  Cursor = crHSplit;
  ControlStyle &= ~csClickEvents;
}

void TSplitter::ChangeScale(int32_t AM, int32_t AD) {
  // Scaled with the rest of the form: 30 by 144/96 becomes 45.
  MinSize = MulDiv(MinSize, AM, AD);
  TGraphicControl::ChangeScale(AM, AD);
}

TControl* TSplitter::ControleRedimensionne() const {
  TWinControl* parent = GetParent();
  if (!parent) return nullptr;
  const TRect moi = GetBoundsRect();
  for (int32_t i = 0; i < parent->GetControlCount(); ++i) {
    TControl* controle = parent->GetControls(i);
    // Hidden controls keep their bounds and could seem to touch the bar, so they are skipped.
    if (controle == this || !controle->GetVisible() || controle->GetAlign() != GetAlign()) continue;
    const TRect r = controle->GetBoundsRect();
    // Edges must meet exactly; a gap of one pixel means no control to resize.
    const bool touche = (GetAlign() == alLeft && r.Right == moi.Left) ||
                        (GetAlign() == alRight && r.Left == moi.Right) ||
                        (GetAlign() == alTop && r.Bottom == moi.Top) ||
                        (GetAlign() == alBottom && r.Top == moi.Bottom);
    if (touche) return controle;
  }
  return nullptr;
}

int32_t TSplitter::TailleVoulue(int32_t ADelta) const {
  const bool versLaFin = GetAlign() == alLeft || GetAlign() == alTop;
  // A control on the left or top grows as the pointer moves right or down; one on the right or
  // bottom shrinks.
  int32_t taille = FTailleDepart + (versLaFin ? ADelta : -ADelta);
  taille = std::min(taille, FMaximum);
  // With MinSize 30 and AutoSnap, 14 gives 0 and 20 gives 30. The minimum comes after the maximum,
  // so it wins when the parent is too small for both.
  if (taille < MinSize) taille = AutoSnap && taille < MinSize / 2 ? 0 : MinSize;
  return std::max(taille, 0);
}

void TSplitter::Appliquer(int32_t ATaille) {
  // Skips a size already applied, so the handler is not asked again for moves that change nothing.
  if (!FControle || ATaille == FTailleAppliquee) return;
  bool accepte = true;
  // The handler receives ATaille by reference; whatever it leaves there is what gets applied and
  // remembered.
  if (OnCanResize) OnCanResize(this, ATaille, accepte);
  if (!accepte) return;
  FTailleAppliquee = ATaille;
  if (Horizontal())
    FControle->SetWidth(ATaille);
  else
    FControle->SetHeight(ATaille);
}

// DrawFocusRect inverts pixels, so a second call with the same ADelta erases the line. Each
// drawing must be matched by one such call before the bar moves.
void TSplitter::InverserLigne(int32_t ADelta) {
  TWinControl* parent = GetParent();
  if (!parent || !parent->HandleAllocated()) return;
  // Goes through the limited size, so the line stops where the control would stop.
  const int32_t decalage = TailleVoulue(ADelta) - FTailleDepart;
  const bool versLaFin = GetAlign() == alLeft || GetAlign() == alTop;
  const int32_t d = versLaFin ? decalage : -decalage;
  const TRect r = GetBoundsRect();
  const TRect ligne = Horizontal() ? TRect{r.Left + d, r.Top, r.Right + d, r.Bottom}
                                   : TRect{r.Left, r.Top + d, r.Right, r.Bottom + d};
  HDC dc = GetDC(parent->GetHandle());
  if (!dc) return;
  dc->DrawFocusRect(ligne);
  ReleaseDC(parent->GetHandle(), dc);
}

void TSplitter::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CM_MOUSEENTER:
      Cursor = Horizontal() ? crHSplit : crVSplit;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      FControle = ControleRedimensionne();
      if (!FControle) break;
      // Kept in the parent's coordinates because the bar itself moves during an rsUpdate drag,
      // which would shift its own.
      FDepart = {GET_X_LPARAM(AMessage.LParam) + GetLeft(),
                 GET_Y_LPARAM(AMessage.LParam) + GetTop()};
      FTailleDepart = FTailleAppliquee = FTaillePression =
          Horizontal() ? FControle->GetWidth() : FControle->GetHeight();
      // The rest of the parent keeps MinSize.
      const TRect client = GetParent()->GetClientRect();
      // Adds up what the other controls aligned on the same axis take, the bar included. With a
      // client width of 400, a bar of 3 and no others, the maximum is 400 - 3 - 30 = 367.
      int32_t autres = 0;
      for (int32_t i = 0; i < GetParent()->GetControlCount(); ++i) {
        TControl* c = GetParent()->GetControls(i);
        if (c == FControle || !c->GetVisible() || c->GetAlign() == alClient ||
            c->GetAlign() == alNone)
          continue;
        if (Horizontal() == (c->GetAlign() == alLeft || c->GetAlign() == alRight))
          autres += Horizontal() ? c->GetWidth() : c->GetHeight();
      }
      FMaximum = (Horizontal() ? client.Width() : client.Height()) - autres - MinSize;
      FDeltaLigne = 0;
      FLigneVisible = ResizeStyle == rsLine || ResizeStyle == rsPattern;
      if (FLigneVisible) InverserLigne(0);
      break;
    }
    case WM_MOUSEMOVE:
      if (FControle && (ControlState & csLButtonDown)) {
        const TPoint p{GET_X_LPARAM(AMessage.LParam) + GetLeft(),
                       GET_Y_LPARAM(AMessage.LParam) + GetTop()};
        const int32_t delta = Horizontal() ? p.X - FDepart.X : p.Y - FDepart.Y;
        if (ResizeStyle == rsUpdate) {
          Appliquer(TailleVoulue(delta));
        } else if (FLigneVisible) {
          // Erases the line at the old place before the new delta replaces it.
          InverserLigne(FDeltaLigne);
          FDeltaLigne = delta;
          InverserLigne(FDeltaLigne);
        } else {
          FDeltaLigne = delta;
        }
      }
      break;
    case WM_LBUTTONUP:
      if (FControle) {
        // Before resizing, since the line is placed from the bar's current bounds and the resize
        // may move them.
        if (FLigneVisible) InverserLigne(FDeltaLigne);
        if (ResizeStyle != rsUpdate) Appliquer(TailleVoulue(FDeltaLigne));
        const bool change =
            (Horizontal() ? FControle->GetWidth() : FControle->GetHeight()) != FTaillePression;
        // Cleared before the inherited handling and OnMoved, so that their code sees the drag as
        // finished.
        FControle = nullptr;
        FLigneVisible = false;
        TGraphicControl::WndProc(AMessage);
        if (change && OnMoved) OnMoved(this);
        // The base class has already had the message; falling through would give it twice.
        return;
      }
      break;
    case CM_CANCELMODE:
    case WM_CANCELMODE:
      // Nothing is applied here; under rsUpdate the control keeps the last size it took.
      if (FControle && FLigneVisible) InverserLigne(FDeltaLigne);
      FControle = nullptr;
      FLigneVisible = false;
      break;
    default:
      break;
  }
  TGraphicControl::WndProc(AMessage);
}

void TSplitter::Paint() {
  TCanvas& canvas = *GetCanvas();
  TRect r = GetClientRect();
  Remplir(canvas, r, GetColor());
  // After the fill, which would cover the bevel.
  if (Beveled) Frame3D(canvas, r, clBtnHighlight, clBtnShadow);
}
