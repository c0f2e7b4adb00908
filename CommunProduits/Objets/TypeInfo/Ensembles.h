#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// Sets in the platform's layout: bit b of byte j stands for the element whose ordinal is
// (Min - Min mod 8) + 8j + b, where Min..Max are the ordinal bounds of the element type (0 to 255).

// Bytes of a set over Min..Max: Max div 8 - Min div 8 + 1.
constexpr uint32_t TailleEnsemble(int64_t AMin, int64_t AMax) {
  return static_cast<uint32_t>(AMax / 8 - AMin / 8 + 1);
}

// The storage of a set: sizes above 7 as they are, smaller ones up to the next power of two.
constexpr uint32_t ArrondirTailleEnsemble(uint32_t ATaille) {
  if (ATaille > 7) return ATaille;
  uint32_t arrondie = 1;
  while (arrondie < ATaille) arrondie *= 2;
  return arrondie;
}

// The element type of a set type.
const TTypeInfo& TypeElementEnsemble(const TTypeInfo& AEnsemble);
uint32_t TailleEnsemble(const TTypeInfo& AEnsemble, bool AArrondir);

template <class E>
constexpr int64_t OrdinalDe(E AElement) {
  if constexpr (requires(E AAutre) { AAutre.Valeur; })
    return static_cast<int64_t>(AElement.Valeur);
  else
    return static_cast<int64_t>(AElement);
}

// A set of E, an enumeration (bool included) or an integer subrange (TIntervalle) within 0..255.
template <class E>
class TEnsembleDe {
  static constexpr const TTypeInfo& KElement = KTypeInfo<E>;
  static_assert(KElement.Genre == TypeGenre::tkEnumeration ||
                    KElement.Genre == TypeGenre::tkInteger,
                "sets are made of enumerations or integer subranges");
  static_assert(KElement.Min >= 0 && KElement.Max <= 255, "set elements lie within 0..255");

 public:
  static constexpr int64_t Min = KElement.Min;
  static constexpr int64_t Max = KElement.Max;
  static constexpr uint32_t Taille = ArrondirTailleEnsemble(TailleEnsemble(Min, Max));

  constexpr TEnsembleDe() = default;
  constexpr TEnsembleDe(std::initializer_list<E> AElements) {
    for (E element : AElements) Inclure(element);
  }

  constexpr bool Contient(E AElement) const {
    const int64_t bit = Bit(AElement);
    return (FOctets[bit / 8] >> (bit % 8)) & 1;
  }
  constexpr void Inclure(E AElement) {
    const int64_t bit = Bit(AElement);
    FOctets[bit / 8] = static_cast<uint8_t>(FOctets[bit / 8] | 1u << (bit % 8));
  }
  constexpr void Exclure(E AElement) {
    const int64_t bit = Bit(AElement);
    FOctets[bit / 8] = static_cast<uint8_t>(FOctets[bit / 8] & ~(1u << (bit % 8)));
  }

  constexpr bool EstVide() const {
    for (uint8_t octet : FOctets)
      if (octet != 0) return false;
    return true;
  }
  // The union, the platform's "+" on sets.
  friend constexpr TEnsembleDe operator+(TEnsembleDe A, const TEnsembleDe& B) {
    for (uint32_t i = 0; i < Taille; ++i)
      A.FOctets[i] = static_cast<uint8_t>(A.FOctets[i] | B.FOctets[i]);
    return A;
  }

  constexpr const std::array<uint8_t, Taille>& Octets() const { return FOctets; }
  friend constexpr bool operator==(const TEnsembleDe&, const TEnsembleDe&) = default;

 private:
  static constexpr int64_t Bit(E AElement) { return OrdinalDe(AElement) - (Min - Min % 8); }

  std::array<uint8_t, Taille> FOctets{};
};

template <class E>
constexpr auto KzDecrire(TTypeDecrit<TEnsembleDe<E>>) {
  static_assert(sizeof(TEnsembleDe<E>) == TEnsembleDe<E>::Taille);
  constexpr StringView avant = u"set of ";
  constexpr StringView nom = KTypeInfo<E>.Nom;
  return TDescription<avant.size() + nom.size(), 0, 0>{
      {.Genre = TypeGenre::tkSet, .Taille = sizeof(TEnsembleDe<E>), .Element = &TypeInfoDe<E>},
      Composer<avant.size() + nom.size()>(avant, nom, {}),
      {},
      {}};
}
