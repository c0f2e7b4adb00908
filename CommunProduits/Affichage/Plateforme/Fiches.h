#pragma once

#include <functional>

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Application/TraitementDiffere.h"

// A top-level window. Closing the main form ends the application; Release frees the form once the
// messages queued before it are processed (CM_RELEASE). A form's bounds are its client area: the
// window manager draws the frame outside. Thread: main thread.
class TCustomForm : public TScrollingWinControl {
 public:
  KZ_CLASSE(TCustomForm, TScrollingWinControl)
  TCustomForm(TCleComposant ACle, TComponent* AOwner);

  void Close();
  void Release();

  // The form sees the keys of its controls before them.
  bool KeyPreview = false;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

 protected:
  void AfterConstruction() override;
  void AvantDestruction() override;
  void WndProc(TMessage& AMessage) override;
  // The creation code of the form: OnCreate.
  virtual void DoCreate();
};

class TForm : public TCustomForm {
 public:
  KZ_CLASSE(TForm, TCustomForm)
  using TCustomForm::TCustomForm;
};
