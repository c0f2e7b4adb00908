// Reads arbitrary UTF-8 as an address/bits text; a block read must hold its own bounds and be
// written back to a text that reads to the same block.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CommunProduits/Transports/ListesAdressesIp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const String texte =
      DepuisUtf8(std::string_view(reinterpret_cast<const char*>(AOctets), ATaille));
  TypeBlocIp bloc;
  if (!EssayerTexteEnBlocIp(texte, bloc)) return 0;
  if (!bloc.Contient(bloc.Plage.Debut) || !bloc.Contient(bloc.Plage.Fin)) __builtin_trap();
  TypeBlocIp relu;
  if (!EssayerTexteEnBlocIp(BlocIpEnTexte(bloc, fiCompresse), relu) || !(relu == bloc))
    __builtin_trap();
  return 0;
}
