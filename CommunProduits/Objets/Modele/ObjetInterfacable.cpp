#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

#include <cstdio>
#include <cstdlib>

#include "CommunProduits/Base/Format.h"

namespace {

void AbandonnerThreadProprietaire(const TObjetInterfacable& AObjet) {
  std::fprintf(stderr,
               "Erreur interne : objet de classe %s compté par un autre thread que le sien.\n",
               EnUtf8(AObjet.ClassName()).c_str());
  std::abort();
}

std::atomic<TEchecThreadProprietaire> GEchecThreadProprietaire{&AbandonnerThreadProprietaire};

}  // namespace

TEchecThreadProprietaire DefinirEchecThreadProprietaire(TEchecThreadProprietaire AEchec) {
  return GEchecThreadProprietaire.exchange(AEchec ? AEchec : &AbandonnerThreadProprietaire);
}

#ifndef NDEBUG
void TObjetInterfacable::VerifierThread() {
  const std::thread::id courant = std::this_thread::get_id();
  std::thread::id attendu{};
  if (FThreadProprietaire.compare_exchange_strong(attendu, courant, std::memory_order_relaxed) ||
      attendu == courant)
    return;
  GEchecThreadProprietaire.load()(*this);
}
#endif

TObjetInterfacable::TObjetInterfacable(bool ALibererAZero) : FLibererAZero(ALibererAZero) {}

TObjetInterfacable::~TObjetInterfacable() { FConteneur = nullptr; }

HRESULT TObjetInterfacable::QueryInterface(const TGUID& AIid, void** AObjet) {
  if (FDelegerQueryInterface && FConteneur) return FConteneur->QueryInterface(AIid, AObjet);
  void* trouve = nullptr;
  if (!TrouverInterface(AIid, &trouve)) return E_NOINTERFACE;
  *AObjet = trouve;
  return S_OK;
}

bool TObjetInterfacable::TrouverInterface(const TGUID& AIid, void** AObjet) {
  *AObjet = nullptr;
  return ChercherDans<IAvecConteneur>(this, AIid, AObjet);
}

int32_t TObjetInterfacable::_AddRef() {
  VerifierThread();
  return AjouterReference();
}

int32_t TObjetInterfacable::_Release() {
  VerifierThread();
  return RetirerReference();
}

int32_t TObjetInterfacable::AjouterReference() {
  ++FCompteurReferences;
  if (FConteneur) return FConteneur->_AddRef();
  return FCompteurReferences;
}

int32_t TObjetInterfacable::RetirerReference() {
  const int32_t compteur = --FCompteurReferences;
  if (FConteneur) return FConteneur->_Release();
  return ApresRelease(compteur);
}

int32_t TObjetInterfacable::ApresRelease(int32_t ACompteur) {
  if (ACompteur == 0 && FLibererAZero && FConstruit) Detruire(this);
  return ACompteur;
}

int32_t TObjetInterfacableAtomique::_AddRef() {
  if (CompteDelegue()) return AjouterReference();
  return std::atomic_ref(FCompteurReferences).fetch_add(1) + 1;
}

int32_t TObjetInterfacableAtomique::_Release() {
  if (CompteDelegue()) return RetirerReference();
  return ApresRelease(std::atomic_ref(FCompteurReferences).fetch_sub(1) - 1);
}

IPtr<IInterface> TObjetInterfacable::GetConteneur() { return IPtr<IInterface>(FConteneur); }

void TObjetInterfacable::SetConteneur(IInterface* AConteneur, bool ADelegerQueryInterface) {
  IInterface* nouveau = AConteneur;
  if (nouveau != FConteneur) {
    // The container's count must always include the references held on the part.
    if (nouveau)
      for (int32_t i = 0; i < FCompteurReferences; ++i) nouveau->_AddRef();
    if (FConteneur)
      for (int32_t i = 0; i < FCompteurReferences; ++i) FConteneur->_Release();
    FConteneur = nouveau;
  }
  FDelegerQueryInterface = ADelegerQueryInterface;
}

void TObjetInterfacable::Liberer() {
  if (FEnDestruction) return;
  if (FConstruit && !FConteneur && FCompteurReferences == 0)
    Detruire(this);
  else
    FLibererAZero = true;
}

void TObjetInterfacable::AvantDestruction() {
  if (FEnDestruction)
    throw Exception(
        Format(u"Erreur interne : double destruction d'un objet de classe %s.", {ClassName()}));
  FEnDestruction = true;
  FLibererAZero = false;
  if (FCompteurReferences != 0)
    throw Exception(
        Format(u"Erreur interne : tentative de destruction d'un objet de classe %s référencé comme "
               u"interface.",
               {ClassName()}));
}
