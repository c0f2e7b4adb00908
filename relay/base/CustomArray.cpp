/*
 * Base of arrays whose elements are stored by a concrete class: it manages the size, the sorting
 * settings and the order of serialisation, and leaves each element to per-index methods. The size
 * is the capacity announced, kept apart from the number of elements. Serialiser and Deserialiser
 * mirror each other, settings first, then the count and the elements, while the trace form is a
 * separate, named output.
 */
#include "relay/base/CustomArray.h"

#include <algorithm>
#include <string>

#include "CommunProduits/Serialisation/Descriptions/SerialisateurParametre.h"

TCustomArray::TCustomArray(TCreationVirtuelle ACreation, int32_t ATaille, int32_t AIncrementTaille)
    // No element yet: the size is set without asking the concrete class, not built yet.
    : TImplemente(ACreation), FTaille(std::max(ATaille, 0)), FIncrementTaille(AIncrementTaille) {}

// A size not above the number of elements is ignored: with 5 elements, 5 changes nothing and 6 is
// taken.
void TCustomArray::SetTaille(int32_t ATaille) {
  if (ATaille > GetNombreElements()) FTaille = ATaille;
}

// Makes room for one more element when the array is full. With 10 elements, a size of 10 and an
// increment of 4, the size becomes 14; an increment of 0 or less counts as 1 and gives 11. The sum
// is done in 64 bits, then capped, so it cannot overflow near INT32_MAX.
void TCustomArray::PreparerInsertion() {
  const int32_t nombre = GetNombreElements();
  if (FTaille > nombre) return;
  const int64_t taille = int64_t{nombre} + std::max(FIncrementTaille, 1);
  FTaille = static_cast<int32_t>(std::min<int64_t>(taille, INT32_MAX));
}

// Elements are released while the count still covers them; only then does it drop to 0.
void TCustomArray::Vider() {
  for (int32_t i = 0; i < GetNombreElements(); ++i) LibererElement(i);
  SetNombreElements(0);
}

// Takes over the settings, not the size or the elements, after emptying this array. The self-test
// matters: assigning an array to itself would otherwise empty it.
void TCustomArray::Assigner(TCustomArray& ASource) {
  if (&ASource == this) return;
  Vider();
  FIncrementTaille = ASource.FIncrementTaille;
  FLibererElements = ASource.FLibererElements;
  FTrie = ASource.FTrie;
  FModeComparaison = ASource.FModeComparaison;
  FParamComparaison = ASource.FParamComparaison;
  FToujoursTrie = ASource.FToujoursTrie;
  FDoublonsAutorises = ASource.FDoublonsAutorises;
}

TPossede<TCustomArray> TCustomArray::Cloner() {
  // The increment of 100 is provisional: Assigner replaces it with the source's.
  TPossede<TCustomArray> copie = NouvelleInstance(0, 100);
  copie->Assigner(*this);
  return copie;
}

void TCustomArray::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur.EcrireEntier32(FTaille);
  AFormateur.EcrireEntier32(FIncrementTaille);
  AFormateur.EcrireBooleen(FLibererElements);
  AFormateur.EcrireBooleen(FTrie);
  AFormateur.EcrireEntier32(FModeComparaison);
  AFormateur.EcrireObjetInterface(FParamComparaison.get(), AFormat);
  AFormateur.EcrireBooleen(FToujoursTrie);
  AFormateur.EcrireBooleen(FDoublonsAutorises);
  const int32_t nombre = GetNombreElements();
  AFormateur.EcrireEntier32(nombre);
  for (int32_t i = 0; i < nombre; ++i) SerialiserElement(i, AFormateur, AFormat);
}

void TCustomArray::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  // The old elements go before FLibererElements is read, so they are released under the setting
  // they were held with.
  Vider();
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  // Reset because SetTaille ignores a size that is not above the count: on the emptied array, 0 or
  // a negative value then leaves 0 and not the former size.
  FTaille = 0;
  SetTaille(AFormateur.LireEntier32());
  FIncrementTaille = AFormateur.LireEntier32();
  FLibererElements = AFormateur.LireBooleen();
  FTrie = AFormateur.LireBooleen();
  FModeComparaison = AFormateur.LireEntier32();
  FParamComparaison = AFormateur.LireObjetInterface(AFormat);
  FToujoursTrie = AFormateur.LireBooleen();
  FDoublonsAutorises = AFormateur.LireBooleen();
  const int32_t nombre = AFormateur.LireEntier32();
  // The count is checked against the least bytes an element takes before it makes room for
  // anything.
  VerifierNombreLu(AFormateur, nombre, OctetsMinimumElement());
  // The count is set before the elements are read, since DeserialiserElement fills them by index.
  // The size read may be below this count, hence the adjustment that follows.
  SetNombreElements(nombre);
  AjusterTaille();
  for (int32_t i = 0; i < nombre; ++i) DeserialiserElement(i, AFormateur, AFormat);
}

// Each value is written under a name and in another order than in Serialiser, with the class name
// first, so Deserialiser cannot read this form back.
void TCustomArray::SerialiserPourTrace(IFormatter& AFormateur,
                                       TypeClasseFormatSerialisation AFormat) {
  EcrireElementTrace(AFormateur, u"Classe", [&] { AFormateur.EcrireChaine(ClassName()); });
  const auto entier = [&](StringView ANom, int32_t AValeur) {
    EcrireElementTrace(AFormateur, ANom, [&] { AFormateur.EcrireEntier32(AValeur); });
  };
  const auto booleen = [&](StringView ANom, bool AValeur) {
    EcrireElementTrace(AFormateur, ANom, [&] { AFormateur.EcrireBooleen(AValeur); });
  };
  entier(u"NombreElements", GetNombreElements());
  entier(u"Taille", FTaille);
  entier(u"IncrementTaille", FIncrementTaille);
  booleen(u"LibererElements", FLibererElements);
  booleen(u"Trie", FTrie);
  entier(u"ModeComparaison", FModeComparaison);
  booleen(u"ToujoursTrie", FToujoursTrie);
  booleen(u"DoublonsAutorises", FDoublonsAutorises);
  EcrireElementTrace(AFormateur, u"ParamComparaison",
                     [&] { AFormateur.EcrireObjetInterface(FParamComparaison.get(), AFormat); });
  EcrireElementTrace(AFormateur, u"Elements", [&] {
    for (int32_t i = 0; i < GetNombreElements(); ++i) {
      // Elements are named by their index, from "Element 0", and their content is written by the
      // same SerialiserElement as in the ordinary form.
      EcrireElementTrace(AFormateur, u"Element " + DepuisUtf8(std::to_string(i)),
                         [&] { SerialiserElement(i, AFormateur, AFormat); });
    }
  });
}
