#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "CommunProduits/Communication/AbonneCommunication.h"
#include "CommunProduits/Communication/ControleFluxCanaux.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Communication/PileActionsAbonneCommunication.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Execution/ServiceVesk.h"

// A communication service: the application-thread side of one attach point. Its communication
// thread moves the bytes; the service hands the thread the application's requests, replays the
// thread's events to its subscribers on the application thread, and runs as an idle application
// service so that the application loop gives it time. Its subscribers are the multicast invokers
// and the invocation queue that its connector gives it; without them its events reach nobody.

enum TypeOptionExecutionDemandeDiffereeService : uint8_t {
  oedExecuterAvantTraitements,  // at the next turn, before the queued events
  oedExecuterApresTraitements,  // at the next turn, after them
};

KZ_DECRIRE_ENUMERATION(TypeOptionExecutionDemandeDiffereeService, oedExecuterAvantTraitements,
                       oedExecuterApresTraitements)

// VerifierInactivite runs on every turn of a socket service; each subscriber measures its own
// delays.
KZ_INTERFACE_INVOCABLE(IAbonneServiceAvecDemandesDifferees,
                       "{581B698A-882A-4299-B450-C270CD3C26DA}", IInterface,
                       (ExecuterDemandesDifferees, void,
                        (Valeur, TypeOptionExecutionDemandeDiffereeService, AOption)),
                       (VerifierInactivite, void));

// Thread: application thread, every operation.
class IServiceCommunication : public IServiceVesk {
 public:
  static constexpr TGUID IID{"{C1889DB8-5827-4BF3-9903-218C72D56BB0}"};
  using Parent = IServiceVesk;

  // Drained at the start of each turn; not owned, it outlives the service's use of it.
  virtual TPileInvocationsMultiples* GetPileInvocations() = 0;
  virtual void SetPileInvocations(TPileInvocationsMultiples* APile) = 0;
  // The multicast invokers of IAbonneCommunication and of IAbonneServiceAvecDemandesDifferees;
  // null for none.
  virtual IPtr<IInvocateurMultipleInterface> GetAbonnes() = 0;
  virtual void SetAbonnes(const IPtr<IInvocateurMultipleInterface>& AAbonnes) = 0;
  virtual IPtr<IInvocateurMultipleInterface> GetAbonnesDemandesDifferees() = 0;
  virtual void SetAbonnesDemandesDifferees(const IPtr<IInvocateurMultipleInterface>& AAbonnes) = 0;
  // From the activation event to the deactivation event.
  virtual bool EstCommunicationActive() = 0;
  // Activates or stops, and waits for the outcome. A failed activation raises Exception with the
  // error texts received meanwhile (joined by CR LF), or "Échec de l'ouverture du canal de
  // communication.", or "Arrêt de l'application en cours..."; a stop never raises them, and is
  // forced after 3000 ms when a write holds a channel open.
  virtual void Activer(bool AActiver) = 0;
  // Starts the communication thread.
  virtual void Demarrer() = 0;
  // Closes the channels; unless forced, those with a write pending stay open.
  virtual void DemanderArret(bool AForcerFermeture) = 0;
  // Sends a copy of ADonnees; the caller keeps its array. Without a thread, ADonnees is emptied
  // and nothing is sent.
  virtual void DemanderEnvoiDonnees(uint64_t ACanal, TBytes& ADonnees, int32_t AIdEchange) = 0;
  // The same, for a caller that gives its array up.
  virtual void DemanderEnvoiDonnees(uint64_t ACanal, TBytes&& ADonnees, int32_t AIdEchange) = 0;
  // Marks a deferred execution for the next turn.
  virtual void DemanderExecutionDifferee(TypeOptionExecutionDemandeDiffereeService AOption) = 0;
  // Reports ARaison (unless empty) on the channel, then closes it.
  virtual void DemanderFermetureCanal(uint64_t ACanal, const String& ARaison,
                                      TypeGraviteErreurCommunication AGravite) = 0;
  // 1, 2 ... 2147483647, then 1 again; never 0 (0: nobody waits for the write).
  virtual int32_t NouvelIdEchange() = 0;
  // The flow control of the thread's channels; null without a thread.
  virtual std::shared_ptr<TControleFluxCanaux> ControleFlux() { return nullptr; }
};

// The end condition of Activer's waits, subscribed to the service meanwhile.
class IConditionAttenteActivation : public IConditionFinDAttente {
 public:
  static constexpr TGUID IID{"{D6E3DE97-9B5B-4B1F-8672-F158402F2C09}"};
  using Parent = IConditionFinDAttente;

  // Restarts the wait with a deadline ADelai ms from now; 0: none.
  virtual void SetDelaiMax(int64_t ADelai) = 0;
  // Raises Exception with the recorded texts, when any.
  virtual void VerifierErreur() = 0;
};

