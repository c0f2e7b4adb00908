/*
 * Turns a mask into a list of positions, then uses it to filter characters, to convert between
 * plain text and edit text, and to find what is still missing. The constructor alone fills the
 * list, and an index in the edit text is the same index in FPositions. Loading a text and checking
 * an edit both go through Accepter, so they agree on what a position takes.
 */
#include "CommunProduits/Affichage/Plateforme/MasquesSaisie.h"

#include <unicode/uchar.h>

#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Objets/Texte/Casse.h"

namespace {

// The mask's sections, split at the last two separators not escaped: a literal ";" may stand in
// the mask itself as "\;".
std::vector<StringView> Sections(StringView AMasque) {
  // With "00;00;1;_" three separators are found and the first is dropped, which leaves "00;00",
  // "1" and "_". There is at least one section, even for an empty mask, and the sections are views
  // that live no longer than AMasque.
  std::vector<size_t> separateurs;
  for (size_t i = 0; i < AMasque.size(); ++i) {
    if (AMasque[i] == u'\\') {
      ++i;
      continue;
    }
    if (AMasque[i] == u';') separateurs.push_back(i);
  }
  if (separateurs.size() > 2) separateurs.erase(separateurs.begin(), separateurs.end() - 2);
  std::vector<StringView> sections;
  size_t debut = 0;
  for (const size_t separateur : separateurs) {
    sections.push_back(AMasque.substr(debut, separateur - debut));
    debut = separateur + 1;
  }
  sections.push_back(AMasque.substr(debut));
  return sections;
}

// Tests one UTF-16 unit, so half of a surrogate pair is not a letter.
bool EstLettre(char16_t ACaractere) { return u_isalpha(ACaractere); }
bool EstChiffre(char16_t ACaractere) { return ACaractere >= u'0' && ACaractere <= u'9'; }

}  // namespace

TMasqueSaisie::TMasqueSaisie(StringView AMasque) {
  const std::vector<StringView> sections = Sections(AMasque);
  if (sections.size() > 1) FGardeLitteraux = sections[1] != u"0";
  if (sections.size() > 2 && !sections[2].empty()) FBlanc = sections[2][0];
  const StringView masque = sections[0];
  const TParametresRegionaux& regionaux = ParametresRegionaux();
  TCasse casse = SansCasse;
  for (size_t i = 0; i < masque.size(); ++i) {
    const char16_t c = masque[i];
    // A position starts as a literal, and the cases that continue add none: "!>LL-00" makes five
    // positions, the two letters in upper case.
    TPosition position;
    switch (c) {
      case u'!':
        FBlancsAGauche = true;
        continue;
      case u'>':
        casse = Majuscule;
        continue;
      case u'<':
        if (i + 1 < masque.size() && masque[i + 1] == u'>') {
          ++i;
          casse = SansCasse;
        } else {
          casse = Minuscule;
        }
        continue;
      case u'\\':
        // A backslash that ends the mask is dropped.
        if (++i >= masque.size()) continue;
        position.Caractere = masque[i];
        break;
      case u'L':
      case u'l':
        position.Genre = Lettre;
        break;
      case u'A':
      case u'a':
        position.Genre = Alphanum;
        break;
      case u'C':
      case u'c':
        position.Genre = Quelconque;
        break;
      case u'0':
      case u'9':
        position.Genre = Chiffre;
        break;
      case u'#':
        position.Genre = ChiffreSigne;
        break;
      case u':':
        position.Caractere = regionaux.SeparateurHeure;
        break;
      case u'/':
        position.Caractere = regionaux.SeparateurDate;
        break;
      case u'_':
        position.Caractere = u' ';
        break;
      default:
        position.Caractere = c;
    }
    if (position.Genre != Litteral) {
      // c is still the mask's own character here, which tells "L" from "l" and "0" from "9" once
      // both share a genre.
      position.Requise = c == u'L' || c == u'A' || c == u'C' || c == u'0';
      position.Casse = casse;
    }
    FPositions.push_back(position);
  }
}

bool TMasqueSaisie::EstLitteral(int32_t APosition) const {
  return APosition >= 0 && APosition < Longueur() && FPositions[APosition].Genre == Litteral;
}

