#include "CommunProduits/Objets/Texte/Decoupage.h"

#include "CommunProduits/Base/Exception.h"
#include "tests/Support/Support.h"

namespace {

using Tableau = std::vector<String>;

struct CasDecoupe {
  const char16_t* Texte;
  const char16_t* Separateur;
  int Maximum;
  bool Rogner;
  Tableau Attendu;
};

TEST(DecouperChaine, SeparateurFinalPartiesVidesEtMaximumQuiPrendLeReste) {
  const CasDecoupe cas[] = {
      {u"a;b;", u";", -1, false, {u"a", u"b"}},
      {u"a;;b", u";", -1, false, {u"a", u"", u"b"}},
      {u"a;b;c", u";", 2, false, {u"a", u"b;c"}},
      {u"a;b;c", u";", 0, false, {}},
      {u"", u";", -1, false, {}},
      {u";", u";", -1, false, {u""}},
      {u";a", u";", -1, false, {u"", u"a"}},
      {u"a;b;c", u";", 1, false, {u"a;b;c"}},
      {u"a;b;c", u";", 3, false, {u"a", u"b", u"c"}},
      {u"a;b;c", u";", 9, false, {u"a", u"b", u"c"}},
      {u"a<>b<>c", u"<>", -1, false, {u"a", u"b", u"c"}},
      {u"a<>b<>", u"<>", 2, false, {u"a", u"b<>"}},
      {u" a ;\tb\t; ", u";", -1, true, {u"a", u"b", u""}},
      {u" a ; b ; c ", u";", 2, true, {u"a", u"b ; c"}},
      {u"a;b", u"", -1, false, {u"a;b"}},
  };
  for (const auto& c : cas)
    EXPECT_EQ(DecouperChaine(c.Texte, c.Separateur, c.Maximum, c.Rogner), c.Attendu)
        << EnUtf8(c.Texte) << " maximum " << c.Maximum;
}

struct CasEchappement {
  Tableau Elements;
  const char16_t* Texte;
};

TEST(JoindreAvecEchappement, EchappeSeparateursEtEchappementsEtSeRelitALIdentique) {
  const CasEchappement cas[] = {
      {{u"a;b", u"c\\"}, u"a\\;b;c\\\\;"}, {{}, u""},           {{u""}, u";"},
      {{u"", u"", u"x"}, u";;x;"},         {{u"\\"}, u"\\\\;"}, {{u";"}, u"\\;;"},
      {{u"\\;\\"}, u"\\\\\\;\\\\;"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(JoindreAvecEchappement(c.Elements, u';', u'\\'), c.Texte);
    EXPECT_EQ(DecouperAvecEchappement(c.Texte, u';', u'\\'), c.Elements) << EnUtf8(c.Texte);
  }
}

TEST(DecouperAvecEchappement, UnEchappementSuivieDUnCaractereOrdinaireLeGardeTelQuel) {
  EXPECT_EQ(DecouperAvecEchappement(u"\\ab;", u';', u'\\'), Tableau{u"ab"});
}

TEST(DecouperAvecEchappement, TexteTronqueLeve) {
  for (const char16_t* texte : {u"a;b", u"a", u"a;\\", u"\\", u"a\\;", u"a;b\\;"})
    EXPECT_RAISES_MESSAGE(DecouperAvecEchappement(texte, u';', u'\\'), Exception,
                          u"Chaîne de caractères tronquée");
}

}  // namespace
