// Reads arbitrary text as an X.500 name (the first byte chooses the string type and flags): a text
// that reads must write back to a text that reads to the same name.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Securite/Crypto/NomsX500.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  static constexpr uint32_t kDrapeaux[] = {0,
                                           CERT_NAME_STR_REVERSE_FLAG,
                                           CERT_NAME_STR_SEMICOLON_FLAG,
                                           CERT_NAME_STR_CRLF_FLAG,
                                           CERT_NAME_STR_NO_PLUS_FLAG,
                                           CERT_NAME_STR_NO_QUOTING_FLAG};
  const uint32_t type = 1 + AOctets[0] % 3;
  const uint32_t drapeaux = kDrapeaux[(AOctets[0] / 3) % std::size(kDrapeaux)];
  const String texte =
      DepuisUtf8(std::string_view(reinterpret_cast<const char*>(AOctets + 1), ATaille - 1));
  TBytes der;
  try {
    der = EncoderNomX500(texte, type | drapeaux);
  } catch (const Exception&) {
    return 0;
  }
  const String relu = NomX500EnTexte(der, CERT_X500_NAME_STR);
  if (EncoderNomX500(relu, CERT_X500_NAME_STR) != der) __builtin_trap();
  NomX500EnTexte(der, type | drapeaux);
  return 0;
}
