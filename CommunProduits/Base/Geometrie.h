#pragma once

#include <cstdint>

// Points, sizes and rectangles in pixels, with the platform's rectangle functions: Right and Bottom
// are exclusive, so a rectangle's width is Right - Left.

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;

  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;

  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  TPoint TopLeft() const { return {Left, Top}; }

  friend bool operator==(const TRect&, const TRect&) = default;
};

// The rectangle of a corner and a size.
inline TRect Bounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  return {ALeft, ATop, ALeft + AWidth, ATop + AHeight};
}
// No area: Right <= Left or Bottom <= Top.
inline bool IsRectEmpty(const TRect& ARect) {
  return ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top;
}
inline bool PtInRect(const TRect& ARect, const TPoint& APoint) {
  return APoint.X >= ARect.Left && APoint.X < ARect.Right && APoint.Y >= ARect.Top &&
         APoint.Y < ARect.Bottom;
}
inline TRect OffsetRect(const TRect& ARect, int32_t ADx, int32_t ADy) {
  return {ARect.Left + ADx, ARect.Top + ADy, ARect.Right + ADx, ARect.Bottom + ADy};
}
// The common part; the empty rectangle when there is none.
TRect IntersectRect(const TRect& A, const TRect& B);
// The smallest rectangle holding both; an empty one counts for nothing.
TRect UnionRect(const TRect& A, const TRect& B);
