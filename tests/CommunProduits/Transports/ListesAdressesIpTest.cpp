#include "CommunProduits/Transports/ListesAdressesIp.h"

#include <gtest/gtest.h>

#include <bitset>
#include <random>

#include "tests/Support/Support.h"

namespace {

TypePlageIp PlageTexte(StringView ADebut, StringView AFin) {
  return {TexteEnAdresseIp(ADebut), TexteEnAdresseIp(AFin)};
}

// Every block in address order, each starting right after the previous one ends, from the first
// IPv4 address to the last IPv6 one: the blocks cover the whole space exactly once.
void VerifierPartition(std::vector<TypeBlocIp> ABlocs) {
  std::sort(ABlocs.begin(), ABlocs.end(), [](const TypeBlocIp& a, const TypeBlocIp& b) {
    return ComparerAdressesIp(a.Plage.Debut, b.Plage.Debut) < 0;
  });
  TBytes attendue(4, 0);
  for (const TypeBlocIp& bloc : ABlocs) {
    ASSERT_EQ(bloc.Plage.Debut, attendue) << EnUtf8(BlocIpEnTexte(bloc, fiCompresse));
    if (!IncrementerAdresseIp(bloc.Plage.Fin, attendue))
      attendue = bloc.Plage.Fin.size() == 4 ? TBytes(16, 0) : TBytes();
  }
  EXPECT_TRUE(attendue.empty());
}

// A small space of 64 IPv4 then 64 IPv6 addresses, with the index of each.
constexpr size_t kTailleEspace = 128;

TBytes AdresseEspace(size_t AIndice) {
  TBytes octets(AIndice < 64 ? 4 : 16, 0);
  octets[0] = AIndice < 64 ? 10 : 0x20;
  octets.back() = static_cast<uint8_t>(AIndice % 64);
  return octets;
}

}  // namespace

TEST(ListesAdressesIp, PrivateAndLoopbackTables) {
  const struct {
    const char16_t* Adresse;
    bool Privee;
    bool Bouclage;
  } cas[] = {
      {u"172.31.255.255", true, false},
      {u"172.32.0.0", false, false},
      {u"fd00::1", true, false},
      {u"fe80::1", false, false},
      {u"127.255.255.254", false, true},
      {u"::1", false, true},
      {u"::2", false, false},
      {u"192.168.1.1", true, false},
      {u"9.255.255.255", false, false},
  };
  for (const auto& c : cas) {
    const TBytes adresse = TexteEnAdresseIp(c.Adresse);
    EXPECT_EQ(EstAdresseIpPrivee(adresse), c.Privee) << EnUtf8(c.Adresse);
    EXPECT_EQ(EstAdresseIpBouclage(adresse), c.Bouclage) << EnUtf8(c.Adresse);
  }
}

TEST(ListesAdressesIp, AddJoinsAndRemoveSplits) {
  std::vector<TypePlageIp> plages = {PlageTexte(u"10.0.0.0", u"10.0.0.4"),
                                     PlageTexte(u"10.0.0.10", u"10.0.0.20")};
  AjouterPlageIp(plages, PlageTexte(u"10.0.0.5", u"10.0.0.9"));
  EXPECT_EQ(plages, std::vector<TypePlageIp>{PlageTexte(u"10.0.0.0", u"10.0.0.20")});
  RetirerPlageIp(plages, PlageTexte(u"10.0.0.5", u"10.0.0.9"));
  EXPECT_EQ(plages, (std::vector<TypePlageIp>{PlageTexte(u"10.0.0.0", u"10.0.0.4"),
                                              PlageTexte(u"10.0.0.10", u"10.0.0.20")}));
  // The last IPv4 address and the first IPv6 one do not touch.
  AjouterPlageIp(plages, PlageTexte(u"::", u"::5"));
  AjouterPlageIp(plages, PlageTexte(u"10.0.0.21", u"255.255.255.255"));
  EXPECT_EQ(plages.size(), 3u);
}

