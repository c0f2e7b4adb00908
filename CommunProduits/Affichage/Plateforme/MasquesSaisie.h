#pragma once

#include <vector>

#include "CommunProduits/Base/String.h"

// The platform's edit masks, "mask;save literals;blank character": the mask characters
//   L l  a letter (upper case: required)      A a  a letter or digit
//   C c  any character                        0 9  a digit        #  a digit, + or - (optional)
//   > <  upper or lower case from here on ("<>": neither)
//   \    the next character is a literal      :  /  the locale's time and date separators
//   _    a space literal                      !  blanks trimmed on the left rather than the right
// and any other character as a literal. Save literals: "0" keeps only the characters typed in
// Text; anything else, or nothing, keeps the literals. Blank: "_" unless given.
//
// The edit text holds one unit per position of the mask: literals, typed characters, and blanks.
class TMasqueSaisie {
 public:
  enum TGenre : uint8_t { Litteral, Lettre, Alphanum, Quelconque, Chiffre, ChiffreSigne };
  enum TCasse : uint8_t { SansCasse, Majuscule, Minuscule };
  struct TPosition {
    TGenre Genre = Litteral;
    bool Requise = false;
    TCasse Casse = SansCasse;
    char16_t Caractere = 0;  // a literal's
  };

  TMasqueSaisie() = default;
  explicit TMasqueSaisie(StringView AMasque);

  bool Vide() const { return FPositions.empty(); }
  int32_t Longueur() const { return static_cast<int32_t>(FPositions.size()); }
  bool EstLitteral(int32_t APosition) const;
  char16_t Blanc() const { return FBlanc; }
  bool GardeLitteraux() const { return FGardeLitteraux; }

  // The character as the position takes it (case applied); 0 when refused.
  char16_t Accepter(int32_t APosition, char16_t ACaractere) const;
  // The first position at or after (before, when not AAvant) APosition that takes a character;
  // -1 when none.
  int32_t PositionSaisie(int32_t APosition, bool AAvant = true) const;

  // The edit text of a text: with its literals, position by position; without, the characters
  // fill the positions that take one, in order. What a position refuses is left blank.
  String EditionDepuisTexte(StringView ATexte, bool AAvecLitteraux) const;
  // Text from the edit text: blanks as spaces, literals kept or dropped, the blanks on the right
  // (on the left with "!") trimmed.
  String TexteDepuisEdition(StringView AEdition) const;
  // The first required position left blank or holding what it refuses; -1 when the edit is whole.
  int32_t PremiereErreur(StringView AEdition) const;

 private:
  std::vector<TPosition> FPositions;
  bool FGardeLitteraux = true;
  bool FBlancsAGauche = false;
  char16_t FBlanc = u'_';
};
