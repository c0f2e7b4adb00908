/*
 * Checks how the execution context gets its name from an imposed name, a command-line parameter or
 * a default derived from the program's path, and what happens when none applies. The fixture
 * replaces the process arguments before each call.
 */
#include "CommunProduits/Application/ContexteExecution.h"

#include <vector>

#include "tests/Support/ArgumentsEssai.h"
#include "tests/Support/Support.h"

namespace {

class ContexteExecution : public TAvecArguments {};

TEST_F(ContexteExecution, DefaultContextNameIsTheMd5OfTheUpperCasedPathAsAGuid) {
  Arguments({u"/opt/vevezoqov/bin/VevezoQov"});
  EXPECT_EQ(NomContexteParDefaut(), u"{B3EB74B1-8A39-16E1-E510-BEC419710023}");
  // Same path in another case: upper-casing before the hash gives the same name.
  Arguments({u"/OPT/vevezoqov/BIN/VevezoQov"});
  EXPECT_EQ(NomContexteParDefaut(), u"{B3EB74B1-8A39-16E1-E510-BEC419710023}");
}

TEST_F(ContexteExecution, ContextNameComesFromTheFirstStepThatGivesOne) {
  const String defaut = u"{B3EB74B1-8A39-16E1-E510-BEC419710023}";
  // The imposed name beats the "-instance" value, which beats the default. In the third case "-x"
  // is another option, not a value, so the default applies. Genre changes per case to show it is
  // passed through.
  struct Cas {
    std::vector<String> Arguments;
    String NomImpose;
    bool ParDefaut;
    uint8_t Genre;
    String Nom;
  } const kCas[] = {
      {{u"/opt/vevezoqov/bin/VevezoQov", u"-instance", u"B"}, u"Imposé", true, 0, u"Imposé"},
      {{u"/opt/vevezoqov/bin/VevezoQov", u"-instance", u"B"}, u"", true, 1, u"B"},
      {{u"/opt/vevezoqov/bin/VevezoQov", u"-instance", u"-x"}, u"", true, 2, defaut},
      {{u"/opt/vevezoqov/bin/VevezoQov"}, u"", true, 3, defaut},
  };
  for (const Cas& c : kCas) {
    Arguments(c.Arguments);
    const IPtr<IContexteExecution> contexte =
        InstancierContexteExecution(u"instance", c.Genre, c.NomImpose, c.ParDefaut, false);
    ASSERT_TRUE(contexte);
    EXPECT_EQ(contexte->GetNom(), c.Nom);
    EXPECT_EQ(contexte->GetGenre(), c.Genre);
    EXPECT_EQ(contexte->GetInformationComplementaire(), u"");
  }
}

TEST_F(ContexteExecution, WithoutNameContextIsNullWhenOptionalElseRefused) {
  Arguments({u"/opt/prog"});
  // The last argument makes the context optional: true gives null, false raises.
  EXPECT_FALSE(InstancierContexteExecution(u"instance", 0, u"", false, true));
  EXPECT_RAISES_MESSAGE(
      InstancierContexteExecution(u"instance", 0, u"", false, false), Exception,
      u"ATTENTION !!! L'application a été lancée sans les paramètres d'éxécution !");
}

}  // namespace
