#pragma once

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Application/BouclePrincipaleSources.h"

// The sources' loop with the posted window messages as its further source: one posted message is
// one message of the loop, taken after the ready descriptors and before the due loop timers (so a
// posted message comes before a due WM_TIMER). Its descriptor watch serves the asynchronous
// selections while it exists. A loop timer's failing handler goes to the exception handler, the
// timer going on. Thread: main thread, Reveiller apart.
class TBouclePrincipaleFenetres : public TBouclePrincipaleSources {
 public:
  explicit TBouclePrincipaleFenetres(std::unique_ptr<ISourcesBouclePrincipale> ASources);
  ~TBouclePrincipaleFenetres() override;

  // Every message taken from the queue goes through it before its window procedure; one that
  // sets AHandled is not dispatched.
  void SetSurMessage(IApplicationBoiteAOutils::TypeSurMessage ASurMessage);

 protected:
  bool PrendreMessageSupplementaire() override;
  // As a window procedure's: to the application's exception handler.
  void SurErreurTimer(const std::exception& AErreur) override { SignalerException(AErreur); }
};
