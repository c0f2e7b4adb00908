#include "CommunProduits/Objets/Modele/DictionnaireExtensions.h"

#include <vector>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"

KZ_CHAINE_RESSOURCE(DictionnaireExtensions, ExtensionNonRecensee, u"Extension non recensée %s");

void TDictionnaireExtensions::Vider() {
  // Releasing an extension may run code that looks at the dictionary: empty it first.
  auto extensions = std::move(FExtensions);
  FExtensions.clear();
}

void TDictionnaireExtensions::AjouterExtension(const TGUID& AGuid,
                                               const IPtr<IInterface>& AExtension) {
  if (!AExtension) return;
  if (!FExtensions.try_emplace(AGuid, AExtension).second)
    throw EListError(u"Doublons non autorisés");
}

void TDictionnaireExtensions::AjouterExtensions(std::span<const TGUID> AGuids,
                                                const IPtr<IInterface>& AExtension) {
  for (const TGUID& guid : AGuids) AjouterExtension(guid, AExtension);
}

void TDictionnaireExtensions::SupprimerExtensionsDe(IInterface* AExtension) {
  std::vector<TGUID> guids;
  for (const auto& [guid, extension] : FExtensions)
    if (extension.get() == AExtension) guids.push_back(guid);
  for (const TGUID& guid : guids) FExtensions.erase(guid);
}

void TDictionnaireExtensions::SupprimerExtension(const TGUID& AGuid) {
  auto it = FExtensions.find(AGuid);
  if (it == FExtensions.end()) return;
  // Held while removing: the entries may be the last references to it.
  const IPtr<IInterface> extension = it->second;
  SupprimerExtensionsDe(extension.get());
}

bool TDictionnaireExtensions::TryGetNonType(const TGUID& AGuid,
                                            IPtr<IInterface>& AExtension) const {
  AExtension = nullptr;
  auto it = FExtensions.find(AGuid);
  if (it == FExtensions.end()) return false;
  void* interface = nullptr;
  if (it->second->QueryInterface(AGuid, &interface) != S_OK) return false;
  AExtension = IPtr<IInterface>::Adopter(static_cast<IInterface*>(interface));
  return true;
}

IPtr<IInterface> TDictionnaireExtensions::GetNonType(const TGUID& AGuid, bool AAutoriserNil) const {
  IPtr<IInterface> extension;
  if (!TryGetNonType(AGuid, extension) && !AAutoriserNil)
    throw EExtensionNonSupportee_GraveNePasIgnorer(
        Format(ChargerChaine(DictionnaireExtensions_RS_ExtensionNonRecensee), {AGuid.Texte()}));
  return extension;
}
