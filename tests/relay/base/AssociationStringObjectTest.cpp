/*
 * Checks a map from strings to objects that can own its values, with and without a second order by
 * object. Counted objects make ownership visible: after each change the number alive tells whether
 * a value was kept, freed or handed back. Two tests follow short scripted changes, and the last
 * compares a long random run with a std::map.
 */
#include "relay/base/AssociationStringObject.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace {

// Counts the objects alive, so that a leak or a double free shows.
class TObjetCompte : public TObject {
 public:
  KZ_CLASSE(TObjetCompte, TObject)
  explicit TObjetCompte(int32_t& AVivants) : FVivants(AVivants) { ++FVivants; }
  ~TObjetCompte() override { --FVivants; }

 private:
  // Held by reference, so the counter must outlive the objects. The tests declare it outside the
  // block that holds the association and read it after that block ends.
  int32_t& FVivants;
};

TEST(AssociationStringObject, AnOwningAssociationFreesWhatItDropsAndHandsBackWhatItReplaces) {
  int32_t vivants = 0;
  {
    TAssociationStringObject association(true, false);
    // Removing an absent key does nothing and hands nothing back.
    EXPECT_FALSE(association.Affecter(u"absent", nullptr));
    EXPECT_EQ(association.Nombre(), 0);
    auto* a = new TObjetCompte(vivants);
    auto* b = new TObjetCompte(vivants);
    EXPECT_FALSE(association.Affecter(u"b", b));
    EXPECT_FALSE(association.Affecter(u"a", a));
    // Storing the same object again under its key hands nothing back; otherwise the caller and the
    // association would both own it.
    EXPECT_FALSE(association.Affecter(u"a", a));
    EXPECT_EQ(association.Valeur(u"a"), a);
    EXPECT_EQ(association.Valeur(u"A"), nullptr);
    // Replaced: handed back, not freed.
    TObjetPossede rendu = association.Affecter(u"a", new TObjetCompte(vivants));
    EXPECT_EQ(rendu.get(), a);
    // Three alive: the object handed back, its replacement and b.
    EXPECT_EQ(vivants, 3);
    rendu.Vider();
    EXPECT_EQ(vivants, 2);
    // Removed: freed, and its slot is reused.
    EXPECT_FALSE(association.Affecter(u"b", nullptr));
    EXPECT_EQ(vivants, 1);
    EXPECT_FALSE(association.Affecter(u"c", new TObjetCompte(vivants)));
    EXPECT_EQ(association.NombreSlots(), 2);
    String cle;
    std::vector<String> cles;
    for (bool suite = association.PremiereCle(cle); suite; suite = association.CleSuivante(cle))
      cles.push_back(cle);
    // Keys come out sorted, not in order of insertion, and the loop leaves cle empty at its end.
    EXPECT_EQ(cles, (std::vector<String>{u"a", u"c"}));
    EXPECT_TRUE(cle.empty());
  }
  EXPECT_EQ(vivants, 0);
}

TEST(AssociationStringObject, WithTheOrderByObjectOneObjectUnderTwoKeysIsFreedOnce) {
  int32_t vivants = 0;
  {
    TAssociationStringObject association(true, true);
    auto* commun = new TObjetCompte(vivants);
    auto* seul = new TObjetCompte(vivants);
    EXPECT_FALSE(association.Affecter(u"x", commun));
    EXPECT_FALSE(association.Affecter(u"y", commun));
    EXPECT_FALSE(association.Affecter(u"z", seul));
    std::vector<TObject*> valeurs;
    TObject* valeur = nullptr;
    for (bool suite = association.PremiereValeur(valeur); suite;
         suite = association.ValeurSuivante(valeur))
      valeurs.push_back(valeur);
    // Three keys but two objects: the pass by value visits the shared one once, in pointer order.
    EXPECT_EQ(valeurs.size(), 2u);
    EXPECT_TRUE(std::is_sorted(valeurs.begin(), valeurs.end()));
    EXPECT_FALSE(association.Affecter(u"x", nullptr));
    EXPECT_EQ(vivants, 2) << "still held under y";
    // Replaced: handed back unless another key still holds it.
    EXPECT_EQ(association.Affecter(u"z", commun).get(), seul);
    // The returned owner is a temporary, so seul dies at the end of that statement and the shared
    // object, now under y and z, remains.
    EXPECT_EQ(vivants, 1);
    // Nothing is handed back, because z still holds the shared object.
    EXPECT_FALSE(association.Affecter(u"y", new TObjetCompte(vivants)));
    EXPECT_EQ(vivants, 2);
  }
  EXPECT_EQ(vivants, 0);
}

// Random changes against a std::map, with owned objects: contents, order and counts agree, and
// every object is freed once.
TEST(AssociationStringObject, RandomChangesAgreeWithAMap) {
  int32_t vivants = 0;
  {
    TAssociationStringObject association(true, false);
    std::map<String, TObject*> modele;
    std::mt19937 hasard(7);
    for (int pas = 0; pas < 3000; ++pas) {
      // Twenty letters by five digits give 100 possible keys, such as "c4", so 3000 steps often
      // replace or remove existing entries.
      const String cle = DepuisLatin1(std::string(1, static_cast<char>('a' + hasard() % 20)) +
                                      std::to_string(hasard() % 5));
      if (hasard() % 3 == 0) {
        (void)association.Affecter(cle, nullptr);
        modele.erase(cle);
      } else {
        auto* objet = new TObjetCompte(vivants);
        TObjetPossede rendu = association.Affecter(cle, objet);
        // Compared before the model is updated, while it still holds the previous pointer. The
        // replaced object is freed when rendu leaves this block, ahead of the count below.
        EXPECT_EQ(rendu.get(), modele.count(cle) ? modele[cle] : nullptr);
        modele[cle] = objet;
      }
      ASSERT_EQ(association.Nombre(), static_cast<int32_t>(modele.size()));
      ASSERT_EQ(vivants, static_cast<int32_t>(modele.size()));
    }
    String cle;
    auto attendu = modele.begin();
    for (bool suite = association.PremiereCle(cle); suite; suite = association.CleSuivante(cle)) {
      ASSERT_NE(attendu, modele.end());
      EXPECT_EQ(cle, attendu->first);
      EXPECT_EQ(association.Valeur(cle), attendu->second);
      ++attendu;
    }
    EXPECT_EQ(attendu, modele.end());
    association.Vider();
    EXPECT_EQ(vivants, 0);
    EXPECT_EQ(association.Nombre(), 0);
  }
}

}  // namespace
