// Reads arbitrary bytes as a sign-on endpoint's answer: the only page ever asked to open is an
// absolute http or https address, whatever the document holds (entities, other schemes, paths).

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Internet/ServiceAccesSiteClient.h"
#include "CommunProduits/Objets/Texte/Casse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const TypeActionAccesSiteClient action =
      InterpreterReponseAccesSiteClient(TBytes(AOctets, AOctets + ATaille));
  if (action.Genre != TypeActionAccesSiteClient::TGenre::OuvrirPage) return 0;
  const String debut = MinusculesInvariantes(StringView(action.Texte).substr(0, 8));
  if (!debut.starts_with(u"http://") && !debut.starts_with(u"https://")) __builtin_trap();
  return 0;
}
