#include "relay/lien/InformationsMachineAEtats.h"

#include <cmath>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

namespace {

constexpr double kMsParMinute = 60000.0;

// Halves to even, as the platform rounds.
int64_t MinutesEnMs(double AMinutes) { return std::llrint(AMinutes * kMsParMinute); }

class TInfosRetablissementConnexion final
    : public TImplemente<TObjetInterfacable, IInfosRetablissementConnexion> {
 public:
  KZ_CLASSE(TInfosRetablissementConnexion, TObjetInterfacable)
  TInfosRetablissementConnexion() : TImplemente(true), FObjets(false) {}

  TDictionnaireObjetParClasse& GetObjets() override { return FObjets; }

 private:
  TDictionnaireObjetParClasse FObjets;
};

}  // namespace

TInformationsMachineAEtats::TInformationsMachineAEtats(bool AAvecNotifieur)
    : TImplemente(true), FAvecNotifieur(AAvecNotifieur) {}

void TInformationsMachineAEtats::RedemarrerHorloge() {
  FTickDebut = MaintenantTick();
  FTickDerniereTentative = FTickDebut;
}

void TInformationsMachineAEtats::SetReconnexionAutomatique(bool AValeur) {
  FReconnexionAutomatique = AValeur;
  if (AValeur) RedemarrerHorloge();
}

bool TInformationsMachineAEtats::PeutTenterConnexion(double AIntervalle, double ALimite,
                                                     bool ADoublement) {
  if (!ReconnexionActive()) return false;
  const int64_t maintenant = MaintenantTick();
  if (ALimite > 0 && FTickDebut + MinutesEnMs(ALimite) < maintenant) {
    SortirModeRetablissement(RSMRC_ReconnexionImpossible);
    return false;
  }
  if (FTickDerniereTentative == FTickDebut) return true;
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
      CreerReference<IInfosRetablissementConnexion, TInfosRetablissementConnexion>();
  RedemarrerHorloge();
  for (const auto& abonne : std::vector(FAbonnes))
    abonne->SurEntreeModeRetablissementConnexion(FRetablissement, ANbMaxSecondes);
  FDrapeauRetablissement = ADrapeau;
}

void TInformationsMachineAEtats::SortirModeRetablissement(
    TypeRaisonSortieModeRetablissementConnexion ARaison) {
  if (!EnModeRetablissement()) return;
  const IPtr<IInfosRetablissementConnexion> retablissement = FRetablissement;
  // Whatever the observers do, the record is emptied and dropped.
  struct TFin {
    TInformationsMachineAEtats& Soi;
    ~TFin() {
      Soi.FRetablissement->GetObjets().Vider();
      Soi.FRetablissement = nullptr;
    }
  } fin{*this};
  for (const auto& abonne : std::vector(FAbonnes))
    abonne->SurSortieModeRetablissementConnexion(ARaison, retablissement);
}

void TInformationsMachineAEtats::AjouterAbonneRetablissement(
    const IPtr<IAbonneGestionRetablissementConnexion_>& AAbonne) {
  if (!FAvecNotifieur) throw Exception(u"Pas de notifieur de rétablissement de connexion");
  FAbonnes.push_back(AAbonne);
}
