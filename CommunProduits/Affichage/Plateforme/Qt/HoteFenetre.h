#pragma once

// Included only by the layer's .cpp files.
#include <QRegion>
#include <QWidget>

#include <memory>
#include <mutex>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"
#include "CommunProduits/Base/Geometrie.h"

class TControl;
class TWinControl;

// A window's pixels, whole window. A worker's window canvas holds Verrou from GetDC to ReleaseDC;
// the main thread holds it while it paints, resizes or copies to the screen.
struct TSurfaceFenetre {
  std::recursive_mutex Verrou;
  TSurface Surface;  // guarded by Verrou
  QRect Client;      // guarded by Verrou: the client area in the window
};

// The widget behind a windowed control: it shows the window's pixels, and what Qt asks of the
// window comes back as the control's messages (the window manager's close as WM_CLOSE).
class THoteFenetre final : public QWidget {
 public:
  THoteFenetre(TWinControl& AControle, QWidget* AParent);

  TWinControl& Controle() const { return FControle; }
  const std::shared_ptr<TSurfaceFenetre>& Surface() const { return FSurface; }
  // The window's size or client rectangle changed: new pixels, all to paint.
  void Redimensionner(int ALargeur, int AHauteur, const TRect& AClient);

  // The update region in window coordinates, and what its painting must send.
  QRegion Invalide;
  bool Effacer = false;
  bool Cadre = false;
  bool Redessin = true;  // WM_SETREDRAW

 protected:
  // Sees the presses that Qt drops when the window is disabled (Entrees.cpp).
  bool event(QEvent* AEvenement) override;
  void paintEvent(QPaintEvent* AEvenement) override;
  void closeEvent(QCloseEvent* AEvenement) override;
  void mousePressEvent(QMouseEvent* AEvenement) override;
  void mouseDoubleClickEvent(QMouseEvent* AEvenement) override;
  void mouseReleaseEvent(QMouseEvent* AEvenement) override;
  void mouseMoveEvent(QMouseEvent* AEvenement) override;
  void wheelEvent(QWheelEvent* AEvenement) override;
  void keyPressEvent(QKeyEvent* AEvenement) override;
  void keyReleaseEvent(QKeyEvent* AEvenement) override;
  void leaveEvent(QEvent* AEvenement) override;
  // A top-level window's activation as WM_ACTIVATE; its state, size and place, which the window
  // manager may change, followed by its form (Fiches.cpp).
  void changeEvent(QEvent* AEvenement) override;
  void resizeEvent(QResizeEvent* AEvenement) override;
  void moveEvent(QMoveEvent* AEvenement) override;
  bool focusNextPrevChild(bool) override { return false; }  // Tab is the layer's
  // Drops from other programs, for the window's IDropTarget or WM_DROPFILES (DeposesFichiers.cpp).
  void dragEnterEvent(QDragEnterEvent* AEvenement) override;
  void dragMoveEvent(QDragMoveEvent* AEvenement) override;
  void dragLeaveEvent(QDragLeaveEvent* AEvenement) override;
  void dropEvent(QDropEvent* AEvenement) override;

 private:
  TWinControl& FControle;
  std::shared_ptr<TSurfaceFenetre> FSurface = std::make_shared<TSurfaceFenetre>();
};

// Rectangles between the layer and Qt.
inline QRect RectQt(const TRect& ARect) {
  return {ARect.Left, ARect.Top, ARect.Width(), ARect.Height()};
}
inline TRect RectCouche(const QRect& ARect) {
  return Bounds(ARect.x(), ARect.y(), ARect.width(), ARect.height());
}

// The host's window is known to the painting from its creation to its end.
void EnregistrerHote(HWND AFenetre, THoteFenetre* AHote);
void RetirerHote(HWND AFenetre);
THoteFenetre* TrouverHote(HWND AFenetre);
// A top-level window Qt moved, sized or changed the state of; the loop's next turn makes its form
// follow (SuivreFenetresDeplacees, before the painting), so that what Qt told meanwhile is seen
// whole. True when a form's bounds or state changed.
void SignalerGeometrieHote(THoteFenetre& AHote);
bool SuivreFenetresDeplacees();
// A control that goes is no longer the one under the pointer or holding the capture.
void OublierControleEntrees(TControl* AControle);
