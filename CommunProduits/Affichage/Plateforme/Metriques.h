#pragma once

// The system metrics the program reads, from one table of our own at 96 dpi (values close to the
// usual desktop defaults), scaled by MulDiv(value, dpi, 96). An index missing from the table
// answers 0. Thread: any.

inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CXMINIMIZED = 57;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
inline constexpr int SM_CXMENUCHECK = 71;
inline constexpr int SM_CYMENUCHECK = 72;

inline constexpr int USER_DEFAULT_SCREEN_DPI = 96;

int GetSystemMetricsForDpi(int AIndex, int ADpi);
// At 96 dpi: each form scales what it reads to its own monitor (GetSystemMetricsForDpi).
int GetSystemMetrics(int AIndex);
