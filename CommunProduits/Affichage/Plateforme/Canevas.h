#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "CommunProduits/Affichage/Noyau/ContexteGdi.h"
#include "CommunProduits/Affichage/Plateforme/ObjetsGraphiques.h"
#include "CommunProduits/Base/Geometrie.h"

class TCanvas;
class TGraphic;
struct TSurface;  // the pixels of a device, inside the layer
struct TEtatGdi;  // clip, origins, modes: what SaveDC keeps, inside the layer
struct TRegion;   // a set of rectangles, inside the layer

// A canvas stands for its device context.
using HDC = TCanvas*;
using HRGN = TRegion*;

enum TCopyMode : uint8_t { cmSrcCopy, cmSrcAnd, cmSrcPaint, cmSrcInvert };

// Draws with GDI's rules on a device's pixels: without anti-aliasing (glyphs apart), rectangles
// and ellipses inside [Left, Right - 1] x [Top, Bottom - 1], lines without their end pixel,
// hatches aligned on the device's origin. The drawing and text operations are virtual so that a
// canvas without a device (recording, capture) can take them.
//
// Thread: one at a time; a worker drawing on a canvas the main thread also uses holds Lock.
class TCanvas {
 public:
  TCanvas();
  virtual ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen* GetPen() { return &FPen; }
  TBrush* GetBrush() { return &FBrush; }
  TFont* GetFont() { return &FFont; }
  void SetFont(const TFont& AFont) { FFont.Assign(AFont); }
  TPoint GetPenPos() const { return FPenPos; }
  void SetPenPos(TPoint APosition) { FPenPos = APosition; }
  TCopyMode GetCopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode AMode) { FCopyMode = AMode; }

  // Whether the canvas has a device; HDC is null without one.
  bool HandleAllocated() const { return FSurface != nullptr; }
  HDC GetHandle() { return HandleAllocated() ? this : nullptr; }

  virtual void MoveTo(int32_t AX, int32_t AY);
  virtual void LineTo(int32_t AX, int32_t AY);
  virtual void Polyline(std::span<const TPoint> APoints);
  virtual void Polygon(std::span<const TPoint> APoints);
  virtual void Rectangle(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom);
  void Rectangle(const TRect& ARect) {
    Rectangle(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
  }
  virtual void FillRect(const TRect& ARect);
  virtual void FrameRect(const TRect& ARect);
  // Inverts a dotted one-pixel frame: a second call with the same rectangle removes it.
  virtual void DrawFocusRect(const TRect& ARect);
  virtual void Ellipse(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom);
  virtual void RoundRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom,
                         int32_t ALargeurCoin, int32_t AHauteurCoin);
  // From the radial through (X3, Y3) to the one through (X4, Y4), counter-clockwise unless
  // SetArcDirection chose AD_CLOCKWISE.
  virtual void Arc(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, int32_t AX3,
                   int32_t AY3, int32_t AX4, int32_t AY4);
  virtual void Chord(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, int32_t AX3,
                     int32_t AY3, int32_t AX4, int32_t AY4);
  virtual void Pie(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, int32_t AX3,
                   int32_t AY3, int32_t AX4, int32_t AY4);
  // The pixel as 0x00BBGGRR; clNone outside the device.
  TColor GetPixel(int32_t AX, int32_t AY) const;
  void SetPixel(int32_t AX, int32_t AY, TColor AColor);

  // The top-left of the text cell at (X, Y); the background is the brush's unless it is clear.
  virtual void TextOut(int32_t AX, int32_t AY, StringView ATexte);
  // As TextOut, clipped to ARect, which is filled first when the brush is not clear.
  virtual void TextRect(const TRect& ARect, int32_t AX, int32_t AY, StringView ATexte);
  // (advance, tmHeight): the advance is the sum of the characters' rounded up once.
  virtual TSize TextExtent(StringView ATexte);
  int32_t TextWidth(StringView ATexte) { return TextExtent(ATexte).cx; }
  int32_t TextHeight(StringView ATexte) { return TextExtent(ATexte).cy; }

  virtual void Draw(int32_t AX, int32_t AY, TGraphic* AGraphic);
  virtual void Draw(int32_t AX, int32_t AY, TGraphic* AGraphic, uint8_t AOpacity);
  virtual void StretchDraw(const TRect& ARect, TGraphic* AGraphic);
  // ASource's ASourceRect onto ADestination through CopyMode, stretched when the sizes differ.
  virtual void CopyRect(const TRect& ADestination, TCanvas* ASource, const TRect& ASourceRect);
  // ARect filled with AColor at AOpacity (0 to 255) over what is there.
  virtual void FillRectAlpha(const TRect& ARect, TColor AColor, uint8_t AOpacity);
  // Each rectangle filled with AColor, with one painter for all (a shape drawn in rectangles).
  void RemplirRectangles(std::span<const TRect> ARects, TColor AColor);
  // True between BeginPath and EndPath, when shapes go to the path instead of the device.
  bool CheminOuvert() const;

  // The clip's bounds in logical coordinates (the device when there is no clip).
  TRect GetClipRect() const;
  // The device's pixels per inch, its paper and its printable area in device pixels: the primary
  // screen's resolution and the device's pixels unless the device is a page (recorded, printed
  // or exported).
  struct TCapacites {
    TSize Resolution;
    TSize Papier;
    TRect Imprimable;
  };
  virtual TCapacites CapacitesPeripherique() const;

  // Expires with the canvas: for holders that must not outlive it.
  std::weak_ptr<const bool> ReferenceFaible() const { return FVivant; }

  void Lock() { FVerrou.lock(); }
  bool TryLock() { return FVerrou.try_lock(); }
  void Unlock() { FVerrou.unlock(); }

  // Inside the layer: the device's pixels (null without one) and the device context's state.
  TSurface* Surface() const { return FSurface; }
  TEtatGdi& Etat() const { return *FEtat; }
  // The saved states of SaveDC, pen, brush and font included.
  struct TEtatSauve;
  std::vector<std::unique_ptr<TEtatSauve>>& EtatsSauves() { return FEtatsSauves; }

 protected:
  // The device drawn on; null detaches it. Not owned.
  void SetSurface(TSurface* ASurface) { FSurface = ASurface; }

 private:
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  TPoint FPenPos;
  TCopyMode FCopyMode = cmSrcCopy;
  TSurface* FSurface = nullptr;
  std::unique_ptr<TEtatGdi> FEtat;
  std::vector<std::unique_ptr<TEtatSauve>> FEtatsSauves;
  std::recursive_mutex FVerrou;
  std::shared_ptr<const bool> FVivant = std::make_shared<const bool>(true);
};

