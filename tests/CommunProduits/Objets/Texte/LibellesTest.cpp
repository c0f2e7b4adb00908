#include "CommunProduits/Objets/Texte/Libelles.h"

#include <cstdint>
#include <limits>

#include "tests/Support/Support.h"

namespace {

TEST(LibelleAvecDeuxPoints, UnBlancAvantLesDeuxPoints) {
  EXPECT_EQ(LibelleAvecDeuxPoints(u"Nom"), u"Nom :");
  // The text is an argument, never a pattern.
  EXPECT_EQ(LibelleAvecDeuxPoints(u"100 %d"), u"100 %d :");
}

struct CasEntier {
  int64_t Valeur;
  const char16_t* Attendu;
};

TEST(EntierAvecSeparateurMilliers, GroupeParTroisDepuisLaDroite) {
  TParametresRegionaux parametres;
  parametres.SeparateurMilliers = u' ';
  const CasEntier cas[] = {
      {-1234567, u"-1 234 567"},
      {999, u"999"},
      {0, u"0"},
      {1000, u"1 000"},
      {-999, u"-999"},
      {-1000, u"-1 000"},
      {123456, u"123 456"},
      {std::numeric_limits<int64_t>::max(), u"9 223 372 036 854 775 807"},
      {std::numeric_limits<int64_t>::min(), u"-9 223 372 036 854 775 808"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(EntierAvecSeparateurMilliers(c.Valeur, parametres), c.Attendu);
}

TEST(EntierAvecSeparateurMilliers, PrendLeSeparateurDesParametres) {
  TParametresRegionaux parametres;
  parametres.SeparateurMilliers = u'\u202F';
  EXPECT_EQ(EntierAvecSeparateurMilliers(12345, parametres), u"12\u202F345");
}

}  // namespace
