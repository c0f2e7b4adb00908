#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "CommunProduits/Base/Format.h"

namespace {

// Holds one reference to the installed interceptor.
std::atomic<IIntercepteurCompareString*> Intercepteur{nullptr};

struct TLocaleLcid {
  LCID Lcid;
  const char* Nom;
};

constexpr TLocaleLcid LocalesConnues[] = {
    {0x0407, "de_DE"}, {0x0807, "de_CH"}, {0x0409, "en_US"}, {0x0809, "en_GB"}, {0x0C0A, "es_ES"},
    {0x040C, "fr_FR"}, {0x080C, "fr_BE"}, {0x0C0C, "fr_CA"}, {0x100C, "fr_CH"}, {0x140C, "fr_LU"},
    {0x0410, "it_IT"}, {0x0413, "nl_NL"}, {0x0416, "pt_BR"}, {0x0816, "pt_PT"}, {0x041F, "tr_TR"},
};

// ICU name of the locale whose collation answers for an LCID; "" is the root collation.
std::string NomLocale(LCID ALocale) {
  const LCID langue = ALocale & 0xFFFF;  // the sort identifier above it is not supported
  if (langue == LOCALE_USER_DEFAULT || langue == LOCALE_SYSTEM_DEFAULT ||
      langue == LOCALE_NEUTRAL) {
    const char* nom = icu::Locale::getDefault().getName();
    // ICU's stand-in for the C locale sorts ASCII by code point, unlike any user locale.
    if (std::strcmp(nom, "en_US_POSIX") == 0) return {};
    return nom;
  }
  for (const TLocaleLcid& connue : LocalesConnues)
    if (connue.Lcid == langue) return connue.Nom;
  return {};
}

icu::Collator::ECollationStrength Force(uint32_t AOptions) {
  if (AOptions & NORM_IGNORENONSPACE) return icu::Collator::PRIMARY;
  if (AOptions & NORM_IGNORECASE) return icu::Collator::SECONDARY;
  return icu::Collator::IDENTICAL;
}

[[noreturn]] void LeverErreurIcu(UErrorCode AStatut, const char16_t* AAppel) {
  throw Exception(Format(u"Erreur dans le composant ICU (%1:s, code %0:d)",
                         {static_cast<int32_t>(AStatut), AAppel}));
}

// Collators are costly to open and may not be shared between threads, so each thread keeps its
// own, one per locale and strength.
icu::Collator& Collationneur(const std::string& ANomLocale,
                             icu::Collator::ECollationStrength AForce) {
  thread_local std::map<std::pair<std::string, icu::Collator::ECollationStrength>,
                        std::unique_ptr<icu::Collator>>
      collationneurs;
  std::unique_ptr<icu::Collator>& collationneur = collationneurs[{ANomLocale, AForce}];
  if (!collationneur) {
    UErrorCode statut = U_ZERO_ERROR;
    const icu::Locale locale =
        ANomLocale.empty() ? icu::Locale::getRoot() : icu::Locale(ANomLocale.c_str());
    std::unique_ptr<icu::Collator> nouveau(icu::Collator::createInstance(locale, statut));
    if (U_FAILURE(statut)) LeverErreurIcu(statut, u"ucol_open");
    nouveau->setStrength(AForce);
    collationneur = std::move(nouveau);
  }
  return *collationneur;
}

int32_t ComparerParIcu(LCID ALocale, uint32_t AOptions, StringView A, StringView B) {
  if (A.empty() || B.empty() || (A.data() == B.data() && A.size() == B.size()))
    return A.size() < B.size()   ? CSTR_LESS_THAN
           : A.size() > B.size() ? CSTR_GREATER_THAN
                                 : CSTR_EQUAL;
  UErrorCode statut = U_ZERO_ERROR;
  if (A.size() > INT32_MAX || B.size() > INT32_MAX)
    LeverErreurIcu(U_ILLEGAL_ARGUMENT_ERROR, u"ucol_strcoll");
  const UCollationResult resultat = Collationneur(NomLocale(ALocale), Force(AOptions))
                                        .compare(A.data(), static_cast<int32_t>(A.size()), B.data(),
                                                 static_cast<int32_t>(B.size()), statut);
  if (U_FAILURE(statut)) LeverErreurIcu(statut, u"ucol_strcoll");
  return CSTR_EQUAL + resultat;
}

}  // namespace

IPtr<IIntercepteurCompareString> IntercepteurCompareString() {
  return ReferenceVers<IIntercepteurCompareString>(Intercepteur.load());
}

void DefinirIntercepteurCompareString(const IPtr<IIntercepteurCompareString>& AIntercepteur) {
  IPtr<IIntercepteurCompareString> nouveau = AIntercepteur;
  // The previous interceptor is released on leaving.
  const IPtr<IIntercepteurCompareString> ancien =
      IPtr<IIntercepteurCompareString>::Adopter(Intercepteur.exchange(nouveau.Detacher()));
}

int32_t ComparerChainesLocale(LCID ALocale, uint32_t AOptions, StringView A, StringView B) {
  if (IIntercepteurCompareString* intercepteur = Intercepteur.load())
    return intercepteur->CompareStringW(ALocale, AOptions, A, B);
  return ComparerParIcu(ALocale, AOptions, A, B);
}
