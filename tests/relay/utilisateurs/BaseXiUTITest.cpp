/*
 * Checks how the user database is put together, then how its state follows transactions. The first
 * test fixes the order of the tables, the tables listed for each kind, and the tables that the
 * query objects refer to. The second applies random insertions, nested transactions and resets
 * both to the base and to a plain TModeleBase, and compares the two after each step. The last
 * shows that the single-server number follows a rollback only when GestionMonoServeur is set.
 */
#include "relay/utilisateurs/BaseXiUTI.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/Support/Support.h"
#include "tests/relay/utilisateurs/BaseUTIEssai.h"

namespace {

class BaseXiUTI : public TEssaiBaseUTI {};

TEST_F(BaseXiUTI, TablesQueriesAndKindsInTheirOrder) {
  EXPECT_EQ(Base->Nom(), u"Base Xi UTI");
  // These are the values given by the fixture, 2 and true. The second one must also have reached
  // the groups table, which the Option check below verifies.
  EXPECT_EQ(Base->PremiereOption, 2);
  EXPECT_TRUE(Base->SecondeOption);
  EXPECT_TRUE(Base->GroupeUtilisateurs->Option());
  std::vector<std::string> tables;
  for (int32_t i = 0; i < Base->NombreTables(); ++i)
    tables.push_back(EnUtf8(Base->Tables(i)->ClassName()));
  // Compared with its order, so adding, removing or moving a table fails here. The names run
  // alphabetically up to TXiVilleBU, then comes TXiUtilisateur, then a second alphabetical run.
  EXPECT_EQ(tables, (std::vector<std::string>{"TXiCompteExpediteur",
                                              "TXiFamilleBU",
                                              "TXiGroupeUtilisateurs",
                                              "TXiModeleServeurDonnees",
                                              "TXiNotificationApplicative",
                                              "TXiPaysBU",
                                              "TXiPolitiqueSecurite",
                                              "TXiRegionBU",
                                              "TXiServeurDonnees",
                                              "TXiServeurSecondaire",
                                              "TXiSousFamilleBU",
                                              "TXiUtilisateurServeurDonnees",
                                              "TXiVilleBU",
                                              "TXiUtilisateur",
                                              "TXiAffectationUtilisateur",
                                              "TXiCibleNotificationApplicative",
                                              "TXiContexteNotificationApplicative",
                                              "TXiIdSourceIdentifiant",
                                              "TXiInformationsExpediteur",
                                              "TXiModeleAffectationUtilisateur",
                                              "TXiRelationFamilleBU",
                                              "TXiSourceConnexionConnue"}));
  EXPECT_EQ(Base->TableDeClasse<TXiUtilisateur>(), Base->Utilisateur);
  // The order counts here too, and the same table may serve several kinds: Utilisateur appears in
  // all three lists.
  EXPECT_EQ(Base->AssocGenres().Tables(TypeInfoDe<TypeGenreUtilisateur>()),
            (std::vector<TXiClientServeur_*>{Base->Utilisateur, Base->UtilisateurServeurDonnees}));
  EXPECT_EQ(Base->AssocGenres().Tables(TypeInfoDe<TypeGenreFamilleBU>()),
            (std::vector<TXiClientServeur_*>{Base->Utilisateur, Base->GroupeUtilisateurs}));
  EXPECT_EQ(Base->AssocGenres().Tables(TypeInfoDe<TypeGenreContexteNotifApp>()),
            (std::vector<TXiClientServeur_*>{Base->Utilisateur}));
  // Compares pointers: the query objects must use the base's own tables, not others of the same
  // class.
  EXPECT_EQ(Base->RequetesUtilisateur->Affectations(), Base->AffectationUtilisateur);
  EXPECT_EQ(Base->RequetesVisuFamilleBU->Relations(), Base->RelationFamilleBU);
  EXPECT_EQ(Base->RequetesVisuServeurSecondaire->ServeursSecondaires(), Base->ServeurSecondaire);
  EXPECT_EQ(Base->RequetesVisuUtilisateur->IdSources(), Base->IdSourceIdentifiant);
}

// What the model follows: the counts, the single-server number, the supervisor and the protected
// users, through nested commits and rollbacks of the whole base.
struct TModeleBase {
  int32_t Serveurs = 0;
  int32_t Utilisateurs = 0;
  uint32_t MonoServeur = 0;
  uint32_t Superviseur = 0;
  std::set<uint32_t> Proteges;
  // Compares every field, the set included, so one assertion per step covers the whole state. A
  // field added to the model is compared too, but Observer must also fill it.
  bool operator==(const TModeleBase&) const = default;
};

// Rebuilds the model from what the base answers. Protection is asked only for the numbers of rows
// that are present.
TModeleBase Observer(TBaseXiUTI& ABase) {
  TModeleBase modele{ABase.ServeurDonnees->NombreArticles(),
                     ABase.Utilisateur->NombreArticles(),
                     ABase.ServeurDonnees->NumeroServeurMonoServeur,
                     ABase.Utilisateur->Superviseur(),
                     {}};
  for (uint32_t numero : ABase.Utilisateur->GetNumerosArticles())
    if (ABase.Utilisateur->EstProtege(numero)) modele.Proteges.insert(numero);
  return modele;
}

TEST_F(BaseXiUTI, NestedTransactionsRollBackTheSingleServerAndTheProtectedSupervisor) {
  // Needed for a rollback to restore NumeroServeurMonoServeur. The last test shows the number
  // staying in place without it.
  Base->ServeurDonnees->GestionMonoServeur = true;
  // A fixed seed gives the same sequence at each run, so the step printed by SCOPED_TRACE is
  // enough to find a failure again.
  std::mt19937 aleatoire(44);
  TModeleBase modele;
  // Moves in step with transactions: the element at a given index is the model as it was when the
  // transaction at that index began.
  std::vector<TModeleBase> pile;
  std::vector<TypeTransactionBaseXi> transactions;
  int32_t nom = 0;
  for (int32_t pas = 0; pas < 400; ++pas) {
    SCOPED_TRACE(pas);
    switch (aleatoire() % 8) {
      case 0: {
        // The counter is not wound back by a rollback or a reset, so a name is never used twice
        // and an insertion cannot be refused as a duplicate.
        const String n = u"s" + DepuisLatin1(std::to_string(++nom));
        const uint32_t numero = AjouterUTI(Base->ServeurDonnees, [&](TypeServeurDonnees& s) {
          s.GUID = n;
          s.NomSysteme = n;
        });
        ASSERT_NE(numero, 0u);
        ++modele.Serveurs;
        if (aleatoire() % 2)
          modele.MonoServeur = Base->ServeurDonnees->NumeroServeurMonoServeur = numero;
        break;
      }
      case 1: {
        const String n = u"u" + DepuisLatin1(std::to_string(++nom));
        const uint32_t numero = AjouterUTI(Base->Utilisateur, [&](TypeUtilisateur& u) {
          u.Nom = n;
          AffecterLogin(u.SecretAuthentification, TypeLoginOffusque::Create(n));
        });
        ASSERT_NE(numero, 0u);
        ++modele.Utilisateurs;
        if (aleatoire() % 2) {
          Base->Utilisateur->SetSuperviseur(numero);
          Base->Utilisateur->ProtegerUtilisateur(numero);
          modele.Superviseur = numero;
          // The previous supervisor is not removed from the set: changing the supervisor leaves
          // earlier protections in place.
          modele.Proteges.insert(numero);
        }
        break;
      }
      case 2:
      case 3:
        // The transaction is put in its place in the vector first and started there, so that it is
        // the stored object that is later committed or rolled back.
        transactions.emplace_back();
        TSetupBaseXi::DemarrerTransaction(transactions.back(), *Base);
        pile.push_back(modele);
        break;
      case 4:
        if (transactions.empty()) break;
        transactions.back().Valider();
        transactions.pop_back();
        // A commit keeps the current model and drops only its snapshot. If a server is added in an
        // inner transaction that is committed, rolling back the outer one still returns to the
        // count before both.
        pile.pop_back();
        break;
      case 5:
      case 6:
        if (transactions.empty()) break;
        transactions.back().Annuler();
        transactions.pop_back();
        modele = pile.back();
        pile.pop_back();
        break;
      case 7:
        // Emptying happens only outside transactions, and then one time in four. The second draw
        // is skipped while a transaction is open.
        if (!transactions.empty() || aleatoire() % 4) break;
        Base->ViderTables();
        // Emptying the tables must also clear the single-server number, the supervisor and the
        // protections, not just the rows.
        modele = {};
        break;
    }
    ASSERT_EQ(Observer(*Base), modele);
  }
  // Closes what the random steps left open, innermost first, which is the order in which the
  // snapshots were stacked.
  while (!transactions.empty()) {
    transactions.back().Annuler();
    transactions.pop_back();
    modele = pile.back();
    pile.pop_back();
  }
  EXPECT_EQ(Observer(*Base), modele);
}

TEST_F(BaseXiUTI, WithoutSingleServerManagementARollbackLeavesTheNumberAsItIs) {
  TypeTransactionBaseXi transaction;
  TSetupBaseXi::DemarrerTransaction(transaction, *Base);
  // GestionMonoServeur is not set here, so the number is a plain value that the rollback does not
  // touch: 3 remains.
  Base->ServeurDonnees->NumeroServeurMonoServeur = 3;
  transaction.Annuler();
  EXPECT_EQ(Base->ServeurDonnees->NumeroServeurMonoServeur, 3u);
}

}  // namespace
