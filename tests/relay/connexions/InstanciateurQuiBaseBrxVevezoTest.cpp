/*
 * Checks that the factory accepts only a client executable with user genre 1 or 2, and that the
 * user it creates is the server administrator.
 */
#include "relay/connexions/InstanciateurQuiBaseBrxVevezo.h"

#include <gtest/gtest.h>

TEST(InstanciateurQuiBaseBrxVevezo, OnlyClientExecutablesOfGenreOneOrTwo) {
  TInstanciateurQuiBaseBrxVevezo instanciateur;
  // Genres 0 and 3 test both edges of the accepted range.
  const struct {
    TypeGenreSession Genre;
    uint8_t GenreUtilisateur;
    bool Accepte;
  } cas[] = {{gsClientExecutable, 1, true},  {gsClientExecutable, 2, true},
             {gsClientExecutable, 0, false}, {gsClientExecutable, 3, false},
             {gsClientHttp, 1, false},       {gsApplicative, 2, false}};
  for (const auto& c : cas)
    EXPECT_EQ(instanciateur.Accepte(c.Genre, TypeIdSession(), nullptr, c.GenreUtilisateur, 7),
              c.Accepte)
        << int(c.Genre) << " " << int(c.GenreUtilisateur);
  // The 7 passed here is not taken over: the identifier and the number are both 0.
  const TPossede<TQui> qui =
      instanciateur.Instancier(gsClientExecutable, TypeIdSession(), nullptr, 1, 7, 0);
  EXPECT_EQ(qui->GetIdent(), 0u);
  EXPECT_EQ(qui->GetNumero(), 0u);
  EXPECT_EQ(qui->GetNom(0), u"Admin");
  EXPECT_TRUE(EstQuiAdminServeur(qui.get()));
}
