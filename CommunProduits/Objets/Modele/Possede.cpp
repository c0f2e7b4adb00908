#include "CommunProduits/Objets/Modele/Possede.h"

namespace {

TObjetInterfacable* CommeInterfacable(TObject* AObjet) {
  return AObjet && AObjet->ClasseType().HeriteDe(TObjetInterfacable::Classe())
             ? static_cast<TObjetInterfacable*>(AObjet)
             : nullptr;
}

}  // namespace

TPossedeBase::TPossedeBase(TObject* AObjet) : FObjet(AObjet) {
  if (TObjetInterfacable* interfacable = CommeInterfacable(AObjet))
    FReference = IPtr<IInterface>(interfacable->CommeInterface());
}

TPossedeBase& TPossedeBase::operator=(TPossedeBase&& AAutre) noexcept {
  if (this != &AAutre) {
    Vider();
    FObjet = std::exchange(AAutre.FObjet, nullptr);
    FReference = std::move(AAutre.FReference);
  }
  return *this;
}

void TPossedeBase::Vider() noexcept {
  TObject* objet = std::exchange(FObjet, nullptr);
  if (!objet) return;
  if (FReference) {
    // Armed first, so that dropping the last reference frees it.
    static_cast<TObjetInterfacable*>(objet)->Liberer();
    FReference.Vider();
  } else {
    Detruire(objet);
  }
}
