/*
 * Exercises the string array through its edits, searches, copies and serialised forms. Most tests
 * build an array with a helper, act on it and compare its whole content as a vector, so a wrong
 * shift or a lost element shows at once. The write and read helpers pass bytes between two
 * separate formatters, and the reader insists that nothing is left over. The later tests cover the
 * trace form, the links between the class and its element type, and streams whose counts or sizes
 * don't fit their content.
 */
#include "relay/base/Parametres/ArrayOfString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Serialisation/BinaryFormatter.h"
#include "tests/Support/FormateurEnregistreur.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

std::vector<String> Elements(const TArrayOfString& ATableau) {
  std::vector<String> elements;
  // The iterator starts before the first element, so MoveNext comes before each read and an empty
  // array gives an empty vector.
  TIterateurArrayOfString iterateur(ATableau);
  while (iterateur.MoveNext()) elements.push_back(iterateur.GetCurrent());
  return elements;
}

// The sorting and duplicate settings are put in place before the first Ajouter, so they govern
// where each value lands and whether it is kept. The defaults give a plain array in insertion
// order.
TPossede<TArrayOfString> Tableau(std::initializer_list<const char16_t*> AValeurs,
                                 bool AToujoursTrie = false, bool ADoublons = true) {
  auto tableau = CreerPossede<TArrayOfString>();
  tableau->SetToujoursTrie(AToujoursTrie);
  tableau->SetDoublonsAutorises(ADoublons);
  for (const char16_t* valeur : AValeurs) tableau->Ajouter(valeur);
  return tableau;
}

class ArrayOfString : public TEssaiNetBase {
 protected:
  static TBytes Ecrire(TArrayOfString& ATableau) {
    auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
    IBinaryFormatter& formateur = *ecrivain;
    ATableau.Serialiser(formateur, TFSTout::Classe());
    return static_cast<TFluxMemoire&>(formateur.GetFlux()).Octets();
  }
  // The check on remaining bytes catches a reader that consumes less than the writer produced,
  // even when the elements look right.
  static void Lire(TArrayOfString& ATableau, const TBytes& AOctets) {
    auto lecteur =
        CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(AOctets));
    IBinaryFormatter& formateur = *lecteur;
    ATableau.Deserialiser(formateur, TFSTout::Classe());
    EXPECT_EQ(formateur.GetFlux().OctetsRestants(), 0u);
  }
};

TEST_F(ArrayOfString, GrowsByItsIncrementAndIgnoresPositionsOutsideItsElements) {
  auto tableau = Tableau({u"x"});
  EXPECT_EQ(tableau->GetTaille(), 100);
  EXPECT_FALSE(tableau->GetTrie());
  // With one element, the only valid position is 0. Setting at 1, inserting at 2, removing at -1,
  // swapping with 5 and moving to 3 all leave the array as it was, without an exception.
  tableau->SetElement(1, u"y");
  tableau->Inserer(u"z", 2);
  tableau->Supprimer(-1);
  tableau->Echanger(0, 5);
  tableau->Deplacer(0, 3);
  EXPECT_EQ(Elements(*tableau), (std::vector<String>{u"x"}));
  // Reading outside the elements yields an empty string, which also counts as a null value.
  EXPECT_EQ(tableau->GetElement(7), u"");
  EXPECT_TRUE(tableau->EstValeurNulle(7));
  // Inserting at a position equal to the count is allowed and appends: "w" lands at 1, then the
  // move to 0 gives w, x.
  tableau->Inserer(u"w", 1);
  tableau->Deplacer(1, 0);
  EXPECT_EQ(Elements(*tableau), (std::vector<String>{u"w", u"x"}));

  // An increment of 0 or less still makes room.
  auto serre = CreerPossede<TArrayOfString>(TCreationVirtuelle{false}, 0, -5);
  // Starting from size 0 with increment -5, two additions end with a size of exactly 2.
  serre->Ajouter(u"a");
  serre->Ajouter(u"b");
  EXPECT_EQ(serre->GetTaille(), 2);
  EXPECT_EQ(Elements(*serre), (std::vector<String>{u"a", u"b"}));
}

