#include "CommunProduits/Objets/Conteneurs/CollectionTransactionnelle.h"

#include <random>
#include <vector>

#include "CommunProduits/Objets/Conteneurs/EnsembleTransactionnel.h"
#include "tests/Support/Support.h"

namespace {

std::vector<uint32_t> Contenu(const TCollection_Transactionnelle_Cardinal& ACollection) {
  std::vector<uint32_t> valeurs;
  for (int32_t i = 0; i < ACollection.Count(); ++i) valeurs.push_back(ACollection.Item(i));
  return valeurs;
}

TEST(CollectionTransactionnelle, RollbackUndoesNewestFirst) {
  TCollection_Transactionnelle_Cardinal c;
  c.AjouterFin(10);
  c.AjouterFin(20);
  c.DemarrerTransaction();
  c.Insert(0, 1);
  c.Insert(1, 2);
  c.Delete(0);
  c.Deplacer(0, 2);
  c.Remplacer(1, 99);
  EXPECT_EQ(Contenu(c), (std::vector<uint32_t>{10, 99, 2}));
  c.Annuler();
  EXPECT_EQ(Contenu(c), (std::vector<uint32_t>{10, 20}));
  EXPECT_FALSE(c.EnTransaction());
}

TEST(CollectionTransactionnelle, EmptyingKeepsOneFullBackupPerLevel) {
  TCollection_Transactionnelle_Cardinal c;
  for (uint32_t v : {1, 2, 3}) c.AjouterFin(v);
  c.DemarrerTransaction();
  c.Vider();
  EXPECT_EQ(c.Journal()->NbBackups(), 1);
  c.AjouterFin(7);
  c.AjouterFin(8);
  c.Vider();  // the second emptying frees the storage at once
  EXPECT_EQ(c.Journal()->NbBackups(), 1);
  c.AjouterFin(9);
  c.Annuler();
  EXPECT_EQ(Contenu(c), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(CollectionTransactionnelle, NestedCommitJoinsTheEnclosingLevel) {
  TCollection_Transactionnelle_Cardinal c;
  c.AjouterFin(1);
  c.DemarrerTransaction();
  c.AjouterFin(2);
  c.DemarrerTransaction();
  c.AjouterFin(3);
  c.Valider();
  EXPECT_TRUE(c.EnTransaction());
  c.Annuler();
  EXPECT_EQ(Contenu(c), (std::vector<uint32_t>{1}));
}

TEST(CollectionTransactionnelle, InnerBackupIsReleasedWhenTheOuterLevelHasOne) {
  TCollection_Transactionnelle_Cardinal c;
  c.AjouterFin(1);
  c.DemarrerTransaction();
  c.Vider();
  c.AjouterFin(2);
  c.DemarrerTransaction();
  c.Vider();
  EXPECT_EQ(c.Journal()->NbBackups(), 2);
  c.Valider();
  EXPECT_EQ(c.Journal()->NbBackups(), 1);
  c.Annuler();
  EXPECT_EQ(Contenu(c), (std::vector<uint32_t>{1}));
}

TEST(CollectionTransactionnelle, InnerBackupMovesOutWhenTheOuterLevelHasNone) {
  TCollection_Transactionnelle_Cardinal c;
  c.AjouterFin(1);
  c.DemarrerTransaction();
  c.AjouterFin(2);
  c.DemarrerTransaction();
  c.Vider();
  c.AjouterFin(3);
  c.Valider();
  EXPECT_EQ(c.Journal()->NbBackups(), 1);
  c.AjouterFin(4);  // not recorded: the level holds a full backup now
  c.Annuler();
  EXPECT_EQ(Contenu(c), (std::vector<uint32_t>{1}));
}

TEST(CollectionTransactionnelle, OutermostCommitDropsTheJournal) {
  TCollection_Transactionnelle_Cardinal c;
  c.DemarrerTransaction();
  c.AjouterFin(5);
  c.Valider();
  EXPECT_FALSE(c.EnTransaction());
  c.DemarrerTransaction();
  EXPECT_EQ(c.Journal()->NbTrans(), 1);
  c.AjouterFin(6);
  c.Annuler();
  EXPECT_EQ(Contenu(c), (std::vector<uint32_t>{5}));
}

TEST(EnsembleTransactionnel, AddAndRemoveReportWhetherSomethingChanged) {
  TEnsemble_Transactionnel e;
  EXPECT_FALSE(e.Retirer(3));
  EXPECT_TRUE(e.Ajouter(0x80000000u));
  EXPECT_TRUE(e.Ajouter(3));
  EXPECT_TRUE(e.Ajouter(1));
  e.DemarrerTransaction();
  EXPECT_FALSE(e.Ajouter(3));
  EXPECT_FALSE(e.Retirer(2));
  EXPECT_EQ(e.Journal()->Tete(), nullptr);
  EXPECT_TRUE(e.Retirer(1));
  e.Annuler();
  EXPECT_EQ(Contenu(e), (std::vector<uint32_t>{1, 3, 0x80000000u}));
  int32_t position;
  EXPECT_FALSE(e.Rechercher(2, position));
  EXPECT_EQ(position, 1);
}

// Random changes under random nested levels, each rollback compared with the snapshot taken when
// its level began.
TEST(CollectionTransactionnelle, RandomNestedLevelsRollBackToTheirSnapshots) {
  std::mt19937 alea(42);
  for (int tour = 0; tour < 20; ++tour) {
    TCollection_Transactionnelle_Cardinal c;
    std::vector<uint32_t> modele;
    std::vector<std::vector<uint32_t>> instantanes;
    for (int pas = 0; pas < 400; ++pas) {
      const int32_t n = static_cast<int32_t>(modele.size());
      switch (alea() % 10) {
        case 0:
          c.DemarrerTransaction();
          instantanes.push_back(modele);
          break;
        case 1:
          if (!instantanes.empty()) {
            c.Valider();
            instantanes.pop_back();
          }
          break;
        case 2:
          if (!instantanes.empty()) {
            c.Annuler();
            modele = instantanes.back();
            instantanes.pop_back();
          }
          break;
        case 3:
          if (alea() % 4 == 0) {
            c.Vider();
            modele.clear();
          }
          break;
        case 4:
          if (n > 0) {
            const int32_t p = static_cast<int32_t>(alea() % n);
            EXPECT_EQ(c.Delete(p), modele[p]);
            modele.erase(modele.begin() + p);
          }
          break;
        case 5:
          if (n > 1) {
            const int32_t de = static_cast<int32_t>(alea() % n);
            const int32_t vers = static_cast<int32_t>(alea() % n);
            c.Deplacer(de, vers);
            const uint32_t v = modele[de];
            modele.erase(modele.begin() + de);
            modele.insert(modele.begin() + vers, v);
          }
          break;
        case 6:
          if (n > 0) {
            const int32_t p = static_cast<int32_t>(alea() % n);
            c.Remplacer(p, pas);
            modele[p] = pas;
          }
          break;
        default: {
          const int32_t p = c.Capacite() == 0 ? 0 : static_cast<int32_t>(alea() % (n + 1));
          c.Insert(p, pas);
          modele.insert(modele.begin() + p, pas);
        }
      }
      ASSERT_EQ(Contenu(c), modele) << "tour " << tour << ", pas " << pas;
    }
    while (!instantanes.empty()) {
      c.Annuler();
      ASSERT_EQ(Contenu(c), instantanes.back());
      instantanes.pop_back();
    }
  }
}

}  // namespace
