#include "relay/securite/TableIPPosteConnecte.h"

#include <gtest/gtest.h>

namespace {

const TBytes kV4{10, 0, 0, 1};
const TBytes kV4Grand{10, 0, 0, 2};
const TBytes kV6{0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

TypeIPPosteConnecte Entree(const TBytes& AIp, StringView AMachine, int64_t ATick,
                           bool ASuspendue = false) {
  return {.IP = AIp,
          .IdentifiantMachine = String(AMachine),
          .EnBlackListe = ASuspendue,
          .TickcountDernierEvenement = ATick};
}

class TableIPPosteConnecte : public testing::Test {
 protected:
  std::vector<uint32_t> Numeros(std::initializer_list<uint32_t> A) { return A; }
  TPossede<TXiIPPosteConnecte> Table = CreerPossede<TXiIPPosteConnecte>();
};

}  // namespace

TEST_F(TableIPPosteConnecte, AddressAndMachineEntriesAreDistinctAndMachinesKeepTheirCase) {
  const uint32_t adresse = Table->AjouterArticle(Entree(kV4, u"", 5));
  const uint32_t machine = Table->AjouterArticle(Entree(kV4, u"PC1 / alice", 5));
  const uint32_t majuscules = Table->AjouterArticle(Entree(kV4, u"PC1 / ALICE", 5));
  EXPECT_NE(adresse, 0u);
  EXPECT_NE(machine, 0u);
  EXPECT_NE(majuscules, 0u) << "machines differing in case only are distinct";
  EXPECT_EQ(Table->AjouterArticle(Entree(kV4, u"PC1 / alice", 9)), 0u) << "the main key is unique";
  EXPECT_EQ(Table->Chercher(kV4, u""), adresse);
  EXPECT_EQ(Table->Chercher(kV4, u"PC1 / alice"), machine);
  EXPECT_EQ(Table->Chercher(kV6, u""), 0u);
  EXPECT_THROW(Table->LireOuErreur(999), EExceptionArticleInexistant);
}

TEST_F(TableIPPosteConnecte, OrdersFollowEveryChange) {
  EXPECT_EQ(Table->PlusAncien(), 0u);
  const uint32_t v6 = Table->AjouterArticle(Entree(kV6, u"", 100));
  const uint32_t grand = Table->AjouterArticle(Entree(kV4Grand, u"", 100));
  const uint32_t machine = Table->AjouterArticle(Entree(kV4, u"B", 100));
  const uint32_t adresse = Table->AjouterArticle(Entree(kV4, u"", 300));
  // Equal ticks: the smaller address first (every IPv4 before IPv6), then the machine.
  EXPECT_EQ(Table->NumerosParAge(), Numeros({machine, grand, v6, adresse}));
  EXPECT_EQ(Table->PlusAncien(), machine);
  EXPECT_TRUE(Table->NumerosSuspendus().empty());

  Table->ModifierArticle(machine, Entree(kV4, u"B", 400, true));
  Table->ModifierArticle(v6, Entree(kV6, u"", 50, true));
  EXPECT_EQ(Table->PlusAncien(), v6);
  EXPECT_EQ(Table->NumerosSuspendus(), Numeros({machine, v6}));
  Table->SupprimerArticle(v6);
  EXPECT_EQ(Table->NumerosSuspendus(), Numeros({machine}));
  EXPECT_EQ(Table->PlusAncien(), grand);

  const TArrayIPsPosteConnecte liste = Table->Lister();
  ASSERT_EQ(liste.size(), 3u);
  EXPECT_EQ(liste[0], Entree(kV4, u"", 300));
  EXPECT_EQ(liste[1], Entree(kV4, u"B", 400, true));
  EXPECT_EQ(liste[2].IP, kV4Grand);
}

TEST(TableBlackListageCSEvenement, NamesDifferingInCaseNameTheSameEvent) {
  TPossede<TXiBlackListageCSEvenement> table = CreerPossede<TXiBlackListageCSEvenement>();
  table->Declarer({u"Connexion", false, true, 5, 0});
  table->Declarer({u"CONNEXION", true, true, 7, 2});
  EXPECT_EQ(table->NombreArticles(), 1);
  TypeBlackListageCSEvenement evenement;
  ASSERT_NE(table->Chercher(u"connexion", evenement), 0u);
  EXPECT_EQ(evenement.Malus, 7u);
  EXPECT_TRUE(evenement.Machine);
  EXPECT_EQ(table->Chercher(u"", evenement), 0u);
}
