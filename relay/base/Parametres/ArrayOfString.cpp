/*
 * Holds a growable list of strings that may be kept sorted, on top of the common array base class.
 * Setting, inserting, removing, swapping and moving ignore a position out of range. While the
 * array is always sorted, setting, inserting at a position and moving do nothing, and Ajouter
 * picks the place through a search. Otherwise those edits mark the array unsorted, which sends
 * later searches to a linear scan. The variants that take a parameter object unwrap its string and
 * call the plain ones.
 */
#include "relay/base/Parametres/ArrayOfString.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

namespace {

// Mode 1 is passed on as 1, and every other mode compares as 0.
int8_t Comparer(const String& AValeur1, const String& AValeur2, int32_t AMode) {
  return TMethodesString::Comparer(AValeur1, AValeur2, AMode == 1 ? 1 : 0);
}

TArrayOfString& EnArrayOfString(TCustomArray& ASource) {
  auto* tableau = dynamic_cast<TArrayOfString*>(&ASource);
  if (!tableau) throw EInvalidCast(u"Transtypage de classe invalide");
  return *tableau;
}

String ValeurDe(ICustomParametre* AParametre) {
  return As<IParametreString>(ReferenceVers<ICustomParametre>(AParametre))->GetValeur();
}

}  // namespace

void TArrayOfString::SetNombreElements(int32_t ANombre) {
  // A negative count empties the array; growing adds empty strings.
  FElements.resize(static_cast<size_t>(std::max(ANombre, 0)));
  AjusterTaille();
}

String TArrayOfString::GetElement(int32_t APosition) const {
  return DansElements(APosition) ? FElements[static_cast<size_t>(APosition)] : String();
}

void TArrayOfString::SetElement(int32_t APosition, const String& AValeur) {
  if (GetToujoursTrie() || !DansElements(APosition)) return;
  if (GetLibererElements()) TMethodesString::Vider(FElements[static_cast<size_t>(APosition)], true);
  FElements[static_cast<size_t>(APosition)] = AValeur;
  MarquerNonTrie();
}

// Does no range or sort check of its own: callers pass 0 up to the count, the count itself meaning
// the end.
void TArrayOfString::InsererA(const String& AValeur, int32_t APosition) {
  PreparerInsertion();
  FElements.insert(FElements.begin() + APosition, AValeur);
}

void TArrayOfString::Inserer(const String& AValeur, int32_t APosition) {
  if (GetToujoursTrie() || APosition < 0 || APosition > GetNombreElements()) return;
  InsererA(AValeur, APosition);
  MarquerNonTrie();
}

int32_t TArrayOfString::Ajouter(const String& AValeur) {
  if (!GetToujoursTrie()) {
    InsererA(AValeur, GetNombreElements());
    MarquerNonTrie();
    return GetNombreElements() - 1;
  }
  // Receives the place that keeps the order: adding b to a, c gives 1. When the value exists and
  // duplicates are not allowed, nothing is inserted and the existing position is returned.
  int32_t position = 0;
  const bool trouve = Rechercher(AValeur, position, 0, true);
  if (!trouve || GetDoublonsAutorises()) InsererA(AValeur, position);
  return position;
}

int32_t TArrayOfString::SupprimerValeur(const String& AValeur, int32_t ANombre) {
  int32_t supprimes = 0;
  int32_t position = 0;
  // Each pass searches again from 0, since a removal shifts the later elements. A negative ANombre
  // is not counted down, so every match goes; 0 removes nothing.
  while (ANombre != 0 && Rechercher(AValeur, position, 0, true)) {
    Supprimer(position);
    ++supprimes;
    if (ANombre > 0) --ANombre;
  }
  return supprimes;
}

bool TArrayOfString::RechercherAvecMode(const String& AValeur, int32_t AMode,
                                        IInterface* AParamComparaison, int32_t& APosition,
                                        int32_t ADebut, bool AVersAvant) {
  APosition = ADebut;
  const int32_t nombre = GetNombreElements();
  if (ADebut < 0 || ADebut >= nombre) return false;
  const auto comparer = [&](int32_t AIndice) {
    return Comparer(FElements[static_cast<size_t>(AIndice)], AValeur, AMode);
  };
  // Halving is valid only for the order the array was sorted in, so another mode or comparison
  // parameter falls back to a scan. A miss then gives the count going forward, or -1 going
  // backward.
  if (!GetTrie() || AMode != GetModeComparaison() || AParamComparaison != GetParamComparaison()) {
    if (AVersAvant) {
      APosition = nombre;
      for (int32_t i = ADebut; i < nombre; ++i)
        if (comparer(i) == 0) return APosition = i, true;
    } else {
      APosition = -1;
      for (int32_t i = ADebut; i >= 0; --i)
        if (comparer(i) == 0) return APosition = i, true;
    }
    return false;
  }
  bool trouve = false;
  if (AVersAvant) {
    // Finds the first element not below the value, so a miss gives the insertion point. For b in
    // a, b, b, c from 0: the bounds -1 and 4 test 1 (equal, haut = 1), then 0 (below, bas = 0),
    // and the answer is 1.
    int32_t bas = ADebut - 1;
    int32_t haut = nombre;
    while (haut - bas > 1) {
      const int32_t milieu = (bas + haut) / 2;
      const int8_t resultat = comparer(milieu);
      if (resultat >= 0) {
        trouve = trouve || resultat == 0;
        haut = milieu;
      } else {
        bas = milieu;
      }
    }
    APosition = haut;
  } else {
    // Mirror search over 0 to ADebut for the last element not above the value. For b in a, b, b, c
    // from 3: 1 and 2 test equal, 3 is above, and the answer is 2. A result of -1 means that all
    // are above.
    int32_t bas = -1;
    int32_t haut = ADebut + 1;
    while (haut - bas > 1) {
      const int32_t milieu = (bas + haut) / 2;
      const int8_t resultat = comparer(milieu);
      if (resultat <= 0) {
        trouve = trouve || resultat == 0;
        bas = milieu;
      } else {
        haut = milieu;
      }
    }
    APosition = bas;
  }
  return trouve;
}

