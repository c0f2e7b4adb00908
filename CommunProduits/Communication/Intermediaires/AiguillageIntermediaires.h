#pragma once

// Hands a connector's channel events to the intermediary of that channel alone, and its turns
// to the intermediaries that asked for one or whose inactivity delay has run out: an event costs
// the same with one open channel or a thousand. It joins the connector's subscribers with its
// first intermediary and leaves them with its last, so it stands where their own subscriptions
// would, after the communication interlocutor's delegate. Thread: the application's.

#include <map>
#include <set>
#include <unordered_map>

#include "CommunProduits/Communication/Connecteurs/InterfacesConnecteurs.h"

class TAiguillageIntermediaires : public TImplemente<TObjetInterfacable, IAbonneCommunication,
                                                     IAbonneServiceAvecDemandesDifferees> {
 public:
  KZ_CLASSE(TAiguillageIntermediaires, TObjetInterfacable)
  explicit TAiguillageIntermediaires(IPtr<IConnecteurServiceCommunication> AConnecteur)
      : TImplemente(true), FConnecteur(std::move(AConnecteur)) {}

  const IPtr<IConnecteurServiceCommunication>& GetConnecteur() const { return FConnecteur; }
  // The delegates of the intermediary of ACanal; its first turn comes at the next check.
  void Inscrire(uint64_t ACanal, IPtr<IAbonneCommunication> AAbonne,
                IPtr<IAbonneServiceAvecDemandesDifferees> AAbonneDemandes);
  void Desinscrire(uint64_t ACanal);
  // Asks the connector for a deferred execution, which only ACanal's intermediary will get.
  void DemanderExecutionDifferee(uint64_t ACanal,
                                 TypeOptionExecutionDemandeDiffereeService AOption);
  // The tick from which ACanal's intermediary wants its next inactivity check.
  void DefinirEcheanceInactivite(uint64_t ACanal, int64_t AEcheance);

  void TraiterActivation() override {}
  void TraiterDesactivation() override {}
  void TraiterOuvertureCanal(uint64_t, const String&) override {}
  void TraiterFermetureCanal(uint64_t ACanal) override;
  void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) override;
  void TraiterReceptionDonnees(uint64_t ACanal, TBytes& ADonnees) override;
  void TraiterErreur(uint64_t, const String&, TypeGraviteErreurCommunication) override {}
  void TraiterTrace(const String&) override {}

  void ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) override;
  void VerifierInactivite() override;

 private:
  struct TInscrit {
    IPtr<IAbonneCommunication> Abonne;
    IPtr<IAbonneServiceAvecDemandesDifferees> AbonneDemandes;
  };
  // A copy of ACanal's delegate: the table may change during the call.
  IPtr<IAbonneCommunication> AbonneDe(uint64_t ACanal) const;
  void RetirerEcheance(uint64_t ACanal);

  IPtr<IConnecteurServiceCommunication> FConnecteur;
  std::unordered_map<uint64_t, TInscrit> FInscrits;
  // By channel number, which is the order the intermediaries came in.
  std::set<uint64_t> FDemandes[2];
  std::set<std::pair<int64_t, uint64_t>> FEcheances;
  std::unordered_map<uint64_t, int64_t> FEcheanceDe;
};
