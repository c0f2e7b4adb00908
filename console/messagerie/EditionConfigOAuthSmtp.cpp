/*
 * Holds the single callback that opens the OAuth form, created on first access and empty until one
 * is registered.
 */
#include "console/messagerie/EditionConfigOAuthSmtp.h"

namespace {

TEditionConfigOAuthSmtp& Edition() {
  static TEditionConfigOAuthSmtp edition;
  return edition;
}

}  // namespace

void DefinirEditionConfigOAuthSmtp(TEditionConfigOAuthSmtp AEdition) {
  Edition() = std::move(AEdition);
}

const TEditionConfigOAuthSmtp& EditionConfigOAuthSmtp() { return Edition(); }
