#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "CommunProduits/Base/String.h"

class TCustomXi;
class TIndexXi;

// Dumps of a table for a developer's debugger. Errors inside are swallowed: a dump never raises.
class TDbgXi {
 public:
  TDbgXi() = delete;

  // "Numero @0 : tkInteger", then each field with its kind.
  static std::vector<String> NomsChampsDbg(TCustomXi* ATable);
  // Per number: its decimal text, then the display values of the fields when the article exists.
  static std::vector<std::vector<String>> ValeursDbg(TCustomXi* ATable,
                                                     std::span<const uint32_t> ANumeros);
  // Per number: its decimal text, then the simple text of each field, or "<>" per field for an
  // absent article; stops at the first error.
  static std::vector<std::vector<String>> TextesDbg(TCustomXi* ATable,
                                                    std::span<const uint32_t> ANumeros);
  // The texts above joined with ";" (escape "\") and kept as a debugger evaluation: its number,
  // 0 for a null table or a count <= 0.
  static int32_t EvaluerChampsDbg(TCustomXi* ATable);
  // ANombre numbers from position APremier (1-based) of the view (the creation view when null).
  static int32_t EvaluerArticlesDbg(TCustomXi* ATable, TIndexXi* AVue, int32_t APremier,
                                    int32_t ANombre);
};
