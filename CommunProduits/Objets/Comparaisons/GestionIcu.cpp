#include "CommunProduits/Objets/Comparaisons/GestionIcu.h"

#include <unicode/uclean.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <iterator>
#include <string>

#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"

namespace {

constexpr uint32_t kErreurParametreIncorrect = 87;

int32_t SigneComparaison(int64_t AValeur) { return AValeur < 0 ? -1 : (AValeur > 0 ? 1 : 0); }

std::string EnNomIcu(StringView ANomLocale) {
  std::string nom;
  for (char16_t c : ANomLocale) nom += c < 0x80 ? static_cast<char>(c) : '?';
  return nom;
}

// The comparison of ComparerChainesLocale without interceptor, at the flags of a strength.
class TComparateurChainesNatif final
    : public TImplemente<TObjetInterfacableAtomique, IComparateurChaines> {
 public:
  KZ_CLASSE(TComparateurChainesNatif, TObjetInterfacableAtomique)
  TComparateurChainesNatif(std::string ALocale, int32_t AForce)
      : TImplemente(true),
        FLocale(std::move(ALocale)),
        FOptions(AForce == kForcePrimaire     ? NORM_IGNORENONSPACE | NORM_IGNORECASE
                 : AForce == kForceSecondaire ? NORM_IGNORECASE
                                              : 0) {}

  int32_t Compare(StringView A, StringView B) override {
    return ComparerChainesLocaleNatif(FLocale, FOptions, A, B) - CSTR_EQUAL;
  }
  int32_t ComparerTampons(const char16_t* A, int32_t ALongueurA, const char16_t* B,
                          int32_t ALongueurB) override {
    return Compare(StringView(A, static_cast<size_t>(ALongueurA)),
                   StringView(B, static_cast<size_t>(ALongueurB)));
  }

 private:
  std::string FLocale;
  uint32_t FOptions;
};

// Owns its collator and only compares through it, which ICU allows from several threads.
class TComparateurChainesIcu final
    : public TImplemente<TObjetInterfacableAtomique, IComparateurChaines> {
 public:
  KZ_CLASSE(TComparateurChainesIcu, TObjetInterfacableAtomique)
  TComparateurChainesIcu(const std::string& ALocale, int32_t AForce)
      : TImplemente(true), FCollationneur(OuvrirCollationneur(ALocale, AForce)) {
    if (AForce != kForceIdentique)
      FComparateurNatif =
          CreerReference<IComparateurChaines, TComparateurChainesNatif>(ALocale, AForce);
  }

  int32_t Compare(StringView A, StringView B) override { return ComparerVues(A, B); }
  int32_t ComparerTampons(const char16_t* A, int32_t ALongueurA, const char16_t* B,
                          int32_t ALongueurB) override {
    return ComparerIcu(A, ALongueurA, B, ALongueurB);
  }

  // The interceptor's path, without the interface's indirection.
  int32_t ComparerVues(StringView A, StringView B) {
    if (A.size() > INT32_MAX || B.size() > INT32_MAX)
      LeverErreurIcu(U_ILLEGAL_ARGUMENT_ERROR, u"ucol_strcoll");
    return ComparerIcu(A.data(), static_cast<int32_t>(A.size()), B.data(),
                       static_cast<int32_t>(B.size()));
  }

 private:
  int32_t ComparerIcu(const char16_t* A, int32_t ALongueurA, const char16_t* B,
                      int32_t ALongueurB) {
    if (ALongueurA == 0 || ALongueurB == 0 || A == B)
      return SigneComparaison(int64_t{ALongueurA} - ALongueurB);
    const int32_t resultat = ucol_strcoll(FCollationneur.get(), A, ALongueurA, B, ALongueurB);
    if (resultat != 0 || ALongueurA == ALongueurB || !FComparateurNatif) return resultat;
    return FComparateurNatif->ComparerTampons(A, ALongueurA, B, ALongueurB);
  }

  TCollationneur FCollationneur;
  IPtr<IComparateurChaines> FComparateurNatif;
};

// The three strengths of one locale, owned.
class TJeuComparateursChaines {
 public:
  explicit TJeuComparateursChaines(const std::string& ALocale) {
    for (size_t i = 0; i < std::size(kForces); ++i) {
      IPtr<IComparateurChaines> comparateur =
          CreerReference<IComparateurChaines, TComparateurChainesIcu>(ALocale, kForces[i]);
      FComparateurs[i] = static_cast<TComparateurChainesIcu*>(comparateur.get());
      FReferences[i] = std::move(comparateur);
    }
  }

  TComparateurChainesIcu& GetComparateur(uint32_t AOptions) const {
    if (AOptions & NORM_IGNORENONSPACE) return *FComparateurs[0];
    if (AOptions & NORM_IGNORECASE) return *FComparateurs[1];
    return *FComparateurs[2];
  }

