#pragma once

#include <cstdint>

#include "CommunProduits/Base/Geometrie.h"

// A window message as the message loop takes it from its queue, and the numbers the application
// object reads; the GUI layer holds the rest of the model. The values are the platform's, so that
// the numbers the documents give stay literal.

using HWND = uint64_t;  // 0: no window
using UINT = uint32_t;
using WPARAM = uint64_t;
using LPARAM = int64_t;
using LRESULT = int64_t;

struct TMsg {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  int64_t time = 0;  // tick when posted
  TPoint pt;
};

inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_ENDSESSION = 0x0016;
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
