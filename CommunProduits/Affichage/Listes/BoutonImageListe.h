#pragma once

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"

class THoteListe;

// The flat image button a list's host puts on its scroll bars: no face, no automatic size; a
// click may give the keyboard focus back to the list. Owned by the host. Main thread.
class TKzSkinListeBoutonImage : public TKzFlatBoutonImage {
 public:
  KZ_CLASSE(TKzSkinListeBoutonImage, TKzFlatBoutonImage)
  TKzSkinListeBoutonImage(TCleComposant ACle, TComponent* AOwner, THoteListe* AHote,
                          bool ARendreFocus);

  THoteListe* GetHote() const { return FHote; }
  // The button's action, then the focus to the list when asked at creation and the list can
  // take it.
  void Click() override;

 private:
  THoteListe* FHote;  // not owned
  bool FRendreFocus;
};
