/*
 * Tests error reporting from the throttle that folds repeated exceptions into summaries, through
 * the service that traces and sends them, to the stored policy that allows sending. The throttle
 * gets hand-picked dates, so an hour passes at once. The service is first called directly with
 * sending refused, then fed by a main loop whose idle handler throws, and the posted XML is read
 * back from a scripted server. The policy goes through a real file, written by one object and read
 * by another.
 */
#include "relay/application/GestionRapportErreurService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommunProduits/Application/BouclePrincipaleSansFenetre.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/ServicesServeur/AdminServeurJournalEvenement.h"
#include "tests/CommunProduits/Internet/RapportErreur/EnvoiRapportErreurEssai.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"

namespace {

// One call of the throttle's callback, less the class name. Premiere dates the first exception
// covered, Date the one that triggered the report, and Nombre says how many are covered.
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
  // Declared after Rapports, so it is destroyed before the vector its callback fills.
  TLimiteurRapportsErreur FLimiteur;
};

constexpr int64_t kMinute = 60000;

TEST(TLimiteurRapportsErreur, RepeatsWithinAMinuteAreSummedUpBeforeTheNextException) {
  TLimiteurEssai essai;
  // Dates 1000 to 1004: the first goes out at once, the other four are held back.
  for (int64_t i = 0; i < 5; ++i) essai.Signaler(u"a", 1000 + i);
  EXPECT_EQ(essai.Rapports, (std::vector<TRapport>{{"a", 1000, 1000, 1}}));
  // Another message flushes the held repeats first: four, from 1001 on, dated 60000 by the
  // newcomer. Then b itself is reported.
  essai.Signaler(u"b", kMinute);
  EXPECT_EQ(essai.Rapports,
            (std::vector<TRapport>{
                {"a", 1000, 1000, 1}, {"a", 1001, kMinute, 4}, {"b", kMinute, kMinute, 1}}));
}

TEST(TLimiteurRapportsErreur, TheThousandAndSecondRepeatOrAnHourLaterIsReported) {
  TLimiteurEssai essai;
  // One exception a second: 1002 of them take under 17 minutes, so the count triggers the summary,
  // not the hour. Signals 2 to 1002 are the 1001 repeats.
  for (int64_t i = 1; i <= 1002; ++i) essai.Signaler(u"a", i * 1000);
  EXPECT_EQ(essai.Rapports,
            (std::vector<TRapport>{{"a", 1000, 1000, 1}, {"a", 2000, 1002000, 1001}}));

  TLimiteurEssai horaire;
  horaire.Signaler(u"a", 0);
  horaire.Signaler(u"a", 59 * kMinute);
  // The hour runs from the report at 0, not from the repeat held at 59 minutes, which is only one
  // minute old here.
  horaire.Signaler(u"a", 60 * kMinute);
  EXPECT_EQ(horaire.Rapports,
            (std::vector<TRapport>{{"a", 0, 0, 1}, {"a", 59 * kMinute, 60 * kMinute, 2}}));
}

// The policy's answer, as the relay's service reads it.
class TPolitiqueFixe final
    : public TImplemente<TObjetInterfacable, IStockagePolitiqueRapportErreur> {
 public:
  KZ_CLASSE(TPolitiqueFixe, TObjetInterfacable)
  explicit TPolitiqueFixe(bool AEnvoi) : TImplemente(true), FEnvoi(AEnvoi) {}
  // Counts its calls, so a test can tell whether the service asks again for each exception.
  bool GetEnvoiAutomatique() override {
    ++Lectures;
    return FEnvoi;
  }
  void SetEnvoiAutomatique(bool AEnvoi) override { FEnvoi = AEnvoi; }
  int Lectures = 0;

 private:
  bool FEnvoi;
};