TEST_F(ArrayOfString, KeptSortedIgnoringCaseWithOrWithoutDuplicates) {
  // Added as b then A, the elements are stored as A, b. Adding "a" answers 0, the position of its
  // equal "A", and stores nothing.
  auto sansDoublons = Tableau({u"b", u"A"}, true, false);
  EXPECT_EQ(sansDoublons->Ajouter(u"a"), 0);
  EXPECT_EQ(Elements(*sansDoublons), (std::vector<String>{u"A", u"b"}));
  EXPECT_TRUE(sansDoublons->GetTrie());
  // Positional changes are refused on an array kept sorted.
  sansDoublons->SetElement(0, u"z");
  sansDoublons->Inserer(u"z", 0);
  sansDoublons->Deplacer(0, 1);
  EXPECT_EQ(Elements(*sansDoublons), (std::vector<String>{u"A", u"b"}));

  // The second "a" goes before the first: the search answers the first of equal elements.
  auto avecDoublons = Tableau({u"a"}, true);
  EXPECT_EQ(avecDoublons->Ajouter(u"A"), 0);
  EXPECT_EQ(Elements(*avecDoublons), (std::vector<String>{u"A", u"a"}));
}

// Each row searches a, c, c, e, with the comparison ignoring case in mode 0. Only an array marked
// sorted and searched in that mode uses the binary search; the last row shows the difference,
// since the missing "d" gives 4 by linear search where the binary one gives 3.
TEST_F(ArrayOfString, SearchesLinearlyOrBinaryByItsSortedState) {
  struct TCas {
    const char* Nom;
    bool Trie;
    int32_t Mode;
    const char16_t* Valeur;
    int32_t Debut;
    bool VersAvant;
    bool Trouve;
    // The match when there is one. Otherwise it is 4 or -1 for a linear search that ran off either
    // end, the insertion point for a binary one, or the start itself when that lies outside the
    // array. A forward binary search from 2 for "a" answers 2, as it never looks before its start.
    int32_t Position;
  };
  // Sorted: a, c, c, e.
  const TCas cas[] = {
      {"linear forward, missing", false, 0, u"z", 0, true, false, 4},
      {"linear backward, missing", false, 0, u"z", 3, false, false, -1},
      {"linear forward", false, 0, u"C", 0, true, true, 1},
      {"linear backward", false, 0, u"c", 3, false, true, 2},
      {"start past the end", true, 0, u"a", 4, true, false, 4},
      {"negative start", true, 0, u"a", -1, true, false, -1},
      {"binary forward, first of equal", true, 0, u"c", 0, true, true, 1},
      {"binary backward, last of equal", true, 0, u"C", 3, false, true, 2},
      {"binary forward, insertion point", true, 0, u"d", 0, true, false, 3},
      {"binary forward, past the last", true, 0, u"f", 0, true, false, 4},
      {"binary backward, before the first", true, 0, u"0", 3, false, false, -1},
      {"binary forward from inside", true, 0, u"a", 2, true, false, 2},
      {"another mode searches linearly", true, 1, u"d", 0, true, false, 4},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    auto tableau = Tableau({u"a", u"c", u"c", u"e"}, c.Trie);
    // The elements are already in order, so the mark is what forces the linear path.
    if (!c.Trie) tableau->MarquerNonTrie();
    // No row expects 99, so a search that left the position unset would fail the check.
    int32_t position = 99;
    EXPECT_EQ(
        tableau->RechercherAvecMode(c.Valeur, c.Mode, nullptr, position, c.Debut, c.VersAvant),
        c.Trouve);
    EXPECT_EQ(position, c.Position);
  }
}

TEST_F(ArrayOfString, RemovesValuesAndOtherArrays) {
  auto tableau = Tableau({u"a", u"b", u"a", u"A"});
  // The second argument limits the removals, counted from the front: of a, b, a, A the first two
  // matches go and "A" stays. The later call with -1 has no limit and removes that "A", as case is
  // ignored.
  EXPECT_EQ(tableau->SupprimerValeur(u"a", 2), 2);
  EXPECT_EQ(Elements(*tableau), (std::vector<String>{u"b", u"A"}));
  EXPECT_FALSE(tableau->SupprimerToutes(u"z"));
  EXPECT_EQ(tableau->SupprimerValeur(u"a", -1), 1);

  auto autre = Tableau({u"b", u"c"});
  tableau->AjouterTableau(*autre);
  // Appending an array to itself must stop at the count it had on entry: b, b, c becomes six
  // elements. A loop that followed the growing count would never end.
  tableau->AjouterTableau(*tableau);
  EXPECT_EQ(Elements(*tableau), (std::vector<String>{u"b", u"b", u"c", u"b", u"b", u"c"}));
  // Removing an array takes out every occurrence of its values, so one "B" removes all four "b".
  tableau->RetirerTableau(*Tableau({u"B"}));
  EXPECT_EQ(Elements(*tableau), (std::vector<String>{u"c", u"c"}));
}

