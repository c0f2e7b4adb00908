#pragma once

// A proxy, or any serialisable object, written as a peer receives it, and a proxy read back from
// such bytes.

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Serialisation/BinaryFormatter.h"

namespace ServicesEssai {

inline TBytes EcrireObjet(IInterface* AObjet,
                          TypeClasseFormatSerialisation AFormat = TFSTout::Classe()) {
  TPossede<TBinaryFormatter> ecrivain(Creer<TBinaryFormatter>(TEncodage::UTF8()));
  IBinaryFormatter& formateur = *ecrivain;
  AFormat->Serialiser(AObjet, formateur);
  return static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
}

inline IPtr<TProxyGeneriqueServiceInvocable> LireProxy(const TBytes& AOctets) {
  IPtr<TProxyGeneriqueServiceInvocable> proxy(
      Creer<TProxyGeneriqueServiceInvocable>(TCreationVirtuelle{true}));
  TPossede<TBinaryFormatter> lecteur(
      Creer<TBinaryFormatter>(TEncodage::UTF8(), new TFluxMemoire(AOctets), true));
  IBinaryFormatter& formateur = *lecteur;
  TFSTout::Classe()->Deserialiser(proxy->CommeInterface(), formateur);
  return proxy;
}

}  // namespace ServicesEssai
