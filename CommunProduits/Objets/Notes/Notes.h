#pragma once

#include <bit>
#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Conteneurs/ComparerObjetsParRefs.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// School marks. A mark is a double: a numeric mark is any finite value, and the special marks
// (absent, exempted...) are reserved NaN patterns, so that they travel in the same field. They are
// recognised by their bits, never by ==, which NaNs never satisfy.

// A type of its own (same 8 bytes as a double) so that its lists and sets have their own order.
struct TypeNote {
  double Valeur = 0;

  constexpr TypeNote() = default;
  constexpr TypeNote(double AValeur) : Valeur(AValeur) {}
  constexpr operator double() const { return Valeur; }
  static constexpr TypeNote DepuisBits(uint64_t ABits) { return {std::bit_cast<double>(ABits)}; }
  constexpr uint64_t Bits() const { return std::bit_cast<uint64_t>(Valeur); }
};
constexpr auto KzDecrire(TTypeDecrit<TypeNote>) {
  return DecrireSimple({.Genre = TypeGenre::tkFloat, .Nom = u"TypeNote", .Taille = 8});
}

using TypeCoefficient = double;

inline constexpr TypeNote NoteNonRendue = TypeNote::DepuisBits(0xFFF8000000000010);
inline constexpr TypeNote NoteAbsent = TypeNote::DepuisBits(0xFFF8000000000011);
inline constexpr TypeNote NoteInapte = TypeNote::DepuisBits(0xFFF8000000000012);
inline constexpr TypeNote NoteDispense = TypeNote::DepuisBits(0xFFF8000000000013);
inline constexpr TypeNote NoteNonNotee = TypeNote::DepuisBits(0xFFF8000000000014);
// Count as 0 in averages and sorts.
inline constexpr TypeNote NoteNonRendueZero = TypeNote::DepuisBits(0x7FF8000000000010);
inline constexpr TypeNote NoteAbsentZero = TypeNote::DepuisBits(0x7FF8000000000011);
// Above the scale; sorts with +∞.
inline constexpr TypeNote NoteFelicitations = TypeNote::DepuisBits(0x7FF8000000000012);
// Also the masked coefficient and the masked scale.
inline constexpr TypeNote NoteMasquee = TypeNote::DepuisBits(0xFFF8000000000001);

// The roundings of marks.
enum class TypeArrondi : uint8_t {
  PasDArrondi,
  DixiemePointSuperieur,
  QuartPointSuperieur,
  DemiPointSuperieur,
  PointSuperieur,
  DixiemePointLePlusProche,
  QuartPointLePlusProche,
  DemiPointLePlusProche,
  PointLePlusProche
};

// A numeric mark: finite.
bool EstNoteValide(TypeNote ANote);
// The same bits.
bool NotesIdentiques(TypeNote A, TypeNote B);
// The mark itself, -0.0 for the two "Zero" marks, +∞ for NoteFelicitations.
double ValeurTriNote(TypeNote ANote);
// By the total order of doubles of the sort values: NoteNonNotee, NoteDispense, NoteInapte,
// NoteAbsent, NoteNonRendue, NoteMasquee, -∞, numeric marks (the "Zero" marks equal to 0),
// NoteFelicitations with +∞.
int ComparerNotes(TypeNote A, TypeNote B);
TypeNote MultiplierNote(TypeNote ANote, double AFacteur);
// A > B when both are numeric, else ADefaut.
bool NoteSuperieure(TypeNote A, TypeNote B, bool ADefaut);

// The comparer of the lists and sets of marks.
class TCompareTypeNote {
 public:
  static int Comparer(const TypeNote& A, const TypeNote& B) { return ComparerNotes(A, B); }
};

template <>
struct TComparerObjetsParRefs<TypeNote> {
  static TypeComparateur<TypeNote> Default() { return &TCompareTypeNote::Comparer; }
};

// Texts of marks in the user's locale.
class TUtilitaireNoteString {
 public:
  TUtilitaireNoteString() = delete;

  // Numeric marks with ANbDecimalesASaisir decimals, always shown with AAfficherDecimale, at least
  // two digits before the separator with AAvecZero; special marks by their texts (IDNB forms with
  // AAuFormatIDNB, "NC" for NoteNonNotee with AAuFormatSIDI); NoteFelicitations as the scale, "+"
  // after it with AAvecFelicitations.
  static String NoteToStr(TypeNote ANote, bool AAvecZero, int32_t ANbDecimalesASaisir,
                          double ABaremeGeneral, bool AAvecFelicitations, bool AAuFormatIDNB,
                          bool AAfficherDecimale, bool AAuFormatSIDI);
  // With congratulations, NoteFelicitations and a mark above ABareme are the scale then "+".
  static String NoteToStrBareme(TypeNote ANote, double ABareme, int32_t ANbDecimalesASaisir,
                                double ABaremeGeneral, bool AAvecFelicitations);
  static String CoefficientToStr(TypeCoefficient ACoefficient, bool AAvecZero,
                                 int32_t ANbDecimalesASaisir);
  static String BaremeToStr(double ABareme, bool AAvecDecimale, int32_t ANbDecimalesASaisir);
  // "+0,5", "-0,5"; empty for 0 and special values.
  static String BonusToStr(double ABonus, int32_t ANbDecimalesASaisir, double ABaremeGeneral,
                           bool AAvecFelicitations);
};
