#pragma once

#include <memory>

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"

// Control drag and drop within the program. The drag runs the layer's own loop: an input filter
// takes the mouse and Escape while HandleMessage turns, until the release (a drop on a target
// that accepts) or Escape (a cancel). Each control under the pointer hears CM_DRAG (dmDragEnter,
// dmDragMove, dmDragLeave, then dmDragDrop on the one that accepted), whose default asks
// OnDragOver and tells OnDragDrop; the source hears DoEndDrag with the target, or null. Escape
// (or EndDrag(false)) sets the object's Cancelling while the target hears dmDragLeave, and the
// source hears dmDragCancel. The drag
// image, when the source has one, follows the pointer in a translucent window that input passes
// through.
//
// Thread: main thread.

enum TDragMessage : uint8_t {
  dmDragEnter,
  dmDragLeave,
  dmDragMove,
  dmDragDrop,
  dmDragCancel,
  dmFindTarget
};

// CM_DRAG's LParam.
struct TDragRec {
  TPoint Pos;  // client point of the target
  TDragObject* Source = nullptr;
  TControl* Target = nullptr;
};

class TDragObject : public TObject {
 public:
  KZ_CLASSE(TDragObject, TObject)
  // crDrag when accepted, else crNoDrop.
  virtual TCursor GetDragCursor(bool AAccepted, int32_t AX, int32_t AY);
  virtual TDragImageList* GetDragImages() { return nullptr; }
  // What OnDragOver and OnDragDrop see as the source.
  virtual TObject* Source() { return this; }
  // A target may hide the image while it paints itself.
  void HideDragImage();
  void ShowDragImage();
  TPoint DragPos;
  TControl* DragTarget = nullptr;
  bool Dropped = false;
  bool Cancelling = false;
};

class TDragControlObject : public TDragObject {
 public:
  KZ_CLASSE(TDragControlObject, TDragObject)
  explicit TDragControlObject(TControl* AControl) : FControl(AControl) {}
  TControl* GetControl() const { return FControl; }
  TCursor GetDragCursor(bool AAccepted, int32_t AX, int32_t AY) override;
  TDragImageList* GetDragImages() override;
  TObject* Source() override { return FControl; }

 private:
  TControl* FControl;
};

// Freed by the layer when the drag ends.
class TDragControlObjectEx : public TDragControlObject {
 public:
  KZ_CLASSE(TDragControlObjectEx, TDragControlObject)
  using TDragControlObject::TDragControlObject;
};

// The control a drag at a screen point is over (a window's windowless child there, else the
// window); null outside the program's windows.
TControl* FindDragTarget(TPoint AEcran);

// For tests: the drag image's window while it shows (null otherwise), as a control-free handle:
// its rectangle on the screen, and its pixels saved as PNG.
bool ImageGlisseVisible(TRect& ARectangle);
bool EnregistrerImageGlissePng(StringView AChemin);
