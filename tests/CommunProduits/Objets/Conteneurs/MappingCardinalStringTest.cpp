#include "CommunProduits/Objets/Conteneurs/MappingCardinalString.h"

#include <vector>

#include "tests/Support/Support.h"

namespace {

template <class I>
auto Lister(I AIterateur) {
  std::vector<std::decay_t<decltype(AIterateur.GetCurrent())>> elements;
  while (AIterateur.MoveNext()) elements.push_back(AIterateur.GetCurrent());
  return elements;
}

TEST(MappingCardinalString, SameKeyTwiceKeepsOneAssociation) {
  TMappingCardinalString m;
  m.Initialiser(true);
  m.SetValeur(4, u"a");
  m.SetValeur(4, u"b");
  EXPECT_EQ(m.Nombre(), 1);
  EXPECT_EQ(m.GetValeur(4), u"b");
  EXPECT_EQ(m.GetValeur(5), u"");
  EXPECT_EQ(Lister(m.CreerIterateurClefs(true, false)), (std::vector<uint32_t>{4}));
}

TEST(MappingCardinalString, IterationByValueOrdersByValueThenKey) {
  TMappingCardinalString m;
  m.Initialiser(true);
  const std::vector<std::pair<uint32_t, String>> paires{{7, u"b"}, {0xFFFFFFF0u, u"a"}, {2, u"b"},
                                                        {9, u"B"}, {1, u"c"},           {3, u"a"}};
  for (const auto& [cle, valeur] : paires) m.SetValeur(cle, valeur);
  m.SetValeur(1, u"A");  // moves in the value order
  EXPECT_EQ(Lister(m.CreerIterateurClefs(true, false)),
            (std::vector<uint32_t>{1, 9, 3, 0xFFFFFFF0u, 2, 7}));
  EXPECT_EQ(Lister(m.CreerIterateurClefs(true, true)),
            (std::vector<uint32_t>{7, 2, 0xFFFFFFF0u, 3, 9, 1}));
  EXPECT_EQ(Lister(m.CreerIterateurClefs(false, false)),
            (std::vector<uint32_t>{1, 2, 3, 7, 9, 0xFFFFFFF0u}));
  EXPECT_EQ(Lister(m.CreerIterateurValeurs(false, false)),
            (std::vector<String>{u"A", u"b", u"a", u"b", u"B", u"a"}));
}

TEST(MappingCardinalString, IteratorKeepsTheKeysItSaw) {
  TMappingCardinalString m;
  m.Initialiser(true);
  for (uint32_t k = 1; k <= 10; ++k) m.SetValeur(k, u"v");
  auto iterateur = m.CreerIterateurClefs(true, false);
  auto valeurs = m.CreerIterateurValeurs(false, false);
  m.SetValeur(0, u"nouveau");  // grows past the ten slots
  m.SetValeur(5, u"autre");
  EXPECT_EQ(Lister(iterateur), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(Lister(valeurs), std::vector<String>(10, u"v"));
  EXPECT_EQ(m.Nombre(), 11);
}

TEST(MappingCardinalString, EmptyMappingIteratesNothingBothWays) {
  TMappingCardinalString m;
  m.Initialiser(false);
  EXPECT_TRUE(Lister(m.CreerIterateurClefs(false, false)).empty());
  EXPECT_TRUE(Lister(m.CreerIterateurClefs(true, true)).empty());
  m.SetValeur(3, u"x");
  m.Vider();
  EXPECT_EQ(m.Nombre(), 0);
  EXPECT_EQ(m.GetValeur(3), u"");
  m.SetValeur(8, u"y");
  EXPECT_EQ(Lister(m.CreerIterateurClefs(true, false)), (std::vector<uint32_t>{8}));
}

}  // namespace
