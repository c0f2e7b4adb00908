#pragma once

#include <cstdint>

// A total order of doubles over their bit patterns, so that doubles sort, serve as keys and compare
// for identity with a place for every pattern, infinities and NaNs included.
//
// Classes, in increasing order: 0 NaNs with the sign bit set, 1 -∞, 2 finite values of either sign
// (zeros included), 3 +∞, 4 NaNs without the sign bit.

uint64_t DoubleEnBits(double AValeur);
double BitsEnDouble(uint64_t ABits);

int ClasseDouble(double AValeur);

// -1, 0 or 1. Finite values compare as numbers (+0 equals -0); NaNs of one sign compare by pattern,
// the farther from the infinity the farther out.
int ComparerDoubles(double A, double B);
bool DoublesEgaux(double A, double B);

// The platform's SameValue with its default tolerance: A and B differ by at most
// max(1e-12 × the smaller magnitude, 1e-12). False when either is NaN.
bool MemeValeur(double A, double B);
// The platform's CompareValue with that tolerance: 0 for values MemeValeur finds equal, else -1 or 1.
int ComparerValeurs(double A, double B);
