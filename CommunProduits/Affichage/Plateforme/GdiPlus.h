#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"

// The anti-aliased drawing object on a canvas, in float coordinates: ARGB colours, pens with
// widths and dashes, solid and hatch brushes, paths with arcs and pies. Angles are in degrees,
// clockwise from the x axis on the screen.
//
// Thread: the canvas's.

using ARGB = uint32_t;
inline constexpr ARGB MakeColor(uint8_t A, uint8_t R, uint8_t G, uint8_t B) {
  return (ARGB{A} << 24) | (ARGB{R} << 16) | (ARGB{G} << 8) | B;
}

enum SmoothingMode : int {
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
  SmoothingModeAntiAlias8x8 = 5
};
// None and Default put pixel centres on whole coordinates; Half and HighQuality on halves.
enum PixelOffsetMode : int {
  PixelOffsetModeDefault = 0,
  PixelOffsetModeHighSpeed = 1,
  PixelOffsetModeHighQuality = 2,
  PixelOffsetModeNone = 3,
  PixelOffsetModeHalf = 4
};
enum CompositingQuality : int { CompositingQualityDefault = 0, CompositingQualityHighQuality = 2 };
enum DashStyle : int {
  DashStyleSolid,
  DashStyleDash,
  DashStyleDot,
  DashStyleDashDot,
  DashStyleDashDotDot
};
enum LineJoin : int { LineJoinMiter, LineJoinBevel, LineJoinRound, LineJoinMiterClipped };
// Styles 0 to 52 by their numbers; 21 is the dark upward diagonal.
using HatchStyle = int;
inline constexpr HatchStyle HatchStyleDarkUpwardDiagonal = 21;
inline constexpr HatchStyle HatchStyleMax = 52;

// A hatch's 8x8 pattern, row by row, bit 7 the leftmost pixel; styles out of range are solid.
std::span<const uint8_t, 8> MotifHachure(HatchStyle AStyle);

struct TGPPointF {
  float X = 0;
  float Y = 0;
};

class TGPPen {
 public:
  explicit TGPPen(ARGB AColor, float AWidth = 1) : FColor(AColor), FWidth(AWidth) {}
  ARGB GetColor() const { return FColor; }
  float GetWidth() const { return FWidth; }
  DashStyle GetDashStyle() const { return FDashStyle; }
  void SetDashStyle(DashStyle AStyle) { FDashStyle = AStyle; }
  LineJoin GetLineJoin() const { return FLineJoin; }
  void SetLineJoin(LineJoin AJoin) { FLineJoin = AJoin; }

 private:
  ARGB FColor;
  float FWidth;
  DashStyle FDashStyle = DashStyleSolid;
  LineJoin FLineJoin = LineJoinMiter;
};

class TGPHatchBrush;

class TGPBrush {
 public:
  virtual ~TGPBrush() = default;
  // Inside the layer: the hatch brush this is, or null.
  virtual const TGPHatchBrush* Hachure() const { return nullptr; }
};

class TGPSolidBrush final : public TGPBrush {
 public:
  explicit TGPSolidBrush(ARGB AColor) : FColor(AColor) {}
  ARGB GetColor() const { return FColor; }

 private:
  ARGB FColor;
};

class TGPHatchBrush final : public TGPBrush {
 public:
  TGPHatchBrush(HatchStyle AStyle, ARGB AForeColor, ARGB ABackColor = MakeColor(255, 0, 0, 0))
      : FStyle(AStyle), FForeColor(AForeColor), FBackColor(ABackColor) {}
  HatchStyle GetHatchStyle() const { return FStyle; }
  ARGB GetForegroundColor() const { return FForeColor; }
  ARGB GetBackgroundColor() const { return FBackColor; }
  const TGPHatchBrush* Hachure() const override { return this; }

 private:
  HatchStyle FStyle;
  ARGB FForeColor;
  ARGB FBackColor;
};

struct TCheminGdiPlus;  // the figures, inside the layer

class TGPGraphicsPath {
 public:
  TGPGraphicsPath();
  ~TGPGraphicsPath();
  TGPGraphicsPath(const TGPGraphicsPath&) = delete;
  TGPGraphicsPath& operator=(const TGPGraphicsPath&) = delete;

  void AddLine(float AX1, float AY1, float AX2, float AY2);
  void AddArc(float AX, float AY, float AWidth, float AHeight, float AStartAngle,
              float ASweepAngle);
  void AddEllipse(float AX, float AY, float AWidth, float AHeight);
  void AddPie(float AX, float AY, float AWidth, float AHeight, float AStartAngle,
              float ASweepAngle);
  void AddRectangle(float AX, float AY, float AWidth, float AHeight);
  void AddPolygon(std::span<const TGPPointF> APoints);
  void StartFigure();
  void CloseFigure();

  // Inside the layer.
  const TCheminGdiPlus& Chemin() const { return *FChemin; }

 private:
  std::unique_ptr<TCheminGdiPlus> FChemin;
};

using GraphicsState = uint32_t;

class TGPGraphics {
 public:
  // The canvas is borrowed: it outlives the object.
  explicit TGPGraphics(HDC ADc) : FDc(ADc) {}

  void SetSmoothingMode(SmoothingMode AMode) { FEtat.Lissage = AMode; }
  SmoothingMode GetSmoothingMode() const { return FEtat.Lissage; }
  void SetPixelOffsetMode(PixelOffsetMode AMode) { FEtat.Decalage = AMode; }
  PixelOffsetMode GetPixelOffsetMode() const { return FEtat.Decalage; }
  // Accepted for the callers; the toolkit composes one way.
  void SetCompositingQuality(CompositingQuality AQualite) { FEtat.Qualite = AQualite; }
  GraphicsState Save();
  void Restore(GraphicsState AEtat);

  void DrawLine(const TGPPen& APen, float AX1, float AY1, float AX2, float AY2);
  void DrawRectangle(const TGPPen& APen, float AX, float AY, float AWidth, float AHeight);
  void FillRectangle(const TGPBrush& ABrush, float AX, float AY, float AWidth, float AHeight);
  void DrawEllipse(const TGPPen& APen, float AX, float AY, float AWidth, float AHeight);
  void FillEllipse(const TGPBrush& ABrush, float AX, float AY, float AWidth, float AHeight);
  void DrawArc(const TGPPen& APen, float AX, float AY, float AWidth, float AHeight,
               float AStartAngle, float ASweepAngle);
  void FillPie(const TGPBrush& ABrush, float AX, float AY, float AWidth, float AHeight,
               float AStartAngle, float ASweepAngle);
  void DrawPolygon(const TGPPen& APen, std::span<const TGPPointF> APoints);
  void FillPolygon(const TGPBrush& ABrush, std::span<const TGPPointF> APoints);
  void DrawPath(const TGPPen& APen, const TGPGraphicsPath& APath);
  void FillPath(const TGPBrush& ABrush, const TGPGraphicsPath& APath);

 private:
  struct TEtat {
    SmoothingMode Lissage = SmoothingModeNone;
    PixelOffsetMode Decalage = PixelOffsetModeNone;
    CompositingQuality Qualite = CompositingQualityDefault;
  };
  HDC FDc;
  TEtat FEtat;
  std::vector<TEtat> FSauves;
};
