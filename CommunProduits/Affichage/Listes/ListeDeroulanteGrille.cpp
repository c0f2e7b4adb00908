// The drop-down list the grid's combo cells share.
#include "CommunProduits/Affichage/Listes/GrilleListe.h"

#include <utility>

#include "CommunProduits/Affichage/Widgets/BoiteListe.h"

// Created on first use. It becomes ListeDeroulante only if none is set, so a list assigned there
// beforehand stays.
TAbstractAutoCloseListBox* TVeskListe::ListeDeroulanteCombos() {
  if (!FListeDeroulanteCombos)
    FListeDeroulanteCombos = TAutoCloseListBoxAbstractLinker::CreateControl(this);
  if (!ListeDeroulante) ListeDeroulante = FListeDeroulanteCombos;
  return FListeDeroulanteCombos;
}

void TVeskListe::LibererListeDeroulanteCombos() {
  if (!FListeDeroulanteCombos) return;
  if (ListeDeroulante == FListeDeroulanteCombos) ListeDeroulante = nullptr;
  // The member is emptied before the list is destroyed, so code run by the destruction finds no
  // pointer to it.
  Detruire(std::exchange(FListeDeroulanteCombos, nullptr));
}
