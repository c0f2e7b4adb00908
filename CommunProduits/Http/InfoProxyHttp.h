#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"

// WinHTTP's access types.
namespace GenresConfigProxyHttp {
inline constexpr uint32_t ParDefaut = 0;  // the machine's default proxy
inline constexpr uint32_t Aucun = 1;
inline constexpr uint32_t Nomme = 3;
inline constexpr uint32_t Automatique = 4;  // the environment's proxies
}  // namespace GenresConfigProxyHttp

// The proxy settings of a session. Equality compares the three fields exactly.
struct TypeInfoProxyHttp {
  uint32_t GenreConfig = GenresConfigProxyHttp::ParDefaut;
  String ServeurProxy;    // proxy list in WinHTTP's notation (TypeProxyHttp), empty for none
  String PasDeProxyPour;  // bypass list, empty for none

  bool operator==(const TypeInfoProxyHttp&) const = default;

  // The machine's default proxy, kept in the key store (HKLM "SOFTWARE\Morvane\WinHttp"); absent,
  // no proxy. Writing needs root: a refusal raises EExceptionWinhttp with the store's code and
  // "WinHttpSetDefaultProxyConfiguration".
  static TypeInfoProxyHttp GetConfigProxyParDefaut();
  static void SetConfigProxyParDefaut(const TypeInfoProxyHttp& AInfoProxy);
};
