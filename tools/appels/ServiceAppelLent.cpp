/*
 * Holds a call's answer back by waiting inside the call itself until the server stops, a release
 * is counted or the delay runs out.
 */
#include "tools/appels/ServiceAppelLent.h"

#include "CommunProduits/Plateforme/Horloge.h"
#include "tools/appels/BoucleAppels.h"

TServiceAppelLent::TServiceAppelLent(TListeProxiesServicesInvocables& AListe,
                                     IPtr<IAttente> AAttente, std::function<bool()> AEnService,
                                     const uint64_t& ALiberations)
    : TImplemente(AListe),
      FAttente(std::move(AAttente)),
      FEnService(std::move(AEnService)),
      FLiberations(ALiberations) {}

void TServiceAppelLent::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceAppelLent>(
      DecrireService<IServiceAppelLent>(0), kTypeClientTous, false));
}

void TServiceAppelLent::Patienter(int32_t ADelaiMaxMs) {
  // The count at entry is the reference: a call entered at 2 ends when the count becomes 3, and
  // earlier releases do not shorten it.
  const uint64_t liberations = FLiberations;
  const int64_t limite = Horloge().Tick() + ADelaiMaxMs;
  // Checked at least every 100 ms: the input and the signals wake nothing.
  AttendreQue(
      FAttente,
      [&] { return !FEnService() || FLiberations != liberations || Horloge().Tick() > limite; },
      100);
}
