#pragma once

#include "CommunProduits/Affichage/Controles/DebogageHtml.h"
#include "CommunProduits/Affichage/Controles/InterfaceRechercheMenu.h"
#include "CommunProduits/Affichage/Controles/InterfacesDialogueOrthographe.h"
#include "CommunProduits/Affichage/Controles/InterfacesToast.h"

// The makers of the services components ask for: each returns the one it holds, else a default.
class IInstanciateursServicesComposants : public IInterface {
 public:
  static constexpr TGUID IID{"{59906ABB-97BD-40F6-9522-A18375C59721}"};
  using Parent = IInterface;

  virtual IPtr<IInstanciateurToast> GetInstanciateurToast() = 0;
  virtual IPtr<IInstanciateurSpellRichEditDialog> GetInstanciateurSpellRichEditDialog() = 0;
  virtual IPtr<IInstanciateurMemoDebugger> GetInstanciateurMemoDebugger() = 0;
  virtual IPtr<IInstanciateurTVDebugger> GetInstanciateurTVDebugger() = 0;
  virtual IPtr<IInstanciateurSearchPopupMenuItem> GetInstanciateurSearchPopupMenuItem() = 0;
};

// The process-wide holder, set by the program's graphical start-up and cleared at its end; may be
// unset (null). Main thread.
IPtr<IInstanciateursServicesComposants> InstanciateursServicesComposants();
void DefinirInstanciateursServicesComposants(IPtr<IInstanciateursServicesComposants> AValeur);
