#pragma once

#include <vector>

#include "CommunProduits/Objets/Conteneurs/ComparerObjetsParRefs.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Objets/TypeInfo/Attributs.h"

// An interval between two date-times, both ends included; no order is checked.
struct TypeIntervalDateTime {
  TDateTime DateDebut;
  TDateTime DateFin;

  static TypeIntervalDateTime Create(TDateTime ADateDebut, TDateTime ADateFin) {
    return {ADateDebut, ADateFin};
  }
  bool Contient(TDateTime ADate) const { return DateDebut <= ADate && ADate <= DateFin; }
  // Unless this one starts after the other or ends before it, the ends compared within one
  // millisecond.
  bool Inclut(const TypeIntervalDateTime& ALIntervalle) const;
  friend bool operator<(const TypeIntervalDateTime& A, const TypeIntervalDateTime& B);
};
KZ_DECRIRE_ENREGISTREMENT(TypeIntervalDateTime, KZ_CHAMP(DateDebut), KZ_CHAMP(DateFin))

// The starts, then the ends, by ComparerReels: true at the first that differ.
bool ComparerIntervalles(const TypeIntervalDateTime& A, const TypeIntervalDateTime& B,
                         int& AResultat);

// A dynamic array of intervals, of its own type so that it carries its comparer.
struct TIntervalDatetimeDynArray : std::vector<TypeIntervalDateTime> {
  using std::vector<TypeIntervalDateTime>::vector;
};

// Compares copies of both arrays sorted ascending (ComparerIntervalles) interval by interval over
// their common length: empty arrays come after others, and equal common parts are equal whatever
// the lengths. FDecroissant reverses the order of the intervals, not that of empty arrays.
class TCompareIntervalDateTimeDynArray
    : public TImplemente<TObjetInterfacableAtomique, IComparateurNonType> {
 public:
  KZ_CLASSE(TCompareIntervalDateTimeDynArray, TObjetInterfacableAtomique)
  explicit TCompareIntervalDateTimeDynArray(bool ADecroissant)
      : TImplemente(true), FDecroissant(ADecroissant) {}

  int Compare(const TIntervalDatetimeDynArray& ALeft,
              const TIntervalDatetimeDynArray& ARight) const {
    return ComparerTableaux(ALeft, ARight, FDecroissant);
  }
  int Comparer(const void* A, const void* B) override;

  static int ComparerTableaux(const TIntervalDatetimeDynArray& ALeft,
                              const TIntervalDatetimeDynArray& ARight, bool ADecroissant);
  // The ascending comparison, of the lists and sets of interval arrays.
  static int ComparerCroissant(const TIntervalDatetimeDynArray& ALeft,
                               const TIntervalDatetimeDynArray& ARight) {
    return ComparerTableaux(ALeft, ARight, false);
  }

 private:
  bool FDecroissant;
};

class TComparerIntervallesDecl : public TComparerDecl {
 public:
  IPtr<IComparateurNonType> GetComparateur() const override;
};
inline const TComparerIntervallesDecl KComparerIntervalles;

// The description of the vector of intervals, under its own name and with its comparer.
constexpr auto KzDecrire(TTypeDecrit<TIntervalDatetimeDynArray>) {
  TTypeInfo info = KzDecrire(TTypeDecrit<std::vector<TypeIntervalDateTime>>()).Info();
  info.Nom = u"TIntervalDatetimeDynArray";
  info.Taille = sizeof(TIntervalDatetimeDynArray);
  info.Attributs = KZ_ATTRIBUTS_(DefaultComparer(&KComparerIntervalles));
  return DecrireSimple(info);
}

template <>
struct TComparerObjetsParRefs<TIntervalDatetimeDynArray> {
  static TypeComparateur<TIntervalDatetimeDynArray> Default() {
    return &TCompareIntervalDateTimeDynArray::ComparerCroissant;
  }
};
