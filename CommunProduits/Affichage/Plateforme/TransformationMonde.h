#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Plateforme/Canevas.h"

// The world transform of a canvas and the modes it needs, as the device context has them: in the
// advanced graphics mode a transform maps logical coordinates before the window and viewport
// origins; only the text mapping mode (one logical unit, one pixel) exists. A recorded page keeps
// the transform with what it draws.

inline constexpr int GM_COMPATIBLE = 1;
inline constexpr int GM_ADVANCED = 2;
inline constexpr int MM_TEXT = 1;
inline constexpr uint32_t MWT_IDENTITY = 1;
inline constexpr uint32_t MWT_LEFTMULTIPLY = 2;
inline constexpr uint32_t MWT_RIGHTMULTIPLY = 3;

// x' = x eM11 + y eM21 + eDx, y' = x eM12 + y eM22 + eDy.
struct XFORM {
  float eM11 = 1;
  float eM12 = 0;
  float eM21 = 0;
  float eM22 = 1;
  float eDx = 0;
  float eDy = 0;
};

// The former mode, 0 on failure: an unknown mode, or back to compatible while the transform is
// not the identity.
int SetGraphicsMode(HDC ADc, int AMode);
int GetGraphicsMode(HDC ADc);
// The former mode (MM_TEXT); any other mode fails with 0.
int SetMapMode(HDC ADc, int AMode);
int GetMapMode(HDC ADc);
// False outside the advanced mode.
bool SetWorldTransform(HDC ADc, const XFORM* ATransformation);
// MWT_IDENTITY resets; MWT_LEFTMULTIPLY applies ATransformation before the current one,
// MWT_RIGHTMULTIPLY after it. False outside the advanced mode or for another mode.
bool ModifyWorldTransform(HDC ADc, const XFORM* ATransformation, uint32_t AMode);
bool GetWorldTransform(HDC ADc, XFORM* ATransformation);
