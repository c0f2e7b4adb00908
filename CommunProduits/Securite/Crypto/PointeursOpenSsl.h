#pragma once

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <memory>

// Owners of OpenSSL objects, freed with their own function.
template <auto ALiberer>
struct TLiberationOpenSsl {
  template <class T>
  void operator()(T* AObjet) const {
    ALiberer(AObjet);
  }
};

using TPtrX509 = std::unique_ptr<X509, TLiberationOpenSsl<X509_free>>;
using TPtrClePublique = std::unique_ptr<EVP_PKEY, TLiberationOpenSsl<EVP_PKEY_free>>;
using TPtrNomX509 = std::unique_ptr<X509_NAME, TLiberationOpenSsl<X509_NAME_free>>;
using TPtrMagasinX509 = std::unique_ptr<X509_STORE, TLiberationOpenSsl<X509_STORE_free>>;
using TPtrContexteMagasinX509 =
    std::unique_ptr<X509_STORE_CTX, TLiberationOpenSsl<X509_STORE_CTX_free>>;
using TPtrBio = std::unique_ptr<BIO, TLiberationOpenSsl<BIO_free_all>>;
using TPtrContexteCle = std::unique_ptr<EVP_PKEY_CTX, TLiberationOpenSsl<EVP_PKEY_CTX_free>>;
using TPtrContexteHachage = std::unique_ptr<EVP_MD_CTX, TLiberationOpenSsl<EVP_MD_CTX_free>>;
using TPtrSslCtx = std::unique_ptr<SSL_CTX, TLiberationOpenSsl<SSL_CTX_free>>;
using TPtrSsl = std::unique_ptr<SSL, TLiberationOpenSsl<SSL_free>>;

// A stack of certificates that owns them.
struct TLiberationPileX509 {
  void operator()(STACK_OF(X509) * APile) const { sk_X509_pop_free(APile, X509_free); }
};
using TPtrPileX509 = std::unique_ptr<STACK_OF(X509), TLiberationPileX509>;
