#pragma once

#include "CommunProduits/Affichage/Controles/InstanciateursServicesComposants.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The component-services makers the widgets library can hand out itself, for the tests and the
// demo (the console's own come with its shell): the toast, the spelling dialog and the menu
// search, each made on its first request and kept; null for the makers the library does not
// hold. Main thread.
class TServicesComposantsWidgets final
    : public TImplemente<TObjetInterfacable, IInstanciateursServicesComposants> {
 public:
  KZ_CLASSE(TServicesComposantsWidgets, TObjetInterfacable)
  TServicesComposantsWidgets() : TImplemente(true) {}

  IPtr<IInstanciateurToast> GetInstanciateurToast() override;
  IPtr<IInstanciateurSpellRichEditDialog> GetInstanciateurSpellRichEditDialog() override;
  IPtr<IInstanciateurMemoDebugger> GetInstanciateurMemoDebugger() override { return nullptr; }
  IPtr<IInstanciateurTVDebugger> GetInstanciateurTVDebugger() override { return nullptr; }
  IPtr<IInstanciateurSearchPopupMenuItem> GetInstanciateurSearchPopupMenuItem() override;

 private:
  IPtr<IInstanciateurToast> FToast;
  IPtr<IInstanciateurSpellRichEditDialog> FDialogueOrthographe;
  IPtr<IInstanciateurSearchPopupMenuItem> FRechercheMenu;
};
