#pragma once

#include <cstdint>

// The state an owner-drawn item (a menu item, a list or combo row) is painted in.
using TOwnerDrawState = uint16_t;
inline constexpr TOwnerDrawState odSelected = 0x1;
inline constexpr TOwnerDrawState odGrayed = 0x2;
inline constexpr TOwnerDrawState odDisabled = 0x4;
inline constexpr TOwnerDrawState odChecked = 0x8;
inline constexpr TOwnerDrawState odFocused = 0x10;
inline constexpr TOwnerDrawState odDefault = 0x20;
inline constexpr TOwnerDrawState odHotLight = 0x40;
inline constexpr TOwnerDrawState odInactive = 0x80;
inline constexpr TOwnerDrawState odNoAccel = 0x100;
// The closed face of a combo box, drawn by its owner.
inline constexpr TOwnerDrawState odComboBoxEdit = 0x1000;
