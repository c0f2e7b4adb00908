#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

enum class TypeNumerotation : uint8_t { n123, nABC, NRoman };

class TNumerotation {
 public:
  TNumerotation() = delete;

  // "12"; "L" (spreadsheet columns: 26 Z, 27 AA); "XII" (thousands as that many "M"). Letters and
  // Roman numerals of values of 0 or less are empty.
  static String IntToTypeNumerotation(int32_t AValue, TypeNumerotation AFormat);
};
