/*
 * Applies the lock to the managed-server entities, which hold the state themselves, so one server
 * can be locked while another is not. A subscriber to the manager records the active entity, which
 * EstVerrouille reads and a manual change modifies. The automatic lock and the countdown's test go
 * through Entites instead, which gathers every lockable entity from the manager.
 */
#include "console/coquille/VerrouillageAdminAS.h"

// Makes the manager's active entity the lock's; holds the lock without counting it, which
// unsubscribes it before it goes.
class TVerrouillageAdminAS::TAbonneGestionServeursAdministres final
    : public TImplemente<TObjetInterfacable, IAbonneGestionServeursAdministres> {
 public:
  KZ_CLASSE(TAbonneGestionServeursAdministres, TObjetInterfacable)
  explicit TAbonneGestionServeursAdministres(TVerrouillageAdminAS& AVerrouillage)
      : TImplemente(true), FVerrouillage(AVerrouillage) {}

  // Additions and removals need no action: Entites reads the manager's list afresh on each call.
  void SurAjoutServeur(const IPtr<IInterface>&) override {}
  void SurSuppressionServeur(const IPtr<IInterface>&) override {}
  void SurChangementServeurActif(const IPtr<IInterface>& AEntite) override {
    FVerrouillage.FEntiteActive = AEntite;
  }

 private:
  TVerrouillageAdminAS& FVerrouillage;
};

TVerrouillageAdminAS::TVerrouillageAdminAS(IPtr<IGestionServeursAdministres> AGestion,
                                           IPtr<IPersistanceParametresApplicatif> AParametres,
                                           IPtr<IControleurActiviteUtilisateur> AControleur)
    : TImplemente(std::move(AParametres), std::move(AControleur)), FGestion(std::move(AGestion)) {
  if (!FGestion) return;
  FAbonne =
      CreerReference<IAbonneGestionServeursAdministres, TAbonneGestionServeursAdministres>(*this);
  FGestion->GetInvocateurAbonnes()->Ajouter(FAbonne);
}

// FAbonne is set only when there is a manager, so testing it covers FGestion too. A subscriber
// left in the manager's list would keep a reference to a destroyed lock.
TVerrouillageAdminAS::~TVerrouillageAdminAS() {
  if (FAbonne) FGestion->GetInvocateurAbonnes()->Retirer(FAbonne);
}

// No active entity, or one that can't be locked, reads as unlocked.
bool TVerrouillageAdminAS::EstVerrouille() {
  const IPtr<IEntiteVerrouillable> entite = As<IEntiteVerrouillable>(FEntiteActive);
  return entite && entite->EstVerrouille();
}

// Servers without IEntiteVerrouillable are left out, so they neither receive a lock nor keep the
// countdown running.
std::vector<IPtr<IEntiteVerrouillable>> TVerrouillageAdminAS::Entites() {
  std::vector<IPtr<IEntiteVerrouillable>> entites;
  if (!FGestion) return entites;
  for (const IPtr<IInterface>& serveur : FGestion->GetServeurs())
    if (IPtr<IEntiteVerrouillable> entite = As<IEntiteVerrouillable>(serveur))
      entites.push_back(std::move(entite));
  if (IPtr<IEntiteVerrouillable> distant =
          As<IEntiteVerrouillable>(FGestion->GetServeurADistanceLigneDeCommande()))
    entites.push_back(std::move(distant));
  return entites;
}

void TVerrouillageAdminAS::AppliquerVerrouillage(bool AVerrou, bool ATous) {
  // Without a manager there is no list to go through, so even a request for all falls back to the
  // active entity.
  if (ATous && FGestion) {
    for (const IPtr<IEntiteVerrouillable>& entite : Entites()) entite->SetVerrouille(AVerrou);
    return;
  }
  if (const IPtr<IEntiteVerrouillable> entite = As<IEntiteVerrouillable>(FEntiteActive))
    entite->SetVerrouille(AVerrou);
}

// One unlocked entity is enough to answer false. An empty list answers true, which stops the
// countdown when there is nothing to lock.
bool TVerrouillageAdminAS::TousVerrouilles() {
  for (const IPtr<IEntiteVerrouillable>& entite : Entites())
    if (!entite->EstVerrouille()) return false;
  return true;
}

// AEntite need not be the active entity: the listeners receive the state given to it, which can
// differ from what EstVerrouille returns.
void TVerrouillageAdminAS::VerrouillerServeur(const IPtr<IInterface>& AEntite, bool AVerrou) {
  if (const IPtr<IEntiteVerrouillable> entite = As<IEntiteVerrouillable>(AEntite))
    entite->SetVerrouille(AVerrou);
  try {
    ReevaluerDecompte();
  } catch (...) {
    Notifier(AVerrou);
    throw;
  }
  Notifier(AVerrou);
}

void TVerrouillageAdminAS::SurConnexionServeur(const IPtr<IInterface>& AEntite, bool AConnecte) {
  // A connection alone doesn't change the entity's lock and tells the listeners nothing.
  if (AConnecte)
    ReevaluerDecompte();
  else
    VerrouillerServeur(AEntite, true);
}
