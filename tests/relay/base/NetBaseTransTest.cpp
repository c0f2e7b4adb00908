/*
 * Checks how nested transactions on a database open, end and hand over their commands. The fixture
 * subscribes to transaction events and installs a recording writer as controller, so each test can
 * compare both the order of the events and the batches that come out. Level 0 is the outermost
 * transaction. Commands gather in the levels and reach the writer only when level 0 commits, while
 * rollbacks must also undo changes made directly in the tables.
 */
#include "relay/base/NetBaseTrans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteurEssai.h"
#include "tests/Support/Support.h"
#include "tests/relay/base/EssaiNetBase.h"
#include "tests/relay/base/NetBaseEssai.h"

namespace {

// Keeps the batches it is given.
class TEcrivainEssai : public TImplemente<TObjetInterfacable, IEcrivainDirectCommandesModifications> {
 public:
  KZ_CLASSE(TEcrivainEssai, TObjetInterfacable)
  TEcrivainEssai() : TImplemente(true) {}
  // Joins the commands of one call into a single string and stores one entry per call, so a lone
  // "AB" means that both commands arrived together.
  void EcrireCommandes(std::span<const TypeCommandeSerialisee> ACommandes) override {
    std::string lot;
    for (const TypeCommandeSerialisee& commande : ACommandes)
      lot.append(commande.Flux.begin(), commande.Flux.end());
    Lots.push_back(lot);
  }
  std::vector<std::string> Lots;
};

// The members declared below are built before the constructor body runs, so Base and Ecrivain are
// ready when it subscribes and installs the writer. The destructor unsubscribes while Base still
// exists.
struct TTransactions : TEssaiNetBase {
  TTransactions() {
    Base->GetEvenements().GetInvocateur<TEvenementTransaction>()->Ajouter(
        TEvenementTransaction(this, &TTransactions::Recevoir));
    // The controller has to be assigned before it is activated; without both steps a commit would
    // have no writer to record.
    Base->AffecterControleur(IPtr<IEcrivainDirectCommandesModifications>(Ecrivain.get()), nullptr);
    Base->ActiverControleur(true);
  }
  ~TTransactions() override {
    Base->GetEvenements().GetInvocateur<TEvenementTransaction>()->Retirer(
        TEvenementTransaction(this, &TTransactions::Recevoir));
  }
  void Recevoir(ITransactionBase& ATransaction, TypeEvenementTransaction AEvenement) {
    // Indexed by the value of the event, so the order of these names must follow that of the
    // enumeration.
    static const char* const kNoms[] = {"debut", "commit", "rollback"};
    Evenements.push_back(std::string(kNoms[int(AEvenement)]) + " " +
                         std::to_string(ATransaction.Niveau()));
  }
  // DemarrerTransaction fills its first argument; this wrapper returns it, so that a test can
  // write the start of a level on one line.
  IPtr<ITransactionBase> Demarrer(bool ASimulation = false) {
    IPtr<ITransactionBase> transaction;
    Base->DemarrerTransaction(transaction, ASimulation);
    return transaction;
  }
  static void Ajouter(const IPtr<ITransactionBase>& ATransaction, const std::string& AOctets) {
    const TypeCommandeSerialisee commande{TBytes(AOctets.begin(), AOctets.end()), {}};
    Supports<ITransactionNetBase>(ATransaction)->AjouterCommandes({&commande, 1});
  }
  // Writes to the table itself and not through the transaction, which is how the rollback test
  // shows that table changes are undone too.
  void AjouterParent(const char16_t* ANom) {
    Xi->Parent->AjouterArticle(TypeParentEssai{Xi->Parent->IdentSuivant(), ANom});
  }

