#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Serialisation/Flux.h"

// The resources compiled into the program by kz_ressources (cmake/Ressources.cmake): bytes by
// type and name, undecoded. Types: RCDATA, JPEG, BITMAP, CURSEUR (a PNG and its hot spot),
// VCLSTYLE (a theme file), HTML (UTF-8 JSON messages). Names compare ignoring case.

struct TRessource {
  const char16_t* Type;
  const char16_t* Nom;
  const uint8_t* Debut;
  const uint8_t* Fin;
  int32_t PointChaudX;
  int32_t PointChaudY;
};

struct TTableRessources {
  const TRessource* Ressources;  // sorted by type and name in upper case
  size_t Nombre;
};

// The program's table, generated; null in a program without one.
extern const TTableRessources* const kz_table_ressources __attribute__((weak));

// The resource, or nothing.
const TRessource* TrouverEntreeRessource(StringView AType, StringView ANom);
std::optional<std::span<const uint8_t>> TrouverRessource(StringView AType, StringView ANom);

// The program module is the one resource instance.
using HINSTANCE = uintptr_t;
inline constexpr HINSTANCE HInstance = 1;
inline HINSTANCE FindResourceHInstance(HINSTANCE) { return HInstance; }

KZ_DECLARER_EXCEPTION(EResNotFound, Exception);

// Reads a resource's bytes where they lie. Raises EResNotFound ("Ressource %s non trouvée")
// when there is none of that type and name.
class TResourceStream final : public TFlux {
 public:
  TResourceStream(HINSTANCE AInstance, StringView ANom, StringView AType);

  size_t Lire(void* ATampon, size_t ATaille) override;
  // Resources are read-only: nothing is written.
  size_t Ecrire(const void*, size_t) override { return 0; }
  uint64_t Position() const override { return FPosition; }
  void SetPosition(uint64_t APosition) override { FPosition = APosition; }
  uint64_t Taille() const override { return FOctets.size(); }
  const uint8_t* LireSurPlace(size_t ATaille) override;

 private:
  std::span<const uint8_t> FOctets;
  uint64_t FPosition = 0;
};
