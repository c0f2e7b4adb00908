/*
 * Checks the table that gives each pair of connecting kind and server kind its bit in a 32-bit
 * mask of forbidden connections. BitAttendu restates the table independently, and two tests
 * compare it with Bit, EstInterdit and SetInterdit over the pairs of kGenres. The last test
 * repeats a few pairs with literal values, so that an error made in BitAttendu as well would still
 * be caught for them.
 */
#include "CommunProduits/Securite/Droits/ParametreInterdictionApplication.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A kind outside the enumeration, as a peer may send one.
const auto kHorsEnumeration = static_cast<TypeParametreSecuriteClientServeur>(200);

// Nine named kinds and one unknown kind, which makes 100 pairs. A new kind must be added here to
// be tested.
const std::vector<TypeParametreSecuriteClientServeur> kGenres = {
    ParametreSecurite_AdresseControlee,         ParametreSecurite_AdressePrivilegiee,
    ParametreSecurite_AdresseInterdite,         ParametreSecurite_AdresseServeur,
    ParametreSecurite_AdresseServeurHttp,       ParametreSecurite_AdresseVevezo,
    ParametreSecurite_AdresseServiceWeb,        ParametreSecurite_AdresseClient,
    ParametreSecurite_AdresseClientEchangeData, kHorsEnumeration};

// The bit of a pair, written from the table: the server kinds without a row of their own (server,
// the three kinds of controlled addresses, a client, an unknown kind) share the first row.
uint32_t BitAttendu(TypeParametreSecuriteClientServeur AConnectant,
                    TypeParametreSecuriteClientServeur AServeur) {
  struct TCase {
    TypeParametreSecuriteClientServeur Connectant, Serveur;
    uint32_t Bit;
  };
  // Only a connecting client has a bit for these four server kinds.
  static const std::vector<TCase> kCases = {
      {ParametreSecurite_AdresseClient, ParametreSecurite_AdresseServeurHttp, 0x10},
      {ParametreSecurite_AdresseClient, ParametreSecurite_AdresseVevezo, 0x20},
      {ParametreSecurite_AdresseClient, ParametreSecurite_AdresseServiceWeb, 0x40},
      {ParametreSecurite_AdresseClient, ParametreSecurite_AdresseClientEchangeData, 0x100},
  };
  // These pairs must be looked up first, since the switch below answers 0 for the same server
  // kinds. Client to Vevezo gives 0x20 here, whereas ServeurHttp to Vevezo finds no row and goes
  // on to that 0.
  for (const TCase& c : kCases)
    if (c.Connectant == AConnectant && c.Serveur == AServeur) return c.Bit;
  // For these server kinds the first row does not apply: a pair that is not in kCases has no bit
  // and cannot be forbidden.
  switch (AServeur) {
    case ParametreSecurite_AdresseServeurHttp:
    case ParametreSecurite_AdresseVevezo:
    case ParametreSecurite_AdresseServiceWeb:
    case ParametreSecurite_AdresseClientEchangeData:
      return 0;
    default:
      break;
  }
  // The shared first row, where only the connecting kind matters. Client gives 0x8 whether the
  // server kind is AdresseServeur, AdresseInterdite or the unknown 200.
  switch (AConnectant) {
    case ParametreSecurite_AdresseServeurHttp:
      return 0x1;
    case ParametreSecurite_AdresseVevezo:
      return 0x2;
    case ParametreSecurite_AdresseServiceWeb:
      return 0x4;
    case ParametreSecurite_AdresseClient:
      return 0x8;
    case ParametreSecurite_AdresseClientEchangeData:
      return 0x80;
    default:
      // A connecting kind without a bit, such as AdresseServeur or the unknown kind, ends here.
      return 0;
  }
}

TEST(ParametreInterdictionApplication, EachPairReadsItsOwnBitOfTheTableAndNoOther) {
  for (TypeParametreSecuriteClientServeur connectant : kGenres)
    for (TypeParametreSecuriteClientServeur serveur : kGenres) {
      const uint32_t attendu = BitAttendu(connectant, serveur);
      EXPECT_EQ(TypeParametreInterdictionApplication::Bit(connectant, serveur), attendu)
          << int(connectant) << " vers " << int(serveur);
      // Tries 32 masks holding a single bit each, so a pair must react to its own bit and ignore
      // the other 31. When attendu is 0 no mask equals it, and the pair must be allowed under all
      // of them.
      for (int rang = 0; rang < 32; ++rang) {
        const TypeParametreInterdictionApplication masque{1u << rang};
        EXPECT_EQ(masque.EstInterdit(connectant, serveur), attendu == 1u << rang)
            << int(connectant) << " vers " << int(serveur) << ", bit " << rang;
      }
    }
}

TEST(ParametreInterdictionApplication, SetInterditChangesOnlyThePairsBit) {
  for (TypeParametreSecuriteClientServeur connectant : kGenres)
    for (TypeParametreSecuriteClientServeur serveur : kGenres) {
      const uint32_t bit = BitAttendu(connectant, serveur);
      // Starting from an empty mask shows that no other bit gets set, and starting from a full one
      // that no other bit gets cleared. For a pair without a bit both masks must stay as they
      // were, since ~0 is the full mask.
      TypeParametreInterdictionApplication vide;
      vide.SetInterdit(connectant, serveur, true);
      EXPECT_EQ(vide.FValeur, bit) << int(connectant) << " vers " << int(serveur);
      TypeParametreInterdictionApplication plein{0xFFFFFFFF};
      plein.SetInterdit(connectant, serveur, false);
      EXPECT_EQ(plein.FValeur, ~bit) << int(connectant) << " vers " << int(serveur);
    }
}

TEST(ParametreInterdictionApplication, DocumentedPairs) {
  const TypeParametreInterdictionApplication tout{0xFFFFFFFF};
  EXPECT_EQ(TypeParametreInterdictionApplication::Bit(ParametreSecurite_AdresseClient,
                                                      ParametreSecurite_AdresseVevezo),
            0x20u);
  EXPECT_EQ(TypeParametreInterdictionApplication::Bit(ParametreSecurite_AdresseClient,
                                                      ParametreSecurite_AdresseServeur),
            0x8u);
  EXPECT_EQ(TypeParametreInterdictionApplication::Bit(ParametreSecurite_AdresseVevezo,
                                                      ParametreSecurite_AdresseServeur),
            0x2u);
  EXPECT_EQ(TypeParametreInterdictionApplication::Bit(ParametreSecurite_AdresseClientEchangeData,
                                                      ParametreSecurite_AdresseServeur),
            0x80u);
  EXPECT_EQ(TypeParametreInterdictionApplication::Bit(ParametreSecurite_AdresseClient,
                                                      ParametreSecurite_AdresseClientEchangeData),
            0x100u);
  EXPECT_TRUE(tout.EstInterdit(ParametreSecurite_AdresseClient, ParametreSecurite_AdresseVevezo));
  // Vevezo to ServeurHttp has no bit, so forbidding it changes nothing. The starting value has bit
  // 0x2 clear: if the pair wrongly used the first row, the result would be 0x1236.
  TypeParametreInterdictionApplication parametre{0x1234};
  parametre.SetInterdit(ParametreSecurite_AdresseVevezo, ParametreSecurite_AdresseServeurHttp,
                        true);
  EXPECT_EQ(parametre.FValeur, 0x1234u);
}

}  // namespace
