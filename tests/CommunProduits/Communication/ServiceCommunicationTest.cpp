/*
 * Tests the parts of a communication service that need neither a channel nor a thread. The
 * activation condition is fed its events by hand, under a manual clock where time matters, and
 * then asked whether the wait is over and what it recorded. The base service runs through
 * TServiceSeul, a subclass with empty transport methods, to check its exchange numbers, the order
 * of work within a turn, and its behaviour without subscribers.
 */
#include "CommunProduits/Communication/ServiceCommunication.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Execution/AttenteBloquante.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "tests/Support/Support.h"

namespace {

using TCondition = TConditionAttenteActivationServiceCommunication;

// What a condition has recorded: its message, or "" when VerifierErreur does not raise.
std::string Erreur(TCondition& ACondition) {
  try {
    ACondition.VerifierErreur();
  } catch (const Exception& e) {
    return EnUtf8(e.Message());
  }
  return "";
}

TEST(ConditionAttenteActivation, EndsAndRecordsAsItsEventsSay) {
  using Etape = std::function<void(TCondition&)>;
  const Etape activation = [](TCondition& c) { c.TraiterActivation(); };
  const Etape desactivation = [](TCondition& c) { c.TraiterDesactivation(); };
  // A factory for steps with different texts. Capturing the bare pointer is enough because the
  // arguments are string literals, which live as long as the program.
  const auto erreur = [](const char16_t* ATexte) {
    return Etape([ATexte](TCondition& c) { c.TraiterErreur(4, ATexte, gecFatale); });
  };
  // The first argument says that the application is stopping. The call is made for what the
  // condition records; its result is dropped.
  const Etape arret = [](TCondition& c) { c.EstAtteinte(true, false); };
  // Activation chooses what is awaited. When true, activation, deactivation or an application stop
  // ends the wait; earlier errors are joined by a line break, the default failure text appears
  // only if there were none, and events after the end change nothing. When false, only the
  // deactivation ends it and errors are ignored.
  struct Cas {
    bool Activation;
    std::vector<Etape> Etapes;
    bool Terminee;
    std::string Erreur;
  } const kCas[] = {
      {true, {activation}, true, ""},
      {true, {erreur(u"a"), erreur(u"b"), activation}, true, "a\r\nb"},
      {true, {desactivation}, true, "Échec de l'ouverture du canal de communication."},
      {true, {erreur(u"a"), desactivation}, true, "a"},
      {true, {arret}, true, "Arrêt de l'application en cours..."},
      {true, {activation, erreur(u"tard"), desactivation, arret}, true, ""},
      {false, {activation, erreur(u"ignorée"), arret}, false, ""},
      {false, {desactivation}, true, ""},
  };
  for (size_t i = 0; i < std::size(kCas); ++i) {
    const Cas& cas = kCas[i];
    const auto condition = CreerReference<TCondition>(cas.Activation);
    for (const Etape& etape : cas.Etapes) etape(*condition);
    // The second row shows why both results are checked: the service became active, so the wait is
    // over, yet "a" and "b" are still raised.
    EXPECT_EQ(condition->EstAtteinte(false, true), cas.Terminee) << i;
    EXPECT_EQ(Erreur(*condition), cas.Erreur) << i;
  }
}

TEST(ConditionAttenteActivation, DeadlineIsStrictAndZeroRemovesIt) {
  THorlogeManuelle horloge(1000000, 0);
  // Installed before the condition is created, so that its delay is measured on the manual clock.
  // Being declared after the clock, it is also destroyed before it.
  TSubstitutionHorloge substitution(horloge);
  const auto condition = CreerReference<TCondition>(false);
  condition->SetDelaiMax(3000);
  horloge.Avancer(3000);
  // At exactly 3000 the delay is not yet exceeded; one tick more, at 3001, ends the wait.
  EXPECT_FALSE(condition->EstAtteinte(false, false));
  horloge.Avancer(1);
  EXPECT_TRUE(condition->EstAtteinte(false, false));
  EXPECT_EQ(Erreur(*condition),
            "Le délai maximal pour l'ouverture du canal de communication est dépassé.");
  // Removing the delay also cancels the expiry seen above: the condition waits again, however far
  // the clock moves, until the deactivation.
  condition->SetDelaiMax(0);
  horloge.Avancer(1000000);
  EXPECT_FALSE(condition->EstAtteinte(false, false));
  condition->TraiterDesactivation();
  EXPECT_TRUE(condition->EstAtteinte(false, false));
}

// The base service alone, its exchange numbers within reach.
class TServiceSeul final : public TServiceCommunication {
 public:
  KZ_CLASSE(TServiceSeul, TServiceCommunication)
  explicit TServiceSeul(const IPtr<IAttente>& AAttente)
      : TServiceCommunication(AAttente, false, false) {}

