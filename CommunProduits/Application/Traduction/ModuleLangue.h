#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "CommunProduits/Application/Traduction/PreferencesLinguistiques.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Systeme/Versions.h"

// The language module: a program's translations, a data file of our own beside it
// ("<program>.ressources"), never loaded as code. A file format: integers little-endian.
//
//   offset  size    meaning
//   0       8       "MORVLNG1"
//   8       4 x 4   version: major, minor, release, build
//   24      4       n, the number of entries
//   28      4       0
//   32      16 x n  entries: kind (2 bytes: 1 CHAINES, 2 named data), LANGID (2 bytes, 0 for
//                   kind 2), offset from the file start (4), length (4), name length (4, 0 for
//                   kind 1); a kind-2 blob starts with its UTF-8 name
//
// Every range is checked against the file size before use: a file that fails a check is no
// module.
inline constexpr char kSignatureModuleLangue[8] = {'M', 'O', 'R', 'V', 'L', 'N', 'G', '1'};
inline constexpr size_t kTailleEnTeteModuleLangue = 32;
inline constexpr size_t kTailleEntreeModuleLangue = 16;
inline constexpr uint16_t kGenreChaines = 1;
inline constexpr uint16_t kGenreDonneesNommees = 2;

using TypeVersionModule = std::array<uint32_t, 4>;

class TModuleLangue {
 public:
  // Null when AOctets are not a module.
  static std::unique_ptr<TModuleLangue> Analyser(std::vector<uint8_t> AOctets);
  // Null when the file is missing, unreadable, larger than kTailleMaxMessageParDefaut or no module.
  static std::unique_ptr<TModuleLangue> Lire(StringView AChemin);

  // The header's four numbers, trailing zeros dropped (1.0.0.0 is 1).
  TypeVersion Version() const;
  // The languages that have CHAINES, in file order.
  TypeListeLangues LanguesChaines() const;
  // The UTF-8 CHAINES of a language; nothing when it has none.
  std::optional<std::span<const uint8_t>> Chaines(TypeLangue ALangue) const;
  // A named blob without its name; nothing when absent.
  std::optional<std::span<const uint8_t>> Donnees(StringView ANom) const;

 private:
  struct TEntree {
    uint16_t Genre;
    TypeLangue Langue;
    std::string Nom;
    size_t Debut;
    size_t Longueur;
  };
  std::span<const uint8_t> Plage(const TEntree& AEntree) const;

  std::vector<uint8_t> FOctets;
  TypeVersionModule FVersion{};
  std::vector<TEntree> FEntrees;
};

// What the build and the tests pack into a module.
struct TContenuModuleLangue {
  TypeVersionModule Version{1, 0, 0, 0};
  std::vector<std::pair<TypeLangue, std::string>> Chaines;       // UTF-8 texts
  std::vector<std::pair<String, std::vector<uint8_t>>> Donnees;  // named blobs
};
std::vector<uint8_t> EcrireModuleLangue(const TContenuModuleLangue& AContenu);

// Loaded modules by handle, as the system's module handles: each load gives a new handle that its
// holder frees. Thread: any.
using THandleModule = uintptr_t;
// 0 when the file is no module.
THandleModule ChargerModuleLangue(StringView AChemin);
void LibererModuleLangue(THandleModule AHandle);
// Null for a handle that is not a loaded module; valid until that handle is freed.
std::shared_ptr<const TModuleLangue> ModuleLangue(THandleModule AHandle);
