#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// One comparison per common type, meant to be chained for keys compared in turn: each writes the
// order of A and B in AResultat and returns true when they differ, so that a comparer stops at the
// first key that returns true.

bool ComparerEntiers(int32_t A, int32_t B, int& AResultat);
// A - B, from -255 to 255.
bool ComparerOctets(uint8_t A, uint8_t B, int& AResultat);
bool ComparerOctetsOrdre(uint8_t A, uint8_t B, int& AResultat);
bool ComparerCardinaux(uint32_t A, uint32_t B, int& AResultat);
bool ComparerInt64(int64_t A, int64_t B, int& AResultat);
bool ComparerCaracteres(char16_t A, char16_t B, int& AResultat);
// IEEE comparison: +0 equals -0, and a NaN operand gives 1.
bool ComparerReels(double A, double B, int& AResultat);
// The total order of ComparerDoubles.
bool ComparerReelsTotal(double A, double B, int& AResultat);
// The user locale's comparison, case-sensitive or not.
bool ComparerChaines(StringView A, StringView B, int& AResultat);
bool ComparerChainesSansCasse(StringView A, StringView B, int& AResultat);
// Unsigned bytes; -1 or 1 at the first difference.
bool ComparerOctetsMemoire(const void* A, const void* B, size_t ALongueur, int& AResultat);
// Shorter arrays first, by the difference of the lengths; arrays of one length byte by byte.
bool ComparerTableauxOctets(const TBytes& A, const TBytes& B, int& AResultat);
// Element by element, then the shorter first (version numbers).
bool ComparerTableauxCardinaux(std::span<const uint32_t> A, std::span<const uint32_t> B,
                               int& AResultat);

// -1, 0 or 1 in the user locale, case and accents ignored (string index keys).
int ComparerChainesSansCasseNiAccents(StringView A, StringView B);
