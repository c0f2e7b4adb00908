/*
 * Pins down how the command line is read: which parameters match a switch, how the value after one
 * is fetched, and what positions outside the list return. The tests replace the arguments as a
 * whole, with the program path at position 0 and the parameters from 1. The capture test starts
 * from raw bytes instead.
 */
#include "CommunProduits/Execution/LigneDeCommande.h"

#include <vector>

#include "CommunProduits/Plateforme/Executable.h"
#include "tests/Support/ArgumentsEssai.h"
#include "tests/Support/Support.h"

namespace {

class LigneDeCommande : public TAvecArguments {};

TEST_F(LigneDeCommande, SwitchesAreExactAndCaseSensitiveWithEitherLeadingCharacter) {
  Arguments({u"/opt/prog", u"-maj", u"/Serveur"});
  EXPECT_TRUE(TLigneDeCommande::ParametrePresent(u"maj"));
  EXPECT_FALSE(TLigneDeCommande::ParametrePresent(u"MAJ"));
  EXPECT_FALSE(TLigneDeCommande::ParametrePresent(u"ma"));
  EXPECT_TRUE(TLigneDeCommande::ParametrePresent(u"Serveur"));
  EXPECT_TRUE(TLigneDeCommande::IemeParametreEst(1, u"maj"));
  EXPECT_FALSE(TLigneDeCommande::IemeParametreEst(2, u"maj"));
}

TEST_F(LigneDeCommande, DoubleDashHidesItselfAndEverythingAfterIt) {
  Arguments({u"/opt/prog", u"-x", u"--", u"-y", u"z"});
  EXPECT_EQ(TLigneDeCommande::ParamCount(), 1);
  EXPECT_FALSE(TLigneDeCommande::ParametrePresent(u"y"));
  EXPECT_EQ(TLigneDeCommande::ParamStr(1), u"-x");
  // The double dash cut the list to one parameter, so this position is past the end; like a
  // negative one, it gives an empty string, not an error.
  EXPECT_EQ(TLigneDeCommande::ParamStr(2), u"");
  EXPECT_EQ(TLigneDeCommande::ParamStr(3), u"");
  EXPECT_EQ(TLigneDeCommande::ParamStr(-1), u"");
  EXPECT_EQ(TLigneDeCommande::ParamStr(0), u"/opt/prog");
}

// The first occurrence wins, and a switch with nothing after it, or just a double dash, succeeds
// with an empty value. A following option makes the result false but is copied out all the same;
// an absent switch leaves the variable alone.
TEST_F(LigneDeCommande, ValeurParamTakesTheNextParameterAndRefusesAnOption) {
  struct Cas {
    std::vector<String> Arguments;
    bool Resultat;
    String Valeur;
  } const kCas[] = {
      {{u"p", u"/Serveur", u"ABC"}, true, u"ABC"},
      {{u"p", u"/Serveur", u"-z"}, false, u"-z"},
      {{u"p", u"/Serveur"}, true, u""},
      {{u"p", u"/Serveur", u"--", u"ABC"}, true, u""},
      {{u"p", u"-Serveur", u"A", u"-Serveur", u"B"}, true, u"A"},
      {{u"p", u"ABC"}, false, u"inchangée"},
  };
  for (const Cas& c : kCas) {
    Arguments(c.Arguments);
    String valeur = u"inchangée";
    EXPECT_EQ(TLigneDeCommande::ValeurParam(u"Serveur", valeur), c.Resultat)
        << EnUtf8(c.Arguments[1]);
    EXPECT_EQ(valeur, c.Valeur) << EnUtf8(c.Arguments[1]);
  }
}

TEST_F(LigneDeCommande, SwitchAlsoMatchesTheProgramPathAtPositionZero) {
  Arguments({u"-maj"});
  EXPECT_EQ(TLigneDeCommande::ParamCount(), 0);
  EXPECT_TRUE(TLigneDeCommande::ParametrePresent(u"maj"));
}

TEST_F(LigneDeCommande, CountIsKeptOnceAboveZeroAndRecomputedWhileZero) {
  Arguments({u"p"});
  EXPECT_EQ(TLigneDeCommande::ParamCount(), 0);
  Arguments({u"p", u"a"});
  EXPECT_EQ(TLigneDeCommande::ParamCount(), 1);
}

TEST_F(LigneDeCommande, CaptureTakesTheProgramPathFromTheSystemAndDecodesUtf8) {
  // C3 A9 is é in UTF-8, while FF can't occur in UTF-8 and decodes to the replacement character.
  // The "prog" entry gives way to the executable's own path.
  const char* const argv[] = {"prog", "-lang", "fr\xC3\xA9", "\xFF"};
  TLigneDeCommande::CapturerArguments(4, argv);
  EXPECT_EQ(TLigneDeCommande::ParamStr(0), CheminExecutable());
  EXPECT_FALSE(CheminExecutable().empty());
  EXPECT_EQ(TLigneDeCommande::ParamStr(2), u"fré");
  EXPECT_EQ(TLigneDeCommande::ParamStr(3), u"\uFFFD");
}

// The first character decides, so an absolute Linux path counts as an option too.
TEST_F(LigneDeCommande, ParametreEstUneOption) {
  EXPECT_TRUE(TLigneDeCommande::ParametreEstUneOption(u"-a"));
  EXPECT_TRUE(TLigneDeCommande::ParametreEstUneOption(u"/"));
  EXPECT_FALSE(TLigneDeCommande::ParametreEstUneOption(u""));
  EXPECT_FALSE(TLigneDeCommande::ParametreEstUneOption(u"a-"));
}

}  // namespace