  // Xi and Personnalisation come before Base because Base is created from both; being destroyed in
  // reverse order, they also outlive it.
  TPossede<TBaseXiEssai> Xi = CreerBaseXiEssai();
  IPtr<TPersonnalisationEssai> Personnalisation = CreerReference<TPersonnalisationEssai>();
  TPossede<TNetBaseTrans> Base = CreerNetBase<TNetBaseTrans>(
      0u, Xi.get(), 0u, IPtr<IPersonnalisationNetBase>(Personnalisation.get()),
      InformationApplicationEssai());
  IPtr<TEcrivainEssai> Ecrivain = CreerReference<TEcrivainEssai>();
  std::vector<std::string> Evenements;
};

// A sits at level 0 and B at level 1. Committing the child moves B up without writing anything, C
// vanishes with its rollback, and the outer commit delivers "AB" in one batch. The third start is
// again level 1, the first child having closed.
TEST_F(TTransactions, ChildCommitsMoveUpAndOnlyTheOutermostHandsThemOn) {
  auto exterieure = Demarrer();
  Ajouter(exterieure, "A");
  auto enfant = Demarrer();
  Ajouter(enfant, "B");
  enfant->Commit();
  EXPECT_TRUE(Ecrivain->Lots.empty());
  auto annulee = Demarrer();
  Ajouter(annulee, "C");
  annulee->Rollback();
  exterieure->Commit();
  EXPECT_EQ(Ecrivain->Lots, std::vector<std::string>{"AB"});
  EXPECT_EQ(Evenements, (std::vector<std::string>{"debut 0", "debut 1", "commit 1", "debut 1",
                                                  "rollback 1", "commit 0"}));
  EXPECT_FALSE(Base->TransactionEnCours());
}

// Anne is added before any transaction and must survive; Bruno is added inside the outer one and
// goes with its rollback, leaving one article.
TEST_F(TTransactions, RollbacksUndoTheTablesAndSimulationsNest) {
  AjouterParent(u"Anne");
  auto exterieure = Demarrer();
  AjouterParent(u"Bruno");
  auto simulation = Demarrer(true);
  // Started without the simulation flag, yet it counts as simulated because it opens inside a
  // simulation. The two cases differ in that rolling back this inner level stays in the
  // simulation, whereas rolling back the outer one leaves it.
  auto sousSimulation = Demarrer();
  EXPECT_EQ(static_cast<TNetTransaction*>(simulation.get())->CasSimulation(),
            TypeCasSimuRollback::cRollBackSortieSimu);
  EXPECT_EQ(static_cast<TNetTransaction*>(sousSimulation.get())->CasSimulation(),
            TypeCasSimuRollback::cRollbackRestantSimu);
  EXPECT_TRUE(Base->ModificationsSimulees());
  EXPECT_TRUE(Xi->BaseTrans() && Xi->BaseTrans()->ModificationsSimulees());
  EXPECT_TRUE(Xi->Publisher().NotificationsSuspendues()) << "a simulation tells nobody";
  sousSimulation->Rollback();
  simulation->Rollback();
  EXPECT_FALSE(Base->ModificationsSimulees());
  exterieure->Rollback();
  EXPECT_EQ(Xi->Parent->NombreArticles(), 1);
}

// Committing the outer level while an inner one is open throws and turns into a rollback of both,
// innermost first. Command A is dropped although its own level asked to commit.
TEST_F(TTransactions, AForgottenInnerLevelIsRolledBackWithTheOuterOne) {
  auto exterieure = Demarrer();
  Ajouter(exterieure, "A");
  auto oubliee = Demarrer();
  EXPECT_RAISES_MESSAGE(exterieure->Commit(), Exception, kMessageOubliFinTransaction);
  EXPECT_FALSE(Base->TransactionEnCours());
  EXPECT_TRUE(Ecrivain->Lots.empty());
  EXPECT_EQ(Evenements, (std::vector<std::string>{"debut 0", "debut 1", "rollback 1",
                                                  "rollback 0"}));
}

// Rolling back over an open inner level throws as well, and the endpoint attached to the base
// passes one trace to its subscribers.
TEST_F(TTransactions, TheForgottenLevelIsTracedToTheEndpointsSubscribers) {
  auto interlocuteur = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 1});
  auto abonne = CreerReference<InterlocuteursEssai::TAbonneInterlocuteurEssai>();
  interlocuteur->GetAbonnes()->Ajouter(IPtr<IInterface>(abonne->CommeInterface()));
  Base->AffecterInterlocuteur(IPtr<IInterlocuteur>(interlocuteur.get()));
  auto exterieure = Demarrer();
  auto oubliee = Demarrer();
  EXPECT_THROW(exterieure->Rollback(), Exception);
  ASSERT_EQ(abonne->Evenements.size(), 1u);
  // rfind with position 0 tests for a prefix, so whatever follows "0x" is left out of the
  // comparison.
  EXPECT_EQ(abonne->Evenements[0].rfind("oubli de fermeture de commit ou rollback transaction 0x", 0),
            0u);
  // The base lets go of the endpoint before the endpoint is emptied and closed, so it never holds
  // a closed one.
  Base->AffecterInterlocuteur(nullptr);
  interlocuteur->GetAbonnes()->Vider();
  interlocuteur->Fermer();
}

