/*
 * Holds the options of one verification and looks its reports up by name. The constructor fills
 * the name map once, and GetRapport reads it later without changing it.
 */
#include "relay/base/Tables/OptionsVerification.h"

TImplOptionsVerification::TImplOptionsVerification(uint8_t AOptions,
                                                   std::vector<TRapportVerification*> ARapports)
    : TImplemente(true), FOptions(AOptions), FRapports(std::move(ARapports)) {
  if (FRapports.empty()) return;
  FOptions |= kOptionVerificationAvecRapports;
  // Entries must not be null, since each one's name is read here to serve as its key.
  for (TRapportVerification* rapport : FRapports)
    if (!FRapportsParNom.emplace(rapport->Nom(), rapport).second)
      throw EListError(u"Doublons non autorisés");
}

TRapportVerification* TImplOptionsVerification::GetRapport(StringView ANom) {
  // A caller may pass the flag without giving reports: the answer is then null, not an exception.
  if (!(FOptions & kOptionVerificationAvecRapports) || FRapports.empty()) return nullptr;
  const auto trouve = FRapportsParNom.find(ANom);
  if (trouve == FRapportsParNom.end()) throw EListError(u"Élément introuvable");
  return trouve->second;
}

IPtr<IOptionsVerification> CreerOptionsVerification(uint8_t AOptions,
                                                    std::vector<TRapportVerification*> ARapports) {
  return CreerReference<IOptionsVerification, TImplOptionsVerification>(AOptions,
                                                                        std::move(ARapports));
}