TEST(TGestionRapportErreurService, EachExceptionIsTracedOnStandardOutputAndInTheOperationsJournal) {
  THorlogeManuelle horloge(0, 13349793600000);
  TBouclePrincipaleSansFenetre boucle(std::make_unique<TSourcesBouclePrincipaleMemoire>(horloge));
  const std::filesystem::path dossier = RacineTests() / "rapports";
  const auto journal = CreerReference<IAdminJournalEvenement, TAdminServeurJournalEvenement>(
      DepuisUtf8(dossier.string()));
  const auto politique = CreerReference<TPolitiqueFixe>(false);
  const auto information =
      CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
          TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, false,
          TypePaysDistribution::FRANCE, uint8_t{0});
  {
    const auto gestion = CreerReference<IGestionRapportErreur, TGestionRapportErreurService>(
        boucle, information, nullptr, TypeTabClassesExceptions{ClasseException<EAbort>()},
        TypeTabClassesExceptions{}, journal, politique);
    testing::internal::CaptureStdout();
    // Rethrown and caught by reference to the base, each exception reaches the service with its
    // dynamic type, which lets it name the class or find it among the ignored ones.
    for (const std::exception_ptr& exception :
         {std::make_exception_ptr(EConvertError(u"boum")), std::make_exception_ptr(EAbort(u"")),
          std::make_exception_ptr(std::runtime_error("fin"))}) {
      try {
        std::rethrow_exception(exception);
      } catch (const std::exception& e) {
        gestion->TraiterException(nullptr, e);
      }
    }
    const std::string sortie = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sortie.rfind("EXCEPTION : EConvertError - boum - ", 0), 0u) << sortie;
    EXPECT_NE(sortie.find("\nEXCEPTION : "), std::string::npos) << sortie;
    EXPECT_EQ(std::count(sortie.begin(), sortie.end(), '\n'), 2) << "an ignored class is silent";
    // EAbort is dropped before the policy is consulted, hence two reads for three exceptions.
    EXPECT_EQ(politique->Lectures, 2) << "no report without the policy, asked at each one";
  }
  const std::string texte = EnUtf8(journal->GetJournalTexte({u"TRACE"}, 0));
  EXPECT_NE(texte.find("<STATUT>2</STATUT><MESSAGE>EConvertError - boum - "), std::string::npos)
      << texte;
  size_t evenements = 0;
  for (size_t i = texte.find("<EVENT>"); i != std::string::npos; i = texte.find("<EVENT>", i + 1))
    ++evenements;
  EXPECT_EQ(evenements, 2u) << texte;
  std::filesystem::remove_all(dossier);
}

// Reports posted to the report test's scripted server.
class EnvoiRapportErreurService : public TEnvoiRapportErreurEssai {
 protected:
  EnvoiRapportErreurService()
      : TEnvoiRapportErreurEssai("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"),
        FBoucle(std::make_unique<TSourcesBouclePrincipaleMemoire>(FHorloge)) {}

  TBouclePrincipaleSansFenetre FBoucle;
};

TEST_F(EnvoiRapportErreurService, ExceptionsOfTheLoopAreReportedThroughTheThrottle) {
  // Never called directly: being built on FBoucle is what brings it the exceptions that leave the
  // idle handler.
  const auto gestion = CreerReference<IGestionRapportErreur, TGestionRapportErreurService>(
      FBoucle,
      CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
          TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Vevezo, false,
          TypePaysDistribution::FRANCE, uint8_t{0}),
      FSessions, TypeTabClassesExceptions{}, TypeTabClassesExceptions{}, nullptr,
      CreerReference<TPolitiqueFixe>(true));
  int tour = 0;
  FBoucle.SetSurInactivite([&](bool&) {
    // Turns 1 to 3 throw the same exception, turn 4 another, and turn 5 ends the loop. The
    // throttle sends the first, holds two, then sends their summary and the new one: three
    // reports.
    if (++tour <= 3) throw EConvertError(u"répétée");
    if (tour == 4) throw EListError(u"autre");
    FBoucle.Terminer();
  });
  testing::internal::CaptureStdout();
  FBoucle.Executer(nullptr);
  const std::string sortie = testing::internal::GetCapturedStdout();
  // The trace is not throttled: all four exceptions are printed though only three reports leave.
  EXPECT_EQ(std::count(sortie.begin(), sortie.end(), '\n'), 4) << sortie;

  // Each report is sent by a thread of its own: they may come in any order.
  std::vector<std::string> rapports;
  for (size_t i = 0; i < 3; ++i) {
    const std::string xml = Corps(i);
    const IDocumentXml document =
        TDocumentXml::Charger(std::span(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()));
    ASSERT_TRUE(document) << xml;
    const auto texte = [&](StringView AXPath) {
      return EnUtf8(TXMLUtils::ValeurTexte(document->Racine(), AXPath, u""));
    };
    // 31 bytes is the exact length of the expected sentence; what follows it is not compared. A
    // report without a comment keeps the trailing space seen in the expected list.
    rapports.push_back(texte(u"ClassName") + " " + texte(u"CauseTechnique") + " " +
                       texte(u"Commentaire").substr(0, 31));
  }
  std::sort(rapports.begin(), rapports.end());
  EXPECT_EQ(rapports,
            (std::vector<std::string>{"EConvertError répétée ",
                                      "EConvertError répétée Cette erreur est apparue 2 fois",
                                      "EListError autre "}));
  EXPECT_EQ(FServeur.Requetes().size(), 3u);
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
  // This reader stays open while others write: its changing answers show that it does not keep its
  // first reading. An absent file means no automatic sending.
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
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // policy opens it.
    std::ofstream(FChemin) << "<ROOT VERSION=\"1\"><TypeParamRapportErreur ActiveAuto=\"" << texte
                           << "\"/></ROOT>";
    EXPECT_EQ(Politique()->GetEnvoiAutomatique(), valeur) << texte;
  }
  std::ofstream(FChemin)
      << "<ROOT VERSION=\"1\"><TypeParamRapportErreur ActiveAuto=\"oui\"/></ROOT>";
  // An unknown word raises instead of counting as false.
  EXPECT_RAISES_MESSAGE(Politique()->GetEnvoiAutomatique(), EConvertError,
                        u"'oui' n'est pas une valeur booléenne");
}

}  // namespace
