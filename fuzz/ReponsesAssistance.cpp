// Reads arbitrary bytes as the support-contact service's answers, as a proxy or a captive portal
// may send anything: the upload answer is read without raising, and a refused attachment records
// no identifier; the "Mail" answer either passes or raises the program's own exception.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Internet/GestionContactAssistance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const TBytes octets(AOctets, AOctets + ATaille);
  const TypeReponseUpload upload = LireReponseUpload(octets);
  if (upload.Refusee && !upload.Identifiant.empty()) __builtin_trap();
  try {
    VerifierReponseMail(u"200", octets);
  } catch (const Exception&) {
  }
  return 0;
}
