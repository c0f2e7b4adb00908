#pragma once

// What the session benchmarks share: a registry of a relay whose identities are all accepted, and
// a timer of as many calls as a benchmark made.

#include <benchmark/benchmark.h>

#include <chrono>

#include "CommunProduits/Securite/Droits/QuiAdminServeur.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"

namespace BancSessions {

// Seconds of AFois calls of AAppel, after one to warm up.
template <class F>
double Chronometrer(benchmark::IterationCount AFois, F AAppel) {
  using THorloge = std::chrono::steady_clock;
  AAppel();
  const THorloge::time_point depart = THorloge::now();
  for (benchmark::IterationCount i = 0; i < AFois; ++i) AAppel();
  return std::chrono::duration<double>(THorloge::now() - depart).count();
}

class TInstanciateurBanc final : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
 public:
  KZ_CLASSE(TInstanciateurBanc, TObjetInterfacable)
  TInstanciateurBanc() : TImplemente(true) {}
  bool Accepte(TypeGenreSession, const TypeIdSession&, const void*, uint8_t, uint32_t) override {
    return true;
  }
  TPossede<TQui> Instancier(TypeGenreSession, const TypeIdSession&, const void*, uint8_t,
                            uint32_t AIdent, int32_t) override {
    return CreerPossede<TQuiAdminServeur>(AIdent);
  }
};

// Without purge, trace journal or disconnection manager, as the relay makes it; no identity
// instantiator yet.
inline IPtr<IGestionSessionsUtilisateurs> RegistreRelais() {
  return CreerReference<IGestionSessionsUtilisateurs, TGestionSessionsUtilisateurs>(
      CreerReference<IInformationApplication, TInformationApplication>(
          u"VevezoQov", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo,
          TypeVersion{2026, 2, 6}, TypePlateforme::win64, TypePaysDistribution::FRANCE,
          kSourceEnvironnementAucune),
      CreerGestionSessionCourante(),
      CreerReference<INotifieurChangementSession, TNotifieurChangementSession>(), nullptr, 0,
      nullptr);
}

inline IPtr<IGestionSessionsUtilisateurs> RegistreBanc() {
  IPtr<IGestionSessionsUtilisateurs> gestion = RegistreRelais();
  gestion->AjouterInstanciateurQui(CreerReference<TInstanciateurBanc>());
  return gestion;
}

}  // namespace BancSessions
