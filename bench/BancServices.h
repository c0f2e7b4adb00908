/*
 * Lets a benchmark make the same calls twice in one process, once through a proxy and once
 * straight on the implementation, so that the difference is the cost of the remote-call machinery
 * without a transport. A call on the proxy reaches its invoker as a service identifier, a method
 * number and a block of parameters, which the serving list takes to answer with a block of bytes.
 * Both routes end in the same service object, and the serving list must outlive everything that
 * refers to it.
 */
#pragma once

// The service the remote-call benchmarks call, and the loopback they compare with: a serving list
// with the service published, and a calling-side proxy whose invoker hands each call to that list
// (InvoquerService), as an interlocutor does once the request has arrived.

#include <benchmark/benchmark.h>

#include <memory>

#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "bench/FicheEssai.h"

namespace BancServices {

KZ_INTERFACE_INVOCABLE(IServiceBanc, "{7C41D0E2-3A5B-4F68-9E17-2B8C4D6A0F31}", IInterface,
                       (Rien, void), (Deux, int32_t, (Valeur, int32_t, A), (Const, String, B)),
                       (Texte, String, (Const, String, ATexte)),
                       (Bloc, int32_t, (Const, TBytes, AOctets)),
                       (Fiche, TypeFiche, (Const, TypeFiche, AFiche)));

inline void InitialiserModules() {
  // The comma operator runs serialisation before communication and yields true; the static local
  // makes later calls skip both.
  static const bool initialise =
      (ModuleSerialisation.Initialiser(), ModuleCommunication.Initialiser(), true);
  (void)initialise;
}

inline IPtr<IInfoServiceInvocable> DescriptionBanc() {
  return CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
      KzDeclarationDe<IServiceBanc>::Declaration(), 0);
}

class TServiceBanc : public TImplemente<TServiceInvocable, IServiceBanc> {
 public:
  KZ_CLASSE(TServiceBanc, TServiceInvocable)
  explicit TServiceBanc(TListeProxiesServicesInvocables& AListe) : TImplemente(AListe) {}

  // The barrier keeps the compiler from treating the empty body as having no effect.
  void Rien() override { benchmark::ClobberMemory(); }
  // Uses both arguments, so each has to arrive intact: 4 with a string of size 3 gives 7.
  int32_t Deux(int32_t A, const String& B) override { return A + static_cast<int32_t>(B.size()); }
  String Texte(const String& ATexte) override { return ATexte; }
  int32_t Bloc(const TBytes& AOctets) override { return static_cast<int32_t>(AOctets.size()); }
  TypeFiche Fiche(const TypeFiche& AFiche) override {
    // Works on a copy because the argument is const; a record whose Age is 41 comes back with 42.
    TypeFiche fiche = AFiche;
    ++fiche.Age;
    return fiche;
  }

 protected:
  void DeclarerProxy() override {
    // Published for the same client type as TInvocateurDirect reports and the calling proxy is
    // created with.
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceBanc>(
        DecrireService<IServiceBanc>(0), kTypeClientTous, false));
  }
};

class TInvocateurDirect : public TImplemente<TObjetInterfacable, IInvocateurService> {
 public:
  KZ_CLASSE(TInvocateurDirect, TObjetInterfacable)
  explicit TInvocateurDirect(TListeProxiesServicesInvocables& AServeur)
      : TImplemente(true), FServeur(AServeur) {}

  uint32_t TypeDeClient() override { return kTypeClientTous; }
  // Even Rien, which returns nothing, is invoked as a call with a reply.
  bool EstSansReponse() override { return false; }
  IPtr<IContexteSerialisation> GetContexteSerialisation() override { return nullptr; }
  TBytes Invoquer(const TGUID& AGuidService, int32_t ANumero, TBytes ABlocParametres,
                  int32_t AAutorisations, bool) override {
    // The parameter block is moved, not copied, and the call runs synchronously on the caller's
    // thread; the final bool is ignored.
    return FServeur.InvoquerService(AGuidService, ANumero, std::move(ABlocParametres), {}, nullptr,
                                    nullptr, AAutorisations);
  }

 private:
  // Not owned: the list has to live as long as this invoker can be called.
  TListeProxiesServicesInvocables& FServeur;
};

// Distant calls through the loopback, Direct the implementation itself.
struct TBanc {
  TBanc() {
    InitialiserModules();
    Service = CreerServiceInvocable<TServiceBanc>(Serveur);
    IPtr<IProxyServiceInvocable> proxy = TProxyGeneriqueServiceInvocable::CreerPour<IServiceBanc>(
        DescriptionBanc(), kTypeClientTous, false);
    proxy->SetInvocateur(CreerReference<IInvocateurService, TInvocateurDirect>(Serveur));
    Distant = Supports<IServiceBanc>(proxy);
    Direct = Supports<IServiceBanc>(Service->CommeInterface());
  }
  ~TBanc() {
    // The references go before the list is emptied, since the proxy behind Distant holds an
    // invoker that refers to Serveur.
    Distant = nullptr;
    Direct = nullptr;
    Service = nullptr;
    Serveur.Vider();
  }

  // Declared first, so it is built before the members that depend on it and destroyed after them.
  TListeProxiesServicesInvocables Serveur;
  IPtr<TServiceBanc> Service;
  IPtr<IServiceBanc> Distant;
  IPtr<IServiceBanc> Direct;
};

}  // namespace BancServices
