// Hands 0 to 200 arbitrary bytes to the opener of administration login contexts, as a console
// could send them back: nothing may crash, and nothing the sealing key did not seal may open. A
// block sealed by another instance, its key drawn apart, opens neither.

#include <cstddef>
#include <cstdint>

#include "relay/authentification/DonneesOpaques.h"

namespace {

TScelleurContexteLogin& Scelleur() {
  static TScelleurContexteLogin scelleur;
  return scelleur;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille > 200) return 0;
  const TBytes donnees(AOctets, AOctets + ATaille);
  TypeContexteLogin contexte;
  if (Scelleur().Ouvrir(donnees, contexte)) __builtin_trap();
  return 0;
}