 private:
  static constexpr int32_t kForces[] = {kForcePrimaire, kForceSecondaire, kForceIdentique};
  IPtr<IComparateurChaines> FReferences[3];
  TComparateurChainesIcu* FComparateurs[3] = {};
};

class TIntercepteurCompareStringIcu final
    : public TImplemente<TObjetInterfacableAtomique, IIntercepteurCompareString> {
 public:
  KZ_CLASSE(TIntercepteurCompareStringIcu, TObjetInterfacableAtomique)
  TIntercepteurCompareStringIcu()
      : TImplemente(true),
        FLocaleUtilisateur(NomLocaleIcu(LOCALE_USER_DEFAULT)),
        FJeuComparateursUtilisateur(FLocaleUtilisateur),
        FJeuComparateursInvariant(std::string()) {}

  int32_t CompareStringW(LCID ALocale, uint32_t AOptions, StringView A, StringView B) override {
    return Comparer(
        ALocale == LOCALE_INVARIANT ? FJeuComparateursInvariant : FJeuComparateursUtilisateur,
        AOptions, A, B);
  }
  int32_t CompareStringEx(std::optional<StringView> ANomLocale, uint32_t AOptions, StringView A,
                          StringView B) override {
    return Comparer(
        ANomLocale && ANomLocale->empty() ? FJeuComparateursInvariant : FJeuComparateursUtilisateur,
        AOptions, A, B);
  }

 private:
  static int32_t Comparer(const TJeuComparateursChaines& AJeu, uint32_t AOptions, StringView A,
                          StringView B) {
    if (A.empty() || B.empty() || A.data() == B.data())
      return CSTR_EQUAL +
             SigneComparaison(static_cast<int64_t>(A.size()) - static_cast<int64_t>(B.size()));
    return CSTR_EQUAL + SigneComparaison(AJeu.GetComparateur(AOptions).ComparerVues(A, B));
  }

  std::string FLocaleUtilisateur;
  TJeuComparateursChaines FJeuComparateursUtilisateur;
  TJeuComparateursChaines FJeuComparateursInvariant;
};

}  // namespace

bool TGestionIcu::ChargerIcu() {
  UErrorCode statut = U_ZERO_ERROR;
  u_init(&statut);
  if (U_FAILURE(statut)) LeverErreurIcu(statut, u"u_init");
  return true;
}

TGestionIcu::TGestionIcu(bool AComparaisonsParIcu, TypeChargementIcu AChargement)
    : TImplemente(true) {
  if (!AComparaisonsParIcu || !AChargement()) return;
  FIcuChargee = true;
  DefinirIntercepteurCompareString(
      CreerReference<IIntercepteurCompareString, TIntercepteurCompareStringIcu>());
}

TGestionIcu::~TGestionIcu() {
  if (FIcuChargee) DefinirIntercepteurCompareString(nullptr);
}

IPtr<IComparateurChaines> TGestionIcu::CreerComparateur(int32_t AForce, LCID ALocale) {
  return CreerComparateurLocale(AForce, LCIDEnNomLocale(ALocale));
}

IPtr<IComparateurChaines> TGestionIcu::CreerComparateurLocale(int32_t AForce,
                                                              StringView ANomLocale) {
  if (FIcuChargee)
    return CreerReference<IComparateurChaines, TComparateurChainesIcu>(EnNomIcu(ANomLocale),
                                                                       AForce);
  return CreerReference<IComparateurChaines, TComparateurChainesNatif>(EnNomIcu(ANomLocale),
                                                                       AForce);
}

String LCIDEnNomLocale(LCID ALocale) {
  if (ALocale == LOCALE_INVARIANT) return {};
  std::string nom;
  if (ALocale == LOCALE_USER_DEFAULT || ALocale == LOCALE_SYSTEM_DEFAULT) {
    nom = NomLocaleIcu(ALocale);
    if (nom.empty()) return {};
  } else {
    char icu[ULOC_FULLNAME_CAPACITY];
    UErrorCode statut = U_ZERO_ERROR;
    const int32_t longueur = uloc_getLocaleForLCID(ALocale, icu, sizeof icu, &statut);
    if (U_FAILURE(statut) || statut == U_STRING_NOT_TERMINATED_WARNING || longueur <= 0)
      throw CreerExceptionErreurWindows(kPatternErreurInterne, kErreurParametreIncorrect,
                                        u"LCIDToLocaleName");
    nom = icu;
  }
  char etiquette[ULOC_FULLNAME_CAPACITY];
  UErrorCode statut = U_ZERO_ERROR;
  const int32_t longueur =
      uloc_toLanguageTag(nom.c_str(), etiquette, sizeof etiquette, false, &statut);
  if (U_FAILURE(statut) || statut == U_STRING_NOT_TERMINATED_WARNING || longueur <= 0)
    throw CreerExceptionErreurWindows(kPatternErreurInterne, kErreurParametreIncorrect,
                                      u"LCIDToLocaleName");
  return DepuisLatin1(std::string_view(etiquette, static_cast<size_t>(longueur)));
}
