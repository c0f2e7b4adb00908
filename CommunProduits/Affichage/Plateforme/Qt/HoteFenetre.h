#pragma once

// Included only by the layer's .cpp files.
#include <QWidget>

class TWinControl;

// The widget behind a windowed control: what Qt asks of the window comes back as the control's
// messages (the window manager's close as WM_CLOSE).
class THoteFenetre final : public QWidget {
 public:
  explicit THoteFenetre(TWinControl& AControle) : FControle(AControle) {}

 protected:
  void closeEvent(QCloseEvent* AEvenement) override;

 private:
  TWinControl& FControle;
};
