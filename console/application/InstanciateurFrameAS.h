#pragma once

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "console/application/EntiteAdministrable.h"

// What builds one page of an entity in the console's page area. Main thread.
class IInstanciateurFrameAS : public IInterface {
 public:
  static constexpr TGUID IID{"{E5BA6A0D-FAAA-4ACC-86B6-2A635DC0B12F}"};
  using Parent = IInterface;

  // A new frame for the page, owned by AOwner (the main window); the caller parents and frees it.
  virtual TControl* CreerFrame(TComponent* AOwner) = 0;
};

// The base of the page factories: the entity whose page they build, held by plain reference
// since the entity outlives its pages and their factories.
class TInstanciateurFrameAS : public TImplemente<TObjetInterfacable, IInstanciateurFrameAS> {
 public:
  KZ_CLASSE(TInstanciateurFrameAS, TObjetInterfacable)
  explicit TInstanciateurFrameAS(TEntiteAdministrable& AEntite)
      : TImplemente(true), FEntite(AEntite) {}

  TEntiteAdministrable& GetEntite() const { return FEntite; }

 private:
  TEntiteAdministrable& FEntite;
};
