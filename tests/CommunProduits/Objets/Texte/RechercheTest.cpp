#include "CommunProduits/Objets/Texte/Recherche.h"

#include "tests/Support/Support.h"

namespace {

struct CasPosition {
  const char16_t* Cherche;
  const char16_t* Texte;
  int Limite;
  int Attendu;
};

TEST(DernierePositionCaractere, LimiteHorsTexteOuNulleCouvreToutLeTexteEtBorneSinon) {
  const CasPosition cas[] = {
      {u"a", u"abcabc", 0, 4}, {u"a", u"abcabc", -5, 4}, {u"a", u"abcabc", 99, 4},
      {u"a", u"abcabc", 4, 4}, {u"a", u"abcabc", 3, 1},  {u"c", u"abcabc", 6, 6},
      {u"z", u"abcabc", 0, 0}, {u"a", u"", 0, 0},        {u"b", u"abcabc", 1, 0},
  };
  for (const auto& c : cas)
    EXPECT_EQ(DernierePositionCaractere(c.Cherche[0], c.Texte, c.Limite), c.Attendu)
        << EnUtf8(c.Texte) << " limite " << c.Limite;
}

TEST(DernierePositionChaine, LeDebutDeLOccurrenceEstBorneParLaLimiteEtParLaPlaceRestante) {
  const CasPosition cas[] = {
      {u"ab", u"abxab", 0, 4},    {u"ab", u"abxab", 4, 4},  {u"ab", u"abxab", 3, 1},
      {u"ab", u"abxab", 99, 4},   {u"ab", u"abxab", -1, 4}, {u"abc", u"ab", 0, 0},
      {u"xy", u"abxab", 0, 0},    {u"aa", u"aaaa", 0, 3},   {u"aa", u"aaaa", 2, 2},
      {u"", u"abc", 0, 4},        {u"", u"abc", 2, 2},      {u"", u"", 0, 1},
      {u"abxab", u"abxab", 0, 1}, {u"b", u"abxab", 1, 0},
  };
  for (const auto& c : cas)
    EXPECT_EQ(DernierePositionChaine(c.Cherche, c.Texte, c.Limite), c.Attendu)
        << EnUtf8(c.Cherche) << " dans " << EnUtf8(c.Texte) << " limite " << c.Limite;
}

TEST(SupprimerCaracteres, RetireChaqueCaractereDonneSansToucherAuxAutresCasses) {
  String texte = u"a-b_c-A_B";
  SupprimerCaracteres(texte, u"-_a");
  EXPECT_EQ(texte, u"bcAB");
  EXPECT_TRUE(CaractereDansChaine(u'c', texte));
  EXPECT_FALSE(CaractereDansChaine(u'a', texte));
}

TEST(PrefixeCommun, SansCasseCompareLesMinusculesEtRendLesCaracteresDuPremier) {
  EXPECT_EQ(PrefixeCommun(u"Bonjour", u"bonsoir", false), u"Bon");
  EXPECT_EQ(PrefixeCommun(u"Bonjour", u"bonsoir", true), u"");
  EXPECT_EQ(PrefixeCommun(u"abc", u"abcdef", true), u"abc");
  EXPECT_EQ(PrefixeCommun(u"", u"abc", true), u"");
  EXPECT_EQ(PrefixeCommun(u"ÉTÉ", u"étage", false), u"ÉT");
}

TEST(PrefixeCommun, NeCoupeJamaisUnePaireDeSubstitution) {
  // U+1D400 and U+1D401 share their lead surrogate.
  EXPECT_EQ(PrefixeCommun(u"a\U0001D400", u"a\U0001D401", true), u"a");
  // Deseret capital and small long I (U+10400, U+10428) differ only by case.
  EXPECT_EQ(PrefixeCommun(u"\U00010400x", u"\U00010428y", false), u"\U00010400");
}

TEST(ExtraireJeton, RendLeTexteAvantLeSeparateurEtGardeLaSuite) {
  String source = u"un::deux::";
  EXPECT_EQ(ExtraireJeton(source, u"::"), u"un");
  EXPECT_EQ(source, u"deux::");
  EXPECT_EQ(ExtraireJeton(source, u"::"), u"deux");
  EXPECT_EQ(source, u"");
  EXPECT_EQ(ExtraireJeton(source, u"::"), u"");
}

TEST(ExtraireJeton, SansSeparateurToutLaSourceDevientLeJeton) {
  String source = u"seul";
  EXPECT_EQ(ExtraireJetonCaractere(source, u';'), u"seul");
  EXPECT_EQ(source, u"");
  source = u"a;b";
  EXPECT_EQ(ExtraireJeton(source, u""), u"a;b");
  EXPECT_EQ(source, u"");
}

TEST(ExtraireJetonCaractere, UnSeparateurEnTeteDonneUnJetonVide) {
  String source = u";a;b";
  EXPECT_EQ(ExtraireJetonCaractere(source, u';'), u"");
  EXPECT_EQ(source, u"a;b");
}

TEST(AjouterAvecSeparateur, PasDeSeparateurDevantLePremierAjout) {
  String texte;
  AjouterAvecSeparateur(texte, u"a", u", ");
  AjouterAvecSeparateur(texte, u"b", u", ");
  EXPECT_EQ(texte, u"a, b");
  String lignes;
  AjouterLigne(lignes, u"un");
  AjouterLigne(lignes, u"deux");
  EXPECT_EQ(lignes, u"un\r\ndeux");
}

}  // namespace
