#include "CommunProduits/Communication/ThreadCommunication.h"

#include <utility>

namespace {

// The sequencer's commands operation: a completion of it runs the queued commands.
class TParamCommandeTraiterActions final : public TParamOperationOverlapped {
 public:
  KZ_CLASSE(TParamCommandeTraiterActions, TParamOperationOverlapped)
  explicit TParamCommandeTraiterActions(TThreadCommunication& AThread) : FThread(AThread) {}

  void TraiterTerminaison(uint32_t, uint32_t) override { FThread.TraiterActions(); }

 private:
  TThreadCommunication& FThread;
};

// Reaches the thread without counting it; lives no longer than the thread's proxy.
class TDelegueAvecPileActions final
    : public TImplemente<TObjetInterfacableAtomique, IAvecPileActionsSequenceurCommunication> {
 public:
  KZ_CLASSE(TDelegueAvecPileActions, TObjetInterfacableAtomique)
  explicit TDelegueAvecPileActions(TThreadCommunication& AThread)
      : TImplemente(true), FThread(AThread) {}

  void EmpilerAction(std::unique_ptr<TActionSequenceurCommunication> AAction) override {
    FThread.EmpilerAction(std::move(AAction));
  }

 private:
  TThreadCommunication& FThread;
};

std::unique_ptr<TActionSequenceurCommunication> Prendre(TPileObjetsEmpilables& APile) {
  TObjetEmpilable* objet = nullptr;
  if (!APile.TryDepiler(objet)) return nullptr;
  return std::unique_ptr<TActionSequenceurCommunication>(
      static_cast<TActionSequenceurCommunication*>(objet));
}

}  // namespace

TThreadCommunication::TThreadCommunication(
    const IPtr<IReveilThread>& AReveilThreadService,
    const IPtr<IPointDAttacheCanauxCommunication>& APointDAttache,
    const IPtr<IAbonneCommunication>& AAbonneCommunication, bool AEncapsulerMessagesEnModeFlux,
    std::unique_ptr<IPortTerminaison> APort)
    : TKzThread(AReveilThreadService, false),
      FSequenceur(std::make_unique<TSequenceurCommunication>(
          APointDAttache, AAbonneCommunication, AEncapsulerMessagesEnModeFlux, std::move(APort))),
      FAbonneCommunication(AAbonneCommunication) {
  FSequenceur->SetParamCommandes(std::make_unique<TParamCommandeTraiterActions>(*this));
  FProxySequenceur = std::make_unique<TProxySequenceurCommunication>(
      CreerReference<IAvecPileActionsSequenceurCommunication, TDelegueAvecPileActions>(*this));
  FSequenceur->ControleFlux()->SetReveil([this] { EmpilerAction(CreerActionRelancerLectures()); });
}

TThreadCommunication::~TThreadCommunication() {
  // Another thread's resume may hold the controller longer than this thread lives.
  FSequenceur->ControleFlux()->SetReveil(nullptr);
  if (FAbonneCommunication) {
    {
      std::lock_guard verrou(FSectionCritique);
      FPileInterne.TransfererDepuis(FPileExterne);
    }
    while (std::unique_ptr<TActionSequenceurCommunication> action = Prendre(FPileInterne))
      action->Annuler(*FAbonneCommunication);
  }
  FProxySequenceur.reset();
  FSequenceur->DetruireParamCommandes();
  FSequenceur.reset();
}

void TThreadCommunication::EmpilerAction(std::unique_ptr<TActionSequenceurCommunication> AAction) {
  bool etaitVide;
  {
    std::lock_guard verrou(FSectionCritique);
    etaitVide = FPileExterne.EstVide();
    FPileExterne.Empiler(AAction.release());
  }
  if (etaitVide) FSequenceur->SignalerCommandes();
}

void TThreadCommunication::DemanderEnvoiDonnees(uint64_t ACanal, TBytes&& ADonnees,
                                                int32_t AIdEchange) {
  bool envoye;
  bool signaler = false;
  {
    std::lock_guard verrou(FSectionCritique);
    // With commands queued or running, the message would overtake them.
    size_t envoyes = 0;
    envoye = FPileExterne.EstVide() && !FCommandesEnCours &&
             FSequenceur->EcrireSansAttente(ACanal, ADonnees, envoyes);
    // The rest is queued before the lock goes: no other write may come between the two parts.
    if (!envoye) {
      signaler = FPileExterne.EstVide();
      FPileExterne.Empiler(CreerActionEnvoiDonnees(ACanal, std::move(ADonnees), AIdEchange, envoyes,
                                                   FSequenceur->ControleFlux())
                               .release());
    }
  }
  if (signaler) FSequenceur->SignalerCommandes();
  if (envoye && AIdEchange != 0 && FAbonneCommunication)
    FAbonneCommunication->TraiterEnvoiDonnees(ACanal, AIdEchange);
}

void TThreadCommunication::TraiterActions() {
  {
    std::lock_guard verrou(FSectionCritique);
    FPileInterne.TransfererDepuis(FPileExterne);
    FCommandesEnCours = !FPileInterne.EstVide();
  }
  while (std::unique_ptr<TActionSequenceurCommunication> action = Prendre(FPileInterne))
    action->Executer(*FSequenceur);
  std::lock_guard verrou(FSectionCritique);
  FCommandesEnCours = false;
}

void TThreadCommunication::Execute() {
  try {
    FSequenceur->Initialiser();
    FSequenceur->Boucler();
  } catch (...) {
    FSequenceur->Finaliser();
    throw;
  }
  FSequenceur->Finaliser();
}
