#pragma once

// The subscribers that a connector's lists hold on behalf of a communication interlocutor or of
// an intermediary. Each reaches its target through the target's indirect reference: once the
// target has closed, every handler does nothing; otherwise the handler holds the target for the
// time of the call, so that what the call triggers cannot free it midway. Application thread.

#include "CommunProduits/Communication/AbonneCommunication.h"
#include "CommunProduits/Communication/Intermediaires/ReferenceIndirecte.h"
#include "CommunProduits/Communication/ServiceCommunication.h"

class TInterlocuteurServiceCommunication;
class TIntermediaireServiceCommunication;

template <class T>
class TDelegueSurReference {
 public:
  explicit TDelegueSurReference(const IPtr<IReferenceIndirecte<T>>& AReference)
      : FReference(AReference) {}

 protected:
  // Null once the target has closed.
  T* Cible() const { return FReference->GetObjet(); }

  // AAppel(T&) on the target, while it is open.
  template <class F>
  void Transmettre(F&& AAppel) {
    T* cible = Cible();
    if (!cible) return;
    const IPtr<IInterface> garde(cible->CommeInterface());
    AAppel(*cible);
  }

 private:
  const IPtr<IReferenceIndirecte<T>> FReference;
};

class TDelegueAbonneCommunicationPourInterlocuteur
    : public TImplemente<TObjetInterfacable, IAbonneCommunication>,
      private TDelegueSurReference<TInterlocuteurServiceCommunication> {
 public:
  KZ_CLASSE(TDelegueAbonneCommunicationPourInterlocuteur, TObjetInterfacable)
  explicit TDelegueAbonneCommunicationPourInterlocuteur(
      const IPtr<IReferenceIndirecte<TInterlocuteurServiceCommunication>>& AReference)
      : TImplemente(true), TDelegueSurReference(AReference) {}

  void TraiterActivation() override;
  void TraiterDesactivation() override;
  void TraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal) override;
  void TraiterFermetureCanal(uint64_t) override {}
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  // Empties ADonnees while the interlocutor is closed or inactive: no intermediary reads them.
  void TraiterReceptionDonnees(uint64_t ACanal, TBytes& ADonnees) override;
  void TraiterErreur(uint64_t ACanal, const String& AMessage,
                     TypeGraviteErreurCommunication AGravite) override;
  void TraiterTrace(const String& ATrace) override;
};

class TDelegueAbonneCommunicationPourIntermediaire
    : public TImplemente<TObjetInterfacable, IAbonneCommunication>,
      private TDelegueSurReference<TIntermediaireServiceCommunication> {
 public:
  KZ_CLASSE(TDelegueAbonneCommunicationPourIntermediaire, TObjetInterfacable)
  explicit TDelegueAbonneCommunicationPourIntermediaire(
      const IPtr<IReferenceIndirecte<TIntermediaireServiceCommunication>>& AReference)
      : TImplemente(true), TDelegueSurReference(AReference) {}

  void TraiterActivation() override {}
  void TraiterDesactivation() override {}
  void TraiterOuvertureCanal(uint64_t, const String&) override {}
  void TraiterFermetureCanal(uint64_t ACanal) override;
  void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) override;
  void TraiterReceptionDonnees(uint64_t ACanal, TBytes& ADonnees) override;
  void TraiterErreur(uint64_t, const String&, TypeGraviteErreurCommunication) override {}
  void TraiterTrace(const String&) override {}
};

class TDelegueAbonneDemandesDiffereesPourIntermediaire
    : public TImplemente<TObjetInterfacable, IAbonneServiceAvecDemandesDifferees>,
      private TDelegueSurReference<TIntermediaireServiceCommunication> {
 public:
  KZ_CLASSE(TDelegueAbonneDemandesDiffereesPourIntermediaire, TObjetInterfacable)
  explicit TDelegueAbonneDemandesDiffereesPourIntermediaire(
      const IPtr<IReferenceIndirecte<TIntermediaireServiceCommunication>>& AReference)
      : TImplemente(true), TDelegueSurReference(AReference) {}

  void ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) override;
  void VerifierInactivite() override;
};