TEST_F(ArrayOfString, ClonesWithItsSettingsAndElements) {
  // Created with size 0 and increment 10, so that both differ from the defaults and a clone that
  // forgot to copy the increment would be noticed.
  auto tableau = CreerPossede<TArrayOfString>(TCreationVirtuelle{false}, 0, 10);
  for (const char16_t* valeur : {u"x", u"y", u"z"}) tableau->Ajouter(valeur);
  tableau->SetModeComparaison(1);
  TPossede<TCustomArray> copie = tableau->Cloner();
  auto& clone = dynamic_cast<TArrayOfString&>(*copie);
  EXPECT_EQ(Elements(clone), Elements(*tableau));
  EXPECT_EQ(clone.GetIncrementTaille(), 10);
  EXPECT_EQ(clone.GetModeComparaison(), 1);
  // The clone's size is its element count, not a multiple of the increment.
  EXPECT_EQ(clone.GetTaille(), 3);

  // Assigning from itself keeps everything.
  clone.Assigner(clone);
  EXPECT_EQ(Elements(clone), Elements(*tableau));
}

// A parameter serves as both input and output. "b" is appended at 1, then the same parameter is
// overwritten with element 0, so the search that follows looks for "a" and finds it at 0. An
// integer parameter fails on the interface cast.
TEST_F(ArrayOfString, ParametersOfTheStringKindOnly) {
  auto tableau = Tableau({u"a"});
  const auto parametre = CreerReference<IParametreString, TParametreString>();
  parametre->SetValeur(u"b");
  EXPECT_EQ(tableau->AjouterDepuisParametre(parametre.get()), 1);
  tableau->GetElementDansParametre(0, parametre.get());
  EXPECT_EQ(parametre->GetValeur(), u"a");
  int32_t position = 0;
  EXPECT_TRUE(tableau->RechercherDepuisParametre(parametre.get(), 0, nullptr, position, 0, true));
  EXPECT_EQ(position, 0);
  const auto entier = CreerReference<IParametreInteger, TParametreInteger>();
  EXPECT_THROW(tableau->AjouterDepuisParametre(entier.get()), EIntfCastError);
}

TEST_F(ArrayOfString, RoundTripsItsSizeSettingsAndElements) {
  auto tableau = Tableau({u"un", u"deux"});
  tableau->SetLibererElements(true);
  const TBytes octets = Ecrire(*tableau);
  auto relu = CreerPossede<TArrayOfString>();
  // The element already present must be gone after reading: the stream replaces the content
  // instead of adding to it.
  relu->Ajouter(u"old");
  Lire(*relu, octets);
  EXPECT_EQ(relu->GetTaille(), 100);
  EXPECT_EQ(Elements(*relu), (std::vector<String>{u"un", u"deux"}));
  EXPECT_TRUE(relu->GetLibererElements());
  EXPECT_FALSE(relu->GetTrie());
  // Writing the array again and comparing bytes also covers the settings that have no check of
  // their own here.
  EXPECT_EQ(Ecrire(*relu), octets);
}

// The recorder logs formatter calls as text; only the calls that open an element are kept, with
// the prefix cut off. The order of names is therefore part of what is checked, not just their
// presence.
TEST_F(ArrayOfString, TraceNamesEachSettingThenEachElementByPosition) {
  auto tableau = Tableau({u"a", u"b"});
  auto enregistreur = CreerPossede<TFormateurEnregistreur>();
  tableau->SerialiserPourTrace(*enregistreur, TFSPourTrace::Classe());
  std::vector<std::string> noms;
  const std::string debut = "DebutElementEcriture ";
  for (const std::string& appel : enregistreur->Appels)
    if (appel.starts_with(debut)) noms.push_back(appel.substr(debut.size()));
  EXPECT_EQ(noms, (std::vector<std::string>{"Classe", "NombreElements", "Taille", "IncrementTaille",
                                            "LibererElements", "Trie", "ModeComparaison",
                                            "ToujoursTrie", "DoublonsAutorises", "ParamComparaison",
                                            "Elements", "Element 0", "Element 1"}));
}