// Ends on the activation event (waiting for an activation), on the deactivation event, when the
// application stops while waiting for an activation, or past its deadline, recording the error
// texts of the way. Application thread.
class TConditionAttenteActivationServiceCommunication
    : public TImplemente<TObjetInterfacable, IAbonneCommunication, IConditionAttenteActivation> {
 public:
  KZ_CLASSE(TConditionAttenteActivationServiceCommunication, TObjetInterfacable)
  explicit TConditionAttenteActivationServiceCommunication(bool AActivation)
      : TImplemente(true), FActivation(AActivation) {}

  void TraiterActivation() override;
  void TraiterDesactivation() override;
  void TraiterOuvertureCanal(uint64_t, const String&) override {}
  void TraiterFermetureCanal(uint64_t) override {}
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  void TraiterReceptionDonnees(uint64_t, TBytes&) override {}
  void TraiterErreur(uint64_t ACanal, const String& AMessage,
                     TypeGraviteErreurCommunication AGravite) override;
  void TraiterTrace(const String&) override {}

  bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override;
  void SetDelaiMax(int64_t ADelai) override;
  void VerifierErreur() override;

 private:
  void EnregistrerErreur(const String& AMessage);

  bool FTerminee = false;
  const bool FActivation;  // else waiting for a stop
  int64_t FEcheance = INT64_MAX;
  bool FEnErreur = false;
  String FMessageErreur;
};

// Ends, and stays ended, once the service has nothing left to do or has become active again.
// Application thread.
class TConditionAttenteArretServiceCommunication
    : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  KZ_CLASSE(TConditionAttenteArretServiceCommunication, TObjetInterfacable)
  explicit TConditionAttenteArretServiceCommunication(const IPtr<IServiceCommunication>& AService)
      : TImplemente(true), FService(AService) {}

  bool EstAtteinte(bool AArretDemande, bool AApresTraitements) override;

 private:
  const IPtr<IServiceCommunication> FService;
  bool FTerminee = false;
};

// The subscribers, the activation protocol, the deferred executions and the exchange numbers;
// a descendant adds the thread and the events' queue.
//
// Thread: application thread, except EmpilerAction (any thread).
class TServiceCommunication : public TImplemente<TObjetInterfacable, IServiceCommunication> {
 public:
  KZ_CLASSE(TServiceCommunication, TObjetInterfacable)
  TServiceCommunication(const IPtr<IAttente>& AAttente, bool AActif, bool AVerifierInactivite);

  // Active, or events or deferred executions are waiting: the loop keeps calling Executer.
  bool GetActif() override;
  // Activer; after a stop, waits until everything queued has been handled.
  void SetActif(bool AActif) override;
  // One turn: deferred executions before, the queued events, deferred executions after, the
  // inactivity checks. True when nothing is left to do.
  bool Executer() override;
  // The service accepts re-entry.
  bool EntrerNonReentrant() override;
  void SortirNonReentrant() override { --FNbEntrees; }

  TPileInvocationsMultiples* GetPileInvocations() override { return FPileInvocations; }
  void SetPileInvocations(TPileInvocationsMultiples* APile) override { FPileInvocations = APile; }
  IPtr<IInvocateurMultipleInterface> GetAbonnes() override { return FAbonnes; }
  void SetAbonnes(const IPtr<IInvocateurMultipleInterface>& AAbonnes) override;
  IPtr<IInvocateurMultipleInterface> GetAbonnesDemandesDifferees() override {
    return FAbonnesDemandesDifferees;
  }
  void SetAbonnesDemandesDifferees(const IPtr<IInvocateurMultipleInterface>& AAbonnes) override;
  bool EstCommunicationActive() override { return FActive; }
  void Activer(bool AActiver) override;
  // Raises "Arrêt de l'application en cours..." when the idle services are stopping.
  void Demarrer() override;
  void DemanderExecutionDifferee(TypeOptionExecutionDemandeDiffereeService AOption) override;
  int32_t NouvelIdEchange() override;

  // The thread's activation event.
  void TraiterActivation();
  // The thread's deactivation event: the service is stopped.
  virtual void Arreter();
  // Any thread: queues an event of the communication thread.
  virtual void EmpilerAction(std::unique_ptr<TActionAbonneCommunication> AAction) = 0;
  // The multicast object of the subscribers' invoker; null without one.
  IPtr<IAbonneCommunication> DiffusionAbonnes() const { return FDiffusionAbonnes; }

 protected:
  ~TServiceCommunication() override;

  // Replays the queued events on FDelegueAbonne.
  virtual void TraiterActions() = 0;
  virtual bool ATraitementsEnAttente();

  const IPtr<IAttente> FAttente;
  bool FActive;
  const bool FVerifierInactivite;
  TPileInvocationsMultiples* FPileInvocations = nullptr;
  IPtr<IInvocateurMultipleInterface> FAbonnes;
  IPtr<IInvocateurMultipleInterface> FAbonnesDemandesDifferees;
  // The invokers' multicast objects, kept beside them.
  IPtr<IAbonneCommunication> FDiffusionAbonnes;
  IPtr<IAbonneServiceAvecDemandesDifferees> FDiffusionDemandesDifferees;
  int32_t FDernierIdEchange = 0;
  int32_t FNbEntrees = 0;
  std::array<bool, 2> FDemandesDifferees{};
  // The events' target (activation and deactivation to the service, the rest to the
  // subscribers), and what the thread's subscriber queues through; neither counts the service.
  const IPtr<IAbonneCommunication> FDelegueAbonne;
  const IPtr<IAvecPileActionsAbonneCommunication> FDelegueAvecPile;
};
