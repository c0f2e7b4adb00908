#pragma once

#include "CommunProduits/Execution/AttenteBloquante.h"

// The wait of a console program, registered by its application object as IAttente. Each step
// fires the due loop timers, then runs the dsiIdle services (where the main-loop services live
// in a console program); it sleeps only when no timer fired and every service is done, and never
// past the next timer's deadline. It is the main-thread wake-up hook for its lifetime.
//
// Destroying it stops dsiIdle for good.
class TAttenteApplicationConsole : public TAttenteBloquante {
 public:
  KZ_CLASSE(TAttenteApplicationConsole, TAttenteBloquante)
  TAttenteApplicationConsole();

 protected:
  ~TAttenteApplicationConsole() override;

  void EtapeAttente(bool& AAttendre, bool& ATraitementsEffectues) override;
  void Dormir(int64_t ADelai) override;
};
