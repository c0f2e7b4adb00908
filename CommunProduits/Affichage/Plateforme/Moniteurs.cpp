/*
 * Answers which monitor a point, a rectangle or a window belongs to, and gives its bounds, work
 * area and dpi. A monitor object holds just its number and looks its screen up by it at each
 * question, so no geometry is cached here. The point and window searches both end in the rectangle
 * search, which weighs overlap first and then follows ADefault.
 */
#include "CommunProduits/Affichage/Plateforme/Moniteurs.h"

#include <cmath>
#include <map>

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Curseurs.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Ecrans.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"

namespace {

std::map<int32_t, TRect> GZonesTravail;  // the test seam's

// Null when the number is out of range, as when a screen has gone since the monitor object was
// made; callers then answer an empty area or 96 dpi.
QScreen* EcranQt(int32_t ANumero) {
  const QList<QScreen*> ecrans = Ecrans();
  return ANumero >= 0 && ANumero < ecrans.size() ? ecrans[ANumero] : nullptr;
}

// The squared distance from APoint to ARect; 0 inside.
int64_t Distance2(const TRect& ARect, TPoint APoint) {
  // Right and Bottom are exclusive: for a rectangle from 0 to 100, a point at 100 is 1 pixel away,
  // not 0.
  const int64_t dx = APoint.X < ARect.Left     ? ARect.Left - APoint.X
                     : APoint.X >= ARect.Right ? APoint.X - ARect.Right + 1
                                               : 0;
  const int64_t dy = APoint.Y < ARect.Top       ? ARect.Top - APoint.Y
                     : APoint.Y >= ARect.Bottom ? APoint.Y - ARect.Bottom + 1
                                                : 0;
  return dx * dx + dy * dy;
}

}  // namespace

TRect TMonitor::BoundsRect() const { return RectangleEcran(FNumero); }

TRect TMonitor::WorkareaRect() const {
  if (const auto it = GZonesTravail.find(FNumero); it != GZonesTravail.end()) return it->second;
  const QScreen* ecran = EcranQt(FNumero);
  return ecran ? RectCouche(ecran->availableGeometry()) : TRect{};
}

int32_t TMonitor::PixelsPerInch() const {
  const QScreen* ecran = EcranQt(FNumero);
  return ecran ? static_cast<int32_t>(std::lround(ecran->logicalDotsPerInch())) : 96;
}

void DefinirZoneTravailMoniteur(int32_t ANumero, const TRect* AZone) {
  if (AZone)
    GZonesTravail[ANumero] = *AZone;
  else
    GZonesTravail.erase(ANumero);
}

int32_t TScreen::MonitorCount() const { return NombreEcrans(); }

TMonitor* TScreen::GetMonitors(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= MonitorCount()) return nullptr;
  // Filled in order up to AIndex, so that a monitor's place in the list equals its number.
  while (static_cast<int32_t>(FMonitors.size()) <= AIndex)
    FMonitors.push_back(std::make_unique<TMonitor>(static_cast<int32_t>(FMonitors.size())));
  return FMonitors[AIndex].get();
}

TMonitor* TScreen::MonitorFromPoint(TPoint APoint, TMonitorDefaultTo ADefault) {
  // One pixel each way, since an empty rectangle would overlap no monitor.
  return MonitorFromRect(Bounds(APoint.X, APoint.Y, 1, 1), ADefault);
}

TMonitor* TScreen::MonitorFromRect(const TRect& ARect, TMonitorDefaultTo ADefault) {
  TMonitor* choisi = nullptr;
  int64_t meilleureAire = 0;
  // The largest overlap wins, the lowest number on a tie: with monitors meeting at x = 1920, a
  // window from 1800 to 2200 has 120 columns on one and 280 on the other, which takes it.
  for (int32_t i = 0; i < MonitorCount(); ++i) {
    const TRect commun = IntersectRect(ARect, RectangleEcran(i));
    const int64_t aire = int64_t{commun.Width()} * commun.Height();
    if (!IsRectEmpty(commun) && aire > meilleureAire) meilleureAire = aire, choisi = GetMonitors(i);
  }
  if (choisi || ADefault == mdNull) return choisi;
  if (ADefault == mdPrimary) return GetMonitors(0);
  const TPoint centre{ARect.Left + ARect.Width() / 2, ARect.Top + ARect.Height() / 2};
  for (int32_t i = 0; i < MonitorCount(); ++i)
    if (!choisi || Distance2(RectangleEcran(i), centre) < Distance2(choisi->BoundsRect(), centre))
      choisi = GetMonitors(i);
  return choisi;
}

TMonitor* TScreen::MonitorFromWindow(HWND AFenetre, TMonitorDefaultTo ADefault) {
  const TWinControl* controle = FindControl(AFenetre);
  // A handle without a control counts as on the primary, even for mdNearest.
  if (!controle) return ADefault == mdNull ? nullptr : GetMonitors(0);
  // A child's bounds are relative to its parent's client area, hence the conversion; without a
  // parent they are taken as screen coordinates.
  const TPoint coin =
      controle->GetParent()
          ? controle->GetParent()->ClientToScreen(controle->GetBoundsRect().TopLeft())
          : controle->GetBoundsRect().TopLeft();
  return MonitorFromRect(Bounds(coin.X, coin.Y, controle->GetWidth(), controle->GetHeight()),
                         ADefault);
}

int32_t TScreen::GetPixelsPerInch() {
  TMonitor* primaire = GetMonitors(0);
  return primaire ? primaire->PixelsPerInch() : 96;
}

TRect TScreen::GetWorkAreaRect() {
  TMonitor* primaire = GetMonitors(0);
  return primaire ? primaire->WorkareaRect() : TRect{};
}

TRect TScreen::GetDesktopRect() {
  TRect bureau;
  for (int32_t i = 0; i < MonitorCount(); ++i) bureau = UnionRect(bureau, RectangleEcran(i));
  return bureau;
}
