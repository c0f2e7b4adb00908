#pragma once

#include "CommunProduits/Affichage/Controles/DebogageHtml.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The makers of the HTML viewer's debugging windows, which the component-services factory hands
// out. Stateless. Main thread.

// A tree debugger owned by the viewer's form, or by the main form when the viewer has none.
class TInstanciateurTVDebugger final
    : public TImplemente<TObjetInterfacable, IInstanciateurTVDebugger> {
 public:
  KZ_CLASSE(TInstanciateurTVDebugger, TObjetInterfacable)
  TInstanciateurTVDebugger() : TImplemente(true) {}

  IPtr<IHtmlTVDebugger> CreerDebugger(TKzCustomHTMLViewer* AViewer) override;
};

class TInstanciateurMemoDebugger final
    : public TImplemente<TObjetInterfacable, IInstanciateurMemoDebugger> {
 public:
  KZ_CLASSE(TInstanciateurMemoDebugger, TObjetInterfacable)
  TInstanciateurMemoDebugger() : TImplemente(true) {}

  IPtr<IHTMLMemoDebug> CreerMemo(TComponent* AOwner) override;
};
