#include "CommunProduits/Communication/Services/ServiceInvocable.h"

void TServiceInvocable::Publier(IPtr<IProxyServiceInvocable> AProxy) {
  assert(FListe && "a service publishes from DeclarerProxy only");
  AProxy->SetImplementation(IPtr<IInterface>(CommeInterface()));
  FListe->AjouterProxy(std::move(AProxy));
}
