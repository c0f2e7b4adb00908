#pragma once

#include <cstdint>

// Where a text sits in its rectangle, across and down: labels, edits, the drawing routines.
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment : uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };
