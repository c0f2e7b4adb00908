#pragma once

#include <condition_variable>
#include <mutex>

#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The wait of a worker thread (TAttenteBloquante belongs to the main thread): it runs nothing
// between two checks and sleeps until woken, at most ADelaiMaxAvantVerif ms when not 0.
// Reveiller from any thread; the rest on the waiting thread.
class TAttenteThreadSecondaire final : public TImplemente<TObjetInterfacable, IAttente> {
 public:
  KZ_CLASSE(TAttenteThreadSecondaire, TObjetInterfacable)
  TAttenteThreadSecondaire() : TImplemente(true) {}

  void Reveiller(TObject* ASender) override;
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  void Attendre(const IPtr<IConditionFinDAttente>& ACondition,
                int64_t ADelaiMaxAvantVerif) override;
  bool GetAttenteEnCours() override { return FAttentesEnCours > 0; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}

 private:
  std::mutex FVerrou;
  std::condition_variable FCondition;
  bool FReveil = false;  // guarded by FVerrou
  int FAttentesEnCours = 0;
};
