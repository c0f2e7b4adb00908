#include "CommunProduits/Affichage/Plateforme/Fiches.h"

#include "CommunProduits/Affichage/Plateforme/Application.h"

TCustomForm::TCustomForm(TCleComposant ACle, TComponent* AOwner)
    : TScrollingWinControl(ACle, AOwner) {
  FVisible = false;
}

void TCustomForm::AfterConstruction() { DoCreate(); }

void TCustomForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TCustomForm::AvantDestruction() {
  if (OnDestroy && CompteurReferences() == 0) OnDestroy(this);
  TScrollingWinControl::AvantDestruction();
  // The window goes with the form's first destruction step: no message reaches it afterwards.
  DestroyHandle();
}

void TCustomForm::Close() {
  if (Application() && Application()->GetMainForm() == this)
    Application()->Terminate();
  else
    Hide();
}

void TCustomForm::Release() { PostMessage(GetHandle(), CM_RELEASE, 0, 0); }

void TCustomForm::WndProc(TMessage& AMessage) {
  switch (AMessage.Msg) {
    case WM_CLOSE:
      Close();
      break;
    case CM_RELEASE:
      Detruire(this);  // nothing of the form is used afterwards
      break;
    default:
      TScrollingWinControl::WndProc(AMessage);
  }
}
