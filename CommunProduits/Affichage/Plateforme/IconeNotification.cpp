/*
 * Puts the program's icon in the desktop's tray through a Qt tray icon that SetVisible creates the
 * first time the icon is really shown. Until then the hint and picture are only stored, and they
 * are handed over on creation. Qt's activation signal leads to the click events or to the pop-up
 * menu.
 */
#include "CommunProduits/Affichage/Plateforme/IconeNotification.h"

#include <QCursor>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "CommunProduits/Affichage/Plateforme/Menus.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"

class TZoneNotificationQt final : public QSystemTrayIcon {
 public:
  using QSystemTrayIcon::QSystemTrayIcon;
};

namespace {

// While this holds a value, it replaces the desktop's answer and SetVisible stops before touching
// the toolkit.
std::optional<bool> GTraySimule;

}  // namespace

bool TrayDisponible() {
  return GTraySimule ? *GTraySimule : QSystemTrayIcon::isSystemTrayAvailable();
}

void SimulerTray(std::optional<bool> ADisponible) { GTraySimule = ADisponible; }

TTrayIcon::TTrayIcon(TCleComposant ACle, TComponent* AOwner) : TComponent(ACle, AOwner) {}

TTrayIcon::~TTrayIcon() = default;

void TTrayIcon::RafraichirIcone() {
  if (FZone && !FIcon.GetEmpty()) FZone->setIcon(QIcon(QPixmap::fromImage(FIcon.Surface().Image)));
}

void TTrayIcon::SetHint(StringView AHint) {
  // The copy is made before the assignment, so AHint may be a view of FHint itself, as in the call
  // from SetVisible.
  FHint = String(AHint);
  if (FZone) FZone->setToolTip(EnQString(FHint));
}

void TTrayIcon::SetVisible(bool AVisible) {
  // Showing without a tray is turned into hiding, so GetVisible tells the caller whether it
  // worked.
  if (AVisible && !TrayDisponible()) AVisible = false;
  FVisible = AVisible;
  if (GTraySimule) return;
  if (!FZone) {
    if (!AVisible) return;
    FZone = std::make_unique<TZoneNotificationQt>();
    // The zone is both sender and context, so the connection ends when the icon destroys it.
    QObject::connect(FZone.get(), &QSystemTrayIcon::activated, FZone.get(),
                     [this](QSystemTrayIcon::ActivationReason ARaison) {
                       if (ARaison == QSystemTrayIcon::Trigger && OnClick) OnClick(this);
                       if (ARaison == QSystemTrayIcon::DoubleClick && OnDblClick) OnDblClick(this);
                       if (ARaison == QSystemTrayIcon::Context) {
                         const QPoint pointeur = QCursor::pos();
                         OuvrirMenu({pointeur.x(), pointeur.y()});
                       }
                     });
    RafraichirIcone();
    SetHint(FHint);
  }
  FZone->setVisible(AVisible);
}

void TTrayIcon::ShowBalloonHint() {
  if (!FZone || !FVisible) return;
  const QSystemTrayIcon::MessageIcon icone = BalloonFlags == bfInfo ? QSystemTrayIcon::Information
                                             : BalloonFlags == bfWarning ? QSystemTrayIcon::Warning
                                             : BalloonFlags == bfError   ? QSystemTrayIcon::Critical
                                                                         : QSystemTrayIcon::NoIcon;
  FZone->showMessage(EnQString(BalloonTitle), EnQString(BalloonHint), icone, BalloonTimeout);
}

void TTrayIcon::OuvrirMenu(TPoint AEcran) {
  if (!PopupMenu) return;
  // Set before the menu opens, so that its handlers can tell which icon it was opened for.
  PopupMenu->PopupComponent = this;
  PopupMenu->Popup(AEcran.X, AEcran.Y);
}
