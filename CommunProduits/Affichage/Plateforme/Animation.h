#pragma once

#include <cstdint>

#include "CommunProduits/Application/MessagesFenetre.h"

inline constexpr uint32_t AW_HOR_POSITIVE = 0x00000001;
inline constexpr uint32_t AW_HOR_NEGATIVE = 0x00000002;
inline constexpr uint32_t AW_VER_POSITIVE = 0x00000004;
inline constexpr uint32_t AW_VER_NEGATIVE = 0x00000008;
inline constexpr uint32_t AW_CENTER = 0x00000010;
inline constexpr uint32_t AW_HIDE = 0x00010000;
inline constexpr uint32_t AW_ACTIVATE = 0x00020000;
inline constexpr uint32_t AW_SLIDE = 0x00040000;
inline constexpr uint32_t AW_BLEND = 0x00080000;

// Shows the top-level window (hides it with AW_HIDE), taking the activation with AW_ACTIVATE.
// AW_BLEND fades it over ADuree milliseconds through the window's opacity when the platform
// composites windows, the application's loop running meanwhile, and returns when it is done;
// otherwise, and for the other effects, the window shows or hides at once. False for a window
// that is not top-level or already in that state. Thread: main thread.
bool AnimateWindow(HWND AFenetre, uint32_t ADuree, uint32_t AFlags);

// A test seam: whether the platform composites windows (the offscreen one does not); null gives
// back the platform's answer.
void DefinirCompositionFenetres(const bool* ACompose);
