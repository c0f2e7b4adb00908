#pragma once

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"

// A container whose children scroll (AutoScroll on): its bars come and go with the children's
// extent. bsSingle draws a sunken edge SM_CXEDGE thick around the bars and the client area.
// Thread: main thread.
class TScrollBox : public TScrollingWinControl {
 public:
  KZ_CLASSE(TScrollBox, TScrollingWinControl)
  TScrollBox(TCleComposant ACle, TComponent* AOwner);

  TFormBorderStyle GetBorderStyle() const { return FBorderStyle; }
  // bsNone or bsSingle; any other style counts as bsSingle.
  void SetBorderStyle(TFormBorderStyle AStyle);

 protected:
  void WndProc(TMessage& AMessage) override;

 private:
  int32_t Bord() const;

  TFormBorderStyle FBorderStyle = bsSingle;
};
