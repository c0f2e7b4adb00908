// Reads arbitrary UTF-8 as a port text: the class given must be the class of the port given, and
// the messages must build.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CommunProduits/Transports/PortsTcp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const String texte =
      DepuisUtf8(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  uint16_t port = 0;
  const TypeCategoriePort categorie = AnalyserTextePort(texte, port);
  if (categorie >= cpNul ? ClasserPort(port) != categorie : port != 0) __builtin_trap();
  const uint16_t interdits[] = {49600};
  String message;
  ValiderPortTexte(texte, false, interdits, 0, port, message);
  return 0;
}
