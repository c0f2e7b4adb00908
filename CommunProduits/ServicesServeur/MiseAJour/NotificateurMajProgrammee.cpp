/*
 * Turns an hour of the day into a tick to wait for and, on idle passes, compares the time left
 * with the thresholds to warn the subscriber once per kind of notice. SetProchaineMaj stores the
 * schedule and AnnulerMaj ends it; both only change state, which Executer later turns into calls
 * on FAbonne. Executer and the query MajProgrammee share Restant and NatureDue, so the two judge
 * the time left alike.
 */
#include "CommunProduits/ServicesServeur/MiseAJour/NotificateurMajProgrammee.h"

#include <cassert>

#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

namespace {

constexpr int64_t kMsParJour = 86400000;
constexpr int64_t kMsParMinute = 60000;

}  // namespace

// The notifier's idle step; forgotten by the notifier that goes, since a pass under way may
// still hold it.
class TServiceVeskNotificateurMajProgrammee final : public TServiceVeskNonReentrant {
 public:
  KZ_CLASSE(TServiceVeskNotificateurMajProgrammee, TServiceVeskNonReentrant)

  explicit TServiceVeskNotificateurMajProgrammee(TNotificateurMajProgrammee* ANotificateur)
      : TServiceVeskNonReentrant(true), FNotificateur(ANotificateur) {}

  bool Executer() override {
    if (FNotificateur) FNotificateur->Executer();
    return true;
  }
  void Oublier() { FNotificateur = nullptr; }

 private:
  TNotificateurMajProgrammee* FNotificateur;
};

TNotificateurMajProgrammee::TNotificateurMajProgrammee(IPtr<IAbonneClientSvcMaj> AAbonne)
    : FAbonne(std::move(AAbonne)),
      FServiceVesk(CreerReference<TServiceVeskNotificateurMajProgrammee>(this)) {
  TServicesApplication::Ajouter(IPtr<IServiceVesk>(FServiceVesk.get()), dsiIdle, psiIndifferent,
                                true);
}

TNotificateurMajProgrammee::~TNotificateurMajProgrammee() {
  FServiceVesk->Oublier();
  FServiceVesk->SetActif(false);
  TServicesApplication::Enlever(FServiceVesk.get());
}

void TNotificateurMajProgrammee::SetProchaineMaj(TypeProduitMorvane AProduit,
                                                 TypeGenreApplicationVesk AGenreApp,
                                                 const TypeVersion& AVersion, int32_t AHeureMaj) {
  assert(EstThreadPrincipal());
  // Taken before the early return, so a new version at an unchanged hour appears in the next
  // notice without repeating those already given.
  FVersion = AVersion;
  if (AHeureMaj == FHeureMaj) return;
  AnnulerMaj();
  FProduit = AProduit;
  FGenreApp = AGenreApp;
  FHeureMaj = AHeureMaj;

  // In local calendar terms, so that 01:00 stays 01:00 across a change of offset.
  const int64_t maintenant = UTCMsEnHeureLocale(Horloge().UTCMs());
  const int64_t minuit = maintenant - maintenant % kMsParJour;
  // At 23:30 with AHeureMaj 60, cible is first 01:00 of the same day, already past, so a day is
  // added: 01:00 tomorrow. At exactly 01:00 the >= also moves it on a day.
  int64_t cible = minuit + static_cast<int64_t>(AHeureMaj) * kMsParMinute;
  if (maintenant >= cible) cible += kMsParJour;
  FTickcountProchaineMaj = UTCMsEnTick(HeureLocaleEnUTCMs(cible));
}

void TNotificateurMajProgrammee::AnnulerMaj() {
  FHeureMaj = -1;
  for (bool& notifie : FNotifieDeMajProgrammee)
    if (notifie) {
      notifie = false;
      // A cancellation is announced only if a notice was given; a schedule the subscriber never
      // heard of ends in silence.
      FNotifierMajAnnulee = true;
    }
}

bool TNotificateurMajProgrammee::MajProgrammee(TypeProduitMorvane& AProduit,
                                               TypeGenreApplicationVesk& AGenreApp,
                                               TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                                               TypeNatureDelaiAvantMaj& ANatureDelai) const {
  AVersion = TypeVersion();
  if (FHeureMaj == -1) return false;
  const int64_t restant = Restant();
  if (restant <= -kDelaiExpirationMs || !NatureDue(restant, ANatureDelai)) return false;
  AProduit = FProduit;
  AGenreApp = FGenreApp;
  AVersion = FVersion;
  // The division truncates towards zero: 299,999 ms gives 299, and -1,500 ms gives -1.
  ANbSecondesAvantMaj = static_cast<int32_t>(restant / 1000);
  return true;
}

void TNotificateurMajProgrammee::Executer() {
  if (FHeureMaj != -1) {
    const int64_t restant = Restant();
    TypeNatureDelaiAvantMaj nature;
    if (restant <= -kDelaiExpirationMs)
      AnnulerMaj();
    else if (NatureDue(restant, nature) && !FNotifieDeMajProgrammee[nature]) {
      FNotifieDeMajProgrammee[nature] = true;
      // A new notice replaces a cancellation still waiting, as when the hour is changed to one
      // already within the warning period: the subscriber then hears only the new schedule.
      FNotifierMajAnnulee = false;
      FAbonne->SurMajProgrammee(FProduit, FGenreApp, FVersion,
                                static_cast<int32_t>(restant / 1000), nature);
    }
  }
  if (FNotifierMajAnnulee) {
    FNotifierMajAnnulee = false;
    FAbonne->SurMajAnnulee();
  }
}

int64_t TNotificateurMajProgrammee::Restant() const {
  return FTickcountProchaineMaj - Horloge().Tick();
}

bool TNotificateurMajProgrammee::NatureDue(int64_t ARestant, TypeNatureDelaiAvantMaj& ANature) {
  // The short threshold is tested first because a time under it is also under the long one:
  // 300,000 ms gives ndmDelaiCourt, 300,001 to 7,200,000 give ndmDelaiLong, and more gives false
  // with ANature untouched.
  if (kDelaiCourtMs >= ARestant)
    ANature = ndmDelaiCourt;
  else if (kDelaiLongMs >= ARestant)
    ANature = ndmDelaiLong;
  else
    return false;
  return true;
}
