#pragma once

// The object database's file and stream format. The values below are part of the format: a file
// is readable only with the values that wrote it. None is a secret.
//
// Ciphering block (a database of version 1.6 stores it after the ciphering canary, as a byte
// array: Int32 1024, then the 1024 bytes; integers little-endian). n and m are the lengths of the
// exchanger's two forms, n + m <= 979:
//   offset       size              content
//   0            4                 Int32 version, 1
//   4            1                 date-form flag (Boolean)
//   5            4                 Int32 n
//   9            n                 the ciphered secret (the exchanger's client block)
//   9 + n        4                 Int32 m
//   13 + n       m                 the second form (the exchanger's support block)
//   13 + n + m   32                SHA-256 of bytes 0 to 12 + n + m, unkeyed: it names the
//                                  secret, it is not checked
//   45 + n + m   1024 - 45 - n - m filler

#include <cstddef>
#include <cstdint>

// The canary before the ciphering block: {3956C25B-59F1-11F1-923F-82A4AB1C5ED5} as a GUID is
// stored (SHA-256 round constants K4 to K7).
inline constexpr uint8_t Const_CanaryChiffrement[16] = {
    0x5B, 0xC2, 0x56, 0x39, 0xF1, 0x59, 0xF1, 0x11, 0x92, 0x3F, 0x82, 0xA4, 0xAB, 0x1C, 0x5E, 0xD5};

inline constexpr int32_t kVersionBlocChiffrement = 1;
inline constexpr size_t kTailleBlocChiffrement = 1024;
// The block as stored: its Int32 length, then its bytes.
inline constexpr size_t kTailleBlocChiffrementStocke = 4 + kTailleBlocChiffrement;
// Version, flag, the two lengths and the digest.
inline constexpr size_t kTailleFixeBlocChiffrement = 4 + 1 + 4 + 4 + 32;
