#pragma once

// The relay's stop handler, and the reaction to the stop signals when it runs in the foreground.

#include <cstdint>

#include "CommunProduits/Application/BouclePrincipaleSources.h"
#include "CommunProduits/GestionServices/ParametresServicesNT.h"

// Ends the main loop: its Terminer is posted to the main thread, so any thread may ask.
class TGestionArretAppGraphique final : public TImplemente<TObjetInterfacable, IGestionArretApp> {
 public:
  KZ_CLASSE(TGestionArretAppGraphique, TObjetInterfacable)
  // ABoucle outlives the calls posted: the relay drops those left in its stop step.
  explicit TGestionArretAppGraphique(IBouclePrincipale& ABoucle)
      : TImplemente(true), FBoucle(ABoucle) {}

  void DemanderArret(uint32_t AGenre, uint32_t AValeur1, uint32_t AValeur2) override;

 private:
  IBouclePrincipale& FBoucle;
};

// The console events that the stop signals stand for: SIGINT Ctrl+C (0), SIGHUP close (2),
// SIGTERM shutdown (6).
inline constexpr uint32_t kEvenementConsoleCtrlC = 0;
inline constexpr uint32_t kEvenementConsoleFermeture = 2;
inline constexpr uint32_t kEvenementConsoleArretSysteme = 6;
uint32_t EvenementConsoleDepuisSignal(int ASignal);

class IGestionSignauxArretApp : public IInterface {
 public:
  static constexpr TGUID IID{"{1B3B0AAF-BE9F-46F4-A742-DA79DF4DB728}"};
  using Parent = IInterface;

  // True when the event was handled.
  virtual bool TraiterSignal(uint32_t AGenre, uint32_t AValeur1, uint32_t AValeur2) = 0;
};

// Hands Ctrl+C, Ctrl+Break, close, log-off and shutdown to the stop handler.
class TGestionSignauxArretApp final
    : public TImplemente<TObjetInterfacable, IGestionSignauxArretApp> {
 public:
  KZ_CLASSE(TGestionSignauxArretApp, TObjetInterfacable)
  explicit TGestionSignauxArretApp(IPtr<IGestionArretApp> AGestionArret)
      : TImplemente(true), FGestionArret(std::move(AGestionArret)) {}

  bool TraiterSignal(uint32_t AGenre, uint32_t AValeur1, uint32_t AValeur2) override;

 private:
  IPtr<IGestionArretApp> FGestionArret;
};

// With a handler, the loop's stop signals go to a TGestionSignauxArretApp on it; null gives the
// loop its default reaction (Terminer) back. Main thread.
void InstallerGestionSignauxArret(TBouclePrincipaleSources& ABoucle,
                                  const IPtr<IGestionArretApp>& AGestionArret);
