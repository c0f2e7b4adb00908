/*
 * Gathers what has to be repainted in each window, has the controls paint it into an image in
 * memory, and lets Qt copy that image to the screen. Invalidation adds to the host's pending
 * region and queues its handle in GAPeindre; PeindreFenetresInvalides empties the queue through
 * Peindre, which sends the frame, erase and paint messages. Hosts are for the main thread, while
 * GetDC and GetWindowDC reach the pixels through GSurfaces from other threads too. A canvas holds
 * its surface's lock until ReleaseDC, which must therefore run on the thread that obtained it.
 */
#include "CommunProduits/Affichage/Plateforme/Peinture.h"

#include <QCloseEvent>
#include <QPainter>

#include <cassert>
#include <map>
#include <unordered_map>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"
#include "CommunProduits/Application/AppelsThreadPrincipal.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

namespace {

// The main thread's: the hosts by handle, and the windows with a pending region in the order
// they got it.
std::unordered_map<HWND, THoteFenetre*> GHotes;
// A handle is added when its window goes from nothing pending to something pending. It may appear
// twice, for instance after UpdateWindow and a new invalidation; once the first turn has painted,
// the second finds nothing to do.
std::vector<HWND> GAPeindre;

// The workers' way to a window's pixels.
std::mutex GVerrouSurfaces;
// Weak, so the map does not keep a window's pixels alive; a canvas in use does, through its own
// share.
std::map<HWND, std::weak_ptr<TSurfaceFenetre>> GSurfaces;  // guarded by GVerrouSurfaces

// A canvas on a window's pixels that holds them locked for its life.
class TCanvasFenetre final : public TCanvas {
 public:
  TCanvasFenetre(std::shared_ptr<TSurfaceFenetre> ASurface, bool AClient)
      : FSurface(std::move(ASurface)), FVerrou(FSurface->Verrou) {
    SetSurface(&FSurface->Surface);
    if (!AClient) return;
    Etat().OrigineVue = FSurface->Client.topLeft();
    Etat().Clip = QRegion(FSurface->Client);
  }

 private:
  // Declared before the lock so that it is destroyed after it: the mutex lives in the surface and
  // must outlast the unlocking.
  std::shared_ptr<TSurfaceFenetre> FSurface;
  std::unique_lock<std::recursive_mutex> FVerrou;
};

// The window's pending painting, now: the frame, the erasing, the painting.
bool Peindre(THoteFenetre& AHote) {
  TWinControl& controle = AHote.Controle();
  if (AHote.Invalide.isEmpty() && !AHote.Cadre) return false;
  // Nothing has been taken yet, so the pending state stays whole for a later turn.
  if (!AHote.Redessin || !controle.Showing()) return false;
  // Taken before any message goes out, so what a handler invalidates while painting is kept for
  // the next turn.
  const QRegion region = std::exchange(AHote.Invalide, QRegion());
  const bool effacer = std::exchange(AHote.Effacer, false);
  const bool cadre = std::exchange(AHote.Cadre, false);
  const std::shared_ptr<TSurfaceFenetre> surface = AHote.Surface();
  {
    // Held over all the steps, so no other thread draws between the erasing and the painting. The
    // mutex is recursive because the canvases below lock it again.
    const std::lock_guard verrou(surface->Verrou);
    const QRect client = surface->Client;
    if (cadre && client != surface->Surface.Image.rect()) {
      TCanvasFenetre dc(surface, false);
      dc.Etat().Clip = QRegion(surface->Surface.Image.rect()).subtracted(client);
      controle.Perform(WM_NCPAINT, reinterpret_cast<WPARAM>(&dc));
    }
    const QRegion clip = region.intersected(client);
    if (!clip.isEmpty()) {
      TCanvasFenetre dc(surface, true);
      dc.Etat().Clip = clip;
      if (effacer) controle.Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc));
      // A fresh state: the erasing's changes do not reach the painting.
      TCanvasFenetre peinture(surface, true);
      peinture.Etat().Clip = clip;
      controle.Perform(WM_PAINT, reinterpret_cast<WPARAM>(&peinture));
    }
  }
  AHote.update(cadre ? QRegion(AHote.rect()) : region);
  return true;
}

