#include "CommunProduits/Securite/Crypto/FabriqueChiffreurs.h"

#include <openssl/evp.h>

#include <algorithm>
#include <span>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"
#include "tests/CommunProduits/Securite/Crypto/OutilsTestsCrypto.h"
#include "tests/Support/Support.h"

namespace {

const TBytes kCleNist = Hex("2B7E151628AED2A6ABF7158809CF4F3C");
const TBytes kVecteurNist = Hex("000102030405060708090A0B0C0D0E0F");

TEST(Chiffreur, AesRuzIsCbcWithPkcs7PinnedByTheNistVector) {
  const TBytes clair =
      Hex("6BC1BEE22E409F96E93D7E117393172A AE2D8A571E03AC9C9EB76FAC45AF8E51"
          "30C81C46A35CE411E5FBC1191A0A52EF F69F2445DF4F9B17AD2B417BE66C3710");
  const TBytes attendu =
      Hex("7649ABAC8119B246CEE98E9B12E9197D 5086CB9B507219EE95DB113A917678B2"
          "73BED6B8E3C1743B7116E69E22229516 3FF1CAA1681FAC09120ECA307586E1A7"
          "8CB82807230E1321D3FAE00D18CC2012");
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAES(kCleNist, kVecteurNist);
  EXPECT_EQ(EnHex(chiffreur->Chiffrer(clair)), EnHex(attendu));
  EXPECT_EQ(chiffreur->Dechiffrer(attendu), clair);
}

TEST(Chiffreur, PaddingAlwaysAddsAtLeastOneByte) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAES(kCleNist, std::nullopt);
  for (auto [taille, attendue] : {std::pair{0, 16}, {15, 16}, {16, 32}, {17, 32}}) {
    const TBytes clair(taille, 0x41);
    const TBytes chiffre = chiffreur->Chiffrer(clair);
    EXPECT_EQ(chiffre.size(), size_t(attendue)) << taille;
    EXPECT_TRUE(chiffreur->EstChiffrementDe(clair, chiffre)) << taille;
  }
}

TEST(Chiffreur, MessagesAreIndependentWhateverTheOrder) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAES(kCleNist, kVecteurNist);
  const TBytes a = chiffreur->Chiffrer(TBytes{1, 2, 3});
  const TBytes b = chiffreur->Chiffrer(TBytes(40, 7));
  EXPECT_EQ(chiffreur->Chiffrer(TBytes{1, 2, 3}), a);
  EXPECT_EQ(chiffreur->Dechiffrer(b), TBytes(40, 7));
  EXPECT_EQ(chiffreur->Dechiffrer(a), (TBytes{1, 2, 3}));
  EXPECT_EQ(chiffreur->Dechiffrer(a), (TBytes{1, 2, 3}));
  // A failed deciphering leaves nothing behind for the next message.
  TBytes clair{9};
  EXPECT_FALSE(chiffreur->EssayerDechiffrer(TBytes(16, 0), clair));
  EXPECT_TRUE(clair.empty());
  EXPECT_EQ(chiffreur->Dechiffrer(b), TBytes(40, 7));
}

TEST(Chiffreur, DamagedCiphertextsAreRefusedWithoutRaisingInEssayer) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAES(kCleNist, kVecteurNist);
  const TBytes chiffre = chiffreur->Chiffrer(TBytes(20, 0x33));
  ASSERT_EQ(chiffre.size(), 32u);
  std::vector<TBytes> abimes;
  for (size_t taille : {0, 1, 15, 17, 31, 33}) {
    TBytes coupe(chiffre.begin(), chiffre.begin() + std::min(taille, chiffre.size()));
    coupe.resize(taille, 0);
    abimes.push_back(coupe);
  }
  for (size_t position = 16; position < 32; ++position) {
    TBytes altere = chiffre;
    altere[position] ^= 0x01;
    abimes.push_back(altere);
  }
  for (const TBytes& abime : abimes) {
    TBytes clair;
    EXPECT_FALSE(chiffreur->EssayerDechiffrer(abime, clair)) << abime.size();
    EXPECT_TRUE(clair.empty());
    EXPECT_RAISES_MESSAGE(chiffreur->Dechiffrer(abime), EExceptionChiffrement,
                          u"Échec de l'opération de chiffrement");
    EXPECT_FALSE(chiffreur->EstChiffrementDe(TBytes(20, 0x33), abime));
  }
  EXPECT_RAISES_MESSAGE(chiffreur->VerifierChiffrementDe(TBytes(20, 0x34), chiffre),
                        EExceptionChiffrement, u"Échec de l'opération de chiffrement");
}

