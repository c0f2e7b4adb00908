#include "CommunProduits/Transports/AdresseIp.h"

#include <gtest/gtest.h>

#include <bitset>
#include <map>
#include <random>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "tests/Support/Support.h"

namespace {

TBytes V4(uint32_t AValeur) {
  return {static_cast<uint8_t>(AValeur >> 24), static_cast<uint8_t>(AValeur >> 16),
          static_cast<uint8_t>(AValeur >> 8), static_cast<uint8_t>(AValeur)};
}

uint32_t EnEntier(const TBytes& AOctets) {
  return (uint32_t{AOctets[0]} << 24) | (AOctets[1] << 16) | (AOctets[2] << 8) | AOctets[3];
}

TypeBlocIp Bloc(StringView AAdresse, int32_t ABits) {
  TypeBlocIp bloc;
  bloc.InitDepuisSuffixe(TexteEnAdresseIp(AAdresse), ABits);
  return bloc;
}

std::vector<String> Textes(const std::vector<TypeBlocIp>& ABlocs) {
  std::vector<String> textes;
  for (const TypeBlocIp& b : ABlocs) textes.push_back(BlocIpEnTexte(b, fiCompresse));
  return textes;
}

}  // namespace

TEST(AdresseIpEnTexte, FormatsOfIPv6) {
  const TBytes octets = {0x20, 0x01, 0x0d, 0xb8, 0,    0,    0,    0,
                         0,    0x08, 0x08, 0,    0x20, 0x0c, 0x41, 0x7a};
  EXPECT_EQ(AdresseIpEnTexte(octets, fiCompresse), u"2001:db8::8:800:200c:417a");
  EXPECT_EQ(AdresseIpEnTexte(octets, fiCourt), u"2001:db8:0:0:8:800:200c:417a");
  EXPECT_EQ(AdresseIpEnTexte(octets, fiComplet), u"2001:0db8:0000:0000:0008:0800:200c:417a");
}

