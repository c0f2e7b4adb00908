#pragma once

#include <cstdint>

// Where a text sits across its rectangle: labels, edits, the drawing routines.
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
