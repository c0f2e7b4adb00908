// A Firefox preferences file as the proxy search reads it: the cursor parser takes any bytes and
// keeps only well-formed pieces, each inside the text it came from.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CommunProduits/Internet/PreferencesNavigateurs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const String texte =
      DepuisUtf8(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  TypeParamProxyNavigateurs param;
  LirePreferencesProxyFirefox(texte, param);
  for (const auto* liste : {&param.UrlsConfig, &param.Proxies, &param.Exceptions})
    for (const String& element : *liste)
      if (element.empty() || element.size() > texte.size()) __builtin_trap();
  return 0;
}
