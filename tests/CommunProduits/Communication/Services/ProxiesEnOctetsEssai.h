#pragma once

// A proxy, or any serialisable object, written as a peer receives it, and a proxy read back from
// such bytes.

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"

namespace ServicesEssai {

inline TBytes EcrireObjet(IInterface* AObjet,
                          TypeClasseFormatSerialisation AFormat = TFSTout::Classe()) {
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  IBinaryFormatter& formateur = *ecrivain;
  AFormat->Serialiser(AObjet, formateur);
  return static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
}

inline IPtr<TProxyGeneriqueServiceInvocable> LireProxy(const TBytes& AOctets) {
  auto proxy = CreerReference<TProxyGeneriqueServiceInvocable>(TCreationVirtuelle{true});
  auto lecteur =
      CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(AOctets));
  IBinaryFormatter& formateur = *lecteur;
  TFSTout::Classe()->Deserialiser(proxy->CommeInterface(), formateur);
  return proxy;
}

}  // namespace ServicesEssai
