#pragma once

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"

class TImageList;

// Whether AChar is the accelerator ("&x", case ignored; "&&" is a plain "&") of ACaption.
bool IsAccel(char16_t AChar, StringView ACaption);

// A push button painted by the layer: raised in the theme's colours, sunken while pressed, a dark
// frame when it is the one Enter clicks. Clicked by the mouse, by Space when focused, by its
// accelerator (CM_DIALOGCHAR), by Enter when it is focused or is the default button and no other
// button has the focus, by Escape when it is the cancel button (CM_DIALOGKEY). Its click gives
// its form its ModalResult first. A picture of Images (ImageIndex) may come before the caption,
// the two centred together, greyed with the button.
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

  // The list outlives the button, or is set back to null first.
  TImageList* GetImages() const { return FImages; }
  void SetImages(TImageList* AImages);
  int32_t GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t AIndex);
  // The picture's width and the gap after it; 0 without a picture.
  int32_t LargeurImage() const;

 protected:
  void WndProc(TMessage& AMessage) override;
  void Paint() override;

 private:
  // Enter clicks it.
  bool Actif();

  bool FEnfonce = false;  // pressed by the mouse or Space, drawn sunken
  TImageList* FImages = nullptr;
  int32_t FImageIndex = -1;
};
