#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// A comparer of texts for one locale and one strength: negative, 0 or positive.
class IComparateurChaines : public IInterface {
 public:
  static constexpr TGUID IID{"{4CBA2F67-38AF-48BC-BA80-7499D9F4C46D}"};
  using Parent = IInterface;

  virtual int32_t Compare(StringView A, StringView B) = 0;
  // Lengths in UTF-16 code units.
  virtual int32_t ComparerTampons(const char16_t* A, int32_t ALongueurA, const char16_t* B,
                                  int32_t ALongueurB) = 0;
};

// The collation service, registered by the application under its interface.
class IGestionIcu : public IInterface {
 public:
  static constexpr TGUID IID{"{44B5EEF8-E09E-4EC9-BEFB-D4F22BDC7FA6}"};
  using Parent = IInterface;

  virtual bool IcuChargee() = 0;
  // AForce: kForcePrimaire, kForceSecondaire or kForceIdentique.
  virtual IPtr<IComparateurChaines> CreerComparateur(int32_t AForce, LCID ALocale) = 0;
  virtual IPtr<IComparateurChaines> CreerComparateurLocale(int32_t AForce,
                                                           StringView ANomLocale) = 0;
};

// ICU is linked into the programs: "loading" it is u_init. With AComparaisonsParIcu (the library
// option ComparaisonsParIcu) and ICU loaded, the service installs its interceptor of the locale
// comparisons and removes it when destroyed; otherwise it hands out native comparers (the
// comparison of ComparerChainesLocale without interceptor) and intercepts nothing. ICU is never
// cleaned up: other ICU objects of the process outlive the service.
// Thread: create and destroy it on the main thread while no other thread compares texts.
class TGestionIcu final : public TImplemente<TObjetInterfacable, IGestionIcu> {
 public:
  KZ_CLASSE(TGestionIcu, TObjetInterfacable)

  // True when ICU is usable; raises the ICU error when u_init fails.
  using TypeChargementIcu = bool (*)();
  static bool ChargerIcu();

  // AChargement: ChargerIcu, or a stand-in of the tests.
  explicit TGestionIcu(bool AComparaisonsParIcu, TypeChargementIcu AChargement = &ChargerIcu);
  ~TGestionIcu() override;

  bool IcuChargee() override { return FIcuChargee; }
  IPtr<IComparateurChaines> CreerComparateur(int32_t AForce, LCID ALocale) override;
  IPtr<IComparateurChaines> CreerComparateurLocale(int32_t AForce, StringView ANomLocale) override;

 private:
  bool FIcuChargee = false;
};

// A language tag of the LCID: "fr-FR" for 0x040C, "" for LOCALE_INVARIANT, the user's locale for
// LOCALE_USER_DEFAULT and LOCALE_SYSTEM_DEFAULT. Raises the "Erreur interne" exception of
// "LCIDToLocaleName" (87) for an LCID that ICU does not know.
String LCIDEnNomLocale(LCID ALocale);