TEST(Chiffreur, KeySizesSelectAes128To256AndOthersAreRefused) {
  const TBytes clair{1, 2, 3};
  for (size_t taille : {16, 24, 32}) {
    const TBytes cle(taille, 0x5A);
    const TBytes chiffre = CreerChiffreurAES(cle, std::nullopt)->Chiffrer(clair);
    // Raw EVP on the same key and zero vector: the key length really picks the AES variant.
    const EVP_CIPHER* attendu = taille == 16   ? EVP_aes_128_cbc()
                                : taille == 24 ? EVP_aes_192_cbc()
                                               : EVP_aes_256_cbc();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const uint8_t zero[16] = {};
    uint8_t sortie[32];
    int n1 = 0, n2 = 0;
    ASSERT_EQ(EVP_EncryptInit_ex(ctx, attendu, nullptr, cle.data(), zero), 1);
    ASSERT_EQ(EVP_EncryptUpdate(ctx, sortie, &n1, clair.data(), 3), 1);
    ASSERT_EQ(EVP_EncryptFinal_ex(ctx, sortie + n1, &n2), 1);
    EVP_CIPHER_CTX_free(ctx);
    EXPECT_EQ(chiffre, TBytes(sortie, sortie + n1 + n2)) << taille;
  }
  for (size_t taille : {0, 8, 15, 17, 31, 33, 64})
    EXPECT_RAISES_MESSAGE(CreerChiffreurAES(TBytes(taille, 1), std::nullopt), EExceptionChiffrement,
                          u"Échec de l'opération de chiffrement");
}

TEST(Chiffreur, VectorOfAnotherLengthThanTheBlockIsRefusedAtCreation) {
  for (size_t taille : {0, 8, 15, 17, 32})
    EXPECT_RAISES_MESSAGE(CreerChiffreurAES(kCleNist, TBytes(taille, 0)), EExceptionChiffrement,
                          u"Échec de l'opération de chiffrement");
}

TEST(Chiffreur, NoVectorMeansAZeroVector) {
  EXPECT_EQ(CreerChiffreurAES(kCleNist, std::nullopt)->Chiffrer(TBytes{5}),
            CreerChiffreurAES(kCleNist, TBytes(16, 0))->Chiffrer(TBytes{5}));
}

TEST(Chiffreur, UnknownNumbersRaiseThePseudoHandleMessageAndDigestsAreNoCiphers) {
  EXPECT_RAISES_MESSAGE(CreerChiffreurSymetrique(0x61, kCleNist, std::nullopt, 16, 0, 0), Exception,
                        u"Le pseudo-handle cryptographique 61 n'est pas géré sur ce système");
  EXPECT_RAISES_MESSAGE(CreerChiffreurSymetrique(ALGO_SHA256, kCleNist, std::nullopt, 16, 0, 0),
                        EExceptionChiffrement, u"Échec de l'opération de chiffrement");
  // Blocks, nonces and tags that the cipher does not have.
  for (auto [bloc, nonce, tag] : {std::tuple{8, 0, 0}, {32, 0, 0}, {16, 12, 16}, {-1, 0, 0}})
    EXPECT_RAISES_MESSAGE(
        CreerChiffreurSymetrique(ALGO_AES_RUZ, kCleNist, std::nullopt, bloc, nonce, tag),
        EExceptionChiffrement, u"Échec de l'opération de chiffrement");
}

