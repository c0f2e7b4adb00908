#pragma once

#include "CommunProduits/Affichage/Controles/InterfaceRechercheMenu.h"
#include "CommunProduits/Affichage/Controles/InterfacesDialogueOrthographe.h"
#include "CommunProduits/Affichage/Controles/InterfacesToast.h"

// The makers of the memo and tree-view debuggers, named here until they are built.
class IInstanciateurMemoDebugger : public IInterface {
 public:
  static constexpr TGUID IID{"{5924B7BC-FC78-4B02-BFE2-5B5CC76D3977}"};
  using Parent = IInterface;
};

class IInstanciateurTVDebugger : public IInterface {
 public:
  static constexpr TGUID IID{"{ED2BD2A0-EC5E-4477-9F08-759355C4A3E5}"};
  using Parent = IInterface;
};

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
