#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"

#include <unicode/locid.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"

KZ_CHAINE_RESSOURCE(ComparaisonLocale, ErreurIcu,
                    u"Erreur dans le composant ICU (%1:s, code %0:d)");

namespace {

// Holds one reference to the installed interceptor.
std::atomic<IIntercepteurCompareString*> Intercepteur{nullptr};

// Collators are costly to open, so each thread keeps its own, one per locale and strength.
UCollator* Collationneur(const std::string& ANomLocale, int32_t AForce) {
  thread_local std::map<std::pair<std::string, int32_t>, TCollationneur> collationneurs;
  TCollationneur& collationneur = collationneurs[{ANomLocale, AForce}];
  if (!collationneur) collationneur = OuvrirCollationneur(ANomLocale, AForce);
  return collationneur.get();
}

}  // namespace

void TFermetureCollationneur::operator()(UCollator* ACollationneur) const {
  ucol_close(ACollationneur);
}

void LeverErreurIcu(int32_t AStatut, const char16_t* AAppel) {
  throw Exception(Format(ChargerChaine(ComparaisonLocale_RS_ErreurIcu), {AStatut, AAppel}));
}

TCollationneur OuvrirCollationneur(const std::string& ANomLocale, int32_t AForce) {
  UErrorCode statut = U_ZERO_ERROR;
  TCollationneur collationneur(ucol_open(ANomLocale.c_str(), &statut));
  if (U_FAILURE(statut)) LeverErreurIcu(statut, u"ucol_open");
  ucol_setAttribute(collationneur.get(), UCOL_STRENGTH, static_cast<UColAttributeValue>(AForce),
                    &statut);
  if (U_FAILURE(statut)) LeverErreurIcu(statut, u"ucol_setAttribute");
  return collationneur;
}

int32_t ForceCollation(uint32_t AOptions) {
  if (AOptions & NORM_IGNORENONSPACE) return kForcePrimaire;
  if (AOptions & NORM_IGNORECASE) return kForceSecondaire;
  return kForceIdentique;
}

std::string NomLocaleIcu(LCID ALocale) {
  const LCID langue = ALocale & 0xFFFF;  // the sort identifier above it is not supported
  if (langue == LOCALE_USER_DEFAULT || langue == LOCALE_SYSTEM_DEFAULT ||
      langue == LOCALE_NEUTRAL) {
    const char* nom = icu::Locale::getDefault().getName();
    // ICU's stand-in for the C locale sorts ASCII by code point, unlike any user locale.
    if (std::strcmp(nom, "en_US_POSIX") == 0) return {};
    return nom;
  }
  if (langue == LOCALE_INVARIANT) return {};
  char nom[ULOC_FULLNAME_CAPACITY];
  UErrorCode statut = U_ZERO_ERROR;
  const int32_t longueur = uloc_getLocaleForLCID(langue, nom, sizeof nom, &statut);
  if (U_FAILURE(statut) || statut == U_STRING_NOT_TERMINATED_WARNING || longueur <= 0) return {};
  return nom;
}

int32_t ComparerChainesLocaleNatif(const std::string& ANomLocale, uint32_t AOptions, StringView A,
                                   StringView B) {
  if (A.empty() || B.empty() || (A.data() == B.data() && A.size() == B.size()))
    return A.size() < B.size()   ? CSTR_LESS_THAN
           : A.size() > B.size() ? CSTR_GREATER_THAN
                                 : CSTR_EQUAL;
  if (A.size() > INT32_MAX || B.size() > INT32_MAX)
    LeverErreurIcu(U_ILLEGAL_ARGUMENT_ERROR, u"ucol_strcoll");
  return CSTR_EQUAL + ucol_strcoll(Collationneur(ANomLocale, ForceCollation(AOptions)), A.data(),
                                   static_cast<int32_t>(A.size()), B.data(),
                                   static_cast<int32_t>(B.size()));
}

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
  return ComparerChainesLocaleNatif(NomLocaleIcu(ALocale), AOptions, A, B);
}
