/*
 * Checks how TBlacklistageAdminServeur decides whether a machine may ask to authenticate, by
 * moving a controlled clock between requests and attempts. A test normally calls Demander first,
 * which makes the machine known, then Echec or Succes, whose effect shows in the next Demander.
 * Outcomes are read from the answers, from the events collected in Operations, and from the JSON
 * log files that Champs and Lignes read back. Those files are read once the blacklist is released,
 * so requests and NombrePostes must come before Champs.
 */
#include "relay/authentification/BlacklistageAdminServeur.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CommunProduits/Serialisation/Json/RefJsonObject.h"
#include "tests/relay/authentification/ItinerairesEssai.h"
#include "tests/relay/journaux/EssaiJournaux.h"
#include "tests/relay/securite/JournalOperationsEssai.h"

namespace {

using TJsonLigne = nlohmann::ordered_json;

const TypeItineraire kSocketLocale = {CanalEssai(R"({"type":"namedpipe","role":"client"})"),
                                      CanalEssai(R"({"type":"namedpipe","role":"server"})")};
// The second hop's remote address identifies the source: the blacklist reports it as the address
// alone, with the port dropped.
const TypeItineraire kTcp = {CanalEssai(R"({"type":"tcp","role":"client"})"),
                             CanalEssai(R"({"type":"tcp","remoteaddress":"10.0.0.9:5000"})")};
// An itinerary as the journals write it: one line for each hop, made of its index, a dash and its
// JSON, ended by CRLF.
const std::string kDescriptionSocketLocale =
    "0 - {\"type\":\"namedpipe\",\"role\":\"client\"}\r\n"
    "1 - {\"type\":\"namedpipe\",\"role\":\"server\"}\r\n";

// Identifiers differ only in their first field, so two numbers give two machines and the same
// number gives the same machine again.
TGUID Poste(uint32_t ANumero) {
  TGUID guid{"{6B1F0000-0000-4000-8000-000000000000}"};
  guid.D1 += ANumero;
  return guid;
}

class BlacklistageAdminServeur : public EssaiJournaux {
 protected:
  static constexpr int64_t kMinute = 60000;

  // Operations is initialised before this body runs, and the fixture keeps its own reference, so
  // the events can still be read after the blacklist is gone.
  BlacklistageAdminServeur() {
    Blacklist = CreerReference<TBlacklistageAdminServeur>(
        IPtr<IAdminJournalEvenement>(Operations.get()), Dossier());
  }

  bool Demander(const TGUID& AId = Poste(1), const TypeItineraire& AItineraire = kSocketLocale) {
    return Blacklist->PeutDemanderAuthentification(AId, AItineraire);
  }
  void Echec(const TGUID& AId = Poste(1), const TypeItineraire& AItineraire = kSocketLocale) {
    Blacklist->EnregistrerTentative(AId, AItineraire, false);
  }
  void Succes(const TGUID& AId = Poste(1)) {
    Blacklist->EnregistrerTentative(AId, kSocketLocale, true);
  }
  // The "fields" of the journal's entries (its control lines left out), once the blacklist is gone and they are written.
  std::vector<std::string> Champs() {
    // Demander, Echec and Succes dereference this pointer, so a test makes its last request before
    // calling Champs.
    Blacklist = nullptr;
    std::vector<std::string> champs;
    // Directory order is unspecified: a test that indexes the result needs all its entries in a
    // single day's file.
    for (const auto& fichier : std::filesystem::directory_iterator(FDossier / "BlacklistageAdmin"))
      for (const std::string& ligne :
           Lignes("BlacklistageAdmin/" + fichier.path().filename().string())) {
        const TJsonLigne objet = TJsonLigne::parse(ligne);
        // The "ActivationTrace" line also has "fields", but without a "message", so testing for
        // "fields" alone would let it through.
        if (objet.contains("fields") && objet["fields"].contains("message"))
          champs.push_back(objet["fields"].dump());
      }
    return champs;
  }
  // The text must match dump() to the byte, which works because ordered_json keeps the keys in the
  // order of the file. AMessage is inserted unescaped, so it must hold no quote or backslash.
  static std::string Entree(const char* AMessage, const TGUID& AId, int AEchecs, int ASeuil) {
    return std::string(R"({"message":")") + AMessage + R"(","Poste":")" + AId.TexteUtf8() +
           R"(","Echecs":)" + std::to_string(AEchecs) + R"(,"SeuilBlacklistage":)" +
           std::to_string(ASeuil) + "}";
  }

