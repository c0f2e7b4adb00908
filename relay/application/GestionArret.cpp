/*
 * Turns stop signals into console event codes and passes them to the stop handler, which ends the
 * main loop. The loop calls the installed lambda with the signal number; the lambda maps it, and
 * TraiterSignal forwards the codes it accepts. The lambda's own reference keeps the handler alive.
 */
#include "relay/application/GestionArret.h"

#include <csignal>

#include "CommunProduits/Application/AppelsThreadPrincipal.h"

void TGestionArretAppGraphique::DemanderArret(uint32_t, uint32_t, uint32_t) {
  // Captures the loop's address, not this, so the posted call stays valid even if the handler is
  // destroyed before it runs.
  PosterAppelThreadPrincipal([boucle = &FBoucle] { boucle->Terminer(); });
}

uint32_t EvenementConsoleDepuisSignal(int ASignal) {
  switch (ASignal) {
    case SIGINT:
      return kEvenementConsoleCtrlC;
    case SIGHUP:
      return kEvenementConsoleFermeture;
    default:
      return kEvenementConsoleArretSysteme;
  }
}

bool TGestionSignauxArretApp::TraiterSignal(uint32_t AGenre, uint32_t AValeur1, uint32_t AValeur2) {
  constexpr uint32_t kCtrlBreak = 1;
  constexpr uint32_t kFinSession = 5;
  const bool arret = AGenre == kEvenementConsoleCtrlC || AGenre == kCtrlBreak ||
                     AGenre == kEvenementConsoleFermeture || AGenre == kFinSession ||
                     AGenre == kEvenementConsoleArretSysteme;
  if (arret) FGestionArret->DemanderArret(AGenre, AValeur1, AValeur2);
  return arret;
}

void InstallerGestionSignauxArret(TBouclePrincipaleSources& ABoucle,
                                  const IPtr<IGestionArretApp>& AGestionArret) {
  if (!AGestionArret) {
    ABoucle.SetSurSignal(nullptr);
    return;
  }
  const auto gestion =
      CreerReference<IGestionSignauxArretApp, TGestionSignauxArretApp>(AGestionArret);
  ABoucle.SetSurSignal([gestion](int ASignal) {
    gestion->TraiterSignal(EvenementConsoleDepuisSignal(ASignal), 0, 0);
  });
}
