/*
 * Blocks the calling thread until a condition holds, sleeping between two checks on a flag that
 * another thread sets under the mutex.
 */
#include "CommunProduits/Internet/AttenteThreadSecondaire.h"

#include <chrono>

void TAttenteThreadSecondaire::Reveiller(TObject*) {
  {
    std::lock_guard verrou(FVerrou);
    FReveil = true;
  }
  FCondition.notify_all();
}

void TAttenteThreadSecondaire::Attendre(const IPtr<IConditionFinDAttente>& ACondition,
                                        int64_t ADelaiMaxAvantVerif) {
  ++FAttentesEnCours;
  struct TFin {
    int& Compteur;
    ~TFin() { --Compteur; }
  } fin{FAttentesEnCours};
  while (!ACondition->EstAtteinte(false, false)) {
    std::unique_lock verrou(FVerrou);
    const auto reveille = [this] { return FReveil; };
    if (ADelaiMaxAvantVerif > 0)
      FCondition.wait_for(verrou, std::chrono::milliseconds(ADelaiMaxAvantVerif), reveille);
    else
      FCondition.wait(verrou, reveille);
    // Consumed under the lock, so a wake-up that arrives during the next check still ends the next
    // wait at once.
    FReveil = false;
  }
}
