#pragma once

#include "CommunProduits/Affichage/Noyau/Composants.h"
#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Base/Geometrie.h"
#include "CommunProduits/Objets/Declarations/CouleursSysteme.h"

using TColor = TypeCouleur;
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);

class TWinControl;
class THoteFenetre;  // the Qt widget behind a windowed control, inside the layer

// The base of controls: bounds, caption, colour, visibility and the message procedure. What an
// empty form needs; the control tree, painting and input come later.
//
// Thread: main thread.
class TControl : public TComponent {
 public:
  KZ_CLASSE(TControl, TComponent)
  TControl(TCleComposant ACle, TComponent* AOwner);

  int32_t GetLeft() const { return FBounds.Left; }
  int32_t GetTop() const { return FBounds.Top; }
  int32_t GetWidth() const { return FBounds.Width(); }
  int32_t GetHeight() const { return FBounds.Height(); }
  TRect GetBoundsRect() const { return FBounds; }
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  virtual int32_t GetClientWidth() const { return GetWidth(); }
  virtual int32_t GetClientHeight() const { return GetHeight(); }
  void SetClientWidth(int32_t AWidth);
  void SetClientHeight(int32_t AHeight);
  const String& GetCaption() const { return FCaption; }
  virtual void SetCaption(StringView ACaption);
  TColor GetColor() const { return FColor; }
  virtual void SetColor(TColor AColor);
  bool GetVisible() const { return FVisible; }
  virtual void SetVisible(bool AVisible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  // The message through the control's procedure, synchronously.
  LRESULT Perform(UINT AMessage, WPARAM AWParam = 0, LPARAM ALParam = 0);

 protected:
  virtual void WndProc(TMessage& AMessage);

  TRect FBounds;
  String FCaption;
  TColor FColor = clBtnFace;
  bool FVisible = false;
};

// A control with a window handle and a Qt widget behind it, made on first need.
class TWinControl : public TControl {
 public:
  KZ_CLASSE(TWinControl, TControl)
  TWinControl(TCleComposant ACle, TComponent* AOwner);
  ~TWinControl() override;

  HWND GetHandle();
  bool HandleAllocated() const { return FHandle != 0; }

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void SetCaption(StringView ACaption) override;
  void SetColor(TColor AColor) override;
  void SetVisible(bool AVisible) override;

  // Inside the layer: the widget, made with the handle.
  THoteFenetre* Hote() const { return FHote; }

 protected:
  virtual void CreateHandle();
  virtual void DestroyHandle();

 private:
  HWND FHandle = 0;
  THoteFenetre* FHote = nullptr;  // owned; deleted with the handle
};

class TScrollingWinControl : public TWinControl {
 public:
  KZ_CLASSE(TScrollingWinControl, TWinControl)
  using TWinControl::TWinControl;
};

// Saves what the control shows as a PNG file; false when it cannot be written.
bool EnregistrerCapturePng(TWinControl& AControle, StringView AChemin);

// The screens, the one at the desktop's origin first: their count, rectangles in desktop pixels and
// names (empty for an index out of range).
int32_t NombreEcrans();
TRect RectangleEcran(int32_t AIndex);
String NomEcran(int32_t AIndex);
// The index of the screen the platform shows the control's window on; -1 when unknown.
int32_t EcranDuControle(TWinControl& AControle);
