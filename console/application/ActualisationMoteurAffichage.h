#pragma once

#include "console/application/EntiteAdministrable.h"

// Attached to every managed server, refreshed with the ordinary list: while the entity is the
// active one, its pages are evaluated again and, when that changed them, its tab control lays its
// tabs out again. Owned by the entity's attached objects, never freed at its last release.
//
// Thread: main thread.
class TGestionActualisationMoteurAffichage final
    : public TImplemente<TObjetInterfacable, IActualisable> {
 public:
  KZ_CLASSE(TGestionActualisationMoteurAffichage, TObjetInterfacable)
  explicit TGestionActualisationMoteurAffichage(TEntiteAdministrable& AEntite)
      : TImplemente(false), FEntite(AEntite) {}
  // A new one registered on AEntite, which owns it from then on.
  static void Attacher(TEntiteAdministrable& AEntite);

  void Actualiser() override;

 private:
  TEntiteAdministrable& FEntite;
};
