#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Plateforme/Horloge.h"

// The loop timers on a clock the test moves, for the test's life.
class THorlogeBoucleEssai {
 protected:
  // Moves the clock, fires the due timers and runs the messages they left.
  void Attendre(int64_t AMs) {
    FHorloge.Avancer(AMs);
    TTimerBoucle::DeclencherEchus();
    Application()->ProcessMessages();
  }
  THorlogeManuelle& HorlogeEssai() { return FHorloge; }

 private:
  THorlogeManuelle FHorloge{5000000, 0};
  TSubstitutionHorloge FSubstitution{FHorloge};
};
