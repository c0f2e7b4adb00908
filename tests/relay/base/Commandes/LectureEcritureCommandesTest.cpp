/*
 * Checks how batches of commands are read and run: at once, or later when something holds them
 * back. Lot writes a batch into bytes and Lire hands it to the shared reader, which runs each
 * command on the target and calls the subscriber before and after the batch. The target notes the
 * values it ran and the subscriber notes its calls, so each test compares two histories. A lock, a
 * replay in progress and a transaction each delay commands in their own way, and an unreadable
 * batch must stop the client.
 */
#include "relay/base/Commandes/LectureEcritureCommandes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "relay/base/Erreurs/ExceptionsNet.h"
#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "relay/base/Fichier/NetDonneeNotification.h"
#include "tests/Support/InfosNetBaseEssai.h"
#include "tests/relay/base/CommandeEssai.h"
#include "tests/relay/base/ConstructeurOctets.h"
#include "tests/relay/base/EssaiNetBase.h"

namespace {

// A notification command, stored under "TN".
class TCommandeNotificationEssai : public TImplemente<TCommandeEssai, ICommandeNotification> {
 public:
  KZ_COMMANDE(TCommandeNotificationEssai, TCommandeEssai)
  using TImplemente::TImplemente;

  static IPtr<IMetaInfo> MetaInfoAlias() {
    return DeclarerAliasCommande(TGUID{"{0B5C6D7E-8F90-4A1B-8C2D-3E4F5A6B7C8D}"}, u"TN");
  }
  // Does nothing: the tests watch the target's list of values to see whether the command ran.
  void Executer(IEnvironnementNotification&) override {}
};

// Keeps the values run on it; while a transaction is open, refuses the value Refusee.
class TNetDonneeTransactionnelle : public TNetDonneeCible {
 public:
  using TNetDonneeCible::TNetDonneeCible;

  // Throws before the base class is reached, so a refused value is not noted as run and can appear
  // later, when it is replayed.
  IPtr<IResultat> ExecuterCommande(IInterface* ACommande) override {
    if (Transaction && dynamic_cast<TCommandeEssai&>(*ACommande).Valeur == Refusee)
      throw EExceptionTraitementCommandeSousTransaction(kMessageCommandeSousTransaction);
    return TNetDonneeCible::ExecuterCommande(ACommande);
  }

  bool Transaction = false;
  int32_t Refusee = 0;
};

// Notes each call as "avant 1", "apres 0"...; may run something at the first "avant".
class TAbonneExecution
    : public TImplemente<TObjetInterfacable, IAbonneExecutionCommandesSurClient> {
 public:
  KZ_CLASSE(TAbonneExecution, TObjetInterfacable)
  TAbonneExecution() : TImplemente(true) {}

  void SurAvantExecutionCommandes(bool AEmetteur) override {
    Appels.push_back("avant " + std::to_string(AEmetteur));
    // Emptied before it is called, so that a batch read by the action cannot start the action
    // again. The call runs on a local copy, which stays alive throughout.
    if (auto action = std::exchange(AuPremierAvant, nullptr)) action();
  }
  void SurApresExecutionCommandes(bool AEmetteur) override {
    Appels.push_back("apres " + std::to_string(AEmetteur));
  }

  std::vector<std::string> Appels;
  std::function<void()> AuPremierAvant;
};

class LectureEcritureCommandes : public TEssaiNetBase {
 protected:
  static void SetUpTestSuite() {
    TEssaiNetBase::SetUpTestSuite();
    // The reader finds a command's class by its stored name, so both classes are registered before
    // any batch is read.
    EnregistrerCommande<TCommandeEssai>();
    EnregistrerCommande<TCommandeNotificationEssai>();
  }
  LectureEcritureCommandes() {
    FContexte->SetObjet(u"Cible", FCible.get());
    FEvenements.GetInvocateur<IAbonneExecutionCommandesSurClient>()->Ajouter(
        IPtr<IInterface>(static_cast<IAbonneExecutionCommandesSurClient*>(FAbonne.get())));
  }

  // A batch of test commands of these values; ANotifications: notification commands.
  TBytes Lot(std::initializer_list<int32_t> AValeurs, bool ANotifications = false) {
    TFluxMemoire flux;
    const auto formateur = TNetDatabaseFormatter::Format().Creer(flux, FInfos.get(), nullptr);
    for (const int32_t valeur : AValeurs) {
      IPtr<TCommandeEssai> commande =
          ANotifications ? IPtr<TCommandeEssai>(
                               CreerReference<TCommandeNotificationEssai>(TCreationVirtuelle{true}))
                         : CreerReference<TCommandeEssai>(TCreationVirtuelle{true});
      commande->SetCible(FCible.get());
      commande->Valeur = valeur;
      EXPECT_EQ(formateur->EcrireCommande(*commande), nullptr);
    }
    return flux.Octets();
  }
  // AEmetteur is true unless a test says otherwise, which is why a batch run at once is noted as
  // "avant 1".
  void Lire(TBytes ALot, bool AEmetteur = true) {
    FLecture.LireCommandes(std::move(ALot), FEvenements, AEmetteur);
  }

