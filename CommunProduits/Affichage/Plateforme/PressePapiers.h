#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// The clipboard's text, on the desktop's clipboard (X11's; the process's own offscreen). Text goes
// in and out as Unicode text, line breaks as given. Open and Close have nothing to do: each call
// stands alone.
//
// Thread: main thread.

inline constexpr uint16_t CF_TEXT = 1;
inline constexpr uint16_t CF_UNICODETEXT = 13;
inline constexpr uint16_t CF_HDROP = 15;

class TClipboard {
 public:
  String GetAsText() const;
  void SetAsText(StringView ATexte);
  // CF_TEXT and CF_UNICODETEXT: whether it holds text.
  bool HasFormat(uint16_t AFormat) const;
  void Clear();
  void Open() {}
  void Close() {}
};

TClipboard* Clipboard();
