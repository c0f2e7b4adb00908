/*
 * Ties a queued processing to an entity it does not own: the constructor subscribes a small relay
 * to the entity's invoker of destruction notices, and the notice or the destructor, whichever
 * comes first, ends the subscription. After the notice GetEntite gives null and Etat answers 2.
 * The forced refresh builds on this: Etat decides when it may run, Executer refreshes and then
 * queues a new object for the next turn.
 */
#include "console/application/TraitementDiffereEntite.h"

#include <exception>

#include "CommunProduits/Objets/Temps/Horodatage.h"

class TTraitementDiffereAbonneEntiteAdministrable::TAbonne final
    : public TImplemente<TObjetInterfacable, IAbonneAvantDestructionEntiteAdministrable> {
 public:
  KZ_CLASSE(TAbonne, TObjetInterfacable)
  explicit TAbonne(TTraitementDiffereAbonneEntiteAdministrable& ATraitement)
      : TImplemente(true), FTraitement(&ATraitement) {}

  void AvantDestructionEntite(const IPtr<IInterface>& AEntite) override {
    if (FTraitement) FTraitement->AvantDestructionEntite(AEntite);
  }
  // The processing is gone; an invocation under way may still hold this object.
  void Oublier() { FTraitement = nullptr; }

 private:
  TTraitementDiffereAbonneEntiteAdministrable* FTraitement;
};

TTraitementDiffereAbonneEntiteAdministrable::TTraitementDiffereAbonneEntiteAdministrable(
    TEntiteAdministrable* AEntite)
    : FEntite(AEntite) {
  if (!FEntite) return;
  FAbonne = CreerReference<IAbonneAvantDestructionEntiteAdministrable, TAbonne>(*this);
  FEntite->GetInvocateurAvantDestruction()->Ajouter(FAbonne);
}

TTraitementDiffereAbonneEntiteAdministrable::~TTraitementDiffereAbonneEntiteAdministrable() {
  Desabonner();
}

void TTraitementDiffereAbonneEntiteAdministrable::Desabonner() {
  // Null without an entity or after a first call, so the destructor may follow the notice without
  // removing the relay twice.
  if (!FAbonne) return;
  static_cast<TAbonne*>(FAbonne.get())->Oublier();
  if (FEntite) FEntite->GetInvocateurAvantDestruction()->Retirer(FAbonne);
  FAbonne = nullptr;
}

void TTraitementDiffereAbonneEntiteAdministrable::AvantDestructionEntite(const IPtr<IInterface>&) {
  // FEntite is still needed to remove the subscription, so it is nulled only afterwards.
  Desabonner();
  FEntite = nullptr;
}

uint8_t TTraitementDiffereAbonneEntiteAdministrable::Etat(bool AArretEnCours) {
  if (!FEntite) return 2;
  return TTraitementDiffere::Etat(AArretEnCours);
}

TTraitementDiffereForcerActualisation::TTraitementDiffereForcerActualisation(
    TEntiteAdministrable& AEntite, bool APrioritaire, int64_t AJusqua, int64_t AIntervalle,
    int64_t AExecutionAuPlusTot)
    : TTraitementDiffereAbonneEntiteAdministrable(&AEntite),
      FService(AEntite.GetServiceActualisation()),
      FPrioritaire(APrioritaire),
      FJusqua(AJusqua),
      FIntervalle(AIntervalle),
      FExecutionAuPlusTot(AExecutionAuPlusTot) {
  FNom = u"TTraitementDiffereForcerActualisation";
}

uint8_t TTraitementDiffereForcerActualisation::Etat(bool AArretEnCours) {
  if (AArretEnCours || !GetEntite() || !FService->GetActif()) return 2;
  if (FExecutionAuPlusTot != 0 && MaintenantTick() < FExecutionAuPlusTot) return 1;
  return 0;
}

void TTraitementDiffereForcerActualisation::Executer() {
  TEntiteAdministrable* entite = GetEntite();
  if (!entite) return;
  // A refused entry skips the refresh but not the queueing below, so the repetition goes on.
  if (FService->EntrerNonReentrant()) {
    try {
      FService->Actualiser(FPrioritaire);
    } catch (const std::exception&) {
    }
    FService->SortirNonReentrant();
  }
  // A refresh may have destroyed the entity.
  entite = GetEntite();
  const int64_t maintenant = MaintenantTick();
  // The deadline is tested here, not in Etat. At tick 10000 with a deadline of 10300 and an
  // interval of 500, one more run is queued for 10500; it refreshes, then queues nothing since
  // 10500 >= 10300. A deadline of 0 gives a single refresh.
  if (!entite || FJusqua == 0 || maintenant >= FJusqua) return;
  if (const IPtr<IGestionTraitementDiffere>& gestion = entite->GetGestionTraitementDiffere())
    gestion->Ajouter(CreerReference<ITraitementDiffere, TTraitementDiffereForcerActualisation>(
                         *entite, FPrioritaire, FJusqua, FIntervalle, maintenant + FIntervalle),
                     true);
}
