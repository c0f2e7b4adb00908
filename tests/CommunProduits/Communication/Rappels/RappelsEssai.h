/*
 * Sets up a client interlocutor A and a server interlocutor B in one process, so that tests can
 * follow a callback from the call that passes it to the calls that come back through it. A call on
 * Proxy leaves through A's invoker factory and reaches the service on B, which only stores what it
 * receives. Tests then call the stored objects themselves to play the server's part. SetUp must
 * run before Proxy is used, and LibererTout undoes its work in the order the callbacks need.
 */
#pragma once

// Two interlocutors A and B with real invoker factories; B serves a service that takes callbacks
// and a progress factory and keeps them. A's requests to B pass a recording hop; B reaches A
// directly.

#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Rappels/EnregistrementRappels.h"
#include "CommunProduits/Communication/Rappels/InterfacesCallbackStatut.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/InvocateursEssai.h"

namespace RappelsEssai {

using namespace InterlocuteursEssai;

// Lancer takes two callbacks so that one request carries two exchange numbers, which a test can
// then compare.
KZ_INTERFACE_INVOCABLE(IServiceRappelsEssai, "{6B1D4F32-9A5C-4E7B-A2D3-4E5F60718293}", IInterface,
                       (Lancer, void, (Const, IPtr<ICallbackStatutOperation>, ACallback),
                        (Const, IPtr<ICallbackStatutOperation>, AAutre)),
                       (Progresser, void, (Const, IPtr<IFabriqueProgression>, AFabrique)));

class TServiceRappelsEssai : public TImplemente<TServiceInvocable, IServiceRappelsEssai> {
 public:
  KZ_CLASSE(TServiceRappelsEssai, TServiceInvocable)
  using TImplemente::TImplemente;

  void Lancer(const IPtr<ICallbackStatutOperation>& ACallback,
              const IPtr<ICallbackStatutOperation>& AAutre) override {
    // Replaces the previous pair, which releases the callbacks of an earlier call. A nil callback
    // is stored too, so indexes 0 and 1 are valid after any Lancer.
    Callbacks = {ACallback, AAutre};
  }
  void Progresser(const IPtr<IFabriqueProgression>& AFabrique) override { Fabrique = AFabrique; }

  std::vector<IPtr<ICallbackStatutOperation>> Callbacks;
  IPtr<IFabriqueProgression> Fabrique;

 protected:
  void DeclarerProxy() override {
    // The description is made with the value 0, the same as the one SetUp gives the client's
    // proxy; keep the two alike.
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceRappelsEssai>(
        DecrireService<IServiceRappelsEssai>(0), kTypeClientTous, false));
  }
};

// The channel side of an interlocutor, reduced to its invoker factory.
class TConnecteurRappelsEssai : public TImplemente<TObjetInterfacable, IConnecteurInterlocuteur> {
 public:
  KZ_CLASSE(TConnecteurRappelsEssai, TObjetInterfacable)
  explicit TConnecteurRappelsEssai(IPtr<IAttente> AAttente)
      : TImplemente(true),
        FFabrique(CreerReference<TFabriqueInvocateursInterlocuteurs>(
            kTypeClientTous, std::move(AAttente), nullptr)) {}

  // Reports itself active whatever Activer is given, so tests have no channel to open first.
  bool EstActif() override { return true; }
  void Activer(bool) override {}
  IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override { return FFabrique; }

 private:
  IPtr<IFabriqueInvocateursInterlocuteurs> FFabrique;
};

class Rappels : public Invocateurs {
 protected:
  // The base has already made A and B, so these are closed before being replaced. Doing it in the
  // constructor puts the new pair in place before any SetUp runs.
  Rappels() {
    A->Fermer();
    B->Fermer();
    A = AvecConnecteur();
    B = AvecConnecteur();
  }
  void SetUp() override {
    Invocateurs::SetUp();
    EnregistrerClassesRappels();
    TRegistreServicesInvocables::Enregistrer<IServiceRappelsEssai>();
    ServiceRappels = CreerServiceInvocable<TServiceRappelsEssai>(B->GetListeProxies());
    Etape->Autre = IB();
    Etape->Arrivee = IPtr<IIntermediaire>(static_cast<IIntermediaire*>(A.get()));
    Relier(A, B, IPtr<IIntermediaire>(Etape.get()));
    Relier(B, A, IPtr<IIntermediaire>(static_cast<IIntermediaire*>(A.get())));
    // The client's proxy is built by hand from the interface's declaration, as nothing here
    // fetches a description from B.
    IPtr<IProxyServiceInvocable> proxy =
        TProxyGeneriqueServiceInvocable::CreerPour<IServiceRappelsEssai>(
            CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
                KzDeclarationDe<IServiceRappelsEssai>::Declaration(), 0),
            kTypeClientTous, false);
    // The invoker comes from A's factory and targets B's identifier: this is what turns a call on
    // Proxy into a request from A to B.
    proxy->SetInvocateur(A->GetFabriqueInvocateurs()->Instancier(IA(), B->GetIdentifiant(), 0, 0));
    Locale.AjouterProxy(proxy);
    Proxy = Supports<IServiceRappelsEssai>(proxy);
  }
  void LibererTout() override {
    // Releasing a stored callback proxy makes a last call to A, so the service's references go
    // before the base releases the rest.
    Proxy = nullptr;
    ServiceRappels->Callbacks.clear();
    ServiceRappels->Fabrique = nullptr;
    ServiceRappels = nullptr;
    Etape->Autre = nullptr;
    Etape->Arrivee = nullptr;
    Invocateurs::LibererTout();
  }

  // The exchange numbers of the callbacks of the last request A sent.
  std::vector<int32_t> NumerosEnvoyes() {
    EXPECT_FALSE(Etape->Messages.empty());
    const TBytes parametres = LireMessageRequete(Etape->Messages.back().Octets).Parametres;
    std::vector<int32_t> numeros;
    // Each number is four bytes, lowest first: 5, 0, 0, 0 gives 5. This suits requests whose
    // parameters are all callbacks or factories, such as Lancer.
    for (size_t i = 0; i + 4 <= parametres.size(); i += 4)
      numeros.push_back(static_cast<int32_t>(parametres[i] | parametres[i + 1] << 8 |
                                             parametres[i + 2] << 16 | parametres[i + 3] << 24));
    return numeros;
  }

  IPtr<TInterlocuteur> AvecConnecteur() {
    // The scripted wait asks the condition once and returns its answer without sleeping, so a wait
    // on this connector takes no real time.
    IPtr<IInterface> connecteur(CreerReference<TConnecteurRappelsEssai>(
                                    AttenteScriptee([](IConditionFinDAttente& ACondition, int64_t) {
                                      return ACondition.EstAtteinte(false, true);
                                    }))
                                    ->CommeInterface());
    return CreerReference<TInterlocuteur>(
        TypeOptionsInterlocuteur{.Roles = 3, .Connecteur = connecteur});
  }

  IPtr<TIntermediaireEssai> Etape = CreerReference<TIntermediaireEssai>();
  // Kept under its concrete type so that tests can reach Callbacks and Fabrique.
  IPtr<TServiceRappelsEssai> ServiceRappels;
  IPtr<IServiceRappelsEssai> Proxy;
};

}  // namespace RappelsEssai
