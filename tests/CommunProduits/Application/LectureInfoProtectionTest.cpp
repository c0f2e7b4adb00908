/*
 * Checks what TUtilitaireInfoProtection reads from JSON protection records: the peer's address as
 * bytes, then the declared workstation, user, process, system and GUID. The TryGet methods report
 * missing or malformed data by returning false, whereas GetAdresseIp raises an exception for an
 * incomplete record. Enregistrement turns each JSON literal into the record object these methods
 * take.
 */
#include <gtest/gtest.h>

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "tests/Support/Support.h"

namespace {

IPtr<IRefJsonObject> Enregistrement(const char* AJson) {
  return NouveauRefJsonObject(TJson::parse(AJson));
}

}  // namespace

TEST(LectureInfoProtection, AddressOfAChannelOrAPeer) {
  // An "endpoint" record succeeds with no address bytes. For "tcp", IPv4 gives 4 bytes and IPv6
  // gives 16, once the port, brackets and zone suffix are set aside. A host name, an unclosed
  // bracket or a missing type is refused.
  const struct {
    const char* Json;
    bool Resultat;
    size_t Octets;
  } cas[] = {
      {R"({"type":"endpoint"})", true, 0},
      {R"({"type":"tcp","remoteaddress":"127.0.0.7:50000"})", true, 4},
      {R"({"type":"tcp","remoteaddress":"1.2.3.4"})", true, 4},
      {R"({"type":"tcp","remoteaddress":"[::1]:5000"})", true, 16},
      {R"({"type":"tcp","remoteaddress":"[fe80::1%2]:5000"})", true, 16},
      {R"({"type":"tcp","remoteaddress":"fe80::1%eth0"})", true, 16},
      {R"({"type":"tcp","remoteaddress":"::1"})", true, 16},
      {R"({"type":"tcp"})", false, 0},
      {R"({"type":"tcp","remoteaddress":""})", false, 0},
      {R"({"type":"tcp","remoteaddress":"[::1"})", false, 0},
      {R"({"type":"tcp","remoteaddress":"hote:80"})", false, 0},
      {R"({"remoteaddress":"1.2.3.4"})", false, 0},
  };
  for (const auto& c : cas) {
    // Starts with one byte, so the cases expecting size 0 prove that old content is cleared.
    TBytes octets{1};
    EXPECT_EQ(TUtilitaireInfoProtection::TryGetAdresseIp(Enregistrement(c.Json), octets),
              c.Resultat)
        << c.Json;
    EXPECT_EQ(octets.size(), c.Octets) << c.Json;
  }
  EXPECT_EQ(TUtilitaireInfoProtection::GetAdresseIp(
                Enregistrement(R"({"type":"tcp","remoteaddress":"127.0.0.7:50000"})")),
            (TBytes{127, 0, 0, 7}));
  TBytes octets;
  EXPECT_FALSE(TUtilitaireInfoProtection::TryGetAdresseIp(nullptr, octets));
  try {
    TUtilitaireInfoProtection::GetAdresseIp(Enregistrement(R"({"type":"tcp"})"));
    // Reached only if the call above returns without raising.
    ADD_FAILURE() << "an incomplete record raises";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Les informations de protection sont incomplètes.");
  }
}

TEST(LectureInfoProtection, DeclaredIdentity) {
  const IPtr<IRefJsonObject> info = Enregistrement(
      R"({"Poste":"PC1","UtilisateurWindows":"alice","ProcessID":4242,"id":"CN_3",)"
      R"("InformationsOS":"Linux","IDBlacklistage":"{C24FC232-7E26-1900-F678-B312CF11664C}"})");
  String texte;
  ASSERT_TRUE(TUtilitaireInfoProtection::TryGetNomPosteEtUtilisateurWindows(info, texte));
  EXPECT_EQ(texte, u"PC1 / alice");
  // ProcessID is a JSON number, but it is returned as decimal text.
  ASSERT_TRUE(TUtilitaireInfoProtection::TryGetProcessId(info, texte));
  EXPECT_EQ(texte, u"4242");
  EXPECT_EQ(TUtilitaireInfoProtection::GetId(info), u"CN_3");
  ASSERT_TRUE(TUtilitaireInfoProtection::TryGetInformationsOS(info, texte));
  EXPECT_EQ(texte, u"Linux");
  TGUID id;
  ASSERT_TRUE(TUtilitaireInfoProtection::TryGetIDBlackListage(info, id));
  EXPECT_EQ(id, TGUID("{C24FC232-7E26-1900-F678-B312CF11664C}"));

  // The standard record's own form: the digest's digits alone.
  ASSERT_TRUE(TUtilitaireInfoProtection::TryGetIDBlackListage(
      Enregistrement(R"({"IDBlacklistage":"4be6cd8b9fcc112a85b26bfd9556e544"})"), id));
  EXPECT_EQ(id, TGUID("{4BE6CD8B-9FCC-112A-85B2-6BFD9556E544}"));
  // The second value has the right length of 32 characters, but its final "z" is not a hexadecimal
  // digit.
  for (const char* faux : {R"({"IDBlacklistage":"pas un guid"})",
                           R"({"IDBlacklistage":"4be6cd8b9fcc112a85b26bfd9556e54z"})"})
    EXPECT_FALSE(TUtilitaireInfoProtection::TryGetIDBlackListage(Enregistrement(faux), id)) << faux;
  // Both the workstation and the user are required. The text still held "Linux" from an earlier
  // read, so the next check shows that failure empties it.
  EXPECT_FALSE(TUtilitaireInfoProtection::TryGetNomPosteEtUtilisateurWindows(
      Enregistrement(R"({"Poste":"PC1"})"), texte));
  EXPECT_TRUE(texte.empty());
  EXPECT_FALSE(TUtilitaireInfoProtection::TryGetNomPoste(nullptr, texte));
}
