#include "CommunProduits/ServicesServeur/XiIPPosteConnecte.h"

#include <gtest/gtest.h>

#include <vector>

#include "CommunProduits/Objets/Modele/Possede.h"

namespace {

TypeIPPosteConnecte Poste(TBytes AIP, StringView AMachine, bool ABlackListe, uint32_t ASuspensions,
                          int64_t ATick) {
  return {std::move(AIP), String(AMachine), ABlackListe, ASuspensions, 0, ATick};
}

const TBytes kV4{10, 0, 0, 9};
const TBytes kV4Avant{10, 0, 0, 1};
const TBytes kV6{0x20, 1, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

TEST(XiIPPosteConnecte, QuatreVuesEtIPv4AvantIPv6) {
  const auto table = CreerPossede<TXiIPPosteConnecte>();
  // Equal first keys everywhere: the address decides, IPv4 first, then the machine.
  const uint32_t v6 = table->AjouterArticle(Poste(kV6, u"poste-a", true, 2, 500));
  const uint32_t v4b = table->AjouterArticle(Poste(kV4, u"poste-b", true, 2, 500));
  const uint32_t v4a = table->AjouterArticle(Poste(kV4, u"poste-a", true, 2, 500));
  const uint32_t avant = table->AjouterArticle(Poste(kV4Avant, u"poste-z", false, 9, 100));
  const std::vector<uint32_t> egaux{v4a, v4b, v6};
  for (uint8_t tri = 1; tri <= 4; ++tri) {
    ASSERT_NE(table->GetVueTriee(tri), nullptr);
    const std::vector<uint32_t> numeros = table->GetVueTriee(tri)->TousLesNumeros();
    ASSERT_EQ(numeros.size(), 4u) << int(tri);
    std::vector<uint32_t> sansAutre;
    for (uint32_t n : numeros)
      if (n != avant) sansAutre.push_back(n);
    EXPECT_EQ(sansAutre, egaux) << int(tri);
  }
  // By last event (100 < 500), by address (10.0.0.1 first), by blacklisting (false first);
  // by suspensions 9 > 2.
  EXPECT_EQ(table->GetVueTriee(1)->TousLesNumeros().front(), avant);
  EXPECT_EQ(table->GetVueTriee(2)->TousLesNumeros().front(), avant);
  EXPECT_EQ(table->GetVueTriee(3)->TousLesNumeros().front(), avant);
  EXPECT_EQ(table->GetVueTriee(4)->TousLesNumeros().back(), avant);
  EXPECT_EQ(table->GetVueTriee(0), nullptr);
  EXPECT_EQ(table->GetVueTriee(5), nullptr);
  TypeIPPosteConnecte lu;
  ASSERT_TRUE(table->LireArticle(v6, lu));
  EXPECT_EQ(lu.IP, kV6);
  EXPECT_EQ(lu.IdentifiantMachine, u"poste-a");
}

TEST(XiIPPosteConnecte, ComparateursEtProfondeur) {
  const TypeIPPosteConnecte a = Poste(kV4, u"poste-a", false, 1, 100);
  const TypeIPPosteConnecte memeAdresse = Poste(kV4, u"poste-a", true, 7, 900);
  EXPECT_EQ(ComparerParAdresse(a, memeAdresse, 0), 0);
  const TypeIPPosteConnecte autreMachine = Poste(kV4, u"poste-b", false, 1, 100);
  EXPECT_LT(ComparerParAdresse(a, autreMachine, 0), 0);
  EXPECT_EQ(ComparerParAdresse(a, autreMachine, 1), 0);
  const TypeIPPosteConnecte autreIP = Poste(kV6, u"poste-a", false, 1, 100);
  for (auto comparer :
       {ComparerParDernierEvenement, ComparerParBlackListe, ComparerParSuspensions}) {
    EXPECT_EQ(comparer(a, autreIP, 1), 0);
    EXPECT_LT(comparer(a, autreIP, 2), 0);
    EXPECT_GT(comparer(autreIP, a, 3), 0);
    EXPECT_EQ(comparer(a, autreMachine, 2), 0);
    EXPECT_LT(comparer(a, autreMachine, 0), 0);
  }
  EXPECT_LT(ComparerParBlackListe(a, memeAdresse, 1), 0);
  EXPECT_LT(ComparerParSuspensions(a, memeAdresse, 1), 0);
  EXPECT_LT(ComparerParDernierEvenement(a, memeAdresse, 1), 0);
}

TEST(XiIPPosteConnecte, UnSeulArticleParAdresseEtMachine) {
  const auto table = CreerPossede<TXiIPPosteConnecte>();
  table->AjouterArticle(Poste(kV4, u"poste-a", false, 0, 1));
  table->AjouterArticle(Poste(kV4, u"poste-a", true, 3, 2));
  EXPECT_EQ(table->GetVueTriee(2)->Nombre(), 1);
}

// The blacklist's uses: lookups, the oldest entry, the suspended ones, the whole list.
class XiIPPosteConnecteBlackListage : public testing::Test {
 protected:
  static TypeIPPosteConnecte Entree(const TBytes& AIp, StringView AMachine, int64_t ATick,
                                    bool ASuspendue = false) {
    return Poste(AIp, AMachine, ASuspendue, 0, ATick);
  }
  static std::vector<uint32_t> Numeros(std::initializer_list<uint32_t> A) { return A; }
  TPossede<TXiIPPosteConnecte> Table = CreerPossede<TXiIPPosteConnecte>();
};

}  // namespace

TEST_F(XiIPPosteConnecteBlackListage, AddressAndMachineEntriesAreDistinctAndMachinesKeepTheirCase) {
  const uint32_t adresse = Table->AjouterArticle(Entree(kV4Avant, u"", 5));
  const uint32_t machine = Table->AjouterArticle(Entree(kV4Avant, u"PC1 / alice", 5));
  const uint32_t majuscules = Table->AjouterArticle(Entree(kV4Avant, u"PC1 / ALICE", 5));
  EXPECT_NE(adresse, 0u);
  EXPECT_NE(machine, 0u);
  EXPECT_NE(majuscules, 0u) << "machines differing in case only are distinct";
  EXPECT_EQ(Table->AjouterArticle(Entree(kV4Avant, u"PC1 / alice", 9)), 0u)
      << "the main key is unique";
  EXPECT_EQ(Table->Chercher(kV4Avant, u""), adresse);
  EXPECT_EQ(Table->Chercher(kV4Avant, u"PC1 / alice"), machine);
  EXPECT_EQ(Table->Chercher(kV6, u""), 0u);
  EXPECT_THROW(Table->LireOuErreur(999), EExceptionArticleInexistant);
}

TEST_F(XiIPPosteConnecteBlackListage, OrdersFollowEveryChange) {
  EXPECT_EQ(Table->PlusAncien(), 0u);
  const uint32_t v6 = Table->AjouterArticle(Entree(kV6, u"", 100));
  const uint32_t grand = Table->AjouterArticle(Entree(kV4, u"", 100));
  const uint32_t machine = Table->AjouterArticle(Entree(kV4Avant, u"B", 100));
  const uint32_t adresse = Table->AjouterArticle(Entree(kV4Avant, u"", 300));
  // Equal ticks: the smaller address first (every IPv4 before IPv6), then the machine.
  EXPECT_EQ(Table->NumerosParAge(), Numeros({machine, grand, v6, adresse}));
  EXPECT_EQ(Table->PlusAncien(), machine);
  EXPECT_TRUE(Table->NumerosSuspendus().empty());

  Table->ModifierArticle(machine, Entree(kV4Avant, u"B", 400, true));
  Table->ModifierArticle(v6, Entree(kV6, u"", 50, true));
  EXPECT_EQ(Table->PlusAncien(), v6);
  EXPECT_EQ(Table->NumerosSuspendus(), Numeros({machine, v6}));
  Table->SupprimerArticle(v6);
  EXPECT_EQ(Table->NumerosSuspendus(), Numeros({machine}));
  EXPECT_EQ(Table->PlusAncien(), grand);

  const TArrayIPsPosteConnecte liste = Table->Lister();
  ASSERT_EQ(liste.size(), 3u);
  EXPECT_EQ(liste[0], Entree(kV4Avant, u"", 300));
  EXPECT_EQ(liste[1], Entree(kV4Avant, u"B", 400, true));
  EXPECT_EQ(liste[2].IP, kV4);
}
