#pragma once

#include <optional>

#include "CommunProduits/Serialisation/Descriptions/DeclarationService.h"

// What the program knows of one declared interface: the data of its local description, a maker of
// its generated proxy, and its dispatcher.
struct TEntreeServiceInvocable {
  const TDeclarationService* Declaration = nullptr;
  // A generated proxy whose calls go to AAppelant, owned by the caller; raw, since its owner may
  // hand its count over to an aggregate (SetConteneur) before freeing it with Liberer.
  TObjetInterfacable* (*CreerProxy)(IAppelantMethodes& AAppelant) = nullptr;
  TypeExecuteurMethodes Executer = nullptr;

  const TGUID& Guid() const { return Declaration->Guid; }
};

template <class I>
TEntreeServiceInvocable EntreeServiceInvocable() {
  return {&KzDeclarationDe<I>::Declaration(),
          [](IAppelantMethodes& AAppelant) -> TObjetInterfacable* {
            return Creer<TProxyGenere<I>>(AAppelant);
          },
          &KzDeclarationDe<I>::Executer};
}

// The process-wide registry of declared interfaces by GUID. Each unit registers its declarations
// explicitly at start-up, in its module's order, and removes them at the end; the remote-call
// layer looks up the GUIDs its peers name. Thread: any (one lock).
class TRegistreServicesInvocables {
 public:
  TRegistreServicesInvocables() = delete;

  // Replaces an entry of the same GUID.
  static void Enregistrer(const TEntreeServiceInvocable& AEntree);
  template <class I>
  static void Enregistrer() {
    Enregistrer(EntreeServiceInvocable<I>());
  }
  static void Retirer(const TGUID& AGuid);
  static std::optional<TEntreeServiceInvocable> Chercher(const TGUID& AGuid);
};

// What the serving side calls: a dispatcher and the implementation's interface of the service's
// GUID.
struct TCibleAppel {
  TypeExecuteurMethodes Executer = nullptr;
  IPtr<IInterface> Interface;  // null when the implementation does not offer the GUID
};

TCibleAppel CibleAppel(const TEntreeServiceInvocable& AEntree, IInterface* AImplementation);
