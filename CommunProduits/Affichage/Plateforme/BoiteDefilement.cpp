#include "CommunProduits/Affichage/Plateforme/BoiteDefilement.h"

#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/Metriques.h"

TScrollBox::TScrollBox(TCleComposant ACle, TComponent* AOwner)
    : TScrollingWinControl(ACle, AOwner) {
  ControlStyle |= csAcceptsControls;
  SetBounds(0, 0, 185, 41);
}

void TScrollBox::SetBorderStyle(TFormBorderStyle AStyle) {
  if (AStyle != bsNone) AStyle = bsSingle;
  if (AStyle == FBorderStyle) return;
  FBorderStyle = AStyle;
  CadreChange();
}

int32_t TScrollBox::Bord() const {
  return FBorderStyle == bsNone ? 0 : GetSystemMetricsForDpi(SM_CXEDGE, PpiBarres());
}

void TScrollBox::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_NCCALCSIZE: {
      // The edge first: the bars lie inside it.
      auto* rect = reinterpret_cast<TRect*>(AMessage.LParam);
      const int32_t bord = Bord();
      *rect = {rect->Left + bord, rect->Top + bord, std::max(rect->Left + bord, rect->Right - bord),
               std::max(rect->Top + bord, rect->Bottom - bord)};
      break;
    }
    case WM_NCPAINT: {
      TScrollingWinControl::WndProc(AMessage);
      auto* dc = reinterpret_cast<HDC>(AMessage.WParam);
      TRect cadre{0, 0, GetWidth(), GetHeight()};
      const int32_t bord = Bord();
      for (int32_t i = 0; i < bord; ++i) {
        if (i < (bord + 1) / 2)
          Frame3D(*dc, cadre, clBtnShadow, clBtnHighlight);
        else
          Frame3D(*dc, cadre, cl3DDkShadow, cl3DLight);
      }
      return;
    }
    default:
      break;
  }
  TScrollingWinControl::WndProc(AMessage);
}
