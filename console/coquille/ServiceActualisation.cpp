/*
 * Refreshes registered objects from the application's idle steps: Executer decides by the clock
 * when a pass is due, and Actualiser walks the priority list, then the ordinary one, through
 * Parcourir. Objects may remove themselves or stop the service from their own refresh, so each
 * walk is recorded in FParcours for Enlever to correct, and FPassesEnCours puts off the release of
 * removed objects until the outermost pass ends. Stopping clears FActif, which ends the walks.
 */
#include "console/coquille/ServiceActualisation.h"

#include <algorithm>

#include "CommunProduits/Affichage/Plateforme/BoitesCombinees.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

namespace {

bool ListeComboOuverte() {
  const auto* combo = dynamic_cast<const TCustomComboBox*>(Screen()->GetActiveControl());
  return combo && combo->GetDroppedDown();
}

}  // namespace

// Widened before the product: 3,000,000 seconds give 3,000,000,000, more than 32 bits hold.
TServiceVeskActualisation::TServiceVeskActualisation(int32_t APeriodeSecondes)
    : TImplemente(false), FPeriode(int64_t{APeriodeSecondes} * 1000) {
  TServicesApplication::Ajouter(ReferenceVers<IServiceVesk>(this), dsiIdle, psiIndifferent, false);
  FEnregistre = true;
}

TServiceVeskActualisation::~TServiceVeskActualisation() { ArreterService(); }

void TServiceVeskActualisation::Ajouter(const IPtr<IActualisable>& AObjet, bool APrioritaire) {
  TListe& liste = ListeDe(APrioritaire);
  if (!AObjet || FArrete || std::ranges::find(liste, AObjet) != liste.end()) return;
  liste.push_back(AObjet);
}

void TServiceVeskActualisation::Enlever(IActualisable* AObjet, bool APrioritaire) {
  TListe& liste = ListeDe(APrioritaire);
  const auto it = std::ranges::find(liste, AObjet, &IPtr<IActualisable>::get);
  if (it == liste.end()) return;
  const auto position = static_cast<size_t>(it - liste.begin());
  // Suivant is the next index, so it drops only for a removal before it: with Suivant 3, removing
  // position 1, or the running object at 2, gives 2 and no object is skipped.
  for (TParcours* parcours : FParcours)
    if (parcours->Liste == &liste && parcours->Suivant > position) --parcours->Suivant;
  // Released last, or once the pass returns when one runs: the object's end may come back here,
  // and an object that removes itself is still in its own call.
  IPtr<IActualisable> retire = std::move(*it);
  liste.erase(it);
  if (FPassesEnCours > 0) FRetiresPendantPasse.push_back(std::move(retire));
}

void TServiceVeskActualisation::Actualiser(bool AAvecPrioritaires) {
  if (ListeComboOuverte()) return;
  // An object that stops the service from its refresh lets it go only when the pass returns.
  const IPtr<IServiceVesk> garde = ReferenceVers<IServiceVesk>(this);
  struct TPasse {
    TServiceVeskActualisation& Service;
    explicit TPasse(TServiceVeskActualisation& AService) : Service(AService) {
      ++Service.FPassesEnCours;
    }
    // Nested passes only count down; the outermost one releases. It ends before garde lets go, so
    // the service is still alive here.
    ~TPasse() {
      if (--Service.FPassesEnCours > 0) return;
      const TListe retires = std::move(Service.FRetiresPendantPasse);
      Service.FRetiresPendantPasse.clear();
      if (Service.FArrete) Service.ViderListes();
    }
  } passe(*this);
  if (AAvecPrioritaires) Parcourir(FPrioritaires);
  Parcourir(FOrdinaires);
}

void TServiceVeskActualisation::Parcourir(const TListe& AListe) {
  TParcours parcours{&AListe, 0};
  FParcours.push_back(&parcours);
  struct TFin {
    std::vector<TParcours*>& Parcours;
    ~TFin() { Parcours.pop_back(); }
  } fin{FParcours};
  // The size is read again each turn, so an object added during the walk is reached by it.
  while (FActif && parcours.Suivant < AListe.size()) {
    // Counted until the pass returns, by its list or, once removed, by the removals kept.
    IActualisable* objet = AListe[parcours.Suivant++].get();
    try {
      objet->Actualiser();
    } catch (const EAbort&) {
      return;
    } catch (const std::exception&) {
    }
  }
}

void TServiceVeskActualisation::Arreter() {
  ArreterService();
  Liberer();
}

void TServiceVeskActualisation::ArreterService() {
  FActif = false;
  FArrete = true;
  // Arreter and then the destructor both come here; the flag lets only the first leave the
  // application services.
  if (FEnregistre) {
    FEnregistre = false;
    TServicesApplication::Enlever(this);
  }
  if (FPassesEnCours == 0) ViderListes();
}

void TServiceVeskActualisation::ViderListes() {
  // Moved out first: an object released here may call Enlever.
  TListe prioritaires = std::move(FPrioritaires);
  TListe ordinaires = std::move(FOrdinaires);
  FPrioritaires.clear();
  FOrdinaires.clear();
}

void TServiceVeskActualisation::SetActif(bool AActif) {
  if (AActif == FActif) return;
  FActif = AActif;
  FProchainePasse = 0;
}

bool TServiceVeskActualisation::Executer() {
  const int64_t maintenant = MaintenantTick();
  if (FProchainePasse == 0 || maintenant >= FProchainePasse) {
    // Set before the pass, so a SetActif change made during it can still put 0 back. A pass
    // skipped for an open combo list also waits the full period.
    FProchainePasse = maintenant + FPeriode;
    Actualiser(true);
  }
  return true;
}

// A refused caller must not call SortirNonReentrant: its decrement would open the guard held by
// another.
bool TServiceVeskActualisation::EntrerNonReentrant() {
  if (FCompteurReentrance != 0) return false;
  FCompteurReentrance = 1;
  return true;
}