TEST(Chiffreur, TripleDesRuzIsDesEde3Cbc) {
  const TBytes cle(24, 0x13);
  const IPtr<IChiffreur> chiffreur =
      CreerChiffreurSymetrique(ALGO_3DES_RUZ, cle, std::nullopt, 8, 0, 0);
  const TBytes chiffre = chiffreur->Chiffrer(TBytes(8, 1));
  EXPECT_EQ(chiffre.size(), 16u);
  EXPECT_EQ(chiffreur->Dechiffrer(chiffre), TBytes(8, 1));
  EXPECT_RAISES_MESSAGE(
      CreerChiffreurSymetrique(ALGO_3DES_RUZ, TBytes(16, 1), std::nullopt, 8, 0, 0),
      EExceptionChiffrement, u"Échec de l'opération de chiffrement");
}

TEST(Chiffreur, UnpaddedModeCiphersWholeBlocksAndRefusesTheRest) {
  const IPtr<IChiffreur> chiffreur =
      CreerChiffreurSymetrique(ALGO_AES_RUZ, kCleNist, std::nullopt, 0, 0, 0);
  const TBytes chiffre = chiffreur->Chiffrer(TBytes(32, 9));
  EXPECT_EQ(chiffre.size(), 32u);
  EXPECT_EQ(chiffreur->Chiffrer(TBytes(32, 9)), chiffre);
  EXPECT_EQ(chiffreur->Dechiffrer(chiffre), TBytes(32, 9));
  try {
    chiffreur->Chiffrer(TBytes(5, 9));
    ADD_FAILURE() << "a partial block was ciphered without padding";
  } catch (const EExceptionChiffrement& e) {
    EXPECT_EQ(e.Message().rfind(u"Chiffrement impossible (EVP_CipherFinal_ex, 0x", 0), 0u)
        << EnUtf8(e.Message());
  }
}

