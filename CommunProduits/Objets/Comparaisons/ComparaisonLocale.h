#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"

struct UCollator;

// Locale-aware comparison of texts: every one of the program goes through ComparerChainesLocale.

using LCID = uint32_t;

inline constexpr LCID LOCALE_NEUTRAL = 0x0000;
inline constexpr LCID LOCALE_INVARIANT = 0x007F;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

// Comparison flags; others are accepted and have no effect.
inline constexpr uint32_t NORM_IGNORECASE = 0x0001;
inline constexpr uint32_t NORM_IGNORENONSPACE = 0x0002;
inline constexpr uint32_t SORT_STRINGSORT = 0x1000;

// Results of a locale comparison.
inline constexpr int32_t CSTR_LESS_THAN = 1;
inline constexpr int32_t CSTR_EQUAL = 2;
inline constexpr int32_t CSTR_GREATER_THAN = 3;

// Takes over the program's locale comparisons when installed. Both forms answer CSTR_LESS_THAN,
// CSTR_EQUAL or CSTR_GREATER_THAN.
class IIntercepteurCompareString : public IInterface {
 public:
  static constexpr TGUID IID{"{236458AE-F0C9-41F0-B0FF-8ABF9ED6B0E2}"};
  using Parent = IInterface;

  virtual int32_t CompareStringW(LCID ALocale, uint32_t AOptions, StringView A, StringView B) = 0;
  // ANomLocale: none for the user's locale, an empty name for the invariant one.
  virtual int32_t CompareStringEx(std::optional<StringView> ANomLocale, uint32_t AOptions,
                                  StringView A, StringView B) = 0;
};

// The process-wide interceptor slot, empty by default. It holds a reference to the interceptor.
// Thread: fill and empty it at start-up and shutdown, while no other thread compares texts; the
// comparisons themselves read it from any thread.
IPtr<IIntercepteurCompareString> IntercepteurCompareString();
void DefinirIntercepteurCompareString(const IPtr<IIntercepteurCompareString>& AIntercepteur);

// CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN: the interceptor's answer when one is
// installed, else ICU's collation for the locale (NORM_IGNORENONSPACE ignores accents and case,
// NORM_IGNORECASE case only, no flag compares down to the code points). Unknown LCIDs compare as
// the invariant locale. Raises Exception when ICU fails.
int32_t ComparerChainesLocale(LCID ALocale, uint32_t AOptions, StringView A, StringView B);

// The comparison of ComparerChainesLocale without the interceptor: ICU's collation of ANomLocale
// (an ICU locale name or a language tag, "fr_FR" or "fr-FR"; "" for the root collation) at the
// strength that AOptions give, with a collator of the calling thread.
int32_t ComparerChainesLocaleNatif(const std::string& ANomLocale, uint32_t AOptions, StringView A,
                                   StringView B);

// The ICU locale name whose collation answers for an LCID: ICU's name of it, the user's locale for
// LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT and LOCALE_NEUTRAL, "" (the root collation) for the
// invariant locale, the C locale and any LCID ICU does not know.
std::string NomLocaleIcu(LCID ALocale);

// ICU's strengths: 0 primary (letters only), 1 secondary (accents count), 15 identical.
inline constexpr int32_t kForcePrimaire = 0;
inline constexpr int32_t kForceSecondaire = 1;
inline constexpr int32_t kForceIdentique = 15;
int32_t ForceCollation(uint32_t AOptions);

// The one way to open a collator: ucol_open of ANomLocale ("" the root collation), then its
// strength. Raises "Erreur dans le composant ICU (%1:s, code %0:d)" naming the failed call.
struct TFermetureCollationneur {
  void operator()(UCollator* ACollationneur) const;
};
using TCollationneur = std::unique_ptr<UCollator, TFermetureCollationneur>;
TCollationneur OuvrirCollationneur(const std::string& ANomLocale, int32_t AForce);
[[noreturn]] void LeverErreurIcu(int32_t AStatut, const char16_t* AAppel);
