#include "CommunProduits/Http/AncresConfianceHttp.h"

#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <string>

#include "CommunProduits/Plateforme/DossiersExecution.h"

bool InstallerAncresConfianceHttp(void* AContexteTls) {
  X509_STORE* magasin = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(AContexteTls));
  const std::string chemin = EnUtf8(CheminSysteme(u"/etc/ssl/certs/ca-certificates.crt"));
  return magasin != nullptr && X509_STORE_load_file(magasin, chemin.c_str()) == 1;
}
