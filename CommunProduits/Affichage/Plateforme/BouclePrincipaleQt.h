#pragma once

#include "CommunProduits/Affichage/Noyau/BouclePrincipaleFenetres.h"

class TApplication;
class TNotificateurSources;

// The windows loop over Qt. A further message is one posted window message, else one non-blocking
// pass of Qt's events (a message when it processed something), else the painting of the windows
// with a pending region. It sleeps in Qt's own wait, where
// one socket notifier watches the sources' epoll descriptor, so that wake-ups, the deadline, stop
// signals and watched descriptors end it; with sources that have no descriptor (the in-memory
// twin), a non-blocking Qt pass then the sources' sleep. It never enters a Qt event loop.
//
// Made by TApplication::CreerBouclePrincipale. Thread: main thread, Reveiller apart.
class TBouclePrincipaleQt final : public TBouclePrincipaleFenetres {
 public:
  TBouclePrincipaleQt(TApplication& AApplication, std::unique_ptr<ISourcesBouclePrincipale> ASources);
  ~TBouclePrincipaleQt() override;

  // Shows the main form first.
  void Executer(const IPtr<IConditionFinDAttente>& ACondition) override;
  IApplicationBoiteAOutils* GetApplicationBoiteAOutils() override;

  // Passes of Qt's events that processed something, for the tests that catch a spinning loop.
  uint64_t PassesQt() const { return FPassesQt; }

 protected:
  bool PrendreMessageSupplementaire() override;
  void Dormir(std::optional<int64_t> AEcheance) override;

 private:
  bool PasseQt(bool AAttendre);

  TApplication& FApplication;
  TNotificateurSources* FNotificateur = nullptr;  // owned
  uint64_t FPassesQt = 0;
};
