#pragma once

#include <memory>
#include <type_traits>

#include "CommunProduits/Communication/Connecteurs/InterfacesConnecteurs.h"

// The connector base: it owns the invocation queue and the two multicast invokers to which the
// communication interlocutor and its intermediaries subscribe, puts a communication service among
// the idle application services, and forwards the interlocutor's requests to it. Without a service
// every forwarding operation does nothing. I is the interface it offers: IConnecteurSockets for
// the TCP client, IConnecteurServiceCommunication for the others.
//
// Thread: application thread. The invokers run their calls through the connector's queue: they
// are suspended when the connector goes, so that a holder that outlives it calls nobody.

// Stops AService (waiting for it), takes it out of the application services and takes its
// invokers and queue back.
void DetacherServiceCommunication(const IPtr<IServiceCommunication>& AService);
// Gives AService the queue and the invokers, and registers it at idle time, not activated. Raises
// what the registration raises, AService then left detached.
void AttacherServiceCommunication(const IPtr<IServiceCommunication>& AService,
                                  TPileInvocationsMultiples& APile,
                                  const IPtr<IInvocateurMultipleInterface>& AAbonnes,
                                  const IPtr<IInvocateurMultipleInterface>& AAbonnesDifferees);

template <class I>
class TConnecteurServiceCommunicationDe : public TImplemente<TObjetInterfacable, I> {
  static_assert(std::is_base_of_v<IConnecteurServiceCommunication, I>);

 public:
  KZ_CLASSE(TConnecteurServiceCommunicationDe, TObjetInterfacable)

  TConnecteurServiceCommunicationDe(
      const IPtr<IFabriqueInvocateursInterlocuteurs>& AFabriqueInvocateurs,
      int32_t AVersionProtocole)
      : TImplemente<TObjetInterfacable, I>(true),
        FFabriqueInvocateurs(AFabriqueInvocateurs),
        FVersionProtocole(AVersionProtocole),
        FPileInvocations(std::make_unique<TPileInvocationsMultiples>()),
        // A failing subscriber stops the call: its exception reaches the service's caller.
        FAbonnes(InstancierInvocateurMultiple(EntreeServiceInvocable<IAbonneCommunication>(),
                                              geiAbandonner, FPileInvocations.get())),
        FAbonnesDemandesDifferees(InstancierInvocateurMultiple(
            EntreeServiceInvocable<IAbonneServiceAvecDemandesDifferees>(), geiAbandonner,
            FPileInvocations.get())) {}

  bool EstActif() override {
    return FServiceCommunication && FServiceCommunication->EstCommunicationActive();
  }
  // Raises what the service's activation raises, and waits as it does.
  void Activer(bool AActiver) override {
    // Counted for the wait: a subscriber may detach the service meanwhile.
    if (const IPtr<IServiceCommunication> service = FServiceCommunication)
      service->Activer(AActiver);
  }
  IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override {
    return FFabriqueInvocateurs;
  }
  int32_t GetVersionProtocole() override { return FVersionProtocole; }
  IPtr<IInvocateurMultipleInterface> GetAbonnes() override { return FAbonnes; }
  IPtr<IInvocateurMultipleInterface> GetAbonnesDemandesDifferees() override {
    return FAbonnesDemandesDifferees;
  }
  void Demarrer() override {
    if (FServiceCommunication) FServiceCommunication->Demarrer();
  }
  void DemanderEnvoiDonnees(uint64_t ACanal, TBytes& ADonnees, int32_t AIdEchange) override {
    if (FServiceCommunication)
      FServiceCommunication->DemanderEnvoiDonnees(ACanal, ADonnees, AIdEchange);
  }
  void DemanderEnvoiDonnees(uint64_t ACanal, TBytes&& ADonnees, int32_t AIdEchange) override {
    if (FServiceCommunication)
      FServiceCommunication->DemanderEnvoiDonnees(ACanal, std::move(ADonnees), AIdEchange);
  }
  void DemanderExecutionDifferee(TypeOptionExecutionDemandeDiffereeService AOption) override {
    if (FServiceCommunication) FServiceCommunication->DemanderExecutionDifferee(AOption);
  }
  void DemanderFermetureCanal(uint64_t ACanal, const String& ARaison,
                              TypeGraviteErreurCommunication AGravite) override {
    if (FServiceCommunication)
      FServiceCommunication->DemanderFermetureCanal(ACanal, ARaison, AGravite);
  }
  void Detacher() override { SetServiceCommunication(nullptr); }
  std::shared_ptr<TControleFluxCanaux> ControleFlux() override {
    return FServiceCommunication ? FServiceCommunication->ControleFlux() : nullptr;
  }

  IPtr<IServiceCommunication> GetServiceCommunication() const { return FServiceCommunication; }

  // Stops and drops the attached service, then attaches AService (none when null). The same
  // service again changes nothing.
  void SetServiceCommunication(const IPtr<IServiceCommunication>& AService) {
    // A loop: a subscriber may attach another service while the old one stops.
    while (FServiceCommunication && FServiceCommunication != AService) {
      const IPtr<IServiceCommunication> ancien = FServiceCommunication;
      DetacherServiceCommunication(ancien);
      if (FServiceCommunication == ancien) FServiceCommunication = nullptr;
    }
    if (!AService || FServiceCommunication == AService) return;
    AttacherServiceCommunication(AService, *FPileInvocations, FAbonnes, FAbonnesDemandesDifferees);
    FServiceCommunication = AService;
  }

 protected:
  ~TConnecteurServiceCommunicationDe() override {
    Detacher();
    FAbonnes->Suspendre();
    FAbonnesDemandesDifferees->Suspendre();
    FAbonnes->Vider();
    FAbonnesDemandesDifferees->Vider();
  }

 private:
  const IPtr<IFabriqueInvocateursInterlocuteurs> FFabriqueInvocateurs;
  const int32_t FVersionProtocole;
  // Before the invokers, which use it: freed after them.
  const std::unique_ptr<TPileInvocationsMultiples> FPileInvocations;
  const IPtr<IInvocateurMultipleInterface> FAbonnes;
  const IPtr<IInvocateurMultipleInterface> FAbonnesDemandesDifferees;
  IPtr<IServiceCommunication> FServiceCommunication;
};

using TConnecteurServiceCommunication =
    TConnecteurServiceCommunicationDe<IConnecteurServiceCommunication>;
