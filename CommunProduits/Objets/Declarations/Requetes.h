#pragma once

#include <cstdint>

// Transfers between an origin list and a destination list: the selection or everything.
enum class TypeRequete : uint8_t { SelecVersOrig, SelecVersDest, ToutVersOrig, ToutVersDest };

constexpr bool EstRequeteSelection(TypeRequete ARequete) {
  return ARequete == TypeRequete::SelecVersOrig || ARequete == TypeRequete::SelecVersDest;
}
