#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"

TKzSkinPanel::TKzSkinPanel(TCleComposant ACle, TComponent* AOwner) : TImplemente(ACle, AOwner) {}

void TKzSkinPanel::WndProc(TMessage& AMessage) {
  TImplemente::WndProc(AMessage);
  if (AMessage.Msg == CM_ENABLEDCHANGED) FTransmetteur.MAJActivationDesDescandants(GetEnabled());
}

void TKzSkinPanel::SetParent(TWinControl* AParent) {
  TImplemente::SetParent(AParent);
  if (GetComponentState() == 0) FSkin.InitSiNecessaire();
}
