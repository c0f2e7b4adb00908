#pragma once

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"

// Whether AChar is the accelerator ("&x", case ignored; "&&" is a plain "&") of ACaption.
bool IsAccel(char16_t AChar, StringView ACaption);

// A push button painted by the layer: raised in the theme's colours, sunken while pressed, a dark
// frame when it is the one Enter clicks. Clicked by the mouse, by Space when focused, by its
// accelerator (CM_DIALOGCHAR), by Enter when it is focused or is the default button and no other
// button has the focus, by Escape when it is the cancel button (CM_DIALOGKEY). Its click gives
// its form its ModalResult first.
//
// Thread: main thread.
class TButton : public TCustomControl {
 public:
  KZ_CLASSE(TButton, TCustomControl)
  TButton(TCleComposant ACle, TComponent* AOwner);

  bool Default = false;
  bool Cancel = false;
  TModalResult ModalResult = mrNone;
  void Click() override;

 protected:
  void WndProc(TMessage& AMessage) override;
  void Paint() override;

 private:
  // Enter clicks it.
  bool Actif();

  bool FEnfonce = false;  // pressed by the mouse or Space, drawn sunken
};
