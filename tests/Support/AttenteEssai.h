#pragma once

// A wait service for tests: it sleeps a few real milliseconds between checks, may move a manual
// clock at each sleep, and tells its conditions that the application stops once asked.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Plateforme/Horloge.h"

class TAttenteEssai final : public TImplemente<TObjetInterfacable, IAttente> {
 public:
  KZ_CLASSE(TAttenteEssai, TObjetInterfacable)
  explicit TAttenteEssai(THorlogeManuelle* AHorloge = nullptr, int64_t APasMs = 0)
      : TImplemente(true), FHorloge(AHorloge), FPasMs(APasMs) {}

  void Reveiller(TObject*) override {
    {
      std::lock_guard verrou(FVerrou);
      FReveil = true;
    }
    FCondition.notify_all();
  }
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  void Attendre(const IPtr<IConditionFinDAttente>& ACondition, int64_t) override {
    ++FAttentes;
    while (!ACondition->EstAtteinte(FArret.load(), false)) {
      std::unique_lock verrou(FVerrou);
      FCondition.wait_for(verrou, std::chrono::milliseconds(5), [this] { return FReveil; });
      FReveil = false;
      verrou.unlock();
      if (FHorloge != nullptr) FHorloge->Avancer(FPasMs);
    }
    --FAttentes;
  }
  bool GetAttenteEnCours() override { return FAttentes > 0; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}

  // Any thread: the application stops.
  void Arreter() {
    FArret = true;
    Reveiller(nullptr);
  }

 private:
  THorlogeManuelle* FHorloge;
  int64_t FPasMs;
  std::atomic<bool> FArret{false};
  int FAttentes = 0;
  std::mutex FVerrou;
  std::condition_variable FCondition;
  bool FReveil = false;
};