  IPtr<TJournalOperationsEssai> Operations = CreerReference<TJournalOperationsEssai>();
  IPtr<TBlacklistageAdminServeur> Blacklist;
};

// The third failure reaches the threshold of 3 and costs 3 minutes. Each release raises the
// threshold to one above the failures, so a single further failure blacklists again for twice as
// long: 3, 6, 12, 24, then 30 instead of 48.
TEST_F(BlacklistageAdminServeur, RelapsesDoubleTheWaitUpToThirtyMinutes) {
  ASSERT_TRUE(Demander());
  Echec();
  Echec();
  EXPECT_TRUE(Demander());
  Echec();
  for (const int64_t minutes : {3, 6, 12, 24}) {
    SCOPED_TRACE(minutes);
    EXPECT_FALSE(Demander());
    // Refused requests do not lengthen the wait; it ends strictly after it.
    FHorloge.Avancer(minutes * kMinute - 1);
    EXPECT_FALSE(Demander());
    FHorloge.Avancer(1);
    EXPECT_FALSE(Demander());
    FHorloge.Avancer(1);
    EXPECT_TRUE(Demander());
    Echec();
  }
  // The wait is now 30 minutes, as long as the forgetting delay, which comes first.
  FHorloge.Avancer(30 * kMinute);
  EXPECT_FALSE(Demander());
  FHorloge.Avancer(1);
  EXPECT_TRUE(Demander());
  // One event for each blacklisting: the first after three failures, then one for each of the four
  // relapses in the loop.
  ASSERT_EQ(Operations->Evenements.size(), 5u);
  EXPECT_EQ(Operations->Evenements[0],
            "SECURITE/1 Poste blacklisté 3 minutes (" + Poste(1).TexteUtf8() +
                "). Informations sur le poste :\r\n" + kDescriptionSocketLocale);
  EXPECT_NE(Operations->Evenements[4].find("Poste blacklisté 30 minutes"), std::string::npos);
  const std::vector<std::string> champs = Champs();
  ASSERT_GE(champs.size(), 8u);
  EXPECT_EQ(champs[0], R"({"message":"Nouveau poste","Poste":")" + Poste(1).TexteUtf8() +
                           R"(","Itineraire":"0 - {\"type\":\"namedpipe\",\"role\":\"client\"}\r\n)"
                           R"(1 - {\"type\":\"namedpipe\",\"role\":\"server\"}\r\n"})");
  // Accepted requests of a known machine write nothing, so the three failures follow "Nouveau
  // poste" directly, at 1 to 3, and the loop's three refusals take 4 to 6.
  EXPECT_EQ(champs[1], Entree("Echec login", Poste(1), 1, 3));
  EXPECT_EQ(champs[3], Entree("Echec login", Poste(1), 3, 3));
  EXPECT_EQ(champs[4], Entree("Poste refusé", Poste(1), 3, 3));
  EXPECT_EQ(champs[7], R"({"message":"Sortie blacklist","Poste":")" + Poste(1).TexteUtf8() + "\"}");
  // Leaving the blacklist keeps the 3 failures and moves the threshold to 4, which the next
  // failure reaches.
  EXPECT_EQ(champs[8], Entree("Sortie du poste de la blacklist", Poste(1), 3, 4));
}

