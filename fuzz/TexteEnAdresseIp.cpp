// Reads arbitrary UTF-8 as an IP address text; what is read must be written back and read again
// to the same bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CommunProduits/Transports/AdresseIp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const String texte =
      DepuisUtf8(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  TBytes octets;
  if (!EssayerTexteEnAdresseIp(texte, octets)) return 0;
  if (octets.size() != 0 && octets.size() != 4 && octets.size() != 16) __builtin_trap();
  for (TypeFormatIPv6 format : {fiComplet, fiCourt, fiCompresse}) {
    TBytes relus;
    if (!EssayerTexteEnAdresseIp(AdresseIpEnTexte(octets, format), relus) || relus != octets)
      __builtin_trap();
  }
  return 0;
}