// A literal's position answers 0 too, so callers must step over literals themselves. Only the
// first unit of a case conversion is kept, a position holding just one.
char16_t TMasqueSaisie::Accepter(int32_t APosition, char16_t ACaractere) const {
  if (APosition < 0 || APosition >= Longueur()) return 0;
  const TPosition& position = FPositions[APosition];
  bool accepte = false;
  switch (position.Genre) {
    case Litteral:
      return 0;
    case Lettre:
      accepte = EstLettre(ACaractere);
      break;
    case Alphanum:
      accepte = EstLettre(ACaractere) || EstChiffre(ACaractere);
      break;
    case Quelconque:
      accepte = ACaractere >= u' ';
      break;
    case Chiffre:
      accepte = EstChiffre(ACaractere);
      break;
    case ChiffreSigne:
      accepte = EstChiffre(ACaractere) || ACaractere == u'+' || ACaractere == u'-';
      break;
  }
  if (!accepte) return 0;
  const StringView seul(&ACaractere, 1);
  if (position.Casse == Majuscule) return MajusculesInvariantes(seul)[0];
  if (position.Casse == Minuscule) return MinusculesInvariantes(seul)[0];
  return ACaractere;
}

// APosition itself may be the answer. With "00-00", starting at 2 gives 3 going forward and 1
// going back; a start outside the mask gives -1.
int32_t TMasqueSaisie::PositionSaisie(int32_t APosition, bool AAvant) const {
  for (int32_t i = APosition; i >= 0 && i < Longueur(); i += AAvant ? 1 : -1)
    if (!EstLitteral(i)) return i;
  return -1;
}

// With "00-00", "12-34" with literals and "1234" without both give "12-34".
String TMasqueSaisie::EditionDepuisTexte(StringView ATexte, bool AAvecLitteraux) const {
  String edition;
  size_t suivant = 0;
  for (int32_t i = 0; i < Longueur(); ++i) {
    const TPosition& position = FPositions[i];
    if (position.Genre == Litteral) {
      edition += position.Caractere;
      // The text's unit at a literal's place is skipped unread, and the mask's own literal is
      // written.
      if (AAvecLitteraux) ++suivant;
      continue;
    }
    const char16_t pris = suivant < ATexte.size() ? Accepter(i, ATexte[suivant]) : 0;
    // Moves on even after a refusal, so the characters that follow keep their places: "1x34"
    // without literals gives "1_-34".
    ++suivant;
    edition += pris ? pris : FBlanc;
  }
  return edition;
}

// With "00-00", the edit "1_-3_" gives "1 -3" when literals are kept and "1 3" when they are
// dropped. Inner blanks stay as spaces; an edit shorter than the mask ends the loop early.
String TMasqueSaisie::TexteDepuisEdition(StringView AEdition) const {
  String texte;
  for (int32_t i = 0; i < Longueur() && i < static_cast<int32_t>(AEdition.size()); ++i) {
    if (FPositions[i].Genre == Litteral) {
      if (FGardeLitteraux) texte += FPositions[i].Caractere;
      continue;
    }
    texte += AEdition[i] == FBlanc ? u' ' : AEdition[i];
  }
  // A text of spaces alone becomes empty either way: npos is brought down to the size on the left,
  // and npos + 1 wraps to 0 on the right.
  if (FBlancsAGauche)
    texte.erase(0, std::min(texte.find_first_not_of(u' '), texte.size()));
  else
    texte.erase(texte.find_last_not_of(u' ') + 1);
  return texte;
}

int32_t TMasqueSaisie::PremiereErreur(StringView AEdition) const {
  for (int32_t i = 0; i < Longueur(); ++i) {
    const TPosition& position = FPositions[i];
    if (!position.Requise) continue;
    // An edit shorter than the mask counts as blank from its end on. Literals never get here, as
    // they are not marked required.
    if (i >= static_cast<int32_t>(AEdition.size()) || AEdition[i] == FBlanc ||
        !Accepter(i, AEdition[i]))
      return i;
  }
  return -1;
}
