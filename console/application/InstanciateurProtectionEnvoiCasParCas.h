#pragma once

#include "CommunProduits/Internet/ProtectionEnvoi.h"

// The console's safeguard on mail sent from the maker's own accounts. Asking the user, case by
// case, comes with the e-mail settings; until then it blocks: a recipient outside the maker's
// domains stops the batch. Main thread.
class TInstanciateurProtectionEnvoiCasParCas final : public TInstanciateurProtectionEnvoi {
 public:
  KZ_CLASSE(TInstanciateurProtectionEnvoiCasParCas, TInstanciateurProtectionEnvoi)
};