void Invalider(THoteFenetre& AHote, const QRegion& ARegion, bool AEffacer) {
  // Has to be tested before the region grows, since an empty pending state is what tells that the
  // handle must be queued.
  if (AHote.Invalide.isEmpty() && !AHote.Cadre) GAPeindre.push_back(AHote.Controle().GetHandle());
  AHote.Invalide += ARegion;
  AHote.Effacer = AHote.Effacer || AEffacer;
}

// ARect in client coordinates to the window's, the whole client area when null.
QRegion RegionFenetre(THoteFenetre& AHote, const TRect* ARect) {
  const QRect client = RectQt(AHote.Controle().RectangleClientFenetre());
  if (!ARect) return client;
  // With the client area at (3, 20), the client rectangle {0, 0, 10, 10} becomes {3, 20, 13, 30}
  // in the window.
  return QRegion(RectQt(*ARect).translated(client.topLeft())).intersected(client);
}

HDC CanvasFenetre(HWND AFenetre, bool AClient) {
  std::shared_ptr<TSurfaceFenetre> surface;
  {
    const std::lock_guard verrou(GVerrouSurfaces);
    const auto it = GSurfaces.find(AFenetre);
    if (it != GSurfaces.end()) surface = it->second.lock();
  }
  // The map's lock is already released here: the constructor may wait for the surface, and that
  // must not hold up lookups for other windows. The caller gives the canvas back with ReleaseDC.
  return surface ? new TCanvasFenetre(std::move(surface), AClient) : nullptr;
}

}  // namespace

THoteFenetre::THoteFenetre(TWinControl& AControle, QWidget* AParent)
    : QWidget(AParent), FControle(AControle) {
  // The pixels cover the whole widget: Qt fills nothing.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // Moves without a button pressed too: enter, leave and hover come from them.
  setMouseTracking(true);
}

void THoteFenetre::Redimensionner(int ALargeur, int AHauteur, const TRect& AClient) {
  {
    const std::lock_guard verrou(FSurface->Verrou);
    QImage& image = FSurface->Surface.Image;
    // A new image loses the old pixels, hence the full invalidation below. It has at least one
    // pixel each way, as a QImage of zero size is null and cannot be painted on.
    if (image.width() != ALargeur || image.height() != AHauteur)
      image = QImage(std::max(ALargeur, 1), std::max(AHauteur, 1), QImage::Format_RGB32);
    FSurface->Client = RectQt(AClient);
  }
  Invalider(*this, QRegion(FSurface->Client), true);
  // Set after Invalider, which would take a raised flag as a sign that the window is already
  // queued.
  Cadre = true;
}

void THoteFenetre::paintEvent(QPaintEvent* AEvenement) {
  // A grab or an expose may come before the loop's turn: what is pending is painted first.
  Peindre(*this);
  // Waits while another thread holds a canvas on this window, so its drawing is not shown half
  // done.
  const std::lock_guard verrou(FSurface->Verrou);
  QPainter peintre(this);
  peintre.setClipRegion(AEvenement->region());
  peintre.drawImage(0, 0, FSurface->Surface.Image);
}

void THoteFenetre::closeEvent(QCloseEvent* AEvenement) {
  // The control decides: a closed main form ends the application, another hides.
  AEvenement->ignore();
  FControle.Perform(WM_CLOSE);
}

void EnregistrerHote(HWND AFenetre, THoteFenetre* AHote) {
  GHotes[AFenetre] = AHote;
  const std::lock_guard verrou(GVerrouSurfaces);
  GSurfaces[AFenetre] = AHote->Surface();
}

THoteFenetre* TrouverHote(HWND AFenetre) {
  assert(EstThreadPrincipal());
  const auto it = GHotes.find(AFenetre);
  return it == GHotes.end() ? nullptr : it->second;
}

// A canvas still in use keeps its surface alive; only new requests for this handle get null.
void RetirerHote(HWND AFenetre) {
  GHotes.erase(AFenetre);
  const std::lock_guard verrou(GVerrouSurfaces);
  GSurfaces.erase(AFenetre);
}

bool InvalidateRect(HWND AFenetre, const TRect* ARect, bool AEffacer) {
  THoteFenetre* hote = TrouverHote(AFenetre);
  if (!hote) return false;
  Invalider(*hote, RegionFenetre(*hote, ARect), AEffacer);
  return true;
}