TEST_F(BlacklistageAdminServeur, JournalLinesAreWrittenByteForByteInTheFileOfTheirUtcDay) {
  ASSERT_TRUE(Demander());
  for (int i = 0; i < 3; ++i) Echec();
  // The wall clock jumps almost ten hours, yet the 3-minute wait still holds: it is not measured
  // on UTC time.
  FHorloge.DefinirUTCMs(MsCalendrier(2025, 3, 8, 0, 0, 0, 7));
  EXPECT_FALSE(Demander());
  // A wall clock set back writes into the earlier day's file again.
  FHorloge.DefinirUTCMs(MsCalendrier(2025, 3, 7, 23, 59, 58, 50));
  EXPECT_FALSE(Demander());
  Blacklist = nullptr;
  const std::string poste = Poste(1).TexteUtf8();
  const std::string debut = R"({"event":"NouveauFichierLog","level":"information",)"
                            R"("version":"BlacklistageAdmin v0.0.0","format":0})";
  const auto echec = [&](int AEchecs) {
    return R"({"timestamp":"2025-03-07T14:05:09.123Z","level":"information","fields":)"
           R"({"message":"Echec login","Poste":")" +
           poste + R"(","Echecs":)" + std::to_string(AEchecs) + R"(,"SeuilBlacklistage":3}})";
  };
  const auto refus = [&](const char* AHorodatage) {
    return std::string(R"({"timestamp":")") + AHorodatage +
           R"(","level":"information","fields":{"message":"Poste refusé","Poste":")" + poste +
           R"(","Echecs":3,"SeuilBlacklistage":3}})";
  };
  // Going back to this file appends to it without a second header, and the closing line lands here
  // because the clock still shows this day when the blacklist is released.
  EXPECT_EQ(Lignes("BlacklistageAdmin/2025-03-07.log"),
            (std::vector<std::string>{
                debut,
                R"({"timestamp":"2025-03-07T14:05:09.123Z","event":"ActivationTrace",)"
                R"("level":"information","fields":{"niveauLogCourant":"information"},)"
                R"("version":"BlacklistageAdmin v0.0.0","format":0})",
                R"({"timestamp":"2025-03-07T14:05:09.123Z","level":"information","fields":)"
                R"({"message":"Nouveau poste","Poste":")" +
                    poste +
                    R"(","Itineraire":"0 - {\"type\":\"namedpipe\",\"role\":\"client\"}\r\n)"
                    R"(1 - {\"type\":\"namedpipe\",\"role\":\"server\"}\r\n"}})",
                echec(1), echec(2), echec(3), refus("2025-03-07T23:59:58.050Z"),
                R"({"timestamp":"2025-03-07T23:59:58.050Z","event":"DésactivationTrace",)"
                R"("level":"information"})"}));
  // A file opened by the change of day gets the header line but no "ActivationTrace" line, which
  // marks the start of the journal only.
  EXPECT_EQ(Lignes("BlacklistageAdmin/2025-03-08.log"),
            (std::vector<std::string>{debut, refus("2025-03-08T00:00:00.007Z")}));
}

// Successes do not erase failures. With 2 failures the threshold goes 3, 4, 5 and stays at 5 = 2 +
// 3 on the third success, so failures 3 and 4 pass and the fifth blacklists.
TEST_F(BlacklistageAdminServeur, SuccessesRaiseTheThresholdToFailuresPlusThree) {
  ASSERT_TRUE(Demander());
  Echec();
  Echec();
  for (int i = 0; i < 3; ++i) Succes();
  Echec();
  Echec();
  EXPECT_TRUE(Demander());
  Echec();
  EXPECT_FALSE(Demander());
  const std::vector<std::string> champs = Champs();
  ASSERT_GE(champs.size(), 6u);
  EXPECT_EQ(champs[3], Entree("Login réussi", Poste(1), 2, 4));
  EXPECT_EQ(champs[4], Entree("Login réussi", Poste(1), 2, 5));
  EXPECT_EQ(champs[5], Entree("Login réussi", Poste(1), 2, 5));
}

