// The sharing of a parent's client rectangle among its aligned children, and the anchors of the
// others. Part of TWinControl (Controles.h).
#include <algorithm>
#include <array>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

namespace {

// Same-side controls are taken in position order: top ones from the top, bottom ones from the
// bottom edge, left ones from the left, right ones from the right edge; ties keep the z-order.
bool Avant(TAlign AAlign, const TControl* A, const TControl* B) {
  switch (AAlign) {
    case alTop:
      return A->GetTop() < B->GetTop();
    case alBottom:
      return A->GetTop() + A->GetHeight() > B->GetTop() + B->GetHeight();
    case alLeft:
      return A->GetLeft() < B->GetLeft();
    case alRight:
      return A->GetLeft() + A->GetWidth() > B->GetLeft() + B->GetWidth();
    default:
      return false;
  }
}

}  // namespace

void TWinControl::AlignControls(TControl* AControl, TRect& ARect) {
  (void)AControl;
  const TRect client = GetClientRect();
  const TSize taille{client.Width(), client.Height()};
  AdjustClientRect(ARect);
  std::vector<TControl*> controles;
  controles.reserve(FControls.size());
  constexpr std::array kOrdre{alTop, alBottom, alLeft, alRight, alClient, alCustom};
  for (const TAlign align : kOrdre) {
    controles.clear();
    for (TControl* controle : FControls)
      if (controle->GetAlign() == align && controle->GetVisible()) controles.push_back(controle);
    std::stable_sort(controles.begin(), controles.end(),
                     [align](const TControl* A, const TControl* B) { return Avant(align, A, B); });
    for (TControl* controle : controles) {
      const TMargins m =
          controle->GetAlignWithMargins() ? controle->GetMargins() : TMargins{0, 0, 0, 0};
      const int32_t largeurReste = ARect.Width() - m.Left - m.Right;
      const int32_t hauteurReste = ARect.Height() - m.Top - m.Bottom;
      int32_t left = ARect.Left + m.Left, top = ARect.Top + m.Top;
      int32_t width = controle->GetWidth(), height = controle->GetHeight();
      switch (align) {
        case alTop:
        case alBottom:
          width = largeurReste;
          break;
        case alLeft:
        case alRight:
          height = hauteurReste;
          break;
        case alClient:
          width = largeurReste;
          height = hauteurReste;
          break;
        default:
          left = controle->GetLeft(), top = controle->GetTop();
          CustomAlignPosition(controle, left, top, width, height, ARect);
      }
      // Bottom and right ones are placed from the edge with the size their constraints allow.
      controle->SetBounds(left, top, width, height);
      if (align == alBottom) top = ARect.Bottom - m.Bottom - controle->GetHeight();
      if (align == alRight) left = ARect.Right - m.Right - controle->GetWidth();
      controle->SetBounds(left, top, controle->GetWidth(), controle->GetHeight());
      // What is left is measured with the size the constraints let the control take.
      const int32_t hauteur = controle->GetHeight() + m.Top + m.Bottom;
      const int32_t largeur = controle->GetWidth() + m.Left + m.Right;
      if (align == alTop) ARect.Top += hauteur;
      if (align == alBottom) ARect.Bottom -= hauteur;
      if (align == alLeft) ARect.Left += largeur;
      if (align == alRight) ARect.Right -= largeur;
    }
  }
  for (TControl* controle : FControls)
    if (controle->GetAlign() == alNone) controle->AncrerDans(taille);
}
