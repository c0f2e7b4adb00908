#pragma once

#include <deque>
#include <memory>
#include <unordered_map>

#include "CommunProduits/Application/BouclePrincipale.h"
#include "CommunProduits/Plateforme/SourcesBouclePrincipale.h"

// The main loop of a program without windows, on the platform's loop sources. A message is one
// ready source: the due loop timers, one stop signal, one readable descriptor, or the quit. The
// loop sleeps until a source is ready, the timer source armed at the earliest loop timer.
//
// Signals: each of SIGTERM, SIGINT and SIGHUP goes to the signal hook, Terminer by default;
// signals read once the loop has terminated are dropped (the stop is under way).
//
// It is the main-thread wake-up hook while it exists, and watches the pidfds of the children
// nobody waits for, reaping each when it ends. Thread: main thread, Reveiller apart.
class TBouclePrincipaleSansFenetre final : public IBouclePrincipale {
 public:
  explicit TBouclePrincipaleSansFenetre(std::unique_ptr<ISourcesBouclePrincipale> ASources);
  ~TBouclePrincipaleSansFenetre() override;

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
  void Reveiller() override { FSources->Reveiller(); }
  void SurveillerDescripteur(int ADescripteur, std::function<void()> ASurPret) override;
  void NePlusSurveillerDescripteur(int ADescripteur) override;

  // The reaction to a stop signal; a host puts its own in front and calls Terminer itself.
  void SetSurSignal(std::function<void(int ASignal)> ASurSignal) {
    FSurSignal = std::move(ASurSignal);
  }

 private:
  class TReveil;

  void Collecter(bool ABloquer);
  bool PrendreMessage();
  void Inactivite(const IPtr<IConditionFinDAttente>& ACondition);

  std::unique_ptr<ISourcesBouclePrincipale> FSources;
  IPtr<IReveilThread> FReveil;
  std::function<void(bool&)> FSurInactivite;
  std::function<void()> FSurQuitter;
  std::function<void(int)> FSurSignal;
  std::unordered_map<int, std::function<void()>> FDescripteurs;
  // Messages read from the sources, not processed yet.
  std::deque<int> FSignaux;
  std::deque<int> FDescripteursPrets;
  bool FQuitterPoste = false;
  bool FTerminee = false;
};