TEST(AdresseIpEnTexte, CompressionTakesTheLongestRunOfTwoGroupsOrMore) {
  const struct {
    const char16_t* Lu;
    const char16_t* Compresse;
  } cas[] = {
      {u"1:0:0:1:0:0:0:1", u"1:0:0:1::1"},
      {u"1:0:1:0:1:0:1:0", u"1:0:1:0:1:0:1:0"},
      {u"1:0:0:2:0:0:3:4", u"1::2:0:0:3:4"},
      {u"0:0:0:0:0:0:0:0", u"::"},
      {u"0:0:0:0:0:0:0:1", u"::1"},
      {u"fe80:0:0:0:0:0:0:0", u"fe80::"},
      {u"FFFF:0:0:0:0:0:0:FFFF", u"ffff::ffff"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(AdresseIpEnTexte(TexteEnAdresseIp(c.Lu), fiCompresse), c.Compresse) << EnUtf8(c.Lu);
}

TEST(AdresseIpEnTexte, WrongLengthRaisesAndNoBytesGiveNoText) {
  EXPECT_EQ(AdresseIpEnTexte({}, fiCompresse), u"");
  EXPECT_EQ(AdresseIpEnTexte(V4(0xC0A8010A), fiCompresse), u"192.168.1.10");
  EXPECT_RAISES_MESSAGE(AdresseIpEnTexte({1, 2, 3}, fiCompresse), Exception,
                        u"Adresse IP invalide.");
  EXPECT_RAISES_MESSAGE(VerifierTailleIPv6(V4(1)), Exception, u"Adresse IP invalide.");
}

TEST(EssayerTexteEnAdresseIp, TableOfAcceptedAndRefusedTexts) {
  const struct {
    const char16_t* Texte;
    bool Lu;
    const char16_t* Relu;  // AdresseIpEnTexte of the result, compressed
  } cas[] = {
      {u"", true, u""},
      {u"192.168.1.10", true, u"192.168.1.10"},
      {u"010.001.000.005", true, u"10.1.0.5"},
      {u"0000000000255.0.0.0", true, u"255.0.0.0"},
      {u"::", true, u"::"},
      {u"::1", true, u"::1"},
      {u"fe80::", true, u"fe80::"},
      {u"2001:DB8::8:800:200C:417A", true, u"2001:db8::8:800:200c:417a"},
      {u"1:2:3:4:5:6:7:8", true, u"1:2:3:4:5:6:7:8"},
      {u"1::8", true, u"1::8"},
      {u"192.168.1.256", false, nullptr},
      {u"192.168.1", false, nullptr},
      {u"192.168.1.1.1", false, nullptr},
      {u"192.168..1", false, nullptr},
      {u"+1.2.3.4", false, nullptr},
      {u" 1.2.3.4", false, nullptr},
      {u"0x1.2.3.4", false, nullptr},
      {u"1:2:3:4:5:6::8", false, nullptr},
      {u"1:2:3:4:5:6:7::", false, nullptr},
      {u"::ffff:1.2.3.4", false, nullptr},
      {u"fe80::1%3", false, nullptr},
      {u"1:::2", false, nullptr},
      {u"1::2::3", false, nullptr},
      {u":1:2:3:4:5:6:7", false, nullptr},
      {u"1:2:3:4:5:6:7:8:", false, nullptr},
      {u"12345::", false, nullptr},
      {u"g::", false, nullptr},
      {u"1:2:3:4:5:6:7", false, nullptr},
  };
  for (const auto& c : cas) {
    TBytes octets{9};
    ASSERT_EQ(EssayerTexteEnAdresseIp(c.Texte, octets), c.Lu) << EnUtf8(c.Texte);
    if (c.Lu) {
      EXPECT_EQ(AdresseIpEnTexte(octets, fiCompresse), c.Relu) << EnUtf8(c.Texte);
    }
  }
}

TEST(TexteEnAdresseIp, UnreadableTextRaisesConvertErrorWithTheText) {
  EXPECT_RAISES_MESSAGE(TexteEnAdresseIp(u"192.168.1.256"), EConvertError,
                        u"\"192.168.1.256\" n'est pas une adresse IP valide.");
}

TEST(IncrementerAdresseIp, CarriesAndReportsWrapping) {
  TBytes r;
  EXPECT_TRUE(IncrementerAdresseIp(V4(0x0A0000FF), r));
  EXPECT_EQ(r, V4(0x0A000100));
  EXPECT_FALSE(IncrementerAdresseIp(V4(0xFFFFFFFF), r));
  EXPECT_TRUE(DecrementerAdresseIp(V4(0x0A000100), r));
  EXPECT_EQ(r, V4(0x0A0000FF));
  EXPECT_FALSE(DecrementerAdresseIp(V4(0), r));
  EXPECT_FALSE(IncrementerAdresseIp({}, r));
  EXPECT_FALSE(DecrementerAdresseIp({}, r));
}

TEST(NombreBitsMasque, PositionOfTheLastSetBit) {
  EXPECT_EQ(NombreBitsMasque(V4(0xFFFFFF00)), 24);
  EXPECT_EQ(NombreBitsMasque(V4(0xFFFFFFFF)), 32);
  EXPECT_EQ(NombreBitsMasque(V4(0)), 0);
  EXPECT_EQ(NombreBitsMasque(V4(0xFF00FF00)), 24);
  EXPECT_EQ(NombreBitsMasque(V4(0x80000000)), 1);
}

TEST(TypeBlocIp, InitDepuisSuffixeMasksTheHostBits) {
  const TypeBlocIp bloc = Bloc(u"192.168.1.77", 26);
  EXPECT_EQ(bloc.Plage.Debut, TexteEnAdresseIp(u"192.168.1.64"));
  EXPECT_EQ(bloc.Plage.Fin, TexteEnAdresseIp(u"192.168.1.127"));
  EXPECT_EQ(Bloc(u"10.1.2.3", 0).Plage, (TypePlageIp{V4(0), V4(0xFFFFFFFF)}));
  EXPECT_EQ(Bloc(u"10.1.2.3", 32).Plage, (TypePlageIp{V4(0x0A010203), V4(0x0A010203)}));
  EXPECT_EQ(BlocIpEnTexte(Bloc(u"2001:db8::1", 32), fiCompresse), u"2001:db8::/32");
}

TEST(TypeBlocIp, SuffixOutOfBoundsRaisesWithTheBounds) {
  EXPECT_RAISES_MESSAGE(
      Bloc(u"192.168.1.77", 33), Exception,
      u"Le suffixe /33 est hors bornes, sa valeur doit être comprise entre 0 et 32.");
  EXPECT_RAISES_MESSAGE(
      Bloc(u"::1", -1), Exception,
      u"Le suffixe /-1 est hors bornes, sa valeur doit être comprise entre 0 et 128.");
}

TEST(TypeBlocIp, ContientComparesThePrefixOnly) {
  const TypeBlocIp bloc = Bloc(u"192.168.1.64", 26);
  EXPECT_TRUE(bloc.Contient(TexteEnAdresseIp(u"192.168.1.64")));
  EXPECT_TRUE(bloc.Contient(TexteEnAdresseIp(u"192.168.1.127")));
  EXPECT_LT(bloc.ComparerAdresse(TexteEnAdresseIp(u"192.168.1.63")), 0);
  EXPECT_GT(bloc.ComparerAdresse(TexteEnAdresseIp(u"192.168.1.128")), 0);
  EXPECT_LT(bloc.ComparerAdresse(TexteEnAdresseIp(u"192.167.255.255")), 0);
  EXPECT_FALSE(bloc.Contient(TexteEnAdresseIp(u"::ffff:c0a8:140")));
}

TEST(TypePlageIp, EssayerFusionnerAbsorbsOverlappingAndTouchingRanges) {
  TypePlageIp p{V4(10), V4(20)};
  EXPECT_TRUE(p.EssayerFusionner({V4(12), V4(15)}));
  EXPECT_EQ(p.Fin, V4(20));
  EXPECT_TRUE(p.EssayerFusionner({V4(21), V4(30)}));
  EXPECT_EQ(p.Fin, V4(30));
  EXPECT_FALSE(p.EssayerFusionner({V4(32), V4(40)}));
  EXPECT_FALSE(p.EssayerFusionner({TexteEnAdresseIp(u"::1"), TexteEnAdresseIp(u"::2")}));
  TypePlageIp tout{V4(0), V4(0xFFFFFFFF)};
  EXPECT_TRUE(tout.EssayerFusionner({V4(5), V4(0xFFFFFFFF)}));
}

TEST(PlageEnBlocsIp, ExampleRanges) {
  EXPECT_EQ(Textes(PlageEnBlocsIp({V4(0x0A000001), V4(0x0A000006)})),
            (std::vector<String>{u"10.0.0.1/32", u"10.0.0.2/31", u"10.0.0.4/31", u"10.0.0.6/32"}));
  EXPECT_EQ(Textes(PlageEnBlocsIp({V4(0x0A000000), V4(0x0A0002FF)})),
            (std::vector<String>{u"10.0.0.0/23", u"10.0.2.0/24"}));
  EXPECT_EQ(Textes(PlageEnBlocsIp({V4(0), V4(0xFFFFFFFF)})), (std::vector<String>{u"0.0.0.0/0"}));
  EXPECT_EQ(Textes(PlageEnBlocsIp({V4(7), V4(7)})), (std::vector<String>{u"0.0.0.7/32"}));
  EXPECT_EQ(Textes(PlageEnBlocsIp({TexteEnAdresseIp(u"::"), TexteEnAdresseIp(u"::2")})),
            (std::vector<String>{u"::/127", u"::2/128"}));
}

TEST(PlageEnBlocsIp, ReversedOrMixedRangeRaises) {
  EXPECT_RAISES_MESSAGE(PlageEnBlocsIp({V4(0x0A000006), V4(0x0A000001)}), Exception,
                        u"Plage d'adresses IP vide.");
  EXPECT_RAISES_MESSAGE(PlageEnBlocsIp({V4(1), TexteEnAdresseIp(u"::1")}), Exception,
                        u"Adresse IP invalide.");
}

// Greedy cut: the largest aligned block that starts at the current address and stays in range.
size_t NombreBlocsOracle(uint64_t ADebut, uint64_t AFin) {
  size_t n = 0;
  while (ADebut <= AFin) {
    uint64_t taille = 1;
    while (ADebut % (taille * 2) == 0 && ADebut + taille * 2 - 1 <= AFin && taille < (1ull << 32))
      taille *= 2;
    ADebut += taille;
    ++n;
  }
  return n;
}

TEST(PlageEnBlocsIp, BlocksAreSortedAlignedExactAndFewestAgainstAnOracle) {
  std::mt19937 alea(1234);
  for (int essai = 0; essai < 2000; ++essai) {
    const uint32_t base = essai % 2 ? 0x0A000000 : (alea() & 0xFFFFF000);
    const uint32_t debut = base + alea() % 1024;
    const uint32_t fin = debut + alea() % (essai % 3 ? 1024 : 0x7FFFF);
    const std::vector<TypeBlocIp> blocs = PlageEnBlocsIp({V4(debut), V4(fin)});
    uint64_t attendu = debut;
    for (const TypeBlocIp& b : blocs) {
      const uint64_t d = EnEntier(b.Plage.Debut), f = EnEntier(b.Plage.Fin);
      const uint64_t taille = 1ull << (32 - b.NombreBits);
      ASSERT_EQ(d, attendu) << "chevauchement ou trou";
      ASSERT_EQ(d % taille, 0u) << "bloc non aligné";
      ASSERT_EQ(f, d + taille - 1);
      attendu = f + 1;
    }
    ASSERT_EQ(attendu, uint64_t{fin} + 1);
    ASSERT_LE(blocs.size(), NombreBlocsOracle(debut, fin));
  }
}

TEST(FusionnerBlocsIp, ExampleMerges) {
  std::vector<int32_t> origines;
  auto fusion = FusionnerBlocsIpAvecArbitre({Bloc(u"10.0.0.0", 24)}, {Bloc(u"10.0.1.0", 24)},
                                            nullptr, origines);
  EXPECT_EQ(Textes(fusion), (std::vector<String>{u"10.0.0.0/23"}));
  EXPECT_EQ(origines, (std::vector<int32_t>{0}));

  EXPECT_EQ(Textes(FusionnerBlocsIp({Bloc(u"10.0.0.0", 24)}, {Bloc(u"10.0.2.0", 24)})),
            (std::vector<String>{u"10.0.0.0/24", u"10.0.2.0/24"}));

  // An equal block of B is placed before A's, so the fused run takes B's origin.
  fusion = FusionnerBlocsIpAvecArbitre({Bloc(u"10.0.0.0", 24)}, {Bloc(u"10.0.0.0", 24)}, nullptr,
                                       origines);
  EXPECT_EQ(Textes(fusion), (std::vector<String>{u"10.0.0.0/24"}));
  EXPECT_EQ(origines, (std::vector<int32_t>{-1}));

  EXPECT_TRUE(FusionnerBlocsIp({}, {}).empty());
  EXPECT_EQ(Textes(FusionnerBlocsIp({}, {Bloc(u"::1", 128)})), (std::vector<String>{u"::1/128"}));
}

namespace {

class TArbitreTable : public TImplemente<TObjetInterfacable, IArbitreFusionBlocsIp> {
 public:
  explicit TArbitreTable(uint32_t AGraine) : TImplemente(true), FAlea(AGraine) {}
  // Every pair of origins gets one answer, drawn at random the first time.
  bool PeutFusionner(int32_t AOrigine1, int32_t AOrigine2) override {
    auto [it, nouveau] = FReponses.try_emplace({AOrigine1, AOrigine2}, false);
    if (nouveau) it->second = FRefuserTout ? false : FAlea() % 2 == 0;
    return it->second;
  }
  bool FRefuserTout = false;

 private:
  std::mt19937 FAlea;
  std::map<std::pair<int32_t, int32_t>, bool> FReponses;
};

constexpr uint32_t kBase = 0x0A000000;
using TEnsemble = std::bitset<1024>;

// Disjoint blocks in order, as lists of blocks are kept, within kBase + [0, 1024).
std::vector<TypeBlocIp> ListeAleatoire(std::mt19937& AAlea) {
  std::vector<TypeBlocIp> liste;
  uint32_t position = AAlea() % 64;
  while (position < 1024) {
    const int bits = 22 + AAlea() % 11;
    const uint32_t taille = 1u << (32 - bits);
    position = (position + taille - 1) / taille * taille;
    if (position + taille > 1024) break;
    TypeBlocIp bloc;
    bloc.InitDepuisSuffixe(V4(kBase + position), bits);
    liste.push_back(bloc);
    position += taille + AAlea() % 128;
  }
  return liste;
}

TEnsemble Couverture(const TypeBlocIp& ABloc) {
  TEnsemble ensemble;
  for (uint32_t a = EnEntier(ABloc.Plage.Debut); a <= EnEntier(ABloc.Plage.Fin); ++a)
    ensemble.set(a - kBase);
  return ensemble;
}

TEnsemble Couverture(const std::vector<TypeBlocIp>& ABlocs) {
  TEnsemble ensemble;
  for (const TypeBlocIp& b : ABlocs) ensemble |= Couverture(b);
  return ensemble;
}

}  // namespace

TEST(FusionnerBlocsIp, MergesKeepExactlyTheAddressesOfBothLists) {
  std::mt19937 alea(99);
  for (int essai = 0; essai < 500; ++essai) {
    const auto a = ListeAleatoire(alea), b = ListeAleatoire(alea);
    IPtr<TArbitreTable> arbitre = CreerReference<TArbitreTable>(alea());
    std::vector<int32_t> origines;
    for (IArbitreFusionBlocsIp* avec : {static_cast<IArbitreFusionBlocsIp*>(nullptr),
                                        static_cast<IArbitreFusionBlocsIp*>(arbitre.get())}) {
      const auto fusion = FusionnerBlocsIpAvecArbitre(a, b, avec, origines);
      ASSERT_EQ(origines.size(), fusion.size());
      ASSERT_EQ(Couverture(fusion), Couverture(a) | Couverture(b));
      for (size_t i = 0; i + 1 < fusion.size(); ++i)
        ASSERT_LE(ComparerAdressesIp(fusion[i].Plage.Debut, fusion[i + 1].Plage.Debut), 0);
      for (int32_t o : origines)
        ASSERT_TRUE(o >= 0 ? o < int32_t(a.size()) : -o <= int32_t(b.size()));
    }
  }
}

TEST(FusionnerBlocsIp, WhereTheArbiterRefusesBKeepsTheOverlap) {
  std::mt19937 alea(7);
  for (int essai = 0; essai < 500; ++essai) {
    const auto a = ListeAleatoire(alea), b = ListeAleatoire(alea);
    IPtr<TArbitreTable> arbitre = CreerReference<TArbitreTable>(0);
    arbitre->FRefuserTout = true;
    std::vector<int32_t> origines;
    const auto fusion = FusionnerBlocsIpAvecArbitre(a, b, arbitre.get(), origines);
    const TEnsemble couvertB = Couverture(b);
    TEnsemble couvertDepuisA;
    for (size_t i = 0; i < fusion.size(); ++i)
      if (origines[i] >= 0) couvertDepuisA |= Couverture(fusion[i]);
    ASSERT_TRUE((couvertDepuisA & couvertB).none()) << "un bloc de A garde une adresse de B";
    ASSERT_EQ(Couverture(fusion), Couverture(a) | couvertB);
  }
}
