#include "CommunProduits/Http/AncresConfianceHttp.h"

#include <openssl/ssl.h>

#include "CommunProduits/Securite/Crypto/MagasinCertificats.h"

bool InstallerAncresConfianceHttp(void* AContexteTls) {
  // The machine's "ROOT" store, as every TLS client of the programs trusts it; a store that cannot
  // be read refuses the connection (this runs inside libcurl's callback: nothing may escape).
  try {
    const TPtrMagasinX509 magasin = MagasinConfianceMachine();
    if (magasin == nullptr) return false;
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(AContexteTls), magasin.get());
    return true;
  } catch (...) {
    return false;
  }
}