// The device context's functions on a canvas.

// The level of the saved state, from 1; 0 on failure.
int SaveDC(HDC ADc);
// ANiveau > 0 restores that level, < 0 that many levels back; false when there is none.
bool RestoreDC(HDC ADc, int ANiveau);
int IntersectClipRect(HDC ADc, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom);
int ExcludeClipRect(HDC ADc, int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom);
// The region in device coordinates replaces the clip; null removes it.
int SelectClipRgn(HDC ADc, HRGN ARegion);
HRGN CreateRectRgn(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom);
int CombineRgn(HRGN ADestination, HRGN ASource1, HRGN ASource2, int AMode);
bool DeleteObject(HRGN ARegion);
bool SetWindowOrgEx(HDC ADc, int32_t AX, int32_t AY, TPoint* AAncienne);
bool SetViewportOrgEx(HDC ADc, int32_t AX, int32_t AY, TPoint* AAncienne);
bool GetWindowOrgEx(HDC ADc, TPoint* AOrigine);
bool GetViewportOrgEx(HDC ADc, TPoint* AOrigine);
void MoveWindowOrg(HDC ADc, int32_t ADx, int32_t ADy);
int SetBkMode(HDC ADc, int AMode);
TColor SetBkColor(HDC ADc, TColor AColor);
TColor SetTextColor(HDC ADc, TColor AColor);
int SetStretchBltMode(HDC ADc, int AMode);
int SetPolyFillMode(HDC ADc, int AMode);
// AD_COUNTERCLOCKWISE or AD_CLOCKWISE, read by Arc, Chord and Pie; the previous one, 0 for a
// null canvas or another value.
int SetArcDirection(HDC ADc, int ADirection);
int GetArcDirection(HDC ADc);
bool GetTextMetrics(HDC ADc, TTextMetric* AMetriques);

// AlphaBlend's blend function: a constant alpha, and AC_SRC_ALPHA when the source's own
// (premultiplied) alpha counts too.
inline constexpr uint8_t AC_SRC_OVER = 0;
inline constexpr uint8_t AC_SRC_ALPHA = 1;
struct BLENDFUNCTION {
  uint8_t BlendOp = AC_SRC_OVER;
  uint8_t BlendFlags = 0;
  uint8_t SourceConstantAlpha = 255;
  uint8_t AlphaFormat = 0;
};
bool AlphaBlend(HDC ADestination, int32_t AX, int32_t AY, int32_t ALargeur, int32_t AHauteur,
                HDC ASource, int32_t AXSource, int32_t AYSource, int32_t ALargeurSource,
                int32_t AHauteurSource, BLENDFUNCTION AFonction);
