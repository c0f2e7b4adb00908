#include "CommunProduits/Communication/Services/ConcentrateurDInterface.h"

#include "CommunProduits/Serialisation/Descriptions/Marshalling.h"

TConcentrateurDInterface::~TConcentrateurDInterface() {
  if (FGeneree) {
    // Every reference to it counted on the container, which is being destroyed: none is left.
    FGeneree->SetConteneur(nullptr, false);
    FGeneree->Liberer();
  }
}

void TConcentrateurDInterface::GenererInterface(const TEntreeServiceInvocable& AEntree,
                                                IPtr<IInfoServiceInvocable> AInfo) {
  assert(!FGeneree && AInfo);
  FInfo = std::move(AInfo);
  FExecuter = AEntree.Executer;
  FGeneree = AEntree.CreerProxy(*this);
  FGeneree->SetConteneur(&FConteneur, true);
}

bool TConcentrateurDInterface::ChercherInterfaceGeneree(const TGUID& AIid, void** AObjet) {
  // Its own lookup: its QueryInterface goes back to the container.
  return FGeneree && FGeneree->GetInterface(AIid, AObjet);
}

void TConcentrateurDInterface::AppelerMethode(IInterface* ACible, int32_t ANumero,
                                              void* const* AArguments) {
  assert(FInfo && ACible);
  MethodeAppelee(*FInfo, ANumero);
  FExecuter(ACible, ANumero, AArguments);
}
