#pragma once

// Fixtures of the invoker and maximum-wait tests: a wait driven by the test, and an application
// life per test with the manual clock and in-memory channels between interlocutors.

#include <functional>
#include <memory>

#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Execution/Attente.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/LiaisonInterlocuteursEssai.h"
#include "tests/Support/CanalInterlocuteursMemoire.h"
#include "tests/Support/EnvironnementApplication.h"

namespace InterlocuteursEssai {

// A wait whose rounds the test writes: each round gets the condition and the longest sleep
// asked, and the wait ends once the condition holds (at most 100 rounds).
class TAttenteScriptee : public TImplemente<TObjetInterfacable, IAttente> {
 public:
  KZ_CLASSE(TAttenteScriptee, TObjetInterfacable)
  using TTour = std::function<bool(IConditionFinDAttente&, int64_t)>;
  explicit TAttenteScriptee(TTour ATour) : TImplemente(true), FTour(std::move(ATour)) {}

  void Reveiller(TObject*) override {}
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  void Attendre(const IPtr<IConditionFinDAttente>& ACondition,
                int64_t ADelaiMaxAvantVerif) override {
    Delais.push_back(ADelaiMaxAvantVerif);
    for (int tour = 0; tour < 100; ++tour)
      if (FTour(*ACondition, ADelaiMaxAvantVerif)) return;
    ADD_FAILURE() << "the wait never ended";
    throw Exception(u"attente sans fin");
  }
  bool GetAttenteEnCours() override { return false; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}

  std::vector<int64_t> Delais;

 private:
  TTour FTour;
};

inline IPtr<IAttente> AttenteScriptee(TAttenteScriptee::TTour ATour) {
  return CreerReference<IAttente, TAttenteScriptee>(std::move(ATour));
}

// A and B (B serving the test service) in an application life of their own, with the manual
// clock, and the in-memory channels that link interlocutors.
class Invocateurs : public Interlocuteurs {
 protected:
  static constexpr int64_t kTickDepart = 5000000;

  Invocateurs() { TServicesApplication::Reinitialiser(); }
  ~Invocateurs() override { TServicesApplication::Reinitialiser(); }

  void LibererTout() override {
    Canaux.clear();
    Interlocuteurs::LibererTout();
  }

  // X reaches Y through the channel's left end, Y reaches X through its right end.
  TCanalInterlocuteursMemoire& RelierParCanal(const IPtr<TInterlocuteur>& X,
                                              const IPtr<TInterlocuteur>& Y) {
    Canaux.push_back(std::make_unique<TCanalInterlocuteursMemoire>(
        IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(X.get())), TJson::object(),
        IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(Y.get())), TJson::object()));
    TCanalInterlocuteursMemoire& canal = *Canaux.back();
    Relier(X, Y, IPtr<IIntermediaire>(static_cast<IIntermediaire*>(canal.Gauche.get())));
    Relier(Y, X, IPtr<IIntermediaire>(static_cast<IIntermediaire*>(canal.Droite.get())));
    return canal;
  }
  TCanalInterlocuteursMemoire& RelierParCanal() { return RelierParCanal(A, B); }
  // Delivers what the channels hold, every way, until nothing waits.
  void Pomper() {
    for (bool livre = true; livre;) {
      livre = false;
      for (const auto& canal : Canaux)
        while (canal->Gauche->LivrerUn() || canal->Droite->LivrerUn()) livre = true;
    }
  }
  // A proxy of the test service that calls through AInvocateur.
  IPtr<IServiceEssai> ProxyEssai(const IPtr<IInvocateurService>& AInvocateur,
                                 int32_t AAutorisations = 0) {
    IPtr<IInfoServiceInvocable> info = DescriptionEssai(AAutorisations);
    info->ChercherMethode(u"Lever")->SetAutorisationsSpeciales(256);
    IPtr<IProxyServiceInvocable> proxy =
        TProxyGeneriqueServiceInvocable::CreerPour<IServiceEssai>(info, kTypeClientTous, false);
    proxy->SetInvocateur(AInvocateur);
    Locale.AjouterProxy(proxy);
    return Supports<IServiceEssai>(proxy);
  }
  // B's exception as A reads it from a failure answer.
  template <class M>
  std::unique_ptr<Exception> EchecLu(const M& AMessage) {
    TypeMessageReponse reponse = LireMessageReponse(AMessage.Octets);
    EXPECT_EQ(reponse.Statut, 1);
    return A->OctetsEnException(reponse.Donnees);
  }
  IPtr<IInterlocuteur> IA() { return IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(A.get())); }
  IPtr<IInterlocuteur> IB() { return IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(B.get())); }

  THorlogeManuelle FHorloge{kTickDepart, 13349793600000};
  TSubstitutionHorloge FSubstitution{FHorloge};
  std::vector<std::unique_ptr<TCanalInterlocuteursMemoire>> Canaux;
};

}  // namespace InterlocuteursEssai
