#include "CommunProduits/Communication/PileActionsAbonneCommunication.h"

#include <utility>

namespace {

class TActionTraiterActivation final : public TActionAbonneCommunication {
 public:
  KZ_CLASSE(TActionTraiterActivation, TActionAbonneCommunication)
  void Executer(IAbonneCommunication& AAbonne) override { AAbonne.TraiterActivation(); }
};

class TActionTraiterDesactivation final : public TActionAbonneCommunication {
 public:
  KZ_CLASSE(TActionTraiterDesactivation, TActionAbonneCommunication)
  void Executer(IAbonneCommunication& AAbonne) override { AAbonne.TraiterDesactivation(); }
};

class TActionTraiterOuvertureCanal final : public TActionAbonneCommunication {
 public:
  KZ_CLASSE(TActionTraiterOuvertureCanal, TActionAbonneCommunication)
  TActionTraiterOuvertureCanal(uint64_t ACanal, String ANomCanal)
      : FCanal(ACanal), FNomCanal(std::move(ANomCanal)) {}
  void Executer(IAbonneCommunication& AAbonne) override {
    AAbonne.TraiterOuvertureCanal(FCanal, FNomCanal);
  }

 private:
  const uint64_t FCanal;
  const String FNomCanal;
};

class TActionTraiterFermetureCanal final : public TActionAbonneCommunication {
 public:
  KZ_CLASSE(TActionTraiterFermetureCanal, TActionAbonneCommunication)
  explicit TActionTraiterFermetureCanal(uint64_t ACanal) : FCanal(ACanal) {}
  void Executer(IAbonneCommunication& AAbonne) override { AAbonne.TraiterFermetureCanal(FCanal); }

 private:
  const uint64_t FCanal;
};

class TActionTraiterEnvoiDonnees final : public TActionAbonneCommunication {
 public:
  KZ_CLASSE(TActionTraiterEnvoiDonnees, TActionAbonneCommunication)
  TActionTraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange)
      : FCanal(ACanal), FIdEchange(AIdEchange) {}
  void Executer(IAbonneCommunication& AAbonne) override {
    AAbonne.TraiterEnvoiDonnees(FCanal, FIdEchange);
  }

 private:
  const uint64_t FCanal;
  const int32_t FIdEchange;
};

class TActionTraiterReceptionDonnees final : public TActionAbonneCommunication {
 public:
  KZ_CLASSE(TActionTraiterReceptionDonnees, TActionAbonneCommunication)
  TActionTraiterReceptionDonnees(uint64_t ACanal, TBytes ADonnees)
      : FCanal(ACanal), FDonnees(std::move(ADonnees)) {}
  void Executer(IAbonneCommunication& AAbonne) override {
    AAbonne.TraiterReceptionDonnees(FCanal, FDonnees);
  }

 private:
  const uint64_t FCanal;
  TBytes FDonnees;
};

class TActionTraiterErreur final : public TActionAbonneCommunication {
 public:
  KZ_CLASSE(TActionTraiterErreur, TActionAbonneCommunication)
  TActionTraiterErreur(uint64_t ACanal, String AMessage, TypeGraviteErreurCommunication AGravite)
      : FCanal(ACanal), FMessage(std::move(AMessage)), FGravite(AGravite) {}
  void Executer(IAbonneCommunication& AAbonne) override {
    AAbonne.TraiterErreur(FCanal, FMessage, FGravite);
  }

 private:
  const uint64_t FCanal;
  const String FMessage;
  const TypeGraviteErreurCommunication FGravite;
};

class TActionTraiterTrace final : public TActionAbonneCommunication {
 public:
  KZ_CLASSE(TActionTraiterTrace, TActionAbonneCommunication)
  explicit TActionTraiterTrace(String ATrace) : FTrace(std::move(ATrace)) {}
  void Executer(IAbonneCommunication& AAbonne) override { AAbonne.TraiterTrace(FTrace); }

 private:
  const String FTrace;
};

class TProxyAbonneCommunication final
    : public TImplemente<TObjetInterfacableAtomique, IAbonneCommunication> {
 public:
  KZ_CLASSE(TProxyAbonneCommunication, TObjetInterfacableAtomique)
  explicit TProxyAbonneCommunication(const IPtr<IAvecPileActionsAbonneCommunication>& AAvecPile)
      : TImplemente(true), FAvecPile(AAvecPile) {}

  void TraiterActivation() override {
    FAvecPile->EmpilerAction(std::make_unique<TActionTraiterActivation>());
  }
  void TraiterDesactivation() override {
    FAvecPile->EmpilerAction(std::make_unique<TActionTraiterDesactivation>());
  }
  void TraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal) override {
    FAvecPile->EmpilerAction(std::make_unique<TActionTraiterOuvertureCanal>(ACanal, ANomCanal));
  }
  void TraiterFermetureCanal(uint64_t ACanal) override {
    FAvecPile->EmpilerAction(std::make_unique<TActionTraiterFermetureCanal>(ACanal));
  }
  void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) override {
    FAvecPile->EmpilerAction(std::make_unique<TActionTraiterEnvoiDonnees>(ACanal, AIdEchange));
  }
  void TraiterReceptionDonnees(uint64_t ACanal, TBytes& ADonnees) override {
    FAvecPile->EmpilerAction(
        std::make_unique<TActionTraiterReceptionDonnees>(ACanal, std::exchange(ADonnees, {})));
  }
  void TraiterErreur(uint64_t ACanal, const String& AMessage,
                     TypeGraviteErreurCommunication AGravite) override {
    FAvecPile->EmpilerAction(std::make_unique<TActionTraiterErreur>(ACanal, AMessage, AGravite));
  }
  void TraiterTrace(const String& ATrace) override {
    FAvecPile->EmpilerAction(std::make_unique<TActionTraiterTrace>(ATrace));
  }

 private:
  const IPtr<IAvecPileActionsAbonneCommunication> FAvecPile;
};

}  // namespace

IPtr<IAbonneCommunication> CreerProxyAbonneCommunication(
    const IPtr<IAvecPileActionsAbonneCommunication>& AAvecPile) {
  return CreerReference<IAbonneCommunication, TProxyAbonneCommunication>(AAvecPile);
}
