#include "CommunProduits/Objets/Modele/ObjetInterfacableExtensible.h"

namespace {

// Holds one delegated interface; its end detaches the delegate from the extensible object.
class TAccesseurInterfaceDeleguee
    : public TImplemente<TObjetInterfacable, IAccesseurInterfaceDeleguee> {
 public:
  KZ_CLASSE(TAccesseurInterfaceDeleguee, TObjetInterfacable)

  TAccesseurInterfaceDeleguee(IInterface* AInterfaceDeleguee, IAvecConteneur* ADelegue)
      : TImplemente(true), FInterfaceDeleguee(AInterfaceDeleguee), FDelegue(ADelegue) {}

  IPtr<IInterface> GetInterfaceDeleguee() override { return IPtr<IInterface>(FInterfaceDeleguee); }

 protected:
  ~TAccesseurInterfaceDeleguee() override {
    // The temporary reference counts on the container as well; after the detachment the delegate
    // counts for itself again, and dropping it frees a self-freeing delegate nobody else holds.
    IPtr<IAvecConteneur> delegue(FDelegue);
    delegue->SetConteneur(nullptr, false);
  }

 private:
  IInterface* FInterfaceDeleguee;  // not counted
  IAvecConteneur* FDelegue;        // not counted
};

}  // namespace

TObjetInterfacableExtensible::~TObjetInterfacableExtensible() { FInterfacesDeleguees.reset(); }

bool TObjetInterfacableExtensible::AjouterInterfaceDeleguee(const TGUID& AGuid,
                                                            IAvecConteneur* ADelegue) {
  void* interface = nullptr;
  if (!ADelegue || ADelegue->QueryInterface(AGuid, &interface) != S_OK) return false;
  const IPtr<IInterface> temporaire =
      IPtr<IInterface>::Adopter(static_cast<IInterface*>(interface));
  if (!FInterfacesDeleguees)
    FInterfacesDeleguees = std::make_unique<Delegations>();
  else if (FInterfacesDeleguees->contains(AGuid))
    return false;
  ADelegue->SetConteneur(CommeInterface(), true);
  FInterfacesDeleguees->emplace(
      AGuid, CreerReference<IAccesseurInterfaceDeleguee, TAccesseurInterfaceDeleguee>(
                 temporaire.get(), ADelegue));
  return true;
}

bool TObjetInterfacableExtensible::TrouverInterface(const TGUID& AIid, void** AObjet) {
  if (TImplemente::TrouverInterface(AIid, AObjet)) return true;
  if (!FInterfacesDeleguees) return false;
  auto it = FInterfacesDeleguees->find(AIid);
  if (it == FInterfacesDeleguees->end()) return false;
  *AObjet = it->second->GetInterfaceDeleguee().Detacher();
  return true;
}
