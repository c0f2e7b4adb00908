#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// The platform's static array with one dimension indexed by an ordinal type I (an enumeration or
// an integer subrange): Max - Min + 1 elements E in a row. Its description names the index
// values, so that field descriptions can name its elements ("t[Lundi]").
template <class E, class I>
struct TTableauIndexe {
  static constexpr const TTypeInfo& KIndex = KTypeInfo<I>;
  static_assert(KIndex.Genre == TypeGenre::tkEnumeration || KIndex.Genre == TypeGenre::tkInteger,
                "arrays are indexed by an ordinal type");
  static constexpr int64_t Min = KIndex.Min;
  static constexpr int64_t Max = KIndex.Max;
  static constexpr size_t Nombre = static_cast<size_t>(Max - Min + 1);

  std::array<E, Nombre> Elements{};

  E& operator[](I AIndex) { return Elements[Position(AIndex)]; }
  const E& operator[](I AIndex) const { return Elements[Position(AIndex)]; }
  friend bool operator==(const TTableauIndexe&, const TTableauIndexe&) = default;

 private:
  static size_t Position(I AIndex) {
    int64_t ordinal;
    if constexpr (requires { AIndex.Valeur; })
      ordinal = static_cast<int64_t>(AIndex.Valeur);
    else
      ordinal = static_cast<int64_t>(AIndex);
    assert(ordinal >= Min && ordinal <= Max);
    return static_cast<size_t>(ordinal - Min);
  }
};

template <class E, class I>
constexpr auto KzDecrire(TTypeDecrit<TTableauIndexe<E, I>>) {
  static_assert(sizeof(TTableauIndexe<E, I>) == sizeof(E) * TTableauIndexe<E, I>::Nombre);
  constexpr StringView avant = u"array[";
  constexpr StringView index = KTypeInfo<I>.Nom;
  constexpr StringView milieu = u"] of ";
  constexpr StringView element = KTypeInfo<E>.Nom;
  constexpr size_t longueur = avant.size() + index.size() + milieu.size() + element.size();
  TDescription<longueur, 0, 0> description{{.Genre = TypeGenre::tkArray,
                                            .Taille = sizeof(TTableauIndexe<E, I>),
                                            .Min = TTableauIndexe<E, I>::Min,
                                            .Max = TTableauIndexe<E, I>::Max,
                                            .NomsValeurs = KTypeInfo<I>.NomsValeurs,
                                            .Element = &TypeInfoDe<E>},
                                           {},
                                           {},
                                           {}};
  size_t position = 0;
  for (StringView morceau : {avant, index, milieu, element})
    for (char16_t c : morceau) description.Nom.Car[position++] = c;
  return description;
}
