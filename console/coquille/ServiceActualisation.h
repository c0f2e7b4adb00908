#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Execution/ServiceVesk.h"

// A page or a cache that brings itself up to date.
class IActualisable : public IInterface {
 public:
  static constexpr TGUID IID{"{4A9C3747-3532-4017-B1C4-A976183B9E78}"};
  using Parent = IInterface;

  virtual void Actualiser() = 0;
};

// The idle-time service that refreshes its registered objects once per period, its priority list
// first, and none while the focused combo box shows its list. An object's EAbort ends its list's
// walk; any other exception is swallowed.
//
// Lifetime: made with Creer by its owner, which lets go through Arreter, final. The lists hold
// counted references, and a pass keeps every object it may call counted until it returns (a
// removal during a pass keeps its reference until then), and the service too: an object may remove
// itself, or stop the service, from its own refresh; the lists are then emptied when the pass
// returns.
//
// Thread: main thread.
class TServiceVeskActualisation final : public TImplemente<TObjetInterfacable, IServiceVesk> {
 public:
  KZ_CLASSE(TServiceVeskActualisation, TObjetInterfacable)
  // Registered with the application services at idle time, inactive.
  explicit TServiceVeskActualisation(int32_t APeriodeSecondes);

  // Appended to the named list unless it holds the object already; both lists may hold it.
  void Ajouter(const IPtr<IActualisable>& AObjet, bool APrioritaire);
  void Enlever(IActualisable* AObjet, bool APrioritaire);
  // One pass, for an owner that forces one: it brackets the call with EntrerNonReentrant and
  // SortirNonReentrant and swallows what escapes.
  void Actualiser(bool AAvecPrioritaires);
  // Leaves the application services, releases every object and lets go of the owner's hold.
  void Arreter();

  bool GetActif() override { return FActif; }
  // A change makes the next run step refresh at once.
  void SetActif(bool AActif) override;
  bool Executer() override;
  bool EntrerNonReentrant() override;
  void SortirNonReentrant() override { --FCompteurReentrance; }

  int64_t GetPeriode() const { return FPeriode; }

 protected:
  ~TServiceVeskActualisation() override;

 private:
  using TListe = std::vector<IPtr<IActualisable>>;
  // A walk under way: its list and the position of the next object, which Enlever moves back.
  struct TParcours {
    const TListe* Liste;
    size_t Suivant;
  };

  TListe& ListeDe(bool APrioritaire) { return APrioritaire ? FPrioritaires : FOrdinaires; }
  void Parcourir(const TListe& AListe);
  void ArreterService();
  void ViderListes();

  bool FActif = false;
  int32_t FCompteurReentrance = 0;
  int64_t FPeriode;
  int64_t FProchainePasse = 0;  // tick; 0: the next run step refreshes
  TListe FPrioritaires;
  TListe FOrdinaires;
  std::vector<TParcours*> FParcours;
  TListe FRetiresPendantPasse;
  int32_t FPassesEnCours = 0;
  bool FEnregistre = false;
  bool FArrete = false;
};
