#pragma once

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Descriptions.h"

// A frame: a group of controls described once (Descriptions.h) and placed in forms or other
// frames like any control. Thread: main thread.
class TCustomFrame : public TScrollingWinControl {
 public:
  KZ_CLASSE(TCustomFrame, TScrollingWinControl)
  // Made from the descriptions of its classes below TFrame.
  TCustomFrame(TCleComposant ACle, TComponent* AOwner);
  // From those below ARacine: a base of the program's frames that has no description itself.
  TCustomFrame(TCleComposant ACle, TComponent* AOwner, const TClasse& ARacine);
  // Bare: no description.
  TCustomFrame(TCleComposant ACle, TComponent* AOwner, TCreateNew);

 protected:
  void AfterConstruction() override;

 private:
  const TClasse* FRacineDescriptions;  // null: made bare
};

class TFrame : public TCustomFrame {
 public:
  KZ_CLASSE(TFrame, TCustomFrame)
  using TCustomFrame::TCustomFrame;
};
