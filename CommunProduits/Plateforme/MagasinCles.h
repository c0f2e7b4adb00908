#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "CommunProduits/Base/String.h"

// The key store standing for the registry: a tree of keys holding typed values, one JSON file per
// hive. HKLM is <root>/etc/Morvane/HKLM.json (0644: root writes it, everyone reads it); HKCU is
// <user configuration folder>/Morvane/HKCU.json (0600).
//
// Key paths are "\"-separated ("SOFTWARE\Morvane\X"); key and value names are compared ignoring
// case code point by code point, and keep the case they were created with.
//
// File format (the hive's root key at "cle"):
//   {"format": 1, "cle": {"cles": {"<name>": <key>, ...},
//                         "valeurs": {"<name>": {"type": "REG_SZ", "donnees": <data>}, ...}}}
//   data by type: REG_SZ, REG_EXPAND_SZ a string; REG_DWORD, REG_QWORD a number; REG_BINARY the
//   bytes in upper-case hexadecimal; REG_MULTI_SZ an array of strings.
//
// Readers read the file as it stands (it is always replaced whole). A writer takes an exclusive
// lock on "<hive>.lock" beside it, reads the hive again, changes it and replaces the file
// atomically, so that concurrent writers of different values lose nothing. A hive file that does
// not parse reads as empty and refuses every write, so that it is never overwritten.
//
// Results are Windows codes: 0, ERROR_FILE_NOT_FOUND (2) for a missing key or value,
// ERROR_REGISTRY_CORRUPT (1015) for a write to a damaged hive, or the system's error.

inline constexpr uint32_t kErreurRucheEndommagee = 1015;

enum class TypeRucheCles : uint8_t { HKLM, HKCU };

// Value types, numbered as the registry numbers them.
enum class TypeValeurCles : uint32_t {
  REG_SZ = 1,
  REG_EXPAND_SZ = 2,
  REG_BINARY = 3,
  REG_DWORD = 4,
  REG_MULTI_SZ = 7,
  REG_QWORD = 11,
};

struct TValeurCles {
  TypeValeurCles Type = TypeValeurCles::REG_SZ;
  String Texte;                 // REG_SZ, REG_EXPAND_SZ
  std::vector<String> Textes;   // REG_MULTI_SZ
  uint64_t Nombre = 0;          // REG_DWORD (low 32 bits), REG_QWORD
  std::vector<uint8_t> Octets;  // REG_BINARY

  static TValeurCles Chaine(StringView ATexte);

  // The bytes the registry hands out for the value: UTF-16LE strings ended by a zero (a
  // multi-string by two), little-endian numbers, raw bytes.
  std::vector<uint8_t> ImageOctets() const;
};

using TValeurNommeeCles = std::pair<String, TValeurCles>;

class TMagasinCles {
 public:
  static String CheminRuche(TypeRucheCles ARuche);
  // Under the hive's lock, the hidden files of writes killed midway (each write does it too).
  static void SupprimerTemporaires(TypeRucheCles ARuche);

  // 0 when the key exists.
  static uint32_t OuvrirCle(TypeRucheCles ARuche, StringView ACle);
  static uint32_t LireValeur(TypeRucheCles ARuche, StringView ACle, StringView ANom,
                             TValeurCles& AValeur);
  // The values of the key, in the order of the file.
  static uint32_t ListerValeurs(TypeRucheCles ARuche, StringView ACle,
                                std::vector<TValeurNommeeCles>& AValeurs);

  // Creates the key and its missing parents.
  static uint32_t CreerCle(TypeRucheCles ARuche, StringView ACle);
  // Creates the key when missing, then adds or replaces each value, in one change of the file.
  static uint32_t EcrireValeurs(TypeRucheCles ARuche, StringView ACle,
                                std::span<const TValeurNommeeCles> AValeurs);
  static uint32_t EcrireValeur(TypeRucheCles ARuche, StringView ACle, StringView ANom,
                               const TValeurCles& AValeur);
  // Deletes each named value of an existing key in one change of the file (a missing value is no
  // error), then, with ASupprimerCleVide, the key itself when it holds no value and no subkey.
  static uint32_t SupprimerValeurs(TypeRucheCles ARuche, StringView ACle,
                                   std::span<const String> ANoms, bool ASupprimerCleVide);
};
