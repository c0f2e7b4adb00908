/*
 * Carries what administered entities share: their attached objects, their refreshing, their pages
 * and their end. An object attached through EnregistrerObjet can also enter the refresh service,
 * while a forced refresh is queued instead of running inside the call. Construction finishes in
 * AfterConstruction, and TerminerEntite takes the members apart in a fixed order before the
 * destructor runs.
 */
#include "console/application/EntiteAdministrable.h"

#include <utility>

#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"
#include "console/application/TraitementDiffereEntite.h"

TEntiteAdministrable::TEntiteAdministrable(
    IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
    IPtr<IGestionTraitementDiffere> AGestionTraitementDiffere, StringView ANomIcone,
    StringView ANomIconeGrande)
    : TImplemente(true),
      FGestionTraitementDiffere(std::move(AGestionTraitementDiffere)),
      FVerrouillage(std::move(AVerrouillage)),
      FNomIcone(ANomIcone),
      FNomIconeGrande(ANomIconeGrande),
      FObjets(std::make_unique<TDictionnaireObjetParClasse>(false)),
      FServiceActualisation(Creer<TServiceVeskActualisation>(kPeriodeActualisationSecondes)),
      FInvocateurDemandesAction(InstancierInvocateurMultiple(
          EntreeServiceInvocable<IAbonneDemandeActionSurEntiteAdministrable>(), geiPoursuivre)),
      FInvocateurAvantDestruction(InstancierInvocateurMultiple(
          EntreeServiceInvocable<IAbonneAvantDestructionEntiteAdministrable>(), geiPoursuivre)) {}

// Without its end step only when a derived constructor raised.
TEntiteAdministrable::~TEntiteAdministrable() {
  // Null once TerminerEntite has run, so the service is not stopped twice.
  if (FServiceActualisation) FServiceActualisation->Arreter();
}

// CreerCollectionAffichage is pure virtual in this class, so the base constructor could not call
// it.
void TEntiteAdministrable::AfterConstruction() { FCollectionAffichage = CreerCollectionAffichage(); }

void TEntiteAdministrable::AvantDestruction() {
  TObjetInterfacable::AvantDestruction();
  TerminerEntite();
}

void TEntiteAdministrable::TerminerEntite() {
  FCollectionAffichage.reset();
  // Counted by the call only: the entity is past its last reference.
  FInvocateurAvantDestruction
      ->GetInvocateurDe<IAbonneAvantDestructionEntiteAdministrable>()
      ->AvantDestructionEntite(IPtr<IInterface>(CommeInterface()));
  // The field is cleared before Arreter runs. AjouterActualisable, EnleverActualisable and
  // SetActualisationActive use it without a test, so they must not be called from here on.
  if (FServiceActualisation) std::exchange(FServiceActualisation, nullptr)->Arreter();
  // Freed after the stop, because attached objects may also be registered for refreshing.
  FObjets.reset();
}

IPtr<TServiceVeskActualisation> TEntiteAdministrable::GetServiceActualisation() const {
  return ReferenceVers<TServiceVeskActualisation>(FServiceActualisation);
}

String TEntiteAdministrable::GetInfoBulle() {
  if (FDescriptif.empty()) return FNom;
  return FNom + u"\r\n\r\n" + FDescriptif;
}

String TEntiteAdministrable::GetLibelle() {
  // The base constructor leaves FInformationApplication null: a derived class must set it before
  // this is called.
  return FInformationApplication->NomEtVersion(4, kOptionNomLibelleGenre);
}

void TEntiteAdministrable::Actualiser() { ForcerActualisation(true, 0, 0); }

void TEntiteAdministrable::EnregistrerObjet(const TClasse& AClasse, TObject* AObjet,
                                            bool AActualiser, bool APrioritaire,
                                            bool ATenirObjet) {
  // Comes first so that a class registered twice raises before the object reaches the refresh
  // service.
  FObjets->EnregistrerObjet(AClasse, AObjet, ATenirObjet);
  if (!AActualiser || !AObjet) return;
  void* actualisable = nullptr;
  // An object without IActualisable stays attached and is simply not refreshed, even when
  // AActualiser is true.
  if (AObjet->GetInterface(IActualisable::IID, &actualisable))
    AjouterActualisable(IPtr<IActualisable>::Adopter(static_cast<IActualisable*>(actualisable)),
                        APrioritaire);
}

void TEntiteAdministrable::AjouterActualisable(const IPtr<IActualisable>& AObjet,
                                               bool APrioritaire) {
  FServiceActualisation->Ajouter(AObjet, APrioritaire);
}

void TEntiteAdministrable::EnleverActualisable(IActualisable* AObjet, bool APrioritaire) {
  FServiceActualisation->Enlever(AObjet, APrioritaire);
}

void TEntiteAdministrable::SetActualisationActive(bool AActive) {
  FServiceActualisation->SetActif(AActive);
}

void TEntiteAdministrable::ForcerActualisation(bool APrioritaire, int64_t AJusqua,
                                               int64_t AIntervalle) {
  // The constructor accepts a null queue; the request is then dropped without an error.
  if (!FGestionTraitementDiffere) return;
  FGestionTraitementDiffere->Ajouter(
      CreerReference<ITraitementDiffere, TTraitementDiffereForcerActualisation>(
          *this, APrioritaire, AJusqua, AIntervalle, int64_t{0}),
      true);
}

void TEntiteAdministrable::ForcerActualisationPendant(int64_t ADuree, int64_t AIntervalle) {
  // AJusqua is an absolute tick, not a duration: called at tick 50000 with ADuree 3000 and
  // AIntervalle 500, it repeats every 500 ms while the tick is below 53000.
  ForcerActualisation(true, MaintenantTick() + ADuree, AIntervalle);
}
