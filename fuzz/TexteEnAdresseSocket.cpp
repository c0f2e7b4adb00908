// Reads arbitrary UTF-8 as a socket address text of the family chosen by the first byte; what is
// read must be written back and read again to the same address.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CommunProduits/Transports/UtilitairesWinsock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const uint16_t famille = AOctets[0] % 2 ? kFamilleIPv6 : kFamilleIPv4;
  const String texte =
      DepuisUtf8(std::string_view(reinterpret_cast<const char*>(AOctets + 1), ATaille - 1));
  TAdresseSocket adresse;
  if (!EssayerTexteEnAdresseSocket(famille, texte, adresse)) return 0;
  TAdresseSocket relue;
  if (!EssayerTexteEnAdresseSocket(famille, AdresseSocketEnTexte(adresse), relue) ||
      !(relue == adresse))
    __builtin_trap();
  return 0;
}
