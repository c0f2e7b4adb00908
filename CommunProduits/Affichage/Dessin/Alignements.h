#pragma once

#include <cstdint>

// The horizontal and vertical placements the drawing routines take.
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment : uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };
