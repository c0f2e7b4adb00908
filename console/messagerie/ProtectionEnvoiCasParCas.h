#pragma once

#include "CommunProduits/Internet/ProtectionEnvoi.h"

// The console's safeguard on mail sent from the maker's own accounts: the recipients outside the
// maker's domains are shown to the user, who confirms or cancels the whole batch. Main thread.
class TProtectionEnvoiCasParCas final : public TProtectionEnvoi {
 public:
  KZ_CLASSE(TProtectionEnvoiCasParCas, TProtectionEnvoi)
  TProtectionEnvoiCasParCas() : TProtectionEnvoi(false) {}

  // True only when the user answers OK.
  static bool ConfirmerEnvoi(std::span<const String> AAdresses);

 protected:
  bool AutoriserAdresses(std::span<const String> AAdresses) override {
    return ConfirmerEnvoi(AAdresses);
  }
};

class TInstanciateurProtectionEnvoiCasParCas final : public TInstanciateurProtectionEnvoi {
 public:
  KZ_CLASSE(TInstanciateurProtectionEnvoiCasParCas, TInstanciateurProtectionEnvoi)

 protected:
  IPtr<IProtectionEnvoi> CreerProtection() override;
};
