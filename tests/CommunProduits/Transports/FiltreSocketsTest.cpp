#include "CommunProduits/Transports/FiltreSockets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "CommunProduits/Transports/ListesAdressesIp.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"
#include "tests/Support/Support.h"

namespace {

constexpr int64_t kDebut = 1000000;

TypeBlocIp BlocTexte(StringView ATexte) {
  TypeBlocIp bloc;
  EXPECT_TRUE(EssayerTexteEnBlocIp(ATexte, bloc)) << EnUtf8(ATexte);
  return bloc;
}

TypeAssocAdresseIpTickcount Assoc(StringView ABloc, int64_t ATick) {
  return TypeAssocAdresseIpTickcount::CreerAssocSimple({BlocTexte(ABloc)}, ATick);
}

int64_t Tick(const TypeAssocAdresseIpTickcount& AAssoc, StringView AAdresse) {
  int64_t tick = -1;
  return AAssoc.TryGetTickcount(TexteEnAdresseIp(AAdresse), tick) ? tick : -1;
}

class FiltreSockets : public testing::Test {
 protected:
  bool Accepte(StringView AAdresse) {
    const uint16_t famille = AAdresse.find(u':') == StringView::npos ? kFamilleIPv4 : kFamilleIPv6;
    return FFiltre->AccepterAdresse(TexteEnAdresseSocket(famille, AAdresse));
  }

  THorlogeManuelle FHorloge{kDebut, 0};
  TSubstitutionHorloge FSubstitution{FHorloge};
  IPtr<TFiltreSocketsParAdresseIp> FFiltre = CreerReference<TFiltreSocketsParAdresseIp>();
};

}  // namespace

TEST_F(FiltreSockets, EmptyAssociationKeepsEveryone) {
  EXPECT_TRUE(Accepte(u"10.0.0.1"));
  EXPECT_TRUE(Accepte(u"::1"));
  FFiltre->SetAssoc({});
  EXPECT_TRUE(Accepte(u"10.0.0.1"));
  EXPECT_FALSE(FFiltre->AccepterAdresse(TAdresseSocket{})) << "no family";
}

TEST_F(FiltreSockets, TicksBarUntilTheyPass) {
  TypeAssocAdresseIpTickcount assoc =
      Assoc(u"10.0.0.0/24", TypeAssocAdresseIpTickcount::kTickRefusPermanent) *
      Assoc(u"10.0.1.0/24", 0) * Assoc(u"10.0.2.0/24", kDebut + 10000);
  FFiltre->SetAssoc(assoc);
  assoc = {};  // the filter keeps its own copy
  EXPECT_FALSE(Accepte(u"10.0.0.9"));
  EXPECT_TRUE(Accepte(u"10.0.1.9"));
  EXPECT_FALSE(Accepte(u"10.0.2.9"));
  EXPECT_TRUE(Accepte(u"10.0.3.9"));
  FHorloge.Avancer(9999);
  EXPECT_FALSE(Accepte(u"10.0.2.9"));
  FHorloge.Avancer(1);
  EXPECT_TRUE(Accepte(u"10.0.2.9"));
  FHorloge.Avancer(int64_t{1} << 60);
  EXPECT_FALSE(Accepte(u"10.0.0.9"));
}

TEST_F(FiltreSockets, MappedAddressIsLookedUpAmongIPv6Blocks) {
  FFiltre->SetAssoc(Assoc(u"10.0.0.0/8", TypeAssocAdresseIpTickcount::kTickRefusPermanent));
  EXPECT_TRUE(Accepte(u"::ffff:10.0.0.1"));
  EXPECT_FALSE(Accepte(u"10.0.0.1"));
  FFiltre->SetAssoc(Assoc(u"::ffff:0:0/96", TypeAssocAdresseIpTickcount::kTickRefusPermanent));
  EXPECT_FALSE(Accepte(u"::ffff:10.0.0.1"));
  EXPECT_TRUE(Accepte(u"10.0.0.1"));
}

TEST_F(FiltreSockets, LastOfTwoAssociationsWins) {
  FFiltre->SetAssoc(Assoc(u"10.0.0.0/8", TypeAssocAdresseIpTickcount::kTickRefusPermanent));
  FFiltre->SetAssoc(Assoc(u"192.168.0.0/16", TypeAssocAdresseIpTickcount::kTickRefusPermanent));
  EXPECT_TRUE(Accepte(u"10.0.0.1"));
  EXPECT_FALSE(Accepte(u"192.168.3.4"));
}

