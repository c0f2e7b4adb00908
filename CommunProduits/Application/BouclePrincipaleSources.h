#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>

#include "CommunProduits/Application/BouclePrincipale.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"

// The main loop on the platform's loop sources. A message is one ready source: one stop signal,
// one readable descriptor, one message of a further source (a descendant's), the due loop timers,
// or the quit, taken in that order. The loop sleeps until a source is ready, the timer source
// armed at the earliest loop timer.
//
// Signals: each of SIGTERM, SIGINT and SIGHUP goes to the signal hook, Terminer by default;
// signals read once the loop has terminated are dropped (the stop is under way).
//
// It is the main-thread wake-up hook while it exists, and watches the pidfds of the children
// nobody waits for, reaping each when it ends. Thread: main thread, Reveiller apart.
class TBouclePrincipaleSources : public IBouclePrincipale {
 public:
  explicit TBouclePrincipaleSources(std::unique_ptr<ISourcesBouclePrincipale> ASources);
  ~TBouclePrincipaleSources() override;

  void Executer(const IPtr<IConditionFinDAttente>& ACondition) override;
  void TraiterMessage(const IPtr<IConditionFinDAttente>& ACondition) override;
  void Terminer() override { FQuitterPoste = true; }
  bool GetTerminaisonEnCours() override { return FQuitterPoste || FTerminee; }
  bool GetTerminee() override { return FTerminee; }
  void SetSurInactivite(std::function<void(bool& ADone)> ASurInactivite) override {
    FSurInactivite = std::move(ASurInactivite);
  }
  void SetSurQuitter(std::function<void()> ASurQuitter) override {
    FSurQuitter = std::move(ASurQuitter);
  }
  void SetSurException(std::function<void(const std::exception&)> ASurException) override {
    FSurException = std::move(ASurException);
  }
  void Reveiller() override { FSources->Reveiller(); }
  void SurveillerDescripteur(int ADescripteur, std::function<void()> ASurPret) override;
  void NePlusSurveillerDescripteur(int ADescripteur) override;
  // The messages ready now, without idle step nor sleep (the toolkit's ProcessMessages).
  void TraiterMessagesPrets();

  // The reaction to a stop signal; a host puts its own in front and calls Terminer itself.
  void SetSurSignal(std::function<void(int ASignal)> ASurSignal) {
    FSurSignal = std::move(ASurSignal);
  }

 protected:
  // One message of a further source, tried after the ready descriptors and before the due loop
  // timers; true when one was processed. None by default.
  virtual bool PrendreMessageSupplementaire() { return false; }
  // The sleep of the idle step until a source is ready, the deadline (the earliest loop timer)
  // when given; by default armed on the sources, which sleep.
  virtual void Dormir(std::optional<int64_t> AEcheance);
  // Reads what the sources have ready (sleeping first when ABloquer and nothing is) into the
  // messages not processed yet.
  void Collecter(bool ABloquer);
  ISourcesBouclePrincipale& Sources() { return *FSources; }
  // A loop timer's handler failed: dropped by default, the loop and the timer going on.
  virtual void SurErreurTimer(const std::exception& AErreur) { (void)AErreur; }
  // What the loop does with an exception escaping a round: EAbort stays silent, another goes to
  // the exception handler.
  void SignalerException(const std::exception& AException);

 private:
  class TReveil;

  bool PrendreMessage();
  void Inactivite(const IPtr<IConditionFinDAttente>& ACondition);

  std::unique_ptr<ISourcesBouclePrincipale> FSources;
  IPtr<IReveilThread> FReveil;
  std::function<void(bool&)> FSurInactivite;
  std::function<void()> FSurQuitter;
  std::function<void(const std::exception&)> FSurException;
  std::function<void(int)> FSurSignal;
  std::unordered_map<int, std::function<void()>> FDescripteurs;
  // Messages read from the sources, not processed yet.
  std::deque<int> FSignaux;
  std::deque<int> FDescripteursPrets;
  bool FQuitterPoste = false;
  bool FTerminee = false;
};
