#pragma once

#include <cstdint>

#include "console/application/GestionServeurAdministreSignale.h"
#include "console/application/TraitementDiffereEntite.h"

// Keeps the console's user sessions on a relay in step with the logins: a session opened at each
// successful login, the relay told at a logout that comes from a lock, and the session completed
// by a silent login once the relay's user base is ready.
//
// Lifetime: owned by its entity (Creer, Detruire), which outlives it; never freed at its last
// release. It subscribes to the entity's login events while it lives.
// Thread: main thread.
class TGestionCreationSessionUtilisateur final
    : public TImplemente<TObjetInterfacable, IAbonneEvenementLoginServeurAdministre> {
 public:
  KZ_CLASSE(TGestionCreationSessionUtilisateur, TObjetInterfacable)
  explicit TGestionCreationSessionUtilisateur(TGestionServeurAdministreSignale& AEntite);
  ~TGestionCreationSessionUtilisateur() override;

  void SurMemorisationLogin(const TypeLoginOffusque&) override {}
  // Queues the session's completion while the entity is connected and unlocked.
  void SurServeurBaseUtilisateursPret() override;
  // A new current session of the entity's application for that user.
  void SurReussiteLogin(const TypeLoginOffusque& ALoginOffusque, const TGUID& AIdSession,
                        uint32_t AIdentUtilisateur) override;
  void SurDeLogin(bool ASurVerrouillage) override;

 private:
  TGestionServeurAdministreSignale& FEntite;
};

// Completes the user's session once the relay's user base is ready: a silent login with the
// credentials kept, whose success opens the session. Waits while the base is not ready yet or the
// relay cannot tell; dropped when the relay has no link to the base, when the application ends,
// or when its entity is gone.
class TTraitementDiffereCreerSessionComplete final
    : public TTraitementDiffereAbonneEntiteAdministrable {
 public:
  KZ_CLASSE(TTraitementDiffereCreerSessionComplete, TTraitementDiffereAbonneEntiteAdministrable)
  explicit TTraitementDiffereCreerSessionComplete(TGestionServeurAdministreSignale& AEntite);

  uint8_t Etat(bool AArretEnCours) override;
  void Executer() override;

 private:
  TGestionServeurAdministreSignale* Entite() const;
};
