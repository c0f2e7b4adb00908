#include "CommunProduits/Objets/Durees/SaisieHoraire.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/Support/ParametresFrancais.h"

namespace {

using S = TSaisieHoraire;
using enum TypeOptionSaisieDuree;
constexpr double kMinuteSaisie = 1.0 / 1440;

TEST(SaisieHoraire, EveryFormOfTheTable) {
  const TParametresRegionauxInjectes francais(ParametresFrancais());
  const struct {
    const char16_t* Texte;
    TypeOptionsSaisieDuree Options;
    S::TypeErreurSaisieHoraire Erreur;
    double Minutes;
  } cas[] = {
      {u"8", {}, S::esAucune, 480},
      {u"12", {}, S::esAucune, 720},
      {u"930", {}, S::esAucune, 570},
      {u"0930", {}, S::esAucune, 570},
      {u"030", {}, S::esAucune, 30},
      {u"9h30", {}, S::esAucune, 570},
      {u"9:30", {}, S::esAucune, 570},
      {u"9 30", {}, S::esAucune, 570},
      {u" \t-1h15", {}, S::esAucune, -75},
      {u"- 1 15", {}, S::esAucune, -75},
      {u"+9h", {}, S::esAucune, 540},
      {u"9h75", {}, S::esFormatInvalide, 0},
      {u"9h30m10", {}, S::esFormatInvalide, 0},
      {u"h30", {}, S::esFormatInvalide, 0},
      {u"", {}, S::esFormatInvalide, 0},
      {u"   ", {}, S::esFormatInvalide, 0},
      {u"-  ", {}, S::esFormatInvalide, 0},
      {u"24", {}, S::esDureeHorsLimite, 1440},
      {u"2400", {}, S::esDureeHorsLimite, 1440},
      {u"-24", {}, S::esAucune, -1440},
      {u"-25", {}, S::esDureeHorsLimite, -1500},
      {u"35204650", {}, S::esDureeHorsLimite, 0},
      {u"1h35204650", {}, S::esDureeHorsLimite, 0},
      {u"99999999999999999999999", {}, S::esDureeHorsLimite, 0},
      {u"1,5", {SD_EnCentieme}, S::esAucune, 90},
      {u"1.5", {SD_EnCentieme}, S::esAucune, 90},
      {u"-1,5", {SD_EnCentieme}, S::esAucune, -90},
      {u"1,5x", {SD_EnCentieme}, S::esFormatInvalide, 0},
      {u"1,5,5", {SD_EnCentieme}, S::esFormatInvalide, 0},
      {u"2", {SD_EnSequence}, S::esAucune, 110},
      {u"0,5", {SD_EnSequence}, S::esAucune, 27.5},
  };
  for (const auto& c : cas) {
    double duree = -1;
    EXPECT_EQ(S::ValiderSaisie(c.Texte, c.Options, -1, 1, 55 * kMinuteSaisie, duree), c.Erreur)
        << EnUtf8(c.Texte);
    EXPECT_NEAR(duree / kMinuteSaisie, c.Minutes, 1e-9) << EnUtf8(c.Texte);
  }
}

TEST(SaisieHoraire, HoursAloneUpToTheMaximumInWholeHours) {
  double duree;
  EXPECT_EQ(S::ValiderSaisie(u"150", {}, 0, 10, 0, duree), S::esAucune);
  EXPECT_NEAR(duree, 150.0 / 24, 1e-12) << "below 240 hours: whole hours";
  EXPECT_EQ(S::ValiderSaisie(u"300", {}, 0, 10, 0, duree), S::esAucune);
  EXPECT_NEAR(duree, 3.0 / 24, 1e-12) << "not below: hours and minutes";
  EXPECT_EQ(S::ValiderSaisie(u"8", {}, 0, std::nan(""), 0, duree), S::esAucune);
}

}  // namespace
