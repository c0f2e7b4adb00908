/*
 * Builds frames in two steps: the constructors record the class from which descriptions apply,
 * then AfterConstruction applies them between setting csLoading and calling Loaded.
 */
#include "CommunProduits/Affichage/Plateforme/Cadres.h"

TCustomFrame::TCustomFrame(TCleComposant ACle, TComponent* AOwner)
    : TCustomFrame(ACle, AOwner, TFrame::Classe()) {}

TCustomFrame::TCustomFrame(TCleComposant ACle, TComponent* AOwner, TCreateNew)
    : TCustomFrame(ACle, AOwner, TCustomFrame::Classe()) {
  // The delegated constructor stored a class; null makes AfterConstruction return at once.
  FRacineDescriptions = nullptr;
}

TCustomFrame::TCustomFrame(TCleComposant ACle, TComponent* AOwner, const TClasse& ARacine)
    : TScrollingWinControl(ACle, AOwner), FRacineDescriptions(&ARacine) {
  ControlStyle |= csAcceptsControls;
}

void TCustomFrame::AfterConstruction() {
  if (!FRacineDescriptions) return;
  FComponentState |= csLoading;
  AppliquerDescriptions(*this, *FRacineDescriptions);
  Loaded();
}
