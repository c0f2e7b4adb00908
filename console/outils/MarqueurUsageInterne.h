#pragma once

// Format of the internal-use marker: the key store's machine hive holds, under
// kCleUsageInterne, the binary value kValeurUsageInterne: the obfuscation of the two marker
// bytes followed by the date the value was written ("AAAAMMJJ"). Part of the format: changing
// kMarqueurUsageInterne hides the menu on every machine marked before.

#include <cstdint>

inline constexpr char16_t kCleUsageInterne[] = u"Software\\Morvane\\UsageInterne\\";
inline constexpr char16_t kValeurUsageInterne[] = u"ConfigMenuVesk";
inline constexpr uint8_t kMarqueurUsageInterne[2] = {0x55, 0x49};  // "UI"