TEST(AssocAdresseIpTickcount, RightOperandWinsWhereItOverlaps) {
  constexpr int64_t T = 5000;
  const TypeAssocAdresseIpTickcount assoc = Assoc(u"10.0.0.0/8", T) * Assoc(u"10.1.0.0/16", 0);
  for (StringView adresse : {u"10.0.0.0", u"10.0.255.255", u"10.2.0.0", u"10.255.255.255"})
    EXPECT_EQ(Tick(assoc, adresse), T) << EnUtf8(adresse);
  EXPECT_EQ(Tick(assoc, u"10.1.0.0"), 0);
  EXPECT_EQ(Tick(assoc, u"10.1.255.255"), 0);
  EXPECT_EQ(Tick(assoc, u"11.0.0.0"), -1);
  // The pieces of 10/8 around the hole: 10.0/16, 10.2/15, 10.4/14, 10.8/13, 10.16/12 ... 10.128/9.
  EXPECT_EQ(assoc.GetNombrePaires(), 9u);

  // Equal ticks join back into one block.
  const TypeAssocAdresseIpTickcount joint = assoc * Assoc(u"10.1.0.0/16", T);
  ASSERT_EQ(joint.GetNombrePaires(), 1u);
  EXPECT_EQ(joint.Bloc(0), BlocTexte(u"10.0.0.0/8"));
}

TEST(AssocAdresseIpTickcount, CleaningWaitsForTheNextExpiry) {
  THorlogeManuelle horloge{kDebut, 0};
  TSubstitutionHorloge substitution{horloge};
  const TypeAssocAdresseIpTickcount origine =
      Assoc(u"10.0.0.0/24", kDebut + 10) * Assoc(u"10.0.1.0/24", 0) *
      Assoc(u"10.0.2.0/24", kDebut + 20) *
      Assoc(u"::/0", TypeAssocAdresseIpTickcount::kTickRefusPermanent);
  TypeAssocAdresseIpTickcount assoc = origine;
  int64_t prochain = 0;
  assoc.NettoyerSiNecessaire(prochain);
  EXPECT_EQ(prochain, kDebut + 10);
  EXPECT_EQ(assoc.GetNombrePaires(), 4u);

  horloge.Avancer(15);
  int64_t avant = kDebut + 100;  // a next expiry still ahead: nothing is walked
  assoc.NettoyerSiNecessaire(avant);
  EXPECT_EQ(avant, kDebut + 100);
  EXPECT_EQ(assoc.GetNombrePaires(), 4u);

  assoc.NettoyerSiNecessaire(prochain);
  EXPECT_EQ(prochain, kDebut + 20);
  EXPECT_EQ(Tick(assoc, u"10.0.0.1"), -1);
  EXPECT_EQ(Tick(assoc, u"10.0.1.1"), 0);
  EXPECT_EQ(Tick(assoc, u"10.0.2.1"), kDebut + 20);

  horloge.Avancer(100);
  assoc.NettoyerSiNecessaire(prochain);
  EXPECT_EQ(prochain, TypeAssocAdresseIpTickcount::kTickRefusPermanent);
  ASSERT_EQ(assoc.GetNombrePaires(), 2u);
  EXPECT_EQ(assoc.Tickcount(0), 0);
  EXPECT_EQ(origine.GetNombrePaires(), 4u) << "copies are deep";

  TypeAssocAdresseIpTickcount vide;
  prochain = 0;
  vide.NettoyerSiNecessaire(prochain);
  EXPECT_EQ(prochain, TypeAssocAdresseIpTickcount::kTickRefusPermanent);
}

// One thread hands associations over while another accepts: the hand-over must be race-free
// (ThreadSanitizer) and the accepting side must end on the last association.
TEST_F(FiltreSockets, HandOverWhileAccepting) {
  std::atomic<bool> fini = false;
  std::thread accepteur([&] {
    const TAdresseSocket adresse = TexteEnAdresseSocket(kFamilleIPv4, u"10.0.0.1");
    while (!fini.load()) FFiltre->AccepterAdresse(adresse);
  });
  for (int i = 0; i < 2000; ++i)
    FFiltre->SetAssoc(Assoc(i % 2 ? u"10.0.0.0/8" : u"11.0.0.0/8",
                            TypeAssocAdresseIpTickcount::kTickRefusPermanent));
  fini = true;
  accepteur.join();
  EXPECT_FALSE(Accepte(u"10.0.0.1"));
  EXPECT_TRUE(Accepte(u"11.0.0.1"));
}