// The link runs both ways: the array class leads to its element type, and that type leads back to
// the same array class object. Through the class alone an array can be created, here with size 5
// and increment 7.
TEST_F(ArrayOfString, ItsClassIsLinkedWithTheStringTypeAndReadBackByName) {
  const IPtr<IMetaInfoClasse> classe = TArrayOfString::DeclarerMetaInfoClasse();
  const IPtr<IMetaInfo> typeElements =
      As<IAvecMetaInfoTypeElements>(classe)->GetMetaInfoTypeElements();
  EXPECT_EQ(typeElements.get(), TMethodesString::DeclarerMetaInfo().get());
  EXPECT_EQ(As<IAvecClasseArray>(typeElements)->GetClasseArray(), classe.get());
  TPossede<TCustomArray> neuf = As<IInstanciateurArray>(classe)->InstancierArray(5, 7);
  EXPECT_EQ(neuf->GetTaille(), 5);
  EXPECT_EQ(neuf->GetIncrementTaille(), 7);

  auto tableau = Tableau({u"a"});
  auto ecrivain = CreerPossede<TBinaryFormatter>(TEncodage::UTF8());
  ecrivain->EcrireObjetInterface(static_cast<IFSTout*>(tableau.get()), TFSTout::Classe());
  const TBytes octets = static_cast<TFluxMemoire&>(ecrivain->GetFlux()).Octets();
  auto lecteur =
      CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(octets));
  // No class is given to the reader, only a format, so the cast below proves that the stream
  // itself led to the right one.
  TObjetPossede relu = lecteur->LireObjet(TFSTout::Classe());
  auto* reluTableau = dynamic_cast<TArrayOfString*>(relu.get());
  ASSERT_NE(reluTableau, nullptr);
  EXPECT_EQ(Elements(*reluTableau), (std::vector<String>{u"a"}));
}

// Each row patches the bytes of a valid empty array. A count the stream can't satisfy, or a
// negative one, must raise an exception, while an odd size or increment is accepted and must leave
// an array that still takes additions.
TEST_F(ArrayOfString, HostileStreamsAllocateNothingLarge) {
  // Size, increment, four flags and mode, nil comparison parameter, then the count.
  const TBytes sansElement = Ecrire(*Tableau({}));
  struct TCas {
    const char* Nom;
    int32_t Taille;
    int32_t Increment;
    int32_t Nombre;
    bool Accepte;
    // The size reported after reading. In the last row a size of 0 with one element is raised to
    // 1; it is unused when the row is refused.
    int32_t TailleLue;
  };
  const TCas cas[] = {
      {"huge count in a few bytes", 0, 100, INT32_MAX, false, 0},
      {"negative count", 0, 100, -1, false, 0},
      {"huge size without element", INT32_MAX, 100, 0, true, INT32_MAX},
      {"negative increment", 0, -7, 0, true, 0},
      {"size below the count counts as the count", 0, 100, 1, true, 1},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBytes octets = sansElement;
    // Writes the value least significant byte first, the stream's order; -7 becomes F9 FF FF FF.
    // The conversion to unsigned keeps the shifts well defined for negative values.
    const auto poser = [&](size_t ADecalage, int32_t AValeur) {
      for (size_t i = 0; i < 4; ++i)
        octets[ADecalage + i] = static_cast<uint8_t>(static_cast<uint32_t>(AValeur) >> (8 * i));
    };
    poser(0, c.Taille);
    poser(4, c.Increment);
    // With no elements after it, the count occupies the last four bytes, so it is found from the
    // end. This must be done before the stream is lengthened below.
    poser(octets.size() - 4, c.Nombre);
    octets.resize(octets.size() + 8);  // room for two empty strings at most
    auto relu = CreerPossede<TArrayOfString>();
    auto lecteur =
        CreerPossede<TBinaryFormatter>(TEncodage::UTF8(), std::make_unique<TFluxMemoire>(octets));
    IBinaryFormatter& formateur = *lecteur;
    if (!c.Accepte) {
      EXPECT_THROW(relu->Deserialiser(formateur, TFSTout::Classe()), Exception);
      continue;
    }
    relu->Deserialiser(formateur, TFSTout::Classe());
    EXPECT_EQ(relu->GetTaille(), c.TailleLue);
    EXPECT_EQ(relu->GetNombreElements(), c.Nombre);
    // With a size of INT32_MAX this addition must not reserve that much memory, and with a
    // negative increment it must still find room. The new element lands right after those read,
    // hence at position c.Nombre.
    relu->Ajouter(u"a");
    EXPECT_EQ(relu->GetElement(c.Nombre), u"a");
  }
}

}  // namespace
