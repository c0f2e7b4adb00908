/*
 * Keeps one replaceable check in a function-local static, built on first use.
 */
#include "CommunProduits/Affichage/Impression/VerificationParamSMTP.h"

#include <utility>

namespace {

TVerificationParamSMTP& Verification() {
  static TVerificationParamSMTP verification;
  return verification;
}

}  // namespace

void DefinirVerificationParamSMTP(TVerificationParamSMTP AVerification) {
  Verification() = std::move(AVerification);
}

// Tested first because calling an empty std::function throws.
bool VerifierParamSMTP() { return Verification() && Verification()(); }
