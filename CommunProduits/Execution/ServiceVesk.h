#pragma once

#include <cstdint>

#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// Application services: small objects that the main loop or the waits call again and again on
// the main thread (see TServicesApplication).

enum TypeDeclenchementServiceVesk : uint8_t {
  dsiBouclePrincApp,  // called from the GUI main loop
  dsiIdle,            // called at idle time
};

enum TypePrioriteServiceVesk : uint8_t { psiEnPremier, psiIndifferent, psiEnDernier };

class IServiceVesk : public IInterface {
 public:
  static constexpr TGUID IID{"{1C4FC6CA-13B2-43DA-896D-A8534D13CB79}"};
  using Parent = IInterface;

  // Only active services take part in invocations.
  virtual bool GetActif() = 0;
  virtual void SetActif(bool AActif) = 0;
  // One run of the work. True: nothing more to do for now (the loop may sleep); False: call again
  // without sleeping.
  virtual bool Executer() = 0;
  // False when a run of this service is already under way further up the stack.
  virtual bool EntrerNonReentrant() = 0;
  // Once after each successful EntrerNonReentrant.
  virtual void SortirNonReentrant() = 0;
};

// Base of services that refuse to run again while they run; constructed as TObjetInterfacable.
//
// A descendant that also implements an interface derived from IServiceVesk holds IServiceVesk
// twice: it forwards GetActif, SetActif, EntrerNonReentrant and SortirNonReentrant to this class
// so that both views share one state, and always registers and removes itself through one view.
class TServiceVeskNonReentrant : public TImplemente<TObjetInterfacable, IServiceVesk> {
 public:
  KZ_CLASSE(TServiceVeskNonReentrant, TObjetInterfacable)
  using TImplemente::TImplemente;

  bool GetActif() override { return FActif; }
  void SetActif(bool AActif) override { FActif = AActif; }
  bool EntrerNonReentrant() override;
  void SortirNonReentrant() override { --FCompteurReentrance; }

 private:
  bool FActif = false;
  int32_t FCompteurReentrance = 0;  // 1 while a run is under way
};
