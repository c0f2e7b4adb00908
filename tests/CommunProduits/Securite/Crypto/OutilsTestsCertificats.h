#pragma once

#include <cstdio>
#include <string>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/String.h"
#include "CommunProduits/Securite/Crypto/Certificat.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"
#include "tests/Support/PkiEssai.h"
#include "tests/Support/SortieCommande.h"

// The message of the Exception that AAction raises, "(rien)" when it raises none; the class name
// in front for EExceptionChiffrement, so tests see which class it was.
template <class F>
std::string MessageLeve(F AAction) {
  try {
    AAction();
  } catch (const EExceptionChiffrement& e) {
    return "EExceptionChiffrement: " + EnUtf8(e.Message());
  } catch (const Exception& e) {
    return EnUtf8(e.Message());
  }
  return "(rien)";
}

inline const TPkiEssai& Pki() { return TPkiEssai::Instance(); }

// A certificate of the test PKI, with its private key when AAvecCle.
inline IPtr<ICertificat> CertificatEssai(const TPkiEssai::TEntite& AEntite, bool AAvecCle = true) {
  return AAvecCle ? ChargerCertificatAvecCle(AEntite.PemAvecCle(), u"")
                  : ChargerCertificat(AEntite.Der());
}
