#include "CommunProduits/Objets/Texte/Normalisation.h"

#include <array>
#include <cstdint>

#include "CommunProduits/Base/Exception.h"
#include "tests/Support/Support.h"

namespace {

struct CasTexte {
  const char16_t* Texte;
  const char16_t* Attendu;
};

TEST(SupprimerAccents, RetireLesDiacritiquesEtRecompose) {
  const CasTexte cas[] = {
      {u"Éléphant", u"Elephant"},
      {u"çà et là, où ñ", u"ca et la, ou n"},
      // Already decomposed input loses its marks too.
      {u"e\u0301te\u0301", u"ete"},
      // Marks outside U+0300-U+036F and letters without decomposition stay.
      {u"øÆœ\u20DD", u"øÆœ\u20DD"},
      // Hangul is decomposed then recomposed as it was.
      {u"\uD55C\uAE00", u"\uD55C\uAE00"},
      {u"", u""},
  };
  for (const auto& c : cas) EXPECT_EQ(SupprimerAccents(c.Texte), c.Attendu) << EnUtf8(c.Texte);
}

TEST(DevelopperLigatures, RemplaceChaqueLigatureParSesLettres) {
  const CasTexte cas[] = {
      {u"cœur", u"coeur"},
      {u"ŒUVRE", u"OEUVRE"},
      {u"ex æquo Æ", u"ex aequo AE"},
      {u"Straße", u"Strasse"},
      {u"ﬁn ﬂeur ﬀ", u"fin fleur ff"},
      {u"ĳs Ĳ", u"ijs IJ"},
      {u"ǆ ǅ Ǆ", u"dž Dž DŽ"},
      {u"é", u"é"},
      {u"", u""},
  };
  for (const auto& c : cas) EXPECT_EQ(DevelopperLigatures(c.Texte), c.Attendu) << EnUtf8(c.Texte);
}

TEST(PlierChaine, DecomposeEtRecomposeCanoniquement) {
  EXPECT_EQ(PlierChaine(u"é", MAP_COMPOSITE), u"e\u0301");
  EXPECT_EQ(PlierChaine(u"e\u0301", MAP_PRECOMPOSED), u"é");
  EXPECT_EQ(PlierChaine(u"", MAP_COMPOSITE), u"");
  // One code unit may give more than three (no fixed destination size here).
  EXPECT_EQ(PlierChaine(u"\u1F82", MAP_COMPOSITE), u"\u03B1\u0313\u0300\u0345");
}

TEST(PlierChaine, DrapeauxInconnusOuCombinesLevent) {
  for (uint32_t flags :
       {0u, 0x10u, MAP_COMPOSITE | MAP_PRECOMPOSED, MAP_EXPAND_LIGATURES | MAP_COMPOSITE})
    EXPECT_RAISES_MESSAGE(PlierChaine(u"a", flags), Exception,
                          u"Erreur interne (FoldString, 0x000003EC) : ");
}

TEST(NormaliserITurc, RemplaceSeulementLesDeuxITurcs) {
  EXPECT_EQ(NormaliserITurc(u"Iı İi ş"), u"Ii Ii ş");
}

struct CasComparaison {
  const char16_t* Texte;
  TCompareOptions Options;
  bool Turc;
  const char16_t* Attendu;
};

TEST(NormaliserPourComparaison, AppliqueLesEtapesDemandeesDansLOrdre) {
  const CasComparaison cas[] = {
      {u"Çİlek", {coIgnoreCase, coIgnoreNonSpace}, true, u"cilek"},
      {u"ÇIlık", {coIgnoreCase, coIgnoreNonSpace}, true, u"cilik"},
      // Without the Turkish rule, the dotted I loses its dot as a diacritic, the dotless i stays.
      {u"İı", {coIgnoreCase, coIgnoreNonSpace}, false, u"i\u0131"},
      {u"Élève", {coIgnoreCase}, false, u"élève"},
      {u"Élève", {coIgnoreNonSpace}, false, u"Eleve"},
      // Empty options: the Turkish rule is not applied either.
      {u"İı É", {}, true, u"İı É"},
      {u"İı", {coIgnoreNonSpace}, true, u"Ii"},
      {u"STRASSE Straße", {coIgnoreCase}, false, u"strasse straße"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(NormaliserPourComparaison(c.Texte, c.Options, c.Turc), c.Attendu) << EnUtf8(c.Texte);
}

TEST(TCompareOptions, GardeLesNumerosDeBitsDeLaPlateforme) {
  static_assert(sizeof(TCompareOptions) == 2 && sizeof(TypeSearchSensitives) == 1);
  using Octets2 = std::array<uint8_t, 2>;
  EXPECT_EQ(TCompareOptions({coIgnoreCase, coIgnoreNonSpace}).Octets(), (Octets2{20, 0}));
  EXPECT_EQ(TCompareOptions({coIgnoreCase}).Octets(), (Octets2{4, 0}));
  EXPECT_EQ(TCompareOptions({coStringSort}).Octets(), (Octets2{0, 2}));
  // A member the library does not read still makes the set non-empty.
  const TCompareOptions recue{coLingIgnoreCase};
  EXPECT_FALSE(recue.EstVide());
  EXPECT_FALSE(recue.Contient(coIgnoreCase));
  EXPECT_EQ(TypeSearchSensitives({ssDiacriticsSensitive}).Octets(), (std::array<uint8_t, 1>{2}));
}

}  // namespace
