#pragma once

#include "console/coquille/ServeursAdministres.h"
#include "console/coquille/VerrouillageAdmin.h"

// The console's lock over its managed-server entities: the lock state is theirs, and the lock
// follows the server active in the main window.
class IVerrouillageAdminAS : public IInterface {
 public:
  static constexpr TGUID IID{"{B3D1402D-C9BE-4E7F-8A4A-C35CD952F8C2}"};
  using Parent = IInterface;

  // The state given to that entity only; the countdown then runs while something is left
  // unlocked (a login unlocks through here); the listeners are told, also when that fails.
  virtual void VerrouillerServeur(const IPtr<IInterface>& AEntite, bool AVerrou) = 0;
  // An entity connected or disconnected: a disconnected one is locked; the countdown then runs
  // while something is left unlocked.
  virtual void SurConnexionServeur(const IPtr<IInterface>& AEntite, bool AConnecte) = 0;
};

// Registered by the console under IVerrouillageAdministrationAuthentification and
// IVerrouillageAdminAS. Without manager (null) only the active entity, when one is set, is
// locked.
//
// Thread: main thread.
class TVerrouillageAdminAS final
    : public TImplemente<TCustomVerrouillageAdmin, IVerrouillageAdminAS> {
 public:
  KZ_CLASSE(TVerrouillageAdminAS, TCustomVerrouillageAdmin)
  TVerrouillageAdminAS(IPtr<IGestionServeursAdministres> AGestion,
                       IPtr<IPersistanceParametresApplicatif> AParametres,
                       IPtr<IControleurActiviteUtilisateur> AControleur);

  bool EstVerrouille() override;
  void VerrouillerServeur(const IPtr<IInterface>& AEntite, bool AVerrou) override;
  void SurConnexionServeur(const IPtr<IInterface>& AEntite, bool AConnecte) override;

  // Null: none.
  const IPtr<IInterface>& GetEntiteActive() const { return FEntiteActive; }

 protected:
  ~TVerrouillageAdminAS() override;

  void AppliquerVerrouillage(bool AVerrou, bool ATous) override;
  bool TousVerrouilles() override;

 private:
  class TAbonneGestionServeursAdministres;

  // The entities of the manager's list, then the one administered at a distance.
  std::vector<IPtr<IEntiteVerrouillable>> Entites();

  IPtr<IGestionServeursAdministres> FGestion;
  // Counted: an entity the manager drops stays valid until another becomes active.
  IPtr<IInterface> FEntiteActive;
  IPtr<IAbonneGestionServeursAdministres> FAbonne;
};