TEST(ListesAdressesIp, ComplementOfWholeFamilies) {
  TypeBlocIp tout4, tout6;
  ASSERT_TRUE(EssayerTexteEnBlocIp(u"0.0.0.0/0", tout4));
  ASSERT_TRUE(EssayerTexteEnBlocIp(u"::/0", tout6));
  EXPECT_EQ(ComplementBlocsIp({tout4}), std::vector<TypeBlocIp>{tout6});
  EXPECT_TRUE(ComplementBlocsIp({tout4, tout6}).empty());
  EXPECT_EQ(ComplementBlocsIp({}), (std::vector<TypeBlocIp>{tout4, tout6}));
}

TEST(ListesAdressesIp, TextToBlock) {
  TypeBlocIp bloc;
  for (StringView faux : {u"10.0.0.1", u"10.0.0.1/33", u"10.0.0.1/-1", u"host/8", u"/8",
                          u"10.0.0.1/", u"10.0.0.1/8/8", u"::1/129", u"10.0.0.1/ 8", u"::/00000"})
    EXPECT_FALSE(EssayerTexteEnBlocIp(faux, bloc)) << EnUtf8(faux);
  ASSERT_TRUE(EssayerTexteEnBlocIp(u"10.1.2.3/8", bloc));
  EXPECT_EQ(bloc.Plage, PlageTexte(u"10.0.0.0", u"10.255.255.255"));
  EXPECT_EQ(bloc.NombreBits, 8);
  ASSERT_TRUE(EssayerTexteEnBlocIp(u"fe80::1/128", bloc));
  EXPECT_EQ(bloc.Plage.Debut, bloc.Plage.Fin);
}

TEST(ListesAdressesIp, SearchHonoursTheLastPosition) {
  const std::vector<TypeBlocIp> blocs = ComplementBlocsIp({});
  EXPECT_EQ(ChercherBlocIp(blocs, 1, TexteEnAdresseIp(u"::1")), 1);
  EXPECT_EQ(ChercherBlocIp(blocs, 0, TexteEnAdresseIp(u"::1")), -1);
  EXPECT_FALSE(EstDansBlocsIp({}, -1, TexteEnAdresseIp(u"1.2.3.4")));
}

// Random additions and removals on a small space of both families against a set of addresses.
TEST(ListesAdressesIp, RandomOperationsMatchAnOracle) {
  std::mt19937 alea(47);
  for (int serie = 0; serie < 40; ++serie) {
    std::vector<TypePlageIp> plages;
    std::bitset<kTailleEspace> oracle;
    for (int operation = 0; operation < 12; ++operation) {
      const size_t famille = alea() % 2 * 64;
      size_t a = famille + alea() % 64, b = famille + alea() % 64;
      if (a > b) std::swap(a, b);
      const bool ajout = alea() % 3 != 0;
      const TypePlageIp plage{AdresseEspace(a), AdresseEspace(b)};
      if (ajout)
        AjouterPlageIp(plages, plage);
      else
        RetirerPlageIp(plages, plage);
      for (size_t i = a; i <= b; ++i) oracle[i] = ajout;

      for (size_t i = 1; i < plages.size(); ++i) {
        TBytes apres;
        ASSERT_TRUE(IncrementerAdresseIp(plages[i - 1].Fin, apres));
        ASSERT_LT(ComparerAdressesIp(apres, plages[i].Debut), 0) << "sorted, apart";
      }
      const std::vector<TypeBlocIp> blocs = PlagesEnBlocsIp(plages);
      const std::vector<TypeBlocIp> complement = ComplementBlocsIp(blocs);
      for (size_t i = 0; i < kTailleEspace; ++i) {
        const TBytes adresse = AdresseEspace(i);
        ASSERT_EQ(EstDansBlocsIp(blocs, static_cast<int32_t>(blocs.size()) - 1, adresse),
                  oracle[i]);
      }
      std::vector<TypeBlocIp> tous = blocs;
      tous.insert(tous.end(), complement.begin(), complement.end());
      VerifierPartition(tous);
      ASSERT_EQ(BlocsEnPlagesIp(blocs), plages);
    }
  }
}