TEST_F(BlacklistageAdminServeur, MachinesAreForgottenThirtyMinutesAfterTheirLastRequest) {
  ASSERT_TRUE(Demander());
  Echec();
  FHorloge.Avancer(30 * kMinute);
  // At exactly 30 minutes the machine is still remembered: the first failure counts, and the two
  // below bring it to 3.
  EXPECT_TRUE(Demander());
  Echec();
  Echec();
  // Refused for 3 minutes, then twice more until the wait is 30 minutes: past it, the forgetting
  // comes first.
  for (const int64_t minutes : {3, 6, 12, 24}) {
    FHorloge.Avancer(minutes * kMinute + 1);
    ASSERT_TRUE(Demander());
    Echec();
  }
  // The earlier gaps, 24 minutes at most, were too short to forget the machine; this one is long
  // enough, so it comes back as new with no failures and a threshold of 3.
  FHorloge.Avancer(30 * kMinute + 1);
  EXPECT_TRUE(Demander());
  Echec();
  Echec();
  EXPECT_TRUE(Demander());
  const std::vector<std::string> champs = Champs();
  size_t oublis = 0, nouveaux = 0;
  for (const std::string& c : champs) {
    oublis += c.find("Oublie méfait du poste") != std::string::npos;
    nouveaux += c.find("Nouveau poste") != std::string::npos;
  }
  EXPECT_EQ(oublis, 1u);
  EXPECT_EQ(nouveaux, 2u);
  // The second failure under the initial threshold of 3 happens once in each of the machine's two
  // lives, which shows that forgetting also resets the raised threshold.
  EXPECT_EQ(std::count(champs.begin(), champs.end(), Entree("Echec login", Poste(1), 2, 3)), 2);
}

TEST_F(BlacklistageAdminServeur, AttemptsOfUnknownMachinesChangeNothing) {
  // No Demander came before, so this identifier was never registered.
  Echec(Poste(7));
  Succes(Poste(7));
  EXPECT_EQ(Blacklist->NombrePostes(), 0u);
  EXPECT_TRUE(Champs().empty());
  EXPECT_TRUE(Operations->Evenements.empty());
}

// Each identifier fails only once, well below its own threshold of 3, while the failures add up to
// 10 on the shared address.
TEST_F(BlacklistageAdminServeur, ATcpSourceDrawingNewIdentifiersIsRefusedAfterTenFailures) {
  for (uint32_t i = 0; i < 10; ++i) {
    ASSERT_TRUE(Demander(Poste(i), kTcp)) << i;
    Echec(Poste(i), kTcp);
  }
  EXPECT_FALSE(Demander(Poste(100), kTcp));
  // The refused identifier was not registered, otherwise there would be 11.
  EXPECT_EQ(Blacklist->NombrePostes(), 10u);
  // Over the local socket the identifier alone counts.
  EXPECT_TRUE(Demander(Poste(100), kSocketLocale));
  ASSERT_FALSE(Operations->Evenements.empty());
  EXPECT_EQ(Operations->Evenements.back(),
            "SECURITE/1 Poste blacklisté 3 minutes (10.0.0.9). Informations sur le poste :\r\n"
            "0 - {\"type\":\"tcp\",\"role\":\"client\"}\r\n"
            "1 - {\"type\":\"tcp\",\"remoteaddress\":\"10.0.0.9:5000\"}\r\n");
  FHorloge.Avancer(3 * kMinute + 1);
  // The address is released after its 3 minutes like a machine, even for an identifier not seen
  // before.
  EXPECT_TRUE(Demander(Poste(101), kTcp));
  const std::vector<std::string> champs = Champs();
  EXPECT_NE(std::find(champs.begin(), champs.end(),
                      R"({"message":"Poste refusé","Poste":"10.0.0.9","Echecs":10,)"
                      R"("SeuilBlacklistage":10})"),
            champs.end());
}

TEST_F(BlacklistageAdminServeur, NewIdentifiersBeyondTheCapAreRefused) {
  uint32_t admis = 0;
  for (uint32_t i = 0; i < 5000; ++i) admis += Demander(Poste(i));
  EXPECT_EQ(admis, TBlacklistageAdminServeur::kNombreMaxPostes);
  EXPECT_EQ(Blacklist->NombrePostes(), TBlacklistageAdminServeur::kNombreMaxPostes);
  // The cap stops new identifiers only; a machine already registered is still answered.
  EXPECT_TRUE(Demander(Poste(0)));
  // Once forgotten, room is made again.
  FHorloge.Avancer(30 * 60000 + 1);
  EXPECT_TRUE(Demander(Poste(4999)));
  // The expired machines are dropped together, which leaves only the one that just asked.
  EXPECT_EQ(Blacklist->NombrePostes(), 1u);
}

}  // namespace
