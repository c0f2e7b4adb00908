#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"

#include <mutex>
#include <unordered_map>

namespace {

std::mutex& Verrou() {
  static std::mutex verrou;
  return verrou;
}

std::unordered_map<TGUID, TEntreeServiceInvocable, HachageGuid>& Entrees() {
  static std::unordered_map<TGUID, TEntreeServiceInvocable, HachageGuid> entrees;
  return entrees;
}

}  // namespace

void TRegistreServicesInvocables::Enregistrer(const TEntreeServiceInvocable& AEntree) {
  std::lock_guard verrou(Verrou());
  Entrees()[AEntree.Guid()] = AEntree;
}

void TRegistreServicesInvocables::Retirer(const TGUID& AGuid) {
  std::lock_guard verrou(Verrou());
  Entrees().erase(AGuid);
}

std::optional<TEntreeServiceInvocable> TRegistreServicesInvocables::Chercher(const TGUID& AGuid) {
  std::lock_guard verrou(Verrou());
  auto it = Entrees().find(AGuid);
  if (it == Entrees().end()) return std::nullopt;
  return it->second;
}

TCibleAppel CibleAppel(const TEntreeServiceInvocable& AEntree, IInterface* AImplementation) {
  TCibleAppel cible{AEntree.Executer, nullptr};
  void* interface = nullptr;
  // Every interface pointer is also its IInterface at the same address.
  if (AImplementation && AImplementation->QueryInterface(AEntree.Guid(), &interface) == S_OK)
    cible.Interface = IPtr<IInterface>::Adopter(static_cast<IInterface*>(interface));
  return cible;
}
