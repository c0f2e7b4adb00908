#include "CommunProduits/Execution/AttenteApplicationConsole.h"

#include <exception>

#include "CommunProduits/Execution/ReveilThreadPrincipal.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Execution/TimerBoucle.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"

TAttenteApplicationConsole::TAttenteApplicationConsole() { InstallerReveilThreadPrincipal(this); }

TAttenteApplicationConsole::~TAttenteApplicationConsole() {
  try {
    TServicesApplication::Arreter(dsiIdle);
  } catch (const std::exception&) {
    // Every service was stopped all the same; a destructor has nowhere to report it.
  }
  InstallerReveilThreadPrincipal(nullptr);
}

void TAttenteApplicationConsole::EtapeAttente(bool& AAttendre, bool& ATraitementsEffectues) {
  // A fired timer is work done, as a served call is in the GUI loop: go round again at once.
  const bool timersDeclenches = TTimerBoucle::DeclencherEchus();
  const bool servicesTermines = TServicesApplication::Invoquer(dsiIdle);
  AAttendre = servicesTermines && !timersDeclenches;
  ATraitementsEffectues = AAttendre;
}

void TAttenteApplicationConsole::Dormir(int64_t ADelai) {
  int64_t echeance;
  if (TTimerBoucle::ProchaineEcheance(echeance)) {
    const int64_t restant = echeance - MaintenantTick();
    if (restant <= 0) return;
    if (ADelai <= 0 || restant < ADelai) ADelai = restant;
  }
  TAttenteBloquante::Dormir(ADelai);
}
