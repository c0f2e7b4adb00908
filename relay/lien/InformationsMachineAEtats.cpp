/*
 * Decides when a connection state machine may try again, and runs its re-establishment mode. Two
 * ticks carry the timing, the clock's start and the last attempt, and automatic reconnection and
 * the mode share them. PeutTenterConnexion does not move the clock, so the caller must call
 * NoterTentativeConnexion when it tries, or the next wait is not measured from that attempt. The
 * mode is on as long as its record exists: entering creates the record and hands it to the
 * observers, leaving shows it to them once more and then empties it.
 */
#include "relay/lien/InformationsMachineAEtats.h"

#include <cmath>

#include "CommunProduits/Objets/Temps/Horodatage.h"

namespace {

constexpr double kMsParMinute = 60000.0;

// Halves to even, as the platform rounds.
int64_t MinutesEnMs(double AMinutes) { return std::llrint(AMinutes * kMsParMinute); }

class TInfosRetablissementConnexion final
    : public TImplemente<TObjetInterfacable, IPriveeInfosRetablissementConnexion> {
 public:
  KZ_CLASSE(TInfosRetablissementConnexion, TObjetInterfacable)
  TInfosRetablissementConnexion() : TImplemente(true), FObjets(false) {}

  TDictionnaireObjetParClasse& GetObjets() override { return FObjets; }
  void Vider() override { FObjets.Vider(); }

 private:
  TDictionnaireObjetParClasse FObjets;
};

}  // namespace

TInformationsMachineAEtats::TInformationsMachineAEtats(bool AAvecNotifieur)
    : TImplemente(true),
      FInvocateurs(AAvecNotifieur
                       ? std::make_unique<TGestionnaireInvocateursMultiples>(geiAbandonner)
                       : nullptr) {}

IPtr<IInvocateurMultipleInterface> TInformationsMachineAEtats::GetNotifieurRetablissement() {
  if (!FInvocateurs) return nullptr;
  return FInvocateurs->GetInvocateur<IAbonneGestionRetablissementConnexion_>();
}

void TInformationsMachineAEtats::RedemarrerHorloge() {
  FTickDebut = MaintenantTick();
  FTickDerniereTentative = FTickDebut;
}

// Switching off leaves both ticks alone and does not end re-establishment mode; switching on also
// restarts the time counted for a mode in progress.
void TInformationsMachineAEtats::SetReconnexionAutomatique(bool AValeur) {
  FReconnexionAutomatique = AValeur;
  if (AValeur) RedemarrerHorloge();
}

bool TInformationsMachineAEtats::PeutTenterConnexion(double AIntervalle, double ALimite,
                                                     bool ADoublement) {
  if (!ReconnexionActive()) return false;
  const int64_t maintenant = MaintenantTick();
  // With a limit of 2, attempts stop once more than 120000 ms have passed since the clock's start.
  // Outside the mode the exit does nothing, so automatic reconnection stays on but is refused
  // until the clock restarts.
  if (ALimite > 0 && FTickDebut + MinutesEnMs(ALimite) < maintenant) {
    SortirModeRetablissement(
        TypeRaisonSortieModeRetablissementConnexion::RSMRC_ReconnexionImpossible);
    return false;
  }
  // Equal ticks let the first attempt after a restart go without waiting.
  if (FTickDerniereTentative == FTickDebut) return true;
  // With a start at 0 and an attempt noted at 1000, the next is due after 2000; noted at 2001, the
  // one after is due past 4002. AIntervalle plays no part here.
  if (ADoublement)
    return maintenant > FTickDerniereTentative + (FTickDerniereTentative - FTickDebut);
  return AIntervalle > 0 && maintenant > FTickDerniereTentative + MinutesEnMs(AIntervalle);
}

void TInformationsMachineAEtats::NoterTentativeConnexion() {
  if (ReconnexionActive()) FTickDerniereTentative = MaintenantTick();
}

void TInformationsMachineAEtats::EntrerModeRetablissement(int32_t ANbMaxSecondes, bool ADrapeau) {
  if (EnModeRetablissement()) return;
  FRetablissement =
      CreerReference<IPriveeInfosRetablissementConnexion, TInfosRetablissementConnexion>();
  RedemarrerHorloge();
  if (const auto notifieur = GetNotifieurRetablissement())
    notifieur->GetInvocateurDe<IAbonneGestionRetablissementConnexion_>()
        ->SurEntreeModeRetablissementConnexion(FRetablissement, ANbMaxSecondes);
  FDrapeauRetablissement = ADrapeau;
}

void TInformationsMachineAEtats::SortirModeRetablissement(
    TypeRaisonSortieModeRetablissementConnexion ARaison) {
  if (!EnModeRetablissement()) return;
  const IPtr<IPriveeInfosRetablissementConnexion> retablissement = FRetablissement;
  // Whatever the observers do, the record is emptied and dropped.
  struct TFin {
    TInformationsMachineAEtats& Soi;
    const IPtr<IPriveeInfosRetablissementConnexion>& Retablissement;
    // Runs on a normal return and on an exception alike. The local reference, declared before this
    // guard, outlives it, so the record can still be emptied here.
    ~TFin() {
      Retablissement->Vider();
      Soi.FRetablissement = nullptr;
    }
  } fin{*this, retablissement};
  if (const auto notifieur = GetNotifieurRetablissement())
    notifieur->GetInvocateurDe<IAbonneGestionRetablissementConnexion_>()
        ->SurSortieModeRetablissementConnexion(ARaison, retablissement);
}