void TArrayOfString::LibererElement(int32_t APosition) {
  TMethodesString::Vider(FElements[static_cast<size_t>(APosition)], GetLibererElements());
}

int8_t TArrayOfString::ComparerElements(int32_t APosition1, int32_t APosition2, int32_t AMode) {
  return Comparer(FElements[static_cast<size_t>(APosition1)],
                  FElements[static_cast<size_t>(APosition2)], AMode);
}

void TArrayOfString::SerialiserElement(int32_t APosition, IFormatter& AFormateur,
                                       TypeClasseFormatSerialisation AFormat) {
  TMethodesString::Serialiser(FElements[static_cast<size_t>(APosition)], AFormateur, AFormat);
}

void TArrayOfString::DeserialiserElement(int32_t APosition, IFormatter& AFormateur,
                                         TypeClasseFormatSerialisation AFormat) {
  FElements[static_cast<size_t>(APosition)] = TMethodesString::Deserialiser(AFormateur, AFormat);
}

void TArrayOfString::Supprimer(int32_t APosition) {
  if (!DansElements(APosition)) return;
  LibererElement(APosition);
  FElements.erase(FElements.begin() + APosition);
}

bool TArrayOfString::EstValeurNulle(int32_t APosition) {
  return !DansElements(APosition) ||
         TMethodesString::EstValeurNulle(FElements[static_cast<size_t>(APosition)]);
}

void TArrayOfString::Assigner(TCustomArray& ASource) {
  if (&ASource == this) return;
  // Cast first, so a source of another class raises before this array changes.
  TArrayOfString& source = EnArrayOfString(ASource);
  TCustomArray::Assigner(source);
  FElements = source.FElements;
  AjusterTaille();
}

void TArrayOfString::AjouterTableau(TCustomArray& ASource) {
  // A copy: the source may be this array.
  const std::vector<String> elements = EnArrayOfString(ASource).FElements;
  for (const String& element : elements) Ajouter(element);
}

void TArrayOfString::RetirerTableau(TCustomArray& ASource) {
  // A copy, so that removing an array's values from itself does not alter the list being walked.
  const std::vector<String> elements = EnArrayOfString(ASource).FElements;
  for (const String& element : elements) SupprimerToutes(element);
}

void TArrayOfString::Echanger(int32_t APosition1, int32_t APosition2) {
  if (APosition1 == APosition2 || !DansElements(APosition1) || !DansElements(APosition2)) return;
  std::swap(FElements[static_cast<size_t>(APosition1)], FElements[static_cast<size_t>(APosition2)]);
}

void TArrayOfString::Deplacer(int32_t ADepuis, int32_t AVers) {
  if (ADepuis == AVers || GetToujoursTrie() || !DansElements(ADepuis) || !DansElements(AVers))
    return;
  // AVers is the final position: moving 0 to 2 in a, b, c, d leaves b, c, d, then gives b, c, a,
  // d. The copy is needed because Supprimer erases the element.
  const String element = GetElement(ADepuis);
  Supprimer(ADepuis);
  Inserer(element, AVers);
}

void TArrayOfString::GetElementDansParametre(int32_t APosition, ICustomParametre* AParametre) {
  // A position out of range hands over an empty string.
  As<IParametreString>(ReferenceVers<ICustomParametre>(AParametre))
      ->SetValeur(GetElement(APosition));
}

void TArrayOfString::SetElementDepuisParametre(int32_t APosition, ICustomParametre* AParametre) {
  SetElement(APosition, ValeurDe(AParametre));
}

void TArrayOfString::InsererDepuisParametre(ICustomParametre* AParametre, int32_t APosition) {
  Inserer(ValeurDe(AParametre), APosition);
}

int32_t TArrayOfString::AjouterDepuisParametre(ICustomParametre* AParametre) {
  return Ajouter(ValeurDe(AParametre));
}

int32_t TArrayOfString::SupprimerValeurDepuisParametre(ICustomParametre* AParametre,
                                                       int32_t ANombre) {
  return SupprimerValeur(ValeurDe(AParametre), ANombre);
}

bool TArrayOfString::RechercherDepuisParametre(ICustomParametre* AParametre, int32_t AMode,
                                               IInterface* AParamComparaison, int32_t& APosition,
                                               int32_t ADebut, bool AVersAvant) {
  return RechercherAvecMode(ValeurDe(AParametre), AMode, AParamComparaison, APosition, ADebut,
                            AVersAvant);
}
