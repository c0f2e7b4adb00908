#pragma once

#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASAdministrationDistance.h"
#include "console/application/GestionServeurAdministre.h"

// A relay's remote-administration settings as last read (TCP on or off and its port, the address
// blocks allowed, the relay's last activation message), attached to its entity and read again at
// each priority refresh; a refresh that cannot reach the relay keeps the copy.
//
// Lifetime: AEntite is not counted: the entity owns its attached objects and outlives them.
// Thread: main thread.
class TGestionASAdministrationADistance final
    : public TImplemente<TObjetInterfacable, IActualisable> {
 public:
  KZ_CLASSE(TGestionASAdministrationADistance, TObjetInterfacable)
  explicit TGestionASAdministrationADistance(TGestionServeurAdministre& AEntite)
      : TImplemente(false), FEntite(AEntite) {}

  void Actualiser() override;

  const TypeParametresAdministrationDistance& GetParametresAdministration() const {
    return FParametresAdministration;
  }
  const TypeBlocsIp& GetBlocsIpAutorises() const { return FBlocsIpAutorises; }
  const String& GetMessage() const { return FMessage; }

 private:
  TGestionServeurAdministre& FEntite;
  TypeParametresAdministrationDistance FParametresAdministration;
  TypeBlocsIp FBlocsIpAutorises;
  String FMessage;
};
