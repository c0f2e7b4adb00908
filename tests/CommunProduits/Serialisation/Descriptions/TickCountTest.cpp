#include "CommunProduits/Serialisation/Descriptions/SerialisateurTickCountRel.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/CommunProduits/Serialisation/Descriptions/OutilsDescriptions.h"

namespace {

constexpr int64_t kUTC = 13'300'000'000'000;

// One tick value written on a sender's clock and read on a receiver's.
int64_t Transmettre(TypeGenreConversionTickCountRel AGenre, int64_t APrecision, int64_t ATick,
                    THorlogeManuelle& AEmetteur, THorlogeManuelle& ARecepteur) {
  const auto serialisateur =
      CreerReference<ISerialisateurParametre, TSerialisateurParametreTickCountRel>(AGenre,
                                                                                   APrecision);
  TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"Echeance");
  *static_cast<int64_t*>(conteneur->AdresseValeur()) = ATick;
  TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
  {
    TSubstitutionHorloge horloge(AEmetteur);
    serialisateur->Serialiser(*conteneur, Binaire(ecrivain), TFSTout::Classe(), false);
  }
  TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsEcrits(Binaire(ecrivain)));
  {
    TSubstitutionHorloge horloge(ARecepteur);
    serialisateur->Deserialiser(*conteneur, Binaire(lecteur), TFSTout::Classe(), false);
  }
  const int64_t recu = *static_cast<int64_t*>(conteneur->AdresseValeur());
  serialisateur->LibererConteneur(conteneur, true);
  return recu;
}

TEST(TickCount, ADelayAheadOnTheSenderArrivesAsTheSameDelayWhateverTheUptimes) {
  THorlogeManuelle emetteur(90'000'000, kUTC);
  THorlogeManuelle recepteur(42, kUTC + 7);
  EXPECT_EQ(Transmettre(gctRelatifAMaintenant, 0, 90'005'000, emetteur, recepteur), 5042);
  EXPECT_EQ(Transmettre(gctTickCountAbsolu, 0, 90'005'000, emetteur, recepteur), 5035);
}

TEST(TickCount, PrecisionRoundsToTheNearestMultipleHalvesAwayFromZero) {
  THorlogeManuelle horloge(0, kUTC);
  for (const auto& [valeur, attendu] : {std::pair<int64_t, int64_t>{12'400, 12'000},
                                        {12'600, 13'000},
                                        {12'500, 13'000},
                                        {-12'400, -12'000},
                                        {-12'600, -13'000},
                                        {-12'500, -13'000}})
    EXPECT_EQ(Transmettre(gctRelatifAMaintenant, 1000, valeur, horloge, horloge), attendu)
        << valeur;
  EXPECT_EQ(TSerialisateurParametreTickCountRel::Arrondir(12'400, -1000), 12'000);
  constexpr int64_t max = std::numeric_limits<int64_t>::max();
  constexpr int64_t min = std::numeric_limits<int64_t>::min();
  EXPECT_EQ(TSerialisateurParametreTickCountRel::Arrondir(max, 1000), max);
  EXPECT_EQ(TSerialisateurParametreTickCountRel::Arrondir(min, 1000), min);
  EXPECT_EQ(TSerialisateurParametreTickCountRel::Arrondir(min + 1, min), min);
}

TEST(TickCount, SumsWithPeersNumbersSaturate) {
  THorlogeManuelle emetteur(-5, kUTC);
  THorlogeManuelle recepteur(1'000, kUTC);
  constexpr int64_t max = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(Transmettre(gctRelatifAMaintenant, 0, max, emetteur, recepteur), max);
  // Saturated on the sender, then moved by the receiver's offset between its clocks.
  EXPECT_EQ(Transmettre(gctTickCountAbsolu, 0, max, emetteur, recepteur), max - kUTC + 1'000);
}

TEST(TickCount, AnUnknownGenreTravelsAndReadsAsZero) {
  THorlogeManuelle horloge(1'000, kUTC);
  EXPECT_EQ(Transmettre(static_cast<TypeGenreConversionTickCountRel>(7), 0, 123, horloge, horloge),
            0);
}

class TickCountDescription : public TTestDescriptions {};

TEST_F(TickCountDescription, TheRawFormThenTheGenreOnFourBytesThenThePrecisionOnEight) {
  const auto serialisateur =
      CreerReference<ISerialisateurParametre, TSerialisateurParametreTickCountRel>(
          gctRelatifAMaintenant, 1000);
  TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
  Binaire(ecrivain).EcrireObjetInterface(serialisateur.get(), TFSTout::Classe());
  const TBytes& octets = OctetsEcrits(Binaire(ecrivain));
  EXPECT_EQ(EnHexa(TBytes(octets.begin() + 4 + 35, octets.end())),
            "08 00 00 00 08 00 00 00 01 00 00 00 E8 03 00 00 00 00 00 00");
  TPossede<TBinaryFormatter> lecteur = FormateurSur(octets);
  const IPtr<ISerialisateurParametre> relu =
      Supports<ISerialisateurParametre>(Binaire(lecteur).LireObjetInterface(TFSTout::Classe()));
  ASSERT_TRUE(relu);
  EXPECT_EQ(serialisateur->Difference(*relu), u"");
  EXPECT_TRUE(serialisateur->EstCompatible(SerialisateurDe<int64_t>().get()));
}

}  // namespace
