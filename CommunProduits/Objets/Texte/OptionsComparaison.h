#pragma once

#include <cstdint>
#include <initializer_list>

// A set of enumeration members in the platform's layout: bit n stands for the member numbered n.
// Set values travel between processes, so the numbering of members is part of the format.
template <class TEnum, class TStockage>
class TEnsemble {
 public:
  constexpr TEnsemble() = default;
  constexpr TEnsemble(std::initializer_list<TEnum> AMembres) {
    for (TEnum membre : AMembres) FBits |= Bit(membre);
  }
  static constexpr TEnsemble DepuisValeur(TStockage AValeur) {
    TEnsemble ensemble;
    ensemble.FBits = AValeur;
    return ensemble;
  }

  constexpr TStockage Valeur() const { return FBits; }
  constexpr bool EstVide() const { return FBits == 0; }
  constexpr bool Contient(TEnum AMembre) const { return (FBits & Bit(AMembre)) != 0; }
  friend constexpr bool operator==(TEnsemble, TEnsemble) = default;

 private:
  static constexpr TStockage Bit(TEnum AMembre) {
    return static_cast<TStockage>(TStockage{1} << static_cast<unsigned>(AMembre));
  }
  TStockage FBits = 0;
};

// The platform's string-compare options. Only the two members read by the library are named;
// they keep their platform numbers ({coIgnoreCase, coIgnoreNonSpace} is the value 20). Other bits
// of a received value are kept, unnamed.
enum TCompareOption : uint8_t { coIgnoreCase = 2, coIgnoreNonSpace = 4 };
using TCompareOptions = TEnsemble<TCompareOption, uint16_t>;

// The differences a search must respect; an empty set ignores case and diacritics.
enum TypeSearchSensitive : uint8_t { ssCaseSensitive, ssDiacriticsSensitive };
using TypeSearchSensitives = TEnsemble<TypeSearchSensitive, uint8_t>;
