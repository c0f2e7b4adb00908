/*
 * A single tool object formats and parses durations through the formatter chosen by its current
 * format, and also rounds them to steps, converts units, sums and sorts. The fixture creates a new
 * tool for each test, because the format and the sequence and place settings are state that later
 * calls depend on. Within a test, therefore, the order of the setters and the checks matters.
 * Extreme inputs are run through the same operations at the end.
 */
#include "CommunProduits/Serialisation/Durees/OutilDuree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "CommunProduits/Objets/Temps/Heures.h"
#include "tests/Support/ParametresFrancais.h"

namespace {

constexpr double kMinuteOutil = 1.0 / 1440;
using enum TypeFormatDureeEnChaine;

class OutilDuree : public ::testing::Test {
 protected:
  TParametresRegionauxInjectes FFrancais{ParametresFrancais()};
  IPtr<IOutilDuree> FOutil = CreerReference<IOutilDuree, TOutilDuree>();
};

TEST_F(OutilDuree, FormatsSelectTheFormatters) {
  // Hours and minutes are the format of a new tool, before any SetFormat.
  EXPECT_EQ(FOutil->GetFormat(), fdcHeuresMinutes);
  EXPECT_EQ(FOutil->DureeEnChaine(65 * kMinuteOutil), u"1h05");
  EXPECT_EQ(FOutil->ChaineEnMinutes(u"1h05"), 65);
  // An unreadable text gives 0 minutes, the same as a real zero; the variant with an error flag
  // tells them apart.
  EXPECT_EQ(FOutil->ChaineEnMinutes(u"n'importe quoi"), 0);
  bool erreur = false;
  EXPECT_EQ(FOutil->ChaineEnMinutesAvecErreur(u"x", erreur), 0);
  EXPECT_TRUE(erreur);
  // The flag is still true from the previous call, so this also shows that a success resets it.
  EXPECT_EQ(FOutil->ChaineEnMinutesAvecErreur(u"0h02", erreur), 2);
  EXPECT_FALSE(erreur);
  FOutil->SetFormat(fdcHeuresCentiemes);
  EXPECT_EQ(FOutil->ChaineEnMinutes(u"1,02"), 61);
  EXPECT_EQ(FOutil->DureeEnChaine(61 * kMinuteOutil), u"1,02");
  // The format passed here serves this call alone; the current format stays in hundredths.
  EXPECT_EQ(FOutil->DureeEnChaineFormat(61 * kMinuteOutil, fdcHeuresMinutes), u"1h01");
  FOutil->SetDureeSequence(55);
  EXPECT_EQ(FOutil->GetDureeSequence(), 55);
  FOutil->SetFormat(fdcSequences);
  EXPECT_EQ(FOutil->DureeEnChaine(110 * kMinuteOutil), u"2,00");
  // The current format is sequences, yet this method writes hours and minutes.
  EXPECT_EQ(FOutil->DureeEnChaineHoraire(110 * kMinuteOutil), u"1h50");
  double duree = 0;
  EXPECT_FALSE(FOutil->TryChaineEnDureeHoraire(u"1h50", duree));
  EXPECT_DOUBLE_EQ(duree, 110 * kMinuteOutil);
  FOutil->SetFormat(fdcPersonnalise);
  FOutil->SetDureePlace(30);
  FOutil->SetNombrePlace(0);
  // Zero places count as one, so 45 minutes over 30 give 1,50 instead of a division by zero.
  EXPECT_EQ(FOutil->DureeEnChaine(45 * kMinuteOutil), u"1,50") << "one place of 30 minutes";
  FOutil->SetNombrePlace(-4);
  // A negative number of places also counts as one: 60 / 30 = 2,00.
  EXPECT_EQ(FOutil->DureeEnChainePlaces(60 * kMinuteOutil), u"2,00");
  // One whole day has no text in this form.
  EXPECT_EQ(FOutil->DureeEnChaineHoraire(1), u"");
  duree = 7;
  // The result is false here as it was for "1h50"; the sign that nothing was read is that duree
  // keeps its 7.
  EXPECT_FALSE(FOutil->TryChaineEnDureeHoraire(u"x", duree));
  EXPECT_EQ(duree, 7);
  EXPECT_EQ(FOutil->DureeEnChaineHeuresMinutesSecondes(3725.0 / 86400), u"1h 02mn 05s");
  EXPECT_EQ(FOutil->DureeEnChaineCentiemesMinimise(60 * kMinuteOutil), u"1");
  EXPECT_EQ(FOutil->DureeEnChaineDebogage(1.5), u"1.5 soit 1 jour 12 heures");
  EXPECT_EQ(FOutil->MinutesEnChaineHeuresMinutes(-65), u"- 1h05");
  // The escape takes exactly four hexadecimal digits, so the text is 1, a no-break space, then
  // 000h00.
  EXPECT_EQ(FOutil->DureeEnChaineHeuresMinutes(1000 / 24.0), u"1\u00A0000h00")
      << "the user's thousands separator";
}

TEST_F(OutilDuree, StepsPeriodsSumsAndSorts) {
  const double m30 = 30 * kMinuteOutil;
  // 70 / 30 is 2.33 steps. Without options the fraction is dropped, rounding up gives 3, and when
  // both directions are asked the lower one wins.
  EXPECT_EQ(FOutil->NombreDePas(70 * kMinuteOutil, m30, 0), 2);
  EXPECT_EQ(FOutil->NombreDePas(70 * kMinuteOutil, m30, kPasArrondiSuperieur), 3);
  EXPECT_EQ(FOutil->NombreDePas(70 * kMinuteOutil, m30, kPasArrondiInferieur), 2);
  EXPECT_EQ(
      FOutil->NombreDePas(70 * kMinuteOutil, m30, kPasArrondiSuperieur | kPasArrondiInferieur), 2);
  // 20 minutes hold no whole step of 30, so the result is 0 unless at least one is asked.
  EXPECT_EQ(FOutil->NombreDePas(20 * kMinuteOutil, m30, kPasAuMoinsUn), 1);
  EXPECT_EQ(FOutil->NombreDePas(20 * kMinuteOutil, m30, 0), 0);
  // An exact multiple must give 2 under all these options, so rounding up may not add a step for a
  // floating-point residue.
  for (int32_t options : {0, 1, 2, 8, 11})
    EXPECT_EQ(FOutil->NombreDePas(60 * kMinuteOutil, m30, options), 2) << options;
  EXPECT_DOUBLE_EQ(FOutil->ArrondirAuPas(70 * kMinuteOutil, m30, kPasArrondiSuperieur),
                   90 * kMinuteOutil);
  // The duration is the product, 7 * 10 = 70 minutes, then rounded up to 3 steps.
  EXPECT_EQ(FOutil->NombreDePasProduit(7, 10 * kMinuteOutil, m30, kPasArrondiSuperieur), 3);
  EXPECT_EQ(FOutil->NombreDePeriodes(90 * kMinuteOutil, m30), 3);
  EXPECT_EQ(FOutil->DeuxFoisNombreDePas(1.25, m30), 4);
  // The second argument is the number of units in an hour, so one hour is 4 units and 6 units are
  // an hour and a half.
  EXPECT_EQ(FOutil->DureeEnUnites(1.0 / 24, 4), 4);
  EXPECT_DOUBLE_EQ(FOutil->UnitesEnDuree(6, 4), 1.5 / 24);
  EXPECT_EQ(FOutil->DureeEnChaineUnites(6, 4), u"1h30");
  EXPECT_EQ(FOutil->DureeEnChaineProduit(m30, 3), u"1h30");
  EXPECT_EQ(FOutil->DureeEnChaineMinutes(90), u"1h30");
  EXPECT_EQ(FOutil->Multiplier(2, 3), 6);
  EXPECT_EQ(FOutil->Somme({}), 0);
  EXPECT_EQ(FOutil->Somme({1, 2, 3.5}), 6.5);
  // The old content shows that sorting replaces the output vector instead of adding to it.
  std::vector<double> triees = {9};
  FOutil->TrierDurees(triees, {3 / 24.0, 1 / 24.0, 2 / 24.0}, true);
  EXPECT_EQ(triees, (std::vector<double>{1 / 24.0, 2 / 24.0, 3 / 24.0}));
  FOutil->TrierDurees(triees, {3 / 24.0, 1 / 24.0, 2 / 24.0}, false);
  EXPECT_EQ(triees, (std::vector<double>{3 / 24.0, 2 / 24.0, 1 / 24.0}));
  // Values within the tolerance of each other used to break the sort's order: now a strict order.
  std::vector<double> proches;
  // Three groups, near 1, 2 and 3, each with seven values only 1e-13 apart.
  for (int i = 0; i < 1000; ++i) proches.push_back(1 + (i % 7) * 1e-13 + (i % 3));
  FOutil->TrierDurees(triees, proches, true);
  // The check uses plain "less than", so even the nearly equal values must be in exact order.
  EXPECT_TRUE(std::is_sorted(triees.begin(), triees.end()));
}

// Most results are ignored: what matters is that no call throws on NaN, the infinities or huge
// values.
TEST_F(OutilDuree, SpecialValuesPassEveryOperation) {
  // The sequence and place settings are divisors for two of the formats below, so they are set
  // before the loop.
  FOutil->SetDureeSequence(55);
  FOutil->SetDureePlace(30);
  FOutil->SetNombrePlace(2);
  const double speciales[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 1e300, -1e300};
  for (double valeur : speciales) {
    for (TypeFormatDureeEnChaine format :
         {fdcHeuresMinutes, fdcHeuresCentiemes, fdcSequences, fdcPersonnalise})
      FOutil->DureeEnChaineFormat(valeur, format);
    FOutil->DureeEnChaineHeuresMinutesSecondes(valeur);
    FOutil->DureeEnChaineCentiemesMinimise(valeur);
    FOutil->DureeEnChaineDebogage(valeur);
    FOutil->NombreDePas(valeur, 1, 2);
    FOutil->NombreDePas(1, valeur, 8);
    FOutil->DeuxFoisNombreDePas(valeur, 1);
    FOutil->DureeEnUnites(valeur, 60);
    FOutil->NombreDePeriodes(valeur, 1);
    // The lowest 32-bit integer has no positive counterpart in 32 bits, which makes it the
    // delicate case for writing a sign and a magnitude.
    EXPECT_EQ(FOutil->DureeEnChaineMinutes(INT32_MIN).empty(), false);
  }
  // Counts too large for 32 bits stop at the maximum instead of wrapping.
  EXPECT_EQ(FOutil->DureeEnUnites(1e300, 60), INT32_MAX);
  EXPECT_EQ(FOutil->NombreDePas(1e300, 1, 0), INT32_MAX);
}

}  // namespace
