#pragma once

#include <span>
#include <unordered_map>

#include "CommunProduits/Objets/Modele/Interfaces.h"

KZ_DECLARER_EXCEPTION(EExtensionNonSupportee_GraveNePasIgnorer, Exception);

// Map from interface GUID to a registered object (an extension). Registrations hold counted
// references; one object may be registered under several GUIDs. Takes no lock.
class TDictionnaireExtensions {
 public:
  bool EstVide() const { return FExtensions.empty(); }
  void Vider();

  // Null is ignored; a GUID already registered raises EListError and changes nothing.
  void AjouterExtension(const TGUID& AGuid, const IPtr<IInterface>& AExtension);
  // In array order; a duplicate stops at that GUID, the earlier ones staying registered.
  void AjouterExtensions(std::span<const TGUID> AGuids, const IPtr<IInterface>& AExtension);
  // Removes every GUID registered with this very interface pointer.
  void SupprimerExtensionsDe(IInterface* AExtension);
  // Removes every GUID of the extension registered under AGuid; an unknown GUID does nothing.
  void SupprimerExtension(const TGUID& AGuid);

  bool Connait(const TGUID& AGuid) const { return FExtensions.contains(AGuid); }
  // The registered object's interface AGuid (an interface query); null when unregistered or not offered.
  bool TryGetNonType(const TGUID& AGuid, IPtr<IInterface>& AExtension) const;
  IPtr<IInterface> GetNonType(const TGUID& AGuid, bool AAutoriserNil) const;

  // Read-only walk: AVisiteur(guid, extension) for each registration, in no set order. The
  // dictionary must not change during the walk.
  template <class F>
  void Parcourir(F&& AVisiteur) const {
    for (const auto& [guid, extension] : FExtensions) AVisiteur(guid, extension);
  }

  template <Interface I>
  IPtr<I> Get(bool AAutoriserNil = false) const {
    return IPtr<I>::Adopter(static_cast<I*>(GetNonType(I::IID, AAutoriserNil).Detacher()));
  }
  template <Interface I>
  bool TryGet(IPtr<I>& AExtension) const {
    IPtr<IInterface> trouve;
    const bool resultat = TryGetNonType(I::IID, trouve);
    AExtension = IPtr<I>::Adopter(static_cast<I*>(trouve.Detacher()));
    return resultat;
  }

 private:
  std::unordered_map<TGUID, IPtr<IInterface>, HachageGuid> FExtensions;
};