TEST(Chiffreur, AuthenticatedModeHoldsTimeNonceCiphertextAndTag) {
  THorlogeManuelle horloge(0, 0x0102030405060708);
  TSubstitutionHorloge substitution(horloge);
  const TBytes cle(32, 0x77);
  const IPtr<IChiffreur> chiffreur =
      CreerChiffreurSymetrique(ALGO_CHACHA20_POLY1305, cle, std::nullopt, 0, 12, 16);
  const TBytes clair{1, 2, 3, 4, 5};
  const TBytes chiffre = chiffreur->Chiffrer(clair);
  ASSERT_EQ(chiffre.size(), 12u + 5 + 16);
  EXPECT_EQ(TBytes(chiffre.begin(), chiffre.begin() + 8), (TBytes{8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(chiffreur->Dechiffrer(chiffre), clair);
  EXPECT_NE(chiffreur->Chiffrer(clair), chiffre) << "the nonce's random part must change";
  for (size_t position : {0, 11, 12, 16, 17, 32}) {
    TBytes altere = chiffre;
    altere[position] ^= 0x80;
    TBytes sortie;
    EXPECT_FALSE(chiffreur->EssayerDechiffrer(altere, sortie)) << position;
  }
  TBytes sortie;
  EXPECT_FALSE(chiffreur->EssayerDechiffrer(TBytes(27, 0), sortie));
  EXPECT_EQ(chiffreur->Dechiffrer(chiffre), clair);
}

TEST(Chiffreur, LongMessagesRoundTrip) {
  const IPtr<IChiffreur> chiffreur = ChiffreurAESAleatoire();
  TBytes clair(1 << 20);
  for (size_t i = 0; i < clair.size(); ++i) clair[i] = static_cast<uint8_t>(i * 31);
  const TBytes chiffre = chiffreur->Chiffrer(clair);
  EXPECT_EQ(chiffre.size(), clair.size() + 16);
  EXPECT_EQ(chiffreur->Dechiffrer(chiffre), clair);
}

// AOctets cut before each of ACoupures.
std::vector<std::span<const uint8_t>> Couper(std::span<const uint8_t> AOctets,
                                             const std::vector<size_t>& ACoupures) {
  std::vector<std::span<const uint8_t>> morceaux;
  size_t debut = 0;
  for (size_t fin : ACoupures) {
    morceaux.push_back(AOctets.subspan(debut, fin - debut));
    debut = fin;
  }
  morceaux.push_back(AOctets.subspan(debut));
  return morceaux;
}

TEST(Chiffreur, PiecesCipherAsTheirConcatenationAfterWhatTheOutputHolds) {
  const IPtr<IChiffreur> chiffreur = CreerChiffreurAES(kCleNist, kVecteurNist);
  TBytes clair(100);
  for (size_t i = 0; i < clair.size(); ++i) clair[i] = static_cast<uint8_t>(i);
  const std::span<const uint8_t> tout(clair);
  // Cuts inside a block, on a block boundary, empty pieces, one piece.
  for (const std::vector<size_t>& coupures :
       std::vector<std::vector<size_t>>{{}, {5}, {16, 32}, {0, 44, 44, 100}, {99}}) {
    const std::vector<std::span<const uint8_t>> morceaux = Couper(tout, coupures);
    TBytes sortie{0xAA, 0xBB};
    chiffreur->ChiffrerALaSuite(morceaux, sortie);
    ASSERT_EQ(sortie.size(), 2 + 112u);
    EXPECT_EQ(TBytes(sortie.begin(), sortie.begin() + 2), (TBytes{0xAA, 0xBB}));
    EXPECT_EQ(TBytes(sortie.begin() + 2, sortie.end()), chiffreur->Chiffrer(clair))
        << coupures.size();
  }
}

// Longer than the cipher's output tranche, cut across its boundaries: the same bytes as OpenSSL
// gives for the whole; authenticated, a message that deciphers whole behind what the output held.
TEST(Chiffreur, LongPiecesCipherAsOpenSslDoesTheirConcatenation) {
  TBytes clair(50000);
  for (size_t i = 0; i < clair.size(); ++i) clair[i] = static_cast<uint8_t>(i * 7 + i / 251);
  uint8_t attendu[50000 + 16];
  int n1 = 0, n2 = 0;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ASSERT_EQ(
      EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, kCleNist.data(), kVecteurNist.data()), 1);
  ASSERT_EQ(EVP_EncryptUpdate(ctx, attendu, &n1, clair.data(), static_cast<int>(clair.size())), 1);
  ASSERT_EQ(EVP_EncryptFinal_ex(ctx, attendu + n1, &n2), 1);
  EVP_CIPHER_CTX_free(ctx);
  const std::span<const uint8_t> tout(clair);
  const IPtr<IChiffreur> cbc = CreerChiffreurAES(kCleNist, kVecteurNist);
  const IPtr<IChiffreur> authentifie =
      CreerChiffreurSymetrique(ALGO_CHACHA20_POLY1305, TBytes(32, 0x5A), std::nullopt, 0, 12, 16);
  for (const std::vector<size_t>& coupures :
       std::vector<std::vector<size_t>>{{}, {16383, 16385}, {16384, 32768, 32769}, {3, 49999}}) {
    const std::vector<std::span<const uint8_t>> morceaux = Couper(tout, coupures);
    TBytes sortie{0xAA};
    cbc->ChiffrerALaSuite(morceaux, sortie);
    ASSERT_EQ(sortie.size(), 1 + static_cast<size_t>(n1 + n2)) << coupures.size();
    EXPECT_TRUE(std::equal(sortie.begin() + 1, sortie.end(), attendu)) << coupures.size();
    sortie = {0xAA};
    authentifie->ChiffrerALaSuite(morceaux, sortie);
    TBytes dechiffre;
    ASSERT_TRUE(authentifie->EssayerDechiffrer(sortie.data() + 1, sortie.size() - 1, dechiffre));
    EXPECT_EQ(dechiffre, clair) << coupures.size();
  }
}

TEST(Chiffreur, PiecesThatFailToCipherLeaveTheOutputAsItWas) {
  const IPtr<IChiffreur> chiffreur =
      CreerChiffreurSymetrique(ALGO_AES_RUZ, kCleNist, std::nullopt, 0, 0, 0);
  const TBytes partiel(5, 9);
  const std::span<const uint8_t> morceaux[] = {partiel};
  TBytes sortie{1, 2, 3};
  EXPECT_THROW(chiffreur->ChiffrerALaSuite(morceaux, sortie), EExceptionChiffrement);
  EXPECT_EQ(sortie, (TBytes{1, 2, 3}));
}

// Where the bytes lie, each mode gives what its copying forms give: CBC padded over block edges,
// CBC without padding, and the authenticated mode (its nonce comes first, so through a copy).
TEST(Chiffreur, InPlaceFormsGiveTheBytesOfTheCopyingOnes) {
  struct TCas {
    const char* Nom;
    IPtr<IChiffreur> Chiffreur;
    std::vector<size_t> Tailles;
    bool Deterministe;
  };
  const TCas cas[] = {
      {"cbc", CreerChiffreurAES(kCleNist, kVecteurNist), {0, 1, 15, 16, 17, 100000}, true},
      {"cbc unpadded",
       CreerChiffreurSymetrique(ALGO_AES_RUZ, kCleNist, std::nullopt, 0, 0, 0),
       {0, 16, 64},
       true},
      {"authenticated",
       CreerChiffreurSymetrique(ALGO_CHACHA20_POLY1305, TBytes(32, 0x77), std::nullopt, 0, 12, 16),
       {0, 5, 1000},
       false},
  };
  for (const TCas& c : cas)
    for (const size_t taille : c.Tailles) {
      SCOPED_TRACE(testing::Message() << c.Nom << " " << taille);
      TBytes clair(taille);
      for (size_t i = 0; i < taille; ++i) clair[i] = static_cast<uint8_t>(i * 7 + 3);
      TBytes zone(taille + 40, 0xEE);
      std::copy(clair.begin(), clair.end(), zone.begin());
      size_t tailleChiffre = 0;
      ASSERT_TRUE(c.Chiffreur->ChiffrerSurPlace(zone, taille, tailleChiffre));
      const TBytes chiffre(zone.begin(), zone.begin() + static_cast<std::ptrdiff_t>(tailleChiffre));
      if (c.Deterministe) EXPECT_EQ(chiffre, c.Chiffreur->Chiffrer(clair));
      EXPECT_EQ(c.Chiffreur->Dechiffrer(chiffre), clair);

      std::span<uint8_t> vu;
      ASSERT_TRUE(c.Chiffreur->EssayerDechiffrerSurPlace(std::span(zone).first(tailleChiffre), vu));
      EXPECT_TRUE(vu.data() >= zone.data() && vu.data() + vu.size() <= zone.data() + zone.size());
      EXPECT_TRUE(std::ranges::equal(vu, clair));

      // Too little room: nothing written.
      if (tailleChiffre > taille) {
        TBytes etroite(clair);
        size_t inutile = 0;
        EXPECT_FALSE(c.Chiffreur->ChiffrerSurPlace(etroite, taille, inutile));
        EXPECT_EQ(etroite, clair);
      }
      // Damaged (a tag that does not match, a length CBC cannot give): refused, no view.
      TBytes altere = chiffre;
      if (altere.empty()) continue;
      if (c.Deterministe)
        altere.pop_back();
      else
        altere.back() ^= 0x80;
      std::span<uint8_t> rien{altere};
      EXPECT_FALSE(c.Chiffreur->EssayerDechiffrerSurPlace(altere, rien));
      EXPECT_TRUE(rien.empty());
    }
}

TEST(Chiffreur, RandomCiphersDiffer) {
  const TBytes clair{1};
  EXPECT_NE(ChiffreurAESAleatoire()->Chiffrer(clair), ChiffreurAESAleatoire()->Chiffrer(clair));
  EXPECT_EQ(OctetsAleatoires(0).size(), 0u);
  EXPECT_EQ(OctetsAleatoires(33).size(), 33u);
}

}  // namespace
