#pragma once

// The object database's file and stream format. The values below are part of the format: a file
// is readable only with the values that wrote it. None is a secret.
//
// A file of version 1.6 (integers little-endian, no alignment; v is the count of the database
// version's numbers; strings are an Int32 byte count then UTF-8):
//   offset       size    content
//   0            2       Word signature of the format class (kSignatureFichierNet)
//   2            1       version, 1
//   3            1       sub-version, 6
//   4            4       Int32 writer's product (TypeProduitMorvane ordinal)
//   8            4       Int32 writer's application kind (ordinal)
//   12           4       Int32 distribution country (TypePaysDistribution ordinal)
//   16           4 + 4v  database version: Int32 v, then v UInt32 numbers
//   20 + 4v      48      base header: Int32 count of DATA sections, UInt32 flags, the identifier
//                        as a short string (1 length byte, at most 38 ANSI characters, zeros
//                        after), 1 zero byte
//   68 + 4v      16      Const_CanaryChiffrement
//   84 + 4v      1028    the ciphering block as a byte array (below)
//   1112 + 4v            string "PARAM", Int32 L, L bytes of base parameters
// then per data item: string "DATA", its name, its class name, Int32 L, L bytes; then per command:
// string "CMD", Int32 L, L bytes (the command class's alias as a string, the target data item's
// name, the command's fields). Every L counts the bytes after it.
//
// Older versions, read only: 1.0 to 1.2 hold the old identity (a 256-byte short string naming the
// product, then four Int32 version numbers) where 1.6 holds the writer and the version; 1.0 then
// only an Int32 count of DATA sections, 1.1 a 44-byte base header (count, identifier, one zero
// byte), 1.2 the 48-byte one. 1.3 holds the product and the version; 1.4 the three identity
// values and the version; 1.5 as 1.4, then the obfuscated key and vector as two byte arrays. The
// base header follows from 1.2 on; 1.0 to 1.4 use the built-in key.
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

inline constexpr uint16_t kSignatureFichierNet = 0;
inline constexpr uint8_t kVersionFichierNet = 1;
inline constexpr uint8_t kSousVersionFichierNet = 6;
inline constexpr char16_t kMarqueParametres[] = u"PARAM";
inline constexpr char16_t kMarqueDonnee[] = u"DATA";
inline constexpr char16_t kMarqueCommande[] = u"CMD";
// Before each entry of a table: an article ("ArTi"), or a local article that is not written
// ("AnEc").
inline constexpr int32_t kMarqueArticle = 0x69547241;
inline constexpr int32_t kMarqueArticleNonEcrit = 0x63456E41;
inline constexpr size_t kTailleEnteteNetBase = 48;
inline constexpr size_t kTailleEnteteNetBase_1_1 = 44;
inline constexpr size_t kLongueurIdentifiantBase = 38;
// The old identity's short string: 1 length byte, 255 characters.
inline constexpr size_t kTailleNomProduitAncien = 256;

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
