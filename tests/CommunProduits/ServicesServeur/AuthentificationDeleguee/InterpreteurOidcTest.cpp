/*
 * Tests the reading of an OpenID Connect discovery document, the selection of signing keys from a
 * JWKS, and signature checks with the selected keys. Real RSA keys, a certificate and signatures
 * are generated once by the openssl command and shared by the tests through static pointers. Each
 * test then writes its own JSON into a separate folder and passes the path to the interpreter. The
 * signature test depends on the key selection, since it takes its keys from a parsed JWKS.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/InterpreteurOidc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"
#include "CommunProduits/Serialisation/Textes/Base64.h"
#include "tests/CommunProduits/ServicesServeur/AuthentificationDeleguee/FauxDelegation.h"
#include "tests/Support/OctetsHexa.h"

namespace {

std::string LireOctets(const std::string& AChemin) {
  std::ifstream fichier(AChemin, std::ios::binary);
  std::ostringstream texte;
  texte << fichier.rdbuf();
  return texte.str();
}

TBytes EnOctets(const std::string& ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }

// Turns standard base64 into the URL form used by JWK members: + becomes -, / becomes _, and the
// padding is cut. A 256-byte modulus gives 344 characters ending in two = signs, so 342 remain.
// Without padding, find returns npos and substr keeps the whole text.
std::string Base64Url(const TBytes& AOctets) {
  std::string texte = EnUtf8(EncoderBase64(AOctets, 0));
  for (char& c : texte) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return texte.substr(0, texte.find('='));
}

// Keys, a certificate and signatures made by the openssl tool, once for the suite.
class InterpreteurOidc : public ::testing::Test {
 protected:
  struct TCles {
    std::string Dossier;
    std::string N;   // base64url of the 65537 key's modulus
    std::string N3;  // of the key whose exponent is 3
    std::string X5c;
    TBytes Donnees;
    TBytes Signature;   // SHA-256, 65537 key
    TBytes Signature3;  // SHA-256, exponent-3 key
  };

  static void SetUpTestSuite() {
    FCles = new TCles;
    FDossierCles = new TDossierEssai;
    const std::string d = EnUtf8(FDossierCles->Chemin());
    FCles->Dossier = d;
    FDossierCles->Ecrire("donnees.txt", "en-tete.charge utile");
    // The commands are joined with &&, so a failure of one gives a non-zero status and the
    // assertion below stops the setup. donnees.txt must already exist, because both dgst commands
    // sign it. The certificate is made from k.pem, so it carries the same public key as the
    // modulus in n.txt.
    const std::string commandes =
        "cd '" + d +
        "' && openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 "
        "-out k.pem 2>/dev/null && openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 "
        "-pkeyopt rsa_keygen_pubexp:3 -out k3.pem 2>/dev/null && "
        "openssl rsa -in k.pem -noout -modulus > n.txt && "
        "openssl rsa -in k3.pem -noout -modulus > n3.txt && "
        "openssl req -x509 -new -key k.pem -subj /CN=fournisseur -days 2 -outform DER -out c.der "
        "&& openssl dgst -sha256 -sign k.pem -out s.bin donnees.txt && "
        "openssl dgst -sha256 -sign k3.pem -out s3.bin donnees.txt";
    ASSERT_EQ(std::system(commandes.c_str()), 0);
    // openssl prints the modulus as "Modulus=" followed by hexadecimal digits and a line end. The
    // text is cut after the = sign and stripped of the line end before the digits are turned into
    // bytes.
    const auto module = [&](const char* AFichier) {
      std::string texte = LireOctets(d + AFichier);
      texte = texte.substr(texte.find('=') + 1);
      return Base64Url(OctetsHexa(texte.substr(0, texte.find_last_not_of("\r\n") + 1)));
    };
    FCles->N = module("n.txt");
    FCles->N3 = module("n3.txt");
    FCles->X5c = EnUtf8(EncoderBase64(EnOctets(LireOctets(d + "c.der")), 0));
    FCles->Donnees = EnOctets(LireOctets(d + "donnees.txt"));
    FCles->Signature = EnOctets(LireOctets(d + "s.bin"));
    FCles->Signature3 = EnOctets(LireOctets(d + "s3.bin"));
  }
  static void TearDownTestSuite() {
    delete FCles;
    delete FDossierCles;
  }

  std::string Cle(const std::string& AMembres) { return "{" + AMembres + "}"; }
  // An empty AN selects the suite's 65537 key. The exponent is fixed to AQAB, the bytes 01 00 01,
  // so the exponent-3 key cannot be described with this helper and is written out with Cle.
  std::string CleRsa(const std::string& AKid, const std::string& AUse, const std::string& AN = {}) {
    return Cle("\"kid\":\"" + AKid + "\",\"use\":\"" + AUse + "\",\"alg\":\"RS256\",\"n\":\"" +
               (AN.empty() ? FCles->N : AN) + "\",\"e\":\"AQAB\"");
  }
  std::vector<IPtr<IJwk>> Jwks(const std::string& ATexte) {
    return TInterpreteurOidc::InterpreterJwks(FDossier.Ecrire("jwks.json", ATexte), u"https://x");
  }

  static TCles* FCles;
  static TDossierEssai* FDossierCles;
  TDossierEssai FDossier;
};

InterpreteurOidc::TCles* InterpreteurOidc::FCles = nullptr;
TDossierEssai* InterpreteurOidc::FDossierCles = nullptr;

TEST_F(InterpreteurOidc, DocumentDeDecouverte) {
  EXPECT_EQ(TInterpreteurOidc::InterpreterWellKnown(u"", u"").ServeurContacte, scs_Inconnu);
  EXPECT_EQ(
      TInterpreteurOidc::InterpreterWellKnown(FDossier.Chemin() + u"absent", u"").ServeurContacte,
      scs_Erreur);

  // The text starts with a UTF-8 byte order mark, which must not prevent parsing. The number 3
  // among the claims is skipped because it is not a string, and the absent logout address reads as
  // empty.
  const auto resultat = TInterpreteurOidc::InterpreterWellKnown(
      FDossier.Ecrire("wk.json",
                      "\xEF\xBB\xBF{\"issuer\":\"https://idp\",\"jwks_uri\":\"https://idp/jwks\","
                      "\"userinfo_endpoint\":\"https://idp/ui\",\"claims_supported\":"
                      "[\"sub\",3,\"email\"]}"),
      u"");
  EXPECT_EQ(resultat.ServeurContacte, scs_Contacte);
  EXPECT_EQ(resultat.Issuer, u"https://idp");
  EXPECT_EQ(resultat.JwksUri, u"https://idp/jwks");
  EXPECT_EQ(resultat.UserInfoEndPoint, u"https://idp/ui");
  EXPECT_EQ(resultat.UrlLogout, u"");
  EXPECT_EQ(resultat.Claims, (std::vector<TypeClaim>{{u"sub", u""}, {u"email", u""}}));

  // The first text is valid JSON but an array rather than an object; the others are truncated or
  // empty. All three give scs_Erreur, unlike a claims_supported of the wrong type, which merely
  // yields no claims.
  for (const char* texte : {"[1,2]", "{\"issuer\":", ""}) {
    const auto illisible =
        TInterpreteurOidc::InterpreterWellKnown(FDossier.Ecrire("mauvais.json", texte), u"");
    EXPECT_EQ(illisible.ServeurContacte, scs_Erreur) << texte;
    EXPECT_EQ(illisible.Issuer, u"");
  }
  const auto sansClaims = TInterpreteurOidc::InterpreterWellKnown(
      FDossier.Ecrire("c.json", "{\"claims_supported\":1}"), u"");
  EXPECT_EQ(sansClaims.ServeurContacte, scs_Contacte);
  EXPECT_TRUE(sansClaims.Claims.empty());
}

TEST_F(InterpreteurOidc, ChoixDesCles) {
  struct Cas {
    std::string Cles;
    std::vector<String> Kids;
  };
  const std::string x5c = "\"x5c\":[\"" + FCles->X5c + "\"]";
  // A key is kept when its use is "sig" and it has either RS256 with a readable modulus or an x5c
  // certificate, which needs neither alg nor n. Keys for encryption, without a use or with RS512
  // are left out. An undecodable modulus or certificate discards that key alone: "mauvais" is
  // dropped and "b" after it is still returned. The order of the document is preserved.
  for (const Cas& cas : std::vector<Cas>{
           {CleRsa("a", "sig") + "," + CleRsa("b", "sig"), {u"a", u"b"}},
           {Cle("\"use\":\"enc\",\"alg\":\"RS256\",\"n\":\"" + FCles->N + "\",\"e\":\"AQAB\"") +
                "," + CleRsa("a", "sig"),
            {u"a"}},
           {Cle("\"kid\":\"s\",\"alg\":\"RS256\",\"n\":\"" + FCles->N + "\",\"e\":\"AQAB\""), {}},
           {Cle("\"kid\":\"c\",\"use\":\"sig\"," + x5c), {u"c"}},
           {Cle("\"kid\":\"x\",\"use\":\"sig\",\"alg\":\"RS512\",\"n\":\"" + FCles->N +
                "\",\"e\":\"AQAB\""),
            {}},
           {CleRsa("mauvais", "sig", "ab!cd") + "," + CleRsa("b", "sig"), {u"b"}},
           {Cle("\"kid\":\"d\",\"use\":\"sig\",\"x5c\":[\"AAAA\"]") + "," + CleRsa("e", "sig"),
            {u"e"}},
       }) {
    std::vector<String> kids;
    for (const IPtr<IJwk>& cle : Jwks("{\"keys\":[" + cas.Cles + "]}")) {
      EXPECT_TRUE(cle->EstSignature());
      kids.push_back(cle->GetKid());
    }
    // The key text is shortened in the message because a modulus alone takes over 300 characters.
    EXPECT_EQ(kids, cas.Kids) << cas.Cles.substr(0, 60);
  }
  // An unusable document gives an empty list rather than an exception, as does a missing file.
  for (const char* texte : {"[]", "{\"keys\":{}}", "{}", "pas du json"})
    EXPECT_TRUE(Jwks(texte).empty()) << texte;
  EXPECT_TRUE(TInterpreteurOidc::InterpreterJwks(FDossier.Chemin() + u"absent", u"x").empty());
}

TEST_F(InterpreteurOidc, VerificationDesSignatures) {
  const std::string x5c = "\"x5c\":[\"" + FCles->X5c + "\"]";
  const auto cles = Jwks("{\"keys\":[" + CleRsa("n", "sig") + "," +
                         Cle("\"kid\":\"c\",\"use\":\"sig\"," + x5c) + "," +
                         Cle("\"kid\":\"3\",\"use\":\"sig\",\"alg\":\"RS256\",\"n\":\"" +
                             FCles->N3 + "\",\"e\":\"Aw\"") +
                         "]}");
  // The keys are used by position from here on, so a wrong count has to stop the test.
  ASSERT_EQ(cles.size(), 3u);
  EXPECT_NO_THROW(cles[0]->VerifierSignature(FCles->Donnees, FCles->Signature, ALGO_SHA256));
  EXPECT_NO_THROW(cles[1]->VerifierSignature(FCles->Donnees, FCles->Signature, ALGO_SHA256));
  EXPECT_NO_THROW(cles[2]->VerifierSignature(FCles->Donnees, FCles->Signature3, ALGO_SHA256));

  // One flipped bit is enough to invalidate the check: the first data byte, the letter e (0x65),
  // becomes d (0x64). The signature gets the same change in its last byte.
  TBytes modifiees = FCles->Donnees;
  modifiees[0] ^= 1;
  TBytes signatureModifiee = FCles->Signature;
  signatureModifiee.back() ^= 1;
  for (const IPtr<IJwk>& cle : {cles[0], cles[1]}) {
    EXPECT_THROW(cle->VerifierSignature(modifiees, FCles->Signature, ALGO_SHA256),
                 EExceptionChiffrement);
    EXPECT_THROW(cle->VerifierSignature(FCles->Donnees, signatureModifiee, ALGO_SHA256),
                 EExceptionChiffrement);
    EXPECT_THROW(cle->VerifierSignature(FCles->Donnees, FCles->Signature, ALGO_SHA384),
                 EExceptionChiffrement);
    // These algorithms must be turned down by name, not just fail as a mismatch, so the message is
    // searched for "refusé". ADD_FAILURE lets the loop go on to the remaining algorithms when
    // nothing is thrown.
    for (TypeAlgorithmeCrypto refuse : {ALGO_SHA1, ALGO_MD5, ALGO_AES_RUZ}) {
      try {
        cle->VerifierSignature(FCles->Donnees, FCles->Signature, refuse);
        ADD_FAILURE() << refuse;
      } catch (const EExceptionChiffrement& e) {
        EXPECT_NE(e.Message().find(u"refusé"), String::npos);
      }
    }
  }
}

}  // namespace
