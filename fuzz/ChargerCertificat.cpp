// Reads arbitrary bytes as a DER certificate and asks it everything that decodes: names in each
// form, usages, dates, thumbprints, extensions, serial. Bad bytes raise an Exception, nothing else.

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Securite/Crypto/Certificat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  IPtr<ICertificat> certificat;
  try {
    certificat = ChargerCertificat(TBytes(AOctets, AOctets + ATaille));
  } catch (const Exception&) {
    return 0;
  }
  for (uint32_t type : {CERT_SIMPLE_NAME_STR, CERT_OID_NAME_STR, CERT_X500_NAME_STR}) {
    certificat->GetNomSujet(type);
    certificat->GetNomEmetteur(type | CERT_NAME_STR_REVERSE_FLAG);
  }
  // Never raise, as the platform's calls fail into an empty set.
  certificat->GetUsagesEtendus();
  certificat->GetUsagesCle();
  certificat->GetNomConvivial();
  for (auto operation :
       {+[](ICertificat& C) { C.GetEmpreinte(ALGO_SHA256); },
        +[](ICertificat& C) { NumeroSerie(C.GetContexte(false).Certificat()); },
        +[](ICertificat& C) { C.GetDebutValidite(); }, +[](ICertificat& C) { C.GetFinValidite(); },
        +[](ICertificat& C) { C.GetNomsDns(); },
        +[](ICertificat& C) { C.GetIdentifiantCleSujet(); },
        +[](ICertificat& C) { C.GetIdentifiantCleAutorite(); },
        +[](ICertificat& C) { C.GetUrlEmetteur(); },
        +[](ICertificat& C) { C.CorrespondA(C.GetNomEmetteur(CERT_X500_NAME_STR), {1}); }}) {
    try {
      operation(*certificat);
    } catch (const Exception&) {
    }
  }
  return 0;
}
