/*
 * Turns keyboard, dialog and mouse messages into a pressed state and clicks, then paints the
 * button from that state. WndProc keeps FEnfonce current and invalidates the control, and Paint
 * reads it to choose the sunken or raised look. Actif decides both whether Enter clicks the button
 * and whether the dark frame is drawn, so the frame matches the key's effect. LargeurImage gives
 * Paint its layout and also tells it whether there is a picture.
 */
#include "CommunProduits/Affichage/Plateforme/Boutons.h"

#include "CommunProduits/Affichage/Plateforme/ControlesStandard.h"
#include "CommunProduits/Affichage/Plateforme/DessinTexte.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Objets/Texte/Casse.h"

// The first single "&" decides alone, and later ones are ignored. In "A&&B&c" the pair at index 1
// is skipped whole, then the "&" at 4 compares "c". The bound i + 1 < size means an empty caption
// or a trailing "&" matches nothing.
bool IsAccel(char16_t AChar, StringView ACaption) {
  for (size_t i = 0; i + 1 < ACaption.size(); ++i) {
    if (ACaption[i] != u'&') continue;
    if (ACaption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return MajusculesInvariantes(ACaption.substr(i + 1, 1)) ==
           MajusculesInvariantes(StringView(&AChar, 1));
  }
  return false;
}

TButton::TButton(TCleComposant ACle, TComponent* AOwner) : TCustomControl(ACle, AOwner) {
  SetBounds(0, 0, 75, 25);
  SetTabStop(true);
  ControlStyle |= csOpaque;
}

void TButton::Click() {
  // The form's value is overwritten even when this button holds mrNone.
  if (TCustomForm* fiche = GetParentForm(this)) fiche->ModalResult = ModalResult;
  TCustomControl::Click();
}

void TButton::SetImages(TImageList* AImages) {
  FImages = AImages;
  Invalidate();
}

void TButton::SetImageIndex(int32_t AIndex) {
  FImageIndex = AIndex;
  Invalidate();
}

namespace {

constexpr int32_t kEcartImageTexte = 4;

}  // namespace

int32_t TButton::LargeurImage() const {
  if (!FImages || FImageIndex < 0 || FImageIndex >= FImages->GetCount()) return 0;
  return FImages->GetWidth() + kEcartImageTexte;
}

bool TButton::Actif() {
  if (Focused()) return true;
  // A null or non-button focus makes the cast null, so the default button stays active; focus on
  // another TButton takes Enter away from it.
  return Default && !dynamic_cast<TButton*>(FindControl(GetFocus()));
}

void TButton::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case CM_DIALOGKEY:
      if (((AMessage.WParam == VK_RETURN && Actif()) || (AMessage.WParam == VK_ESCAPE && Cancel)) &&
          CanFocus()) {
        Click();
        AMessage.Result = 1;
      }
      // Unmatched keys also return here, leaving Result untouched and bypassing the inherited
      // handler.
      return;
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<char16_t>(AMessage.WParam), GetCaption()) && CanFocus()) {
        SetFocus();
        Click();
        AMessage.Result = 1;
      }
      return;
    case WM_KEYDOWN:
      if (AMessage.WParam == VK_SPACE) {
        FEnfonce = true;
        Invalidate();
      }
      break;
    case WM_KEYUP:
      // Requiring FEnfonce ignores a Space release whose press did not reach this button. The
      // state is cleared before Click, so code run by the click sees the button released.
      if (AMessage.WParam == VK_SPACE && FEnfonce) {
        FEnfonce = false;
        Invalidate();
        Click();
        return;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (CanFocus()) SetFocus();
      FEnfonce = true;
      Invalidate();
      break;
    case WM_LBUTTONUP:
      FEnfonce = false;
      Invalidate();
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
      Invalidate();
      break;
    default:
      break;
  }
  TCustomControl::WndProc(AMessage);
}

void TButton::Paint() {
  TCanvas& canvas = *GetCanvas();
  TRect r = GetClientRect();
  Remplir(canvas, r, GetColor());
  const bool focus = Focused();
  if (focus || Actif()) Frame3D(canvas, r, clWindowFrame, clWindowFrame);
  if (FEnfonce) {
    Frame3D(canvas, r, clBtnShadow, clBtnShadow);
  } else {
    Frame3D(canvas, r, clBtnHighlight, cl3DDkShadow);
    Frame3D(canvas, r, cl3DLight, clBtnShadow);
  }
  canvas.SetFont(*GetFont());
  canvas.GetFont()->SetColor(GetEnabled() ? clBtnText : clGrayText);
  canvas.GetBrush()->SetStyle(bsClear);
  TRect texte = FEnfonce ? TRect{r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1} : r;
  if (const int32_t image = LargeurImage()) {
    // The picture and the caption centred as one.
    TRect mesure = texte;
    DrawTextW(canvas.GetHandle(), GetCaption(), mesure, DT_CALCRECT | DT_SINGLELINE);
    // With texte from 0 to 75, image 20 (16 plus the gap) and a caption 35 wide, the picture
    // starts at 10 and the caption at 30.
    const int32_t gauche = (texte.Left + texte.Right - image - mesure.Width()) / 2;
    FImages->Draw(&canvas, gauche, (texte.Top + texte.Bottom - FImages->GetHeight()) / 2,
                  FImageIndex, GetEnabled());
    texte.Left = gauche + image;
    DrawTextW(canvas.GetHandle(), GetCaption(), texte, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  } else {
    DrawTextW(canvas.GetHandle(), GetCaption(), texte, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  canvas.GetBrush()->SetStyle(bsSolid);
  if (focus) canvas.DrawFocusRect({r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2});
}
