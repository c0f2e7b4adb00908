// The HTTP client's texts from outside: the first byte picks the reader (administration tool
// parameters, URL, proxy list), the rest is the text in UTF-8. What is read must be written back
// and read again to the same record.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Http/ParamConfigAdminWindows.h"
#include "CommunProduits/Http/ProxiesHttp.h"
#include "CommunProduits/Http/UrlDecomposee.h"

namespace {

bool MemeUrl(const TypeUrlDecomposee& A, const TypeUrlDecomposee& B) {
  return A.Https == B.Https && A.Protocole == B.Protocole && A.NomServeur == B.NomServeur &&
         A.PortTcp == B.PortTcp && A.Identifiant == B.Identifiant && A.MotDePasse == B.MotDePasse &&
         A.ParamUrl == B.ParamUrl && A.ExtraInfo == B.ExtraInfo;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const String texte =
      DepuisUtf8(std::string_view(reinterpret_cast<const char*>(AOctets) + 1, ATaille - 1));
  switch (AOctets[0] % 3) {
    case 0: {
      TypeParamConfigAdminWindows params;
      try {
        params = TexteEnParamConfigAdminWindows(texte);
      } catch (const Exception&) {
        return 0;
      }
      if (!(TexteEnParamConfigAdminWindows(ParamConfigAdminWindowsEnTexte(params)) == params))
        __builtin_trap();
      break;
    }
    case 1: {
      TypeUrlDecomposee url;
      if (!url.TrySetUrlComplete(texte)) return 0;
      TypeUrlDecomposee relue;
      if (!relue.TrySetUrlComplete(url.GetUrlComplete()) || !MemeUrl(url, relue)) __builtin_trap();
      break;
    }
    default: {
      // Every item reads back as written, but one with neither protocol nor address, which
      // writes as nothing.
      std::vector<TypeProxyHttp> proxies = TexteEnProxiesHttp(texte);
      std::erase_if(proxies, [](const TypeProxyHttp& p) { return p.Protocole.empty() && p.Adresse.empty(); });
      if (TexteEnProxiesHttp(ProxiesHttpEnTexte(proxies)) != proxies) __builtin_trap();
      break;
    }
  }
  return 0;
}
