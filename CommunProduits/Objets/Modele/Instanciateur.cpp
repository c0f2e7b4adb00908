#include "CommunProduits/Objets/Modele/Instanciateur.h"

IPtr<IInterface> TCustomInstanciateur::InstancierInterface() {
  TObject* objet = Instancier();
  void* interface = nullptr;
  if (!objet || !objet->GetInterface(IInterface::IID, &interface)) return nullptr;
  return IPtr<IInterface>::Adopter(static_cast<IInterface*>(interface));
}
