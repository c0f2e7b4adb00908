#pragma once

// How deep a tree built from outside bytes may nest: XML elements (libxml2's own limit), JSON
// values, property levels, serialised objects. One figure, so that every reader refuses at the
// same depth and every walk of such a tree stays far within the stack.
inline constexpr int kProfondeurArbresMax = 256;
