#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <thread>

#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Objets/Modele/DictionnaireExtensions.h"

// The process-wide extension dictionary, where each program registers its services at start-up.
// Thread: it belongs to the first thread that uses it (the main thread), for the life of the
// process; other threads receive what they need from that thread.
class TSingletonDictionnaireExtensions : public TClasseFinalisable {
 public:
  static TDictionnaireExtensions& GetDictionnaireExtensions();

  static bool Connait(const TGUID& AGuid) { return GetDictionnaireExtensions().Connait(AGuid); }
  static void AjouterExtension(const TGUID& AGuid, const IPtr<IInterface>& AExtension) {
    GetDictionnaireExtensions().AjouterExtension(AGuid, AExtension);
  }
  static void AjouterExtensions(std::span<const TGUID> AGuids, const IPtr<IInterface>& AExtension) {
    GetDictionnaireExtensions().AjouterExtensions(AGuids, AExtension);
  }
  static void SupprimerExtension(const TGUID& AGuid) {
    GetDictionnaireExtensions().SupprimerExtension(AGuid);
  }
  template <Interface I>
  static IPtr<I> Get(bool AAutoriserNil = false) {
    return GetDictionnaireExtensions().Get<I>(AAutoriserNil);
  }
  template <Interface I>
  static bool TryGet(IPtr<I>& AExtension) {
    return GetDictionnaireExtensions().TryGet<I>(AExtension);
  }

  static void Finaliser();

 private:
  static std::unique_ptr<TDictionnaireExtensions> FDictionnaire;
  static std::atomic<std::thread::id> FThread;
};

// The service registered under I's GUID: raises "Extension non recensée %s" when there is none,
// or gives null when AAutoriserNil.
template <Interface I>
IPtr<I> ServiceEnregistre(bool AAutoriserNil = false) {
  return TSingletonDictionnaireExtensions::Get<I>(AAutoriserNil);
}