  IPtr<TInfosNetBaseEssai> FInfos = CreerReference<TInfosNetBaseEssai>();
  IPtr<TNetDonneeTransactionnelle> FCible =
      CreerReference<TNetDonneeTransactionnelle>(FInfos.get(), u"Cible");
  IPtr<TContexteSerialisation> FContexte = CreerReference<TContexteSerialisation>(nullptr);
  TListeNetFormatterClass FFormats{
      TNetDatabaseFormatter::Format(), {&TNetDatabaseFormatter::Format()}, nullptr};
  // Built from FFormats, FContexte and FInfos, so it must stay declared after the three.
  TLectureEcritureCommandesModifications FLecture{FFormats, FContexte, FInfos.get()};
  TGestionnaireInvocateursMultiples FEvenements{geiPoursuivre};
  IPtr<TAbonneExecution> FAbonne = CreerReference<TAbonneExecution>();
};

TEST_F(LectureEcritureCommandes, ABatchRunsInOrderBetweenItsSubscribersCallsAndCountsFailures) {
  std::vector<int32_t> echecs;
  FLecture.SetSurEchecExecution([&](TCommandeModification& ACommande) {
    echecs.push_back(dynamic_cast<TCommandeEssai&>(ACommande).Valeur);
  });
  // The command of value -1 fails once the target has noted it. The batch still goes on to 2, and
  // the failure is counted once and passed to the callback.
  Lire(Lot({1, -1, 2}));
  EXPECT_EQ(FCible->Executees, (std::vector<int32_t>{1, -1, 2}));
  EXPECT_EQ(FLecture.NombreEchecsExecution(), 1);
  EXPECT_EQ(echecs, (std::vector<int32_t>{-1}));
  EXPECT_EQ(FAbonne->Appels, (std::vector<std::string>{"avant 1", "apres 1"}));
}

TEST_F(LectureEcritureCommandes, ALockedBatchWaitsAndRunsAtUnlockWithoutNotifications) {
  FLecture.VerrouillerMAJ();
  Lire(Lot({1}));
  Lire(Lot({2}, true));
  Lire(Lot({3}));
  EXPECT_TRUE(FCible->Executees.empty());
  FLecture.DeverrouillerMAJ(FEvenements);
  EXPECT_FALSE(FLecture.MajVerrouillee());
  EXPECT_EQ(FCible->Executees, (std::vector<int32_t>{1, 3}));
  // Three pairs for three batches: the one holding a notification still brings its calls although
  // its command 2 is dropped. They carry 0 although Lire passed true, as these batches run late.
  EXPECT_EQ(FAbonne->Appels, (std::vector<std::string>{"avant 0", "apres 0", "avant 0", "apres 0",
                                                       "avant 0", "apres 0"}));
  // With the lock gone, a notification runs again, so the drop concerns batches that waited.
  Lire(Lot({4}, true));
  EXPECT_EQ(FCible->Executees, (std::vector<int32_t>{1, 3, 4}));
}

TEST_F(LectureEcritureCommandes, ABatchArrivingDuringAReplayRunsRightAfterIt) {
  // Reads a second batch from inside the first one's "avant" call. It must wait for 1 and 2 to
  // finish, then run with its own pair of calls, noted with 0 like other delayed batches.
  FAbonne->AuPremierAvant = [this] { Lire(Lot({9})); };
  Lire(Lot({1, 2}));
  EXPECT_EQ(FCible->Executees, (std::vector<int32_t>{1, 2, 9}));
  EXPECT_EQ(FAbonne->Appels,
            (std::vector<std::string>{"avant 1", "apres 1", "avant 0", "apres 0"}));
}

// Held back from the refused command on: nothing runs twice, nothing is lost.
TEST_F(LectureEcritureCommandes, ABatchATransactionRefusesResumesAtTheRefusedCommand) {
  FCible->Transaction = true;
  FCible->Refusee = 7;
  Lire(Lot({6, 7, 8}));
  // 6 has run and 7 was refused, so 7 and 8 are kept together as one waiting batch.
  EXPECT_EQ(FLecture.NombreLotsEnAttente(), 1);
  // A later batch does not queue behind the kept one: 9 runs while 7 is still refused.
  Lire(Lot({9}));
  EXPECT_EQ(FCible->Executees, (std::vector<int32_t>{6, 9}));
  // Has to come before the replay, as the target would otherwise refuse 7 again.
  FCible->Transaction = false;
  FLecture.ExecuterCommandesNonTraiteesCarTransaction(FEvenements);
  EXPECT_EQ(FCible->Executees, (std::vector<int32_t>{6, 9, 7, 8}));
  EXPECT_EQ(FLecture.NombreLotsEnAttente(), 0);
}

TEST_F(LectureEcritureCommandes, AnyOtherFailureStopsTheClientAndKeepsTheKeptBatches) {
  FCible->Transaction = true;
  FCible->Refusee = 7;
  Lire(Lot({7}));
  // Names the target "Autre", while the context knows just "Cible", so the command cannot be read.
  const TBytes illisible =
      TConstructeurOctets()
          .Chaine("CMD")
          .Section(TConstructeurOctets().Chaine("TE").Chaine("Autre").Entier(1).Fin())
          .Fin();
  try {
    Lire(illisible);
    // Reached if no exception came; one of another type would escape the handler and fail the test
    // too.
    FAIL();
  } catch (EExceptionArretClientNecessaire& e) {
    EXPECT_NE(e.GetResultat(), nullptr);
  }
  EXPECT_EQ(FLecture.NombreLotsEnAttente(), 1);
  FCible->Transaction = false;
  // Reading a new batch first retries the kept one now that the transaction is over, hence 7
  // before 1.
  Lire(Lot({1}));
  EXPECT_EQ(FCible->Executees, (std::vector<int32_t>{7, 1}));
}

}  // namespace
