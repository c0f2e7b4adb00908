#pragma once

#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// What a drag started in a tree view carries, in its drag object's extensions under this GUID for
// the life of the drag, so that other controls learn which node is dragged.
class ITreeviewDragInfo : public IInterface {
 public:
  static constexpr TGUID IID{"{0E1BC676-25DB-4DD0-9DC4-970FA468E1E6}"};
  using Parent = IInterface;

  // The dragged node as it was when the drag started.
  virtual TypeNodeInfo GetOriginNodeInfo() = 0;
};

class TTreeViewDragInfo final : public TImplemente<TObjetInterfacable, ITreeviewDragInfo> {
 public:
  explicit TTreeViewDragInfo(const TypeNodeInfo& AOrigine)
      : TImplemente(true), FOriginNodeInfo(AOrigine) {}

  TypeNodeInfo GetOriginNodeInfo() override { return FOriginNodeInfo; }

 private:
  TypeNodeInfo FOriginNodeInfo;
};