  // Sets the counter directly, so that its end can be reached without two billion calls.
  void SetDernierIdEchange(int32_t AId) { FDernierIdEchange = AId; }
  // Empty bodies for the methods that belong to a transport. They make the class concrete and do
  // nothing when called.
  void DemanderArret(bool) override {}
  void DemanderEnvoiDonnees(uint64_t, TBytes&, int32_t) override {}
  void DemanderEnvoiDonnees(uint64_t, TBytes&&, int32_t) override {}
  void DemanderFermetureCanal(uint64_t, const String&, TypeGraviteErreurCommunication) override {}
  void EmpilerAction(std::unique_ptr<TActionAbonneCommunication>) override {}

 protected:
  void TraiterActions() override {}
};

TEST(ServiceCommunicationBase, ExchangeNumbersSkipZeroWhenTheyWrap) {
  IPtr<TServiceSeul> service =
      CreerReference<TServiceSeul>(CreerReference<IAttente, TAttenteBloquante>());
  const IPtr<IServiceCommunication> reference(service);
  EXPECT_EQ(service->NouvelIdEchange(), 1);
  EXPECT_EQ(service->NouvelIdEchange(), 2);
  // One below the largest 32-bit signed value: the next number is 2147483647, and the one after
  // must be 1, neither negative nor 0. Zero is kept out because a send with that number gets no
  // completion event.
  service->SetDernierIdEchange(2147483646);
  EXPECT_EQ(service->NouvelIdEchange(), 2147483647);
  EXPECT_EQ(service->NouvelIdEchange(), 1);
}

// Notes when it runs, as a multicast call queued while another was running.
class TInvocationNotee final : public TInvocationMultiple {
 public:
  explicit TInvocationNotee(std::vector<std::string>& ATrace)
      : TInvocationMultiple(nullptr), FTrace(ATrace) {}

 protected:
  void Executer() override { FTrace.push_back("invocation"); }

 private:
  // A reference to the test's own trace, which must therefore outlive the run of the invocation.
  std::vector<std::string>& FTrace;
};

// Notes the deferred executions it is asked for.
class TAbonneDiffereNote final
    : public TImplemente<TObjetInterfacable, IAbonneServiceAvecDemandesDifferees> {
 public:
  KZ_CLASSE(TAbonneDiffereNote, TObjetInterfacable)
  explicit TAbonneDiffereNote(std::vector<std::string>& ATrace)
      : TImplemente(true), FTrace(ATrace) {}
  void ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) override {
    FTrace.push_back("différée " + std::to_string(AOption));
  }
  void VerifierInactivite() override {}

 private:
  std::vector<std::string>& FTrace;
};

TEST(ServiceCommunicationBase, ATurnRunsTheQueuedInvocationsFirstThenTheDeferredExecutions) {
  IPtr<TServiceSeul> service =
      CreerReference<TServiceSeul>(CreerReference<IAttente, TAttenteBloquante>());
  const IPtr<IServiceCommunication> reference(service);
  TPileInvocationsMultiples pile;
  std::vector<std::string> trace;
  TGestionnaireInvocateursMultiples invocateurs(geiAbandonner);
  // The service keeps the address of a local stack, which is why the test takes it back at the
  // end.
  service->SetPileInvocations(&pile);
  service->SetAbonnesDemandesDifferees(
      invocateurs.GetInvocateur<IAbonneServiceAvecDemandesDifferees>());
  service->GetAbonnesDemandesDifferees()->Ajouter(
      IPtr<IInterface>(CreerReference<TAbonneDiffereNote>(trace)->CommeInterface()));
  // The deferred execution is requested before the invocation is queued, yet the trace shows the
  // invocation first: the order comes from the turn, not from the calls.
  service->DemanderExecutionDifferee(oedExecuterAvantTraitements);
  pile.Empiler(new TInvocationNotee(trace));
  EXPECT_TRUE(service->Executer());
  EXPECT_EQ(trace, (std::vector<std::string>{"invocation", "différée 0"}));
  EXPECT_EQ(service->GetPileInvocations(), &pile);
  // Locals are destroyed in reverse order, so the stack goes before the service, which must not be
  // left pointing to it.
  service->SetPileInvocations(nullptr);
}

TEST(ServiceCommunicationBase, WithoutInvokersItsEventsReachNobody) {
  IPtr<TServiceSeul> service =
      CreerReference<TServiceSeul>(CreerReference<IAttente, TAttenteBloquante>());
  const IPtr<IServiceCommunication> reference(service);
  EXPECT_TRUE(service->GetAbonnes() == nullptr);
  // With no list of subscribers, the request and the turn must still pass without failing, and
  // Executer returns true.
  service->DemanderExecutionDifferee(oedExecuterApresTraitements);
  EXPECT_TRUE(service->Executer());
  // Called directly in place of the event a thread would queue: the active state belongs to the
  // base service and changes even with nobody to notify.
  service->TraiterActivation();
  EXPECT_TRUE(service->EstCommunicationActive());
  service->Arreter();
  EXPECT_FALSE(service->EstCommunicationActive());
}

}  // namespace
