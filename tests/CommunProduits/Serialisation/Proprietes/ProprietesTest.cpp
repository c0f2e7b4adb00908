#include "CommunProduits/Serialisation/Proprietes/Proprietes.h"

#include <gtest/gtest.h>

#include "tests/Support/Support.h"

namespace {

std::vector<std::string> Chemins(const TProprietes& AProps) {
  std::vector<std::string> chemins;
  for (auto e = AProps.GetEnumerator(); e.MoveNext();)
    chemins.push_back(EnUtf8(e.Current().PathProp));
  return chemins;
}

TEST(Proprietes, NamesIgnoreCaseButNotAccentsAndATrailingSeparatorNamesTheSameEntry) {
  TProprietes props;
  props.Ajouter(u"A", 1);
  EXPECT_TRUE(props.ProprieteExiste(u"a"));
  EXPECT_TRUE(props.ProprieteExiste(u"A."));
  EXPECT_FALSE(props.ProprieteExiste(u"À"));
  EXPECT_RAISES_MESSAGE(props.Ajouter(u"a", 2), EListError,
                        u"La liste de chaînes n'autorise pas les doublons");
  props.Affecter(u"a.", 3);
  EXPECT_EQ(props.GetAvecException(u"A").VInteger(), 3);
  EXPECT_EQ(props.NbProprietes(), 1);
  props.Ajouter(u"x.y.z", u"texte");
  EXPECT_EQ(props.GetAvecException(u"X").TypeProp(), tvProprietes);
}

TEST(Proprietes, ReadingThroughALeafRaisesButExistenceAnswersFalse) {
  TProprietes props;
  props.Ajouter(u"x", 5);
  EXPECT_FALSE(props.ProprieteExiste(u"x.y"));
  EXPECT_RAISES_MESSAGE(props.GetAvecException(u"x.y"), EExceptionProprietePathInvalide,
                        u"Path invalide : sous-propriété de type 0 et non 6 (tvProprietes)");
  EXPECT_RAISES_MESSAGE(props.Ajouter(u"x.y", 1), EExceptionProprietePathInvalide,
                        u"Path invalide : sous-propriete de type 0 et non 6 (tvProprietes)");
}

TEST(Proprietes, TheMessagesOfTheFailureTable) {
  TProprietes props;
  props.Ajouter(u"c", 1u);
  EXPECT_RAISES_MESSAGE(props.GetAvecException(u"c").VInteger(), EExceptionProprieteTypeMismatch,
                        u"Type mismatch : 0 attendu 1 trouvé");
  EXPECT_RAISES_MESSAGE(props.Ajouter(u".a", 1), EExceptionProprietePathInvalide,
                        u"Séparateur \".\" mal placé dans \".a\"");
  EXPECT_RAISES_MESSAGE(props.Ajouter(u"a..b", 1), EExceptionProprietePathInvalide,
                        u"Séparateur \".\" mal placé dans \".b\"");
  // The level made before the failure stays.
  EXPECT_EQ(props.GetAvecException(u"a").TypeProp(), tvProprietes);
  EXPECT_RAISES_MESSAGE(props.GetAvecException(u"z"), EExceptionProprieteInexistante,
                        u"Propriété non trouvée : z");
  String nom;
  TypeValeurProp valeur;
  EXPECT_RAISES_MESSAGE(props.GetPropNumero(2, nom, valeur), EExceptionProprieteInexistante,
                        u"Index propriété hors limites (2)");
  props.GetPropNumero(1, nom, valeur);
  EXPECT_EQ(nom, u"c");
  EXPECT_EQ(valeur.VCardinal(), 1u);
}

TEST(Proprietes, BindingReadsTheKindItWroteAndLeavesMissingVariablesAlone) {
  TProprietes props;
  int32_t entier = 7;
  props.Lier(u"e", entier, TProprietes::sLire);
  EXPECT_EQ(entier, 7);
  props.Ajouter(u"c", 4u);
  EXPECT_RAISES_MESSAGE(props.Lier(u"c", entier, TProprietes::sLire),
                        EExceptionProprieteTypeMismatch, u"Type mismatch : 0 attendu 1 trouvé");
  props.Lier(u"e", entier, TProprietes::sEcrire);
  EXPECT_THROW(props.Lier(u"e", entier, TProprietes::sEcrire), EListError);
  uint8_t enumere = 0;
  props.LierEnum(u"c", enumere, TProprietes::sLire);
  EXPECT_EQ(enumere, 4);
  uint8_t ensemble[2] = {0xFF, 0xFF};
  props.Ajouter(u"s", TypeValeurProp::Set("\x05", 1));
  props.LierSet(u"s", ensemble, 2, TProprietes::sLire);
  EXPECT_EQ(ensemble[0], 5);
  EXPECT_EQ(ensemble[1], 0);
}

TEST(Proprietes, EnumerationYieldsLeavesDepthFirstAndNothingForAnEmptyLevel) {
  TProprietes props;
  props.Ajouter(u"e", 3);
  props.Ajouter(u"b.c", 2);
  props.Affecter(u"b.d", TProprietes());
  props.Ajouter(u"a", 1);
  EXPECT_EQ(Chemins(props), (std::vector<std::string>{"a", "b.c", "e"}));
  EXPECT_EQ(props.NbProprietes(), 3);
}

TEST(Proprietes, ALevelHasOneOrderWhateverTheOrderItsEntriesArriveIn) {
  const std::vector<String> noms{u"a", u"B", u"c10", u"c2", u"é", u"e", u"Z", u"z9"};
  const auto rangs = [](const TProprietes& AProps) {
    std::vector<String> rangs;
    for (int32_t i = 0; i < AProps.NbProprietes(); ++i) rangs.push_back(AProps.NomNumero(i));
    return rangs;
  };
  TProprietes montant;
  TProprietes descendant;
  TProprietes croise;
  for (size_t i = 0; i < noms.size(); ++i) {
    montant.Ajouter(noms[i], int32_t(i));
    descendant.Ajouter(noms[noms.size() - 1 - i], int32_t(i));
    // Numbers read between additions must follow them.
    croise.Ajouter(noms[(3 * i) % noms.size()], int32_t(i));
    EXPECT_EQ(croise.NbProprietes(), int32_t(i + 1));
    EXPECT_EQ(croise.NomNumero(0), i < 3 ? noms[0] : rangs(croise)[0]);
  }
  EXPECT_EQ(rangs(montant), (std::vector<String>{u"a", u"B", u"c10", u"c2", u"e", u"é", u"Z",
                                                 u"z9"}));
  EXPECT_EQ(rangs(descendant), rangs(montant));
  EXPECT_EQ(rangs(croise), rangs(montant));
  EXPECT_EQ(montant.ValeurNumero(5).VInteger(), 4);
}

TEST(Proprietes, EqualityComparesKindsAndValuesWithoutConsumingThem) {
  const std::vector<std::pair<TypeValeurProp, TypeValeurProp>> egaux{
      {TypeValeurProp::Blob(TBytes{1, 2}), TypeValeurProp::Blob(TBytes{1, 2})},
      {1.0, 1.0 + 1e-13},
      {1e20, 1e20 * (1 + 5e-13)},
      {u"abc", u"abc"},
      {TypeValeurProp::Set("\x01", 1), TypeValeurProp::Set("\x01\x00", 2)},
  };
  for (const auto& [a, b] : egaux) EXPECT_TRUE(a == b) << int(a.TypeProp());
  const std::vector<std::pair<TypeValeurProp, TypeValeurProp>> differents{
      {TypeValeurProp::Blob(TBytes{}), TypeValeurProp::Set("", 0)},
      {1, 1u},
      {TDateTime(1), 1.0},
      {1.0, 1.0 + 1e-11},
      {u"abc", u"ABC"},
      {TypeValeurProp::Blob(TBytes{1}), TypeValeurProp::Blob(TBytes{1, 0})},
  };
  for (const auto& [a, b] : differents) EXPECT_FALSE(a == b) << int(a.TypeProp());
  const TypeValeurProp blob = TypeValeurProp::Blob(TBytes{9});
  EXPECT_TRUE(blob == blob);
  EXPECT_EQ(blob.VBlob(), TBytes{9});
}

TEST(Proprietes, CopiesAreDeepAndAFailedWriteKeepsTheHeldValue) {
  TProprietes props;
  props.Ajouter(u"n.v", TypeValeurProp::Blob(TBytes{1}));
  TProprietes copie = props;
  copie.Affecter(u"n.v", 2);
  EXPECT_EQ(props.GetAvecException(u"n.v").VBlob(), TBytes{1});
  EXPECT_THROW(props.Ajouter(u"n.v", 3), EListError);
  EXPECT_EQ(props.GetAvecException(u"n.v").VBlob(), TBytes{1});
}

TEST(Proprietes, AVeryDeepTreeIsFreedWithoutExhaustingTheStack) {
  TProprietes props;
  TProprietes* niveau = &props;
  for (int i = 0; i < 200000; ++i) {
    niveau->Affecter(u"n", TProprietes());
    niveau = &const_cast<TypeValeurProp*>(niveau->TrouverValeur(u"n"))->VProprietes();
  }
  props.Vider();
  EXPECT_EQ(props.NbProprietes(), 0);
}

}  // namespace
