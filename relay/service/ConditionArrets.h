#pragma once

// The tests that may refuse to take the relay's client communication out of service while users
// work.

#include "CommunProduits/Communication/Connecteurs/ContexteDepublication.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"

// Whether a user works in exclusive mode.
class ISourceModeExclusif : public IInterface {
 public:
  static constexpr TGUID IID{"{6F3B0E52-41A8-4C7B-9D2E-0C5A8E7B1F34}"};
  using Parent = IInterface;

  virtual bool UtilisateurEnModeExclusif() = 0;
};

class IExtensionConditionArrets : public IInterface {
 public:
  static constexpr TGUID IID{"{14C13506-6454-46C6-B3DC-443D7EC4C1D8}"};
  using Parent = IInterface;

  // Raises EErreurArretMiseEnServiceClientsConnectes (a subclass) when clients are connected.
  virtual void ControlerClients() = 0;
  // Raises EErreurArretMiseEnServiceClientEnModeExclusif when a user works in exclusive mode.
  virtual void ControlerModeExclusif(const TypeContexteDepublication& AContexte) = 0;
};

class TExtensionConditionArretsServeur
    : public TImplemente<TObjetInterfacable, IExtensionConditionArrets> {
 public:
  KZ_CLASSE(TExtensionConditionArretsServeur, TObjetInterfacable)
  // AModeExclusif may be null: nobody is ever in exclusive mode then.
  TExtensionConditionArretsServeur(IPtr<ISourceModeExclusif> AModeExclusif,
                                   IPtr<IGestionSessionsUtilisateurs> ASessions)
      : TImplemente(true),
        FModeExclusif(std::move(AModeExclusif)),
        FSessions(std::move(ASessions)) {}

  void ControlerModeExclusif(const TypeContexteDepublication& AContexte) override;

 protected:
  IGestionSessionsUtilisateurs& Sessions() const { return *FSessions; }

 private:
  const IPtr<ISourceModeExclusif> FModeExclusif;
  const IPtr<IGestionSessionsUtilisateurs> FSessions;
};

// The relay's rule: heavy clients, HTTP servers and relays block the stop, raising
// EErreurArretMiseEnServiceClientsConnectesBrx with the counts; web services, data-exchange clients
// and servers do not.
void ControlerDecompteClientsVevezo(const TypeDecompteSessions& ADecompte);

class TExtensionConditionArretsVevezo final : public TExtensionConditionArretsServeur {
 public:
  KZ_CLASSE(TExtensionConditionArretsVevezo, TExtensionConditionArretsServeur)
  using TExtensionConditionArretsServeur::TExtensionConditionArretsServeur;

  void ControlerClients() override;
};
