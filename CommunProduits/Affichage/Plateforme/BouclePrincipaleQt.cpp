#include "CommunProduits/Affichage/Plateforme/BouclePrincipaleQt.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include <cassert>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Peinture.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"

// Puts the sources' epoll descriptor in Qt's wait; when it fires, the sources are collected, which
// empties the descriptor until a source is ready again.
class TNotificateurSources {
 public:
  TNotificateurSources(int ADescripteur, std::function<void()> ACollecter)
      : FNotificateur(ADescripteur, QSocketNotifier::Read) {
    QObject::connect(&FNotificateur, &QSocketNotifier::activated,
                     [collecter = std::move(ACollecter)] { collecter(); });
  }

 private:
  QSocketNotifier FNotificateur;
};

TBouclePrincipaleQt::TBouclePrincipaleQt(TApplication& AApplication,
                                         std::unique_ptr<ISourcesBouclePrincipale> ASources)
    : TBouclePrincipaleFenetres(std::move(ASources)), FApplication(AApplication) {
  FApplication.FBoucle = this;
  if (const int descripteur = Sources().DescripteurAttente(); descripteur >= 0)
    FNotificateur = new TNotificateurSources(descripteur, [this] {
      Collecter(false);
      // A Qt event loop that runs anyway (none of the layer's) keeps the sources served, without
      // idle step.
      if (QThread::currentThread()->loopLevel() > 0) TraiterMessagesPrets();
    });
  // The toolkit's hooks: its events components, and Qt's deferred deletions at each idle step.
  SetSurInactivite([](bool& ADone) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TApplicationEvents::ExecuterSurInactivite(ADone);
  });
  SetSurMessage(&TApplicationEvents::ExecuterSurMessage);
}

TBouclePrincipaleQt::~TBouclePrincipaleQt() {
  delete FNotificateur;
  FApplication.FBoucle = nullptr;
}

void TBouclePrincipaleQt::Executer(const IPtr<IConditionFinDAttente>& ACondition) {
  if (TCustomForm* principale = FApplication.GetMainForm()) principale->Show();
  TBouclePrincipaleFenetres::Executer(ACondition);
}

IApplicationBoiteAOutils* TBouclePrincipaleQt::GetApplicationBoiteAOutils() {
  return &FApplication;
}

bool TBouclePrincipaleQt::PasseQt(bool AAttendre) {
  // Modal forms, menus and drags turn this loop: a Qt event loop would run without the sources.
  assert(QThread::currentThread()->loopLevel() == 0);
  const bool traite = QAbstractEventDispatcher::instance()->processEvents(
      AAttendre ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  if (traite) ++FPassesQt;
  return traite;
}

bool TBouclePrincipaleQt::PrendreMessageSupplementaire() {
  if (TBouclePrincipaleFenetres::PrendreMessageSupplementaire()) return true;
  // Inside a Qt event loop, Qt runs its own events. Windows are painted after both, before the
  // loop timers.
  if (QThread::currentThread()->loopLevel() == 0 && PasseQt(false)) return true;
  // What the window manager did to the forms, before their painting.
  if (SuivreFenetresDeplacees()) return true;
  return PeindreFenetresInvalides();
}

void TBouclePrincipaleQt::Dormir(std::optional<int64_t> AEcheance) {
  if (!FNotificateur) {
    // The in-memory sources: their sleep moves the injected clock.
    if (!PasseQt(false)) TBouclePrincipaleFenetres::Dormir(AEcheance);
    return;
  }
  Sources().ArmerEcheance(AEcheance);
  PasseQt(true);
}