// An endpoint created with EstImage makes the base a remote one. A normal start is refused with an
// exception, while a simulation, which is rolled back, is still allowed.
TEST_F(TTransactions, ARemoteBaseRefusesAllButSimulations) {
  auto image = CreerReference<TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = 1, .EstImage = true});
  Base->AffecterInterlocuteur(IPtr<IInterlocuteur>(image.get()));
  EXPECT_RAISES_MESSAGE(Demarrer(), Exception, kMessageTransactionBaseDistante);
  auto simulation = Demarrer(true);
  simulation->Rollback();
  Base->AffecterInterlocuteur(nullptr);
  image->Fermer();
}

// Neither transaction is ended by the test: Flush does it, from the inside out, and leaves no
// transaction open.
TEST_F(TTransactions, FlushRollsBackEveryOpenLevel) {
  auto exterieure = Demarrer();
  auto enfant = Demarrer();
  Base->Flush();
  EXPECT_FALSE(Base->TransactionEnCours());
  EXPECT_EQ(Evenements, (std::vector<std::string>{"debut 0", "debut 1", "rollback 1",
                                                  "rollback 0"}));
}

struct TOperationsNotees {
  void Recevoir(TypeOperationXi& AOperation) { Codes.push_back(AOperation.Code); }
  std::vector<int> Codes;
};

TEST_F(TTransactions, TheTransactionalTableAnnouncesOperationsAndRefusesCommandsUnderATransaction) {
  // A second base over the same Xi, since this test needs the Parents table of TNetBaseTransEssai.
  auto base = CreerNetBase<TNetBaseTransEssai>(
      0u, Xi.get(), 0u, IPtr<IPersonnalisationNetBase>(Personnalisation.get()),
      InformationApplicationEssai());
  base->NouvelleBase(nullptr, true);
  TOperationsNotees notees;
  const TypeCallbackNotificationXi rappel(&notees, &TOperationsNotees::Recevoir);
  // Subscribed only once the new base is ready, so the codes noted are those of the three
  // operations below.
  Xi->Publisher().Abonner(rappel, Xi->Parent);
  TypeParentEssai parent{0, u"Anne"};
  const uint32_t numero = base->Parents->CreerArticle(&parent);
  parent.Nom = u"Anne-Marie";
  base->Parents->ModifierArticle(numero, &parent);
  base->Parents->SupprimerArticles({&numero, 1});
  // Creating, modifying and deleting one article gives six announcements, two for each operation.
  EXPECT_EQ(notees.Codes, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  Xi->Publisher().Desabonner(rappel, Xi->Parent);

  IPtr<ITransactionBase> transaction;
  base->DemarrerTransaction(transaction, false);
  // A null command is enough here: the refusal comes from the open transaction, before the command
  // is used.
  EXPECT_RAISES_MESSAGE(base->Parents->ExecuterCommande(nullptr),
                        EExceptionTraitementCommandeSousTransaction,
                        kMessageCommandeSousTransaction);
  // The refusal does not end the transaction, so it still has to be closed here.
  transaction->Commit();
}

}  // namespace
