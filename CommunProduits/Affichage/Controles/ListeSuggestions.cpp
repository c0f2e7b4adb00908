/*
 * Drives a list window that pops up without being activated. CreateParams makes it a pop-up owned
 * by the owner's window, Afficher and Masquer show and hide that window directly, and WndProc
 * chooses rows and posts WM_VALIDER_SUGGESTION, which ends in ValiderSuggestion.
 */
#include "CommunProduits/Affichage/Controles/ListeSuggestions.h"

#include "CommunProduits/Affichage/Plateforme/Entrees.h"

TSuggestListBox::TSuggestListBox(TCleComposant ACle, TComponent* AOwner)
    : TCustomListBox(ACle, AOwner) {
  SetStyleElements(0);
  SetVisible(false);
  SetTabStop(false);
}

void TSuggestListBox::Afficher() { ShowWindow(GetHandle(), SW_SHOWNOACTIVATE); }

void TSuggestListBox::Masquer() {
  if (HandleAllocated() && Showing()) ShowWindow(GetHandle(), SW_HIDE);
}

void TSuggestListBox::CreateParams(TCreateParams& AParams) {
  TCustomListBox::CreateParams(AParams);
  if (auto* proprietaire = dynamic_cast<TWinControl*>(GetOwner()))
    AParams.WndParent = proprietaire->GetHandle();
  // WS_CHILD must go, as Windows does not allow it together with WS_POPUP. The tool window style
  // keeps the list off the taskbar.
  AParams.Style = (AParams.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
  AParams.ExStyle |= WS_EX_TOOLWINDOW;
}

void TSuggestListBox::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The row is chosen as the list does (one row: suggestions are single-select), but the
      // focus stays where it is.
      const int32_t index =
          ItemAtPos({GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)}, true);
      if (index >= 0) ChoisirALaSouris(index, 0);
      // Going to TCustomControl skips TCustomListBox's handling of the click, so the focus is not
      // moved by it.
      TCustomControl::WndProc(AMessage);
      if (AMessage.Msg == WM_LBUTTONDBLCLK) PostMessage(GetHandle(), WM_VALIDER_SUGGESTION, 0, 0);
      return;
    }
    case WM_KEYDOWN:
      TCustomListBox::WndProc(AMessage);
      // Posted rather than called, so the validation runs after the key has been handled.
      if (AMessage.WParam == VK_RETURN) PostMessage(GetHandle(), WM_VALIDER_SUGGESTION, 0, 0);
      return;
    case WM_CANCELMODE:
      TCustomListBox::WndProc(AMessage);
      Masquer();
      return;
    case WM_VALIDER_SUGGESTION:
      ValiderSuggestion();
      return;
    default:
      TCustomListBox::WndProc(AMessage);
  }
}
