#include "CommunProduits/Communication/PileActionsSequenceurCommunication.h"

#include <utility>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Communication/ControleFluxCanaux.h"
#include "CommunProduits/Communication/SequenceurCommunication.h"

namespace {

KZ_CHAINE_RESSOURCE(PileActionsSequenceurCommunication, TexteCommunicationInterrompue,
                    u"La communication a dû être interrompue.");

class TActionDemanderEnvoiDonnees final : public TActionSequenceurCommunication {
 public:
  KZ_CLASSE(TActionDemanderEnvoiDonnees, TActionSequenceurCommunication)
  TActionDemanderEnvoiDonnees(uint64_t ACanal, TBytes ADonnees, int32_t AIdEchange,
                              size_t ADejaEcrits,
                              std::shared_ptr<TControleFluxCanaux> AControleFlux)
      : FCanal(ACanal),
        FDonnees(std::move(ADonnees)),
        FIdEchange(AIdEchange),
        FDejaEcrits(ADejaEcrits),
        FControleFlux(std::move(AControleFlux)),
        FOctetsComptes(FDonnees.capacity()) {
    if (FControleFlux) FControleFlux->Ajouter(FCanal, FOctetsComptes);
  }
  // Once run, the write counts its own bytes.
  ~TActionDemanderEnvoiDonnees() override {
    if (FControleFlux) FControleFlux->Retirer(FCanal, FOctetsComptes);
  }

  void Executer(TSequenceurCommunication& ASequenceur) override {
    ASequenceur.DemanderEnvoiDonnees(FCanal, std::move(FDonnees), FIdEchange, FDejaEcrits);
  }
  // Someone waits for this exchange: tell it the data never left.
  void Annuler(IAbonneCommunication& AAbonne) override {
    if (FIdEchange != 0)
      AAbonne.TraiterErreur(
          FCanal,
          ChargerChaine(PileActionsSequenceurCommunication_RS_TexteCommunicationInterrompue),
          gecPonctuelle);
  }

 private:
  const uint64_t FCanal;
  TBytes FDonnees;
  const int32_t FIdEchange;
  const size_t FDejaEcrits;
  const std::shared_ptr<TControleFluxCanaux> FControleFlux;
  const size_t FOctetsComptes;
};

class TActionDemanderFermetureCanal final : public TActionSequenceurCommunication {
 public:
  KZ_CLASSE(TActionDemanderFermetureCanal, TActionSequenceurCommunication)
  TActionDemanderFermetureCanal(uint64_t ACanal, String ARaison,
                                TypeGraviteErreurCommunication AGravite)
      : FCanal(ACanal), FRaison(std::move(ARaison)), FGravite(AGravite) {}

  void Executer(TSequenceurCommunication& ASequenceur) override {
    ASequenceur.DemanderFermetureCanal(FCanal, FRaison, FGravite);
  }

 private:
  const uint64_t FCanal;
  const String FRaison;
  const TypeGraviteErreurCommunication FGravite;
};

class TActionDemanderArret final : public TActionSequenceurCommunication {
 public:
  KZ_CLASSE(TActionDemanderArret, TActionSequenceurCommunication)
  explicit TActionDemanderArret(bool AForcerFermeture) : FForcerFermeture(AForcerFermeture) {}

  void Executer(TSequenceurCommunication& ASequenceur) override {
    ASequenceur.DemanderArret(FForcerFermeture);
  }

 private:
  const bool FForcerFermeture;
};

class TActionRelancerLectures final : public TActionSequenceurCommunication {
 public:
  KZ_CLASSE(TActionRelancerLectures, TActionSequenceurCommunication)

  void Executer(TSequenceurCommunication& ASequenceur) override {
    ASequenceur.RelancerLecturesSuspendues();
  }
};

}  // namespace

std::unique_ptr<TActionSequenceurCommunication> CreerActionRelancerLectures() {
  return std::make_unique<TActionRelancerLectures>();
}

std::unique_ptr<TActionSequenceurCommunication> CreerActionEnvoiDonnees(
    uint64_t ACanal, TBytes ADonnees, int32_t AIdEchange, size_t ADejaEcrits,
    std::shared_ptr<TControleFluxCanaux> AControleFlux) {
  return std::make_unique<TActionDemanderEnvoiDonnees>(ACanal, std::move(ADonnees), AIdEchange,
                                                       ADejaEcrits, std::move(AControleFlux));
}

void TProxySequenceurCommunication::DemanderEnvoiDonnees(uint64_t ACanal, const TBytes& ADonnees,
                                                         int32_t AIdEchange) {
  FAvecPile->EmpilerAction(CreerActionEnvoiDonnees(ACanal, ADonnees, AIdEchange, 0));
}

void TProxySequenceurCommunication::DemanderEnvoiDonnees(uint64_t ACanal, TBytes&& ADonnees,
                                                         int32_t AIdEchange) {
  FAvecPile->EmpilerAction(CreerActionEnvoiDonnees(ACanal, std::move(ADonnees), AIdEchange, 0));
}

void TProxySequenceurCommunication::DemanderFermetureCanal(
    uint64_t ACanal, const String& ARaison, TypeGraviteErreurCommunication AGravite) {
  FAvecPile->EmpilerAction(
      std::make_unique<TActionDemanderFermetureCanal>(ACanal, ARaison, AGravite));
}

void TProxySequenceurCommunication::DemanderArret(bool AForcerFermeture) {
  FAvecPile->EmpilerAction(std::make_unique<TActionDemanderArret>(AForcerFermeture));
}
