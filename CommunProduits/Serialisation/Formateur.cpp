#include "CommunProduits/Serialisation/Formateur.h"

namespace {

IPtr<IInterface> InterfaceDe(TObject* AObjet) {
  void* interface = nullptr;
  if (!AObjet || !AObjet->GetInterface(IInterface::IID, &interface)) return nullptr;
  return IPtr<IInterface>::Adopter(static_cast<IInterface*>(interface));
}

}  // namespace

void TCustomFormatSerialisation::SerialiserObjet(TObject* AObjet, IFormatter& AFormateur) const {
  if (IPtr<IInterface> instance = InterfaceDe(AObjet)) Serialiser(instance.get(), AFormateur);
}

void TCustomFormatSerialisation::DeserialiserObjet(TObject* AObjet, IFormatter& AFormateur) const {
  if (IPtr<IInterface> instance = InterfaceDe(AObjet)) Deserialiser(instance.get(), AFormateur);
}