bool ValidateRect(HWND AFenetre, const TRect* ARect) {
  THoteFenetre* hote = TrouverHote(AFenetre);
  if (!hote) return false;
  // The handle stays queued and the frame flag is untouched; Peindre returns early if nothing else
  // is pending.
  hote->Invalide -= RegionFenetre(*hote, ARect);
  return true;
}

bool GetUpdateRect(HWND AFenetre, TRect* ARect, bool AEffacer) {
  (void)AEffacer;
  THoteFenetre* hote = TrouverHote(AFenetre);
  if (!hote) return false;
  const TRect client = hote->Controle().RectangleClientFenetre();
  // The pending region is kept in window coordinates, so it is moved back to the client's.
  const QRect boite = hote->Invalide.boundingRect().translated(-client.Left, -client.Top);
  if (ARect) *ARect = hote->Invalide.isEmpty() ? TRect() : RectCouche(boite);
  return !hote->Invalide.isEmpty();
}

bool RedrawWindow(HWND AFenetre, const TRect* ARect, UINT AFlags) {
  THoteFenetre* hote = TrouverHote(AFenetre);
  if (!hote) return false;
  if (AFlags & RDW_INVALIDATE) Invalider(*hote, RegionFenetre(*hote, ARect), AFlags & RDW_ERASE);
  if (AFlags & RDW_FRAME) {
    if (hote->Invalide.isEmpty() && !hote->Cadre) GAPeindre.push_back(AFenetre);
    hote->Cadre = true;
  }
  // Children are invalidated whole, whatever ARect was, and the flags passed on carry the call
  // down to their own children.
  if (AFlags & RDW_ALLCHILDREN) {
    TWinControl& controle = hote->Controle();
    for (int32_t i = 0; i < controle.GetControlCount(); ++i)
      if (auto* enfant = dynamic_cast<TWinControl*>(controle.GetControls(i));
          enfant && enfant->HandleAllocated())
        RedrawWindow(enfant->GetHandle(), nullptr, AFlags);
  }
  if (AFlags & RDW_UPDATENOW) Peindre(*hote);
  return true;
}

bool UpdateWindow(HWND AFenetre) {
  THoteFenetre* hote = TrouverHote(AFenetre);
  if (!hote) return false;
  Peindre(*hote);
  return true;
}

HDC GetDC(HWND AFenetre) { return CanvasFenetre(AFenetre, true); }

HDC GetWindowDC(HWND AFenetre) { return CanvasFenetre(AFenetre, false); }

int ReleaseDC(HWND AFenetre, HDC ADc) {
  if (!dynamic_cast<TCanvasFenetre*>(ADc)) return 0;
  // Also releases the surface's lock, before the update that leads paintEvent to take it.
  delete ADc;
  // Captures the handle and not the host: a posted call may run after the window is gone, and the
  // lookup then finds nothing. TrouverHote also has to run on the main thread.
  const auto copier = [AFenetre] {
    if (THoteFenetre* hote = TrouverHote(AFenetre)) hote->update();
  };
  // A worker never touches a widget.
  if (EstThreadPrincipal())
    copier();
  else
    PosterAppelThreadPrincipal(copier);
  return 1;
}

bool PeindreFenetresInvalides() {
  if (GAPeindre.empty()) return false;
  bool peinte = false;
  // The queue is emptied before painting, so windows invalidated by the handlers wait for the next
  // call and do not disturb this loop. Handles whose host is gone are dropped.
  const std::vector<HWND> fenetres = std::exchange(GAPeindre, {});
  for (const HWND fenetre : fenetres)
    if (THoteFenetre* hote = TrouverHote(fenetre)) {
      if (Peindre(*hote))
        peinte = true;
      else if (!hote->Invalide.isEmpty() || hote->Cadre)
        GAPeindre.push_back(fenetre);  // hidden or with painting suspended: kept for later
    }
  // Stays false when the windows left are all hidden or suspended, though their handles remain
  // queued.
  return peinte;
}

TWinControl* FindControl(HWND AFenetre) {
  THoteFenetre* hote = TrouverHote(AFenetre);
  return hote ? &hote->Controle() : nullptr;
}
