#include "relay/application/GestionRapportErreurService.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"

namespace {

struct TRapport {
  std::string Message;
  int64_t Premiere;
  int64_t Date;
  int32_t Nombre;
  bool operator==(const TRapport&) const = default;
};

class TLimiteurEssai {
 public:
  TLimiteurEssai()
      : FLimiteur([this](StringView, StringView AMessage, int64_t APremiere, int64_t ADate,
                         int32_t ANombre) {
          Rapports.push_back({EnUtf8(AMessage), APremiere, ADate, ANombre});
        }) {}
  void Signaler(const char16_t* AMessage, int64_t ADate) {
    FLimiteur.Signaler(u"Exception", AMessage, ADate);
  }
  std::vector<TRapport> Rapports;

 private:
  TLimiteurRapportsErreur FLimiteur;
};

constexpr int64_t kMinute = 60000;

TEST(TLimiteurRapportsErreur, RepeatsWithinAMinuteAreSummedUpBeforeTheNextException) {
  TLimiteurEssai essai;
  for (int64_t i = 0; i < 5; ++i) essai.Signaler(u"a", 1000 + i);
  EXPECT_EQ(essai.Rapports, (std::vector<TRapport>{{"a", 1000, 1000, 1}}));
  essai.Signaler(u"b", kMinute);
  EXPECT_EQ(essai.Rapports,
            (std::vector<TRapport>{
                {"a", 1000, 1000, 1}, {"a", 1001, kMinute, 4}, {"b", kMinute, kMinute, 1}}));
}

TEST(TLimiteurRapportsErreur, TheThousandAndSecondRepeatOrAnHourLaterIsReported) {
  TLimiteurEssai essai;
  for (int64_t i = 1; i <= 1002; ++i) essai.Signaler(u"a", i * 1000);
  EXPECT_EQ(essai.Rapports,
            (std::vector<TRapport>{{"a", 1000, 1000, 1}, {"a", 2000, 1002000, 1001}}));

  TLimiteurEssai horaire;
  horaire.Signaler(u"a", 0);
  horaire.Signaler(u"a", 59 * kMinute);
  horaire.Signaler(u"a", 60 * kMinute);
  EXPECT_EQ(horaire.Rapports,
            (std::vector<TRapport>{{"a", 0, 0, 1}, {"a", 59 * kMinute, 60 * kMinute, 2}}));
}

class TPolitiqueRapportErreurTest : public ::testing::Test {
 protected:
  TPolitiqueRapportErreurTest() { std::filesystem::create_directories(RacineTests()); }
  ~TPolitiqueRapportErreurTest() override { std::filesystem::remove(FChemin); }

  // Each call is another reader of the same file, as another program would be.
  IPtr<IStockagePolitiqueRapportErreur> Politique() const {
    return CreerReference<IStockagePolitiqueRapportErreur, TStockagePolitiqueRapportErreur>(
        TPersistanceParametresApplicatif::CreateAvecVersion(DepuisUtf8(FChemin.string()), nullptr,
                                                            u"1"));
  }

  const std::filesystem::path FChemin = RacineTests() / "config.xcfg";
};

TEST_F(TPolitiqueRapportErreurTest, ReadsWhatAnotherWriterSaved) {
  const auto lecteur = Politique();
  EXPECT_FALSE(lecteur->GetEnvoiAutomatique());
  Politique()->SetEnvoiAutomatique(true);
  EXPECT_TRUE(lecteur->GetEnvoiAutomatique());
  Politique()->SetEnvoiAutomatique(false);
  EXPECT_FALSE(lecteur->GetEnvoiAutomatique());
}

TEST_F(TPolitiqueRapportErreurTest, AttributeReadAsTheRunTimeReadsABoolean) {
  for (const auto& [texte, valeur] :
       {std::pair{"1", true}, {"TRUE", true}, {"false", false}, {"0", false}}) {
    std::ofstream(FChemin) << "<ROOT VERSION=\"1\"><TypeParamRapportErreur ActiveAuto=\"" << texte
                           << "\"/></ROOT>";
    EXPECT_EQ(Politique()->GetEnvoiAutomatique(), valeur) << texte;
  }
  std::ofstream(FChemin)
      << "<ROOT VERSION=\"1\"><TypeParamRapportErreur ActiveAuto=\"oui\"/></ROOT>";
  EXPECT_RAISES_MESSAGE(Politique()->GetEnvoiAutomatique(), EConvertError,
                        u"'oui' n'est pas une valeur booléenne");
}

}  // namespace
