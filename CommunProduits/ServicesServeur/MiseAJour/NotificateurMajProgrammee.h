#pragma once

// Warns before a scheduled update: a long notice two hours ahead, a short one five minutes ahead,
// and the cancellation of a schedule that was announced. Its own idle service gives the notices;
// the update client plans and cancels. Thread: the application's.

#include <array>
#include <cstdint>

#include "CommunProduits/Execution/ServiceVesk.h"
#include "CommunProduits/ServicesServeur/MiseAJour/AbonneClientSvcMaj.h"

class TServiceVeskNotificateurMajProgrammee;

class TNotificateurMajProgrammee {
 public:
  static constexpr int64_t kDelaiLongMs = 7200000;
  static constexpr int64_t kDelaiCourtMs = 300000;
  // A schedule passed by this much is dead.
  static constexpr int64_t kDelaiExpirationMs = 180000;

  // Registers its idle service (active).
  explicit TNotificateurMajProgrammee(IPtr<IAbonneClientSvcMaj> AAbonne);
  ~TNotificateurMajProgrammee();
  TNotificateurMajProgrammee(const TNotificateurMajProgrammee&) = delete;
  TNotificateurMajProgrammee& operator=(const TNotificateurMajProgrammee&) = delete;

  // AHeureMaj: minutes after local midnight, the next such local time strictly after now (1440
  // and above fall on the following days). The same hour keeps the schedule and its notices and
  // only takes the version.
  void SetProchaineMaj(TypeProduitMorvane AProduit, TypeGenreApplicationVesk AGenreApp,
                       const TypeVersion& AVersion, int32_t AHeureMaj);
  // Announced at the next idle call when a notice was given.
  void AnnulerMaj();
  // Whether an update is near, without notifying nor cancelling; ANbSecondesAvantMaj is negative
  // once the time is passed.
  bool MajProgrammee(TypeProduitMorvane& AProduit, TypeGenreApplicationVesk& AGenreApp,
                     TypeVersion& AVersion, int32_t& ANbSecondesAvantMaj,
                     TypeNatureDelaiAvantMaj& ANatureDelai) const;

  // One idle step: the notice due, a dead schedule's end, then a pending cancellation.
  void Executer();

 private:
  int64_t Restant() const;
  // The nearest threshold at or above the remaining time; false when none is.
  static bool NatureDue(int64_t ARestant, TypeNatureDelaiAvantMaj& ANature);

  IPtr<IAbonneClientSvcMaj> FAbonne;
  IPtr<TServiceVeskNotificateurMajProgrammee> FServiceVesk;
  TypeProduitMorvane FProduit{};
  TypeGenreApplicationVesk FGenreApp{};
  TypeVersion FVersion;
  int32_t FHeureMaj = -1;  // -1: no schedule
  int64_t FTickcountProchaineMaj = 0;
  std::array<bool, 2> FNotifieDeMajProgrammee{};  // by nature
  bool FNotifierMajAnnulee = false;
};
