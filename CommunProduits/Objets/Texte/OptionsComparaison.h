#pragma once

#include <cstdint>

#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// The platform's string-compare options, in its order: set values travel between processes, so the
// numbering is part of the format ({coIgnoreCase, coIgnoreNonSpace} is the value 20).
enum TCompareOption : uint8_t {
  coLingIgnoreCase,
  coLingIgnoreDiacritic,
  coIgnoreCase,
  coIgnoreKanaType,
  coIgnoreNonSpace,
  coIgnoreSymbols,
  coIgnoreWidth,
  coLingCasing,
  coDigitAsNumbers,
  coStringSort
};
KZ_DECRIRE_ENUMERATION(TCompareOption, coLingIgnoreCase, coLingIgnoreDiacritic, coIgnoreCase,
                       coIgnoreKanaType, coIgnoreNonSpace, coIgnoreSymbols, coIgnoreWidth,
                       coLingCasing, coDigitAsNumbers, coStringSort)
using TCompareOptions = TEnsembleDe<TCompareOption>;

// The differences a search must respect; an empty set ignores case and diacritics.
enum TypeSearchSensitive : uint8_t { ssCaseSensitive, ssDiacriticsSensitive };
KZ_DECRIRE_ENUMERATION(TypeSearchSensitive, ssCaseSensitive, ssDiacriticsSensitive)
using TypeSearchSensitives = TEnsembleDe<TypeSearchSensitive>;
