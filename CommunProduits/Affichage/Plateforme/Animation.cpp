#include "CommunProduits/Affichage/Plateforme/Animation.h"

#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <optional>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"

namespace {

std::optional<bool> GComposition;  // the test seam's

// X11 and Wayland desktops composite; a window manager without compositor ignores the opacity,
// and the fade then only takes its time.
bool Compose() {
  if (GComposition) return *GComposition;
  const QString plateforme = QGuiApplication::platformName();
  return plateforme == QLatin1String("xcb") || plateforme.startsWith(QLatin1String("wayland"));
}

constexpr int kPasMs = 15;

}  // namespace

void DefinirCompositionFenetres(const bool* ACompose) {
  GComposition = ACompose ? std::optional<bool>(*ACompose) : std::nullopt;
}

bool AnimateWindow(HWND AFenetre, uint32_t ADuree, uint32_t AFlags) {
  TWinControl* controle = FindControl(AFenetre);
  if (!controle || controle->GetParent()) return false;
  const bool masquer = AFlags & AW_HIDE;
  if (controle->GetVisible() != masquer) return false;
  const auto montrer = [&] {
    if (masquer)
      ShowWindow(AFenetre, SW_HIDE);
    else
      ShowWindow(AFenetre, (AFlags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNOACTIVATE);
  };
  TApplication* application = Application();
  if (!(AFlags & AW_BLEND) || ADuree == 0 || !Compose() || !application ||
      !application->GetBouclePrincipale()) {
    montrer();
    return true;
  }
  // The opacity by steps of the loop's timers, counted rather than timed.
  const int pas = std::max(1, static_cast<int>(ADuree) / kPasMs);
  int fait = 0;
  const auto opacite = [&] {
    const double part = static_cast<double>(fait) / pas;
    if (THoteFenetre* hote = TrouverHote(AFenetre))
      hote->setWindowOpacity(masquer ? 1 - part : part);
  };
  opacite();
  if (!masquer) montrer();
  QTimer minuterie;
  minuterie.setInterval(kPasMs);
  QObject::connect(&minuterie, &QTimer::timeout, [&] {
    ++fait;
    opacite();
  });
  minuterie.start();
  // The window may go while the loop runs: the fade then ends.
  while (fait < pas && IsWindow(AFenetre) && !application->GetTerminated())
    application->HandleMessage();
  minuterie.stop();
  if (!IsWindow(AFenetre)) return true;
  if (masquer) montrer();
  if (THoteFenetre* hote = TrouverHote(AFenetre)) hote->setWindowOpacity(1);
  return true;
}
