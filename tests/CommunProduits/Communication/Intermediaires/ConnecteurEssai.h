#pragma once

// A connector without a communication service: it records what its subscribers ask of it
// (writes, closes, deferred executions) and lets the test deliver the channel events a service
// would deliver, to its subscribers in their order.

#include <algorithm>
#include <vector>

#include "CommunProduits/Communication/Connecteurs/InterfacesConnecteurs.h"
#include "CommunProduits/Communication/ControleFluxCanaux.h"

namespace IntermediairesEssai {

// Subscribers of one interface, in the order they came.
class TListeAbonnesEssai : public TImplemente<TObjetInterfacable, IInvocateurMultipleInterface> {
 public:
  KZ_CLASSE(TListeAbonnesEssai, TObjetInterfacable)
  explicit TListeAbonnesEssai(const TGUID& AGuid) : TImplemente(true), FGuid(AGuid) {}

  TGUID GetGuid() override { return FGuid; }
  IPtr<IInterface> GetInvocateur() override { return nullptr; }
  int32_t Nombre() override { return static_cast<int32_t>(Abonnes.size()); }
  bool Ajouter(const IPtr<IInterface>& AAbonne, bool AEnTete) override {
    if (std::find(Abonnes.begin(), Abonnes.end(), AAbonne) != Abonnes.end()) return false;
    Abonnes.insert(AEnTete ? Abonnes.begin() : Abonnes.end(), AAbonne);
    return true;
  }
  bool Retirer(const IPtr<IInterface>& AAbonne) override {
    auto position = std::find(Abonnes.begin(), Abonnes.end(), AAbonne);
    if (position == Abonnes.end()) return false;
    const IPtr<IInterface> retire = std::move(*position);
    Abonnes.erase(position);
    return true;
  }
  void Vider() override { Abonnes.clear(); }
  void Suspendre() override {}
  void Reprendre() override {}

  // AAppel(I&) on a snapshot of the subscribers, as the service's step would.
  template <class I, class F>
  void Invoquer(F&& AAppel) {
    const std::vector<IPtr<IInterface>> instantane = Abonnes;
    for (const IPtr<IInterface>& abonne : instantane) AAppel(*As<I>(abonne));
  }

  std::vector<IPtr<IInterface>> Abonnes;

 private:
  const TGUID FGuid;
};

class TConnecteurEssai : public TImplemente<TObjetInterfacable, IConnecteurServiceCommunication> {
 public:
  KZ_CLASSE(TConnecteurEssai, TObjetInterfacable)
  explicit TConnecteurEssai(int32_t AVersion = 17)
      : TImplemente(true),
        Version(AVersion),
        AbonnesCommunication(CreerReference<TListeAbonnesEssai>(IAbonneCommunication::IID)),
        AbonnesDifferes(
            CreerReference<TListeAbonnesEssai>(IAbonneServiceAvecDemandesDifferees::IID)) {}

  struct TEnvoi {
    uint64_t Canal;
    TBytes Donnees;
    int32_t IdEchange;
  };
  struct TFermeture {
    uint64_t Canal;
    String Raison;
    TypeGraviteErreurCommunication Gravite;
  };

  bool EstActif() override { return Actif; }
  void Activer(bool AActiver) override { Actif = AActiver; }
  IPtr<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() override { return nullptr; }
  int32_t GetVersionProtocole() override { return Version; }
  IPtr<IInvocateurMultipleInterface> GetAbonnes() override { return AbonnesCommunication; }
  IPtr<IInvocateurMultipleInterface> GetAbonnesDemandesDifferees() override {
    return AbonnesDifferes;
  }
  void Demarrer() override {}
  std::shared_ptr<TControleFluxCanaux> ControleFlux() override { return Controle; }
  void DemanderEnvoiDonnees(uint64_t ACanal, TBytes& ADonnees, int32_t AIdEchange) override {
    if (!ErreurEnvoi.empty()) throw Exception(ErreurEnvoi);
    Envois.push_back({ACanal, ADonnees, AIdEchange});
  }
  // Kept as handed over, so that a test sees which buffer left.
  void DemanderEnvoiDonnees(uint64_t ACanal, TBytes&& ADonnees, int32_t AIdEchange) override {
    if (!ErreurEnvoi.empty()) throw Exception(ErreurEnvoi);
    Envois.push_back({ACanal, std::move(ADonnees), AIdEchange});
  }
  void DemanderExecutionDifferee(TypeOptionExecutionDemandeDiffereeService AOption) override {
    Differees.push_back(AOption);
  }
  void DemanderFermetureCanal(uint64_t ACanal, const String& ARaison,
                              TypeGraviteErreurCommunication AGravite) override {
    Fermetures.push_back({ACanal, ARaison, AGravite});
  }
  void Detacher() override { ++Detachements; }

  // The events of a service, to every subscriber in order.
  void Ouvrir(uint64_t ACanal, const String& ANom = u"{\"type\":\"essai\"}") {
    AbonnesCommunication->Invoquer<IAbonneCommunication>(
        [&](IAbonneCommunication& A) { A.TraiterOuvertureCanal(ACanal, ANom); });
  }
  // What is left of the bytes once every subscriber has seen them.
  TBytes Recevoir(uint64_t ACanal, TBytes ADonnees) {
    AbonnesCommunication->Invoquer<IAbonneCommunication>(
        [&](IAbonneCommunication& A) { A.TraiterReceptionDonnees(ACanal, ADonnees); });
    return ADonnees;
  }
  void Fermer(uint64_t ACanal) {
    AbonnesCommunication->Invoquer<IAbonneCommunication>(
        [&](IAbonneCommunication& A) { A.TraiterFermetureCanal(ACanal); });
  }
  void EnvoiTermine(uint64_t ACanal, int32_t AIdEchange) {
    AbonnesCommunication->Invoquer<IAbonneCommunication>(
        [&](IAbonneCommunication& A) { A.TraiterEnvoiDonnees(ACanal, AIdEchange); });
  }
  void Erreur(uint64_t ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) {
    AbonnesCommunication->Invoquer<IAbonneCommunication>(
        [&](IAbonneCommunication& A) { A.TraiterErreur(ACanal, AMessage, AGravite); });
  }
  // One turn of the service: deferred executions before, after, then the inactivity checks.
  void Tour() {
    Differees.clear();
    for (TypeOptionExecutionDemandeDiffereeService option :
         {oedExecuterAvantTraitements, oedExecuterApresTraitements})
      AbonnesDifferes->Invoquer<IAbonneServiceAvecDemandesDifferees>(
          [&](IAbonneServiceAvecDemandesDifferees& A) { A.ExecuterDemandesDifferees(option); });
    VerifierInactivite();
  }
  void VerifierInactivite() {
    AbonnesDifferes->Invoquer<IAbonneServiceAvecDemandesDifferees>(
        [](IAbonneServiceAvecDemandesDifferees& A) { A.VerifierInactivite(); });
  }

  int32_t Version;
  bool Actif = true;
  IPtr<TListeAbonnesEssai> AbonnesCommunication;
  IPtr<TListeAbonnesEssai> AbonnesDifferes;
  std::vector<TEnvoi> Envois;
  std::vector<TFermeture> Fermetures;
  std::vector<TypeOptionExecutionDemandeDiffereeService> Differees;
  int Detachements = 0;
  // Raised by every write, when set.
  String ErreurEnvoi;
  // The flow control of a communication thread, when set before the channels open; the test
  // stands for the thread, which counts the writes.
  std::shared_ptr<TControleFluxCanaux> Controle;
};

}  // namespace IntermediairesEssai
