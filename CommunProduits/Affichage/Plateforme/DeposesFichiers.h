#pragma once

#include <vector>

#include "CommunProduits/Affichage/Noyau/Fenetres.h"
#include "CommunProduits/Affichage/Plateforme/PressePapiers.h"
#include "CommunProduits/Base/Geometrie.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

// Files dropped on a window by other programs. A window registered with RegisterDragDrop hears
// its IDropTarget through the drag; one with DragAcceptFiles gets WM_DROPFILES. Only the file://
// addresses of this machine become file names: other addresses in a drop are left out, and a
// drop holding none offers no CF_HDROP.
//
// Thread: main thread.

inline constexpr UINT WM_DROPFILES = 0x0233;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064u);

using DROPEFFECT = uint32_t;
inline constexpr DROPEFFECT DROPEFFECT_NONE = 0;
inline constexpr DROPEFFECT DROPEFFECT_COPY = 1;
inline constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
inline constexpr DROPEFFECT DROPEFFECT_LINK = 4;

inline constexpr uint32_t DVASPECT_CONTENT = 1;
inline constexpr uint32_t TYMED_HGLOBAL = 1;

// The dropped files' list; valid while the medium holding it is, or during WM_DROPFILES.
struct TFichiersDeposes;
using HDROP = TFichiersDeposes*;

struct FORMATETC {
  uint16_t cfFormat = 0;
  void* ptd = nullptr;
  uint32_t dwAspect = DVASPECT_CONTENT;
  int32_t lindex = -1;
  uint32_t tymed = TYMED_HGLOBAL;
};
struct STGMEDIUM {
  uint32_t tymed = 0;
  HDROP hGlobal = nullptr;
};

class IDataObject : public IInterface {
 public:
  static constexpr TGUID IID{"{0000010E-0000-0000-C000-000000000046}"};
  using Parent = IInterface;

  // CF_HDROP in TYMED_HGLOBAL when the drop holds local files: the medium is the caller's to
  // release (ReleaseStgMedium).
  virtual HRESULT GetData(const FORMATETC& AFormat, STGMEDIUM& AMedium) = 0;
  // S_OK when GetData would answer the format.
  virtual HRESULT QueryGetData(const FORMATETC& AFormat) = 0;
};

class IDropTarget : public IInterface {
 public:
  static constexpr TGUID IID{"{00000122-0000-0000-C000-000000000046}"};
  using Parent = IInterface;

  // AKeyState: MK_ flags; APoint: the screen point; AEffect: the effects the source allows in,
  // the one the target would take out (DROPEFFECT_NONE: refused).
  virtual HRESULT DragEnter(IDataObject* ADataObj, uint32_t AKeyState, TPoint APoint,
                            DROPEFFECT& AEffect) = 0;
  virtual HRESULT DragOver(uint32_t AKeyState, TPoint APoint, DROPEFFECT& AEffect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* ADataObj, uint32_t AKeyState, TPoint APoint,
                       DROPEFFECT& AEffect) = 0;
};

// The window hears ATarget (held until RevokeDragDrop or the window's end).
HRESULT RegisterDragDrop(HWND AFenetre, IDropTarget* ATarget);
HRESULT RevokeDragDrop(HWND AFenetre);
void DragAcceptFiles(HWND AFenetre, bool AAccepte);
// AIndex $FFFFFFFF: the count; else the index's full path copied to ABuffer (ATaille units, the
// end zero included; null: only the length), its length returned; 0 out of range.
uint32_t DragQueryFile(HDROP ADrop, uint32_t AIndex, char16_t* ABuffer, uint32_t ATaille);
// Nothing to do: the layer frees the list after WM_DROPFILES.
void DragFinish(HDROP ADrop);
void ReleaseStgMedium(STGMEDIUM& AMedium);

// Inside the layer and for tests: the local paths named by a drop's addresses, in their order.
std::vector<String> FichiersLocaux(const std::vector<String>& AAdresses);
