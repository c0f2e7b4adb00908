#include "CommunProduits/Securite/Systeme/MessagesInterProcessus.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <utility>
#include <vector>

#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"
#include "CommunProduits/Securite/Systeme/Utilisateur.h"
#include "tests/Support/Collecte.h"
#include "tests/Support/RacineTests.h"
#include "tests/Support/Support.h"

namespace {

class TRecepteur final : public IRecepteurMessagesInterProcessus,
                         public TCollecte<std::pair<uint32_t, uint32_t>> {
 public:
  void RecevoirMessageOperationInterProcessus(uint32_t AMessage, uint32_t ASession) override {
    Ajouter({AMessage, ASession});
  }
};

// Another instance: a child forked at once, which runs its role when told and exits with its
// result. Forked before the parent starts listening, so that no thread of the parent is copied
// midway, and before the parent registers its texts, so that the child's table is its own.
class TAutreInstance {
 public:
  explicit TAutreInstance(std::function<int()> ARole) {
    if (pipe(FTube) != 0) throw std::runtime_error("pipe");
    FPid = fork();
    if (FPid == 0) {
      close(FTube[1]);
      char c;
      _exit(read(FTube[0], &c, 1) == 1 ? ARole() : 99);
    }
    close(FTube[0]);
  }
  ~TAutreInstance() {
    if (FTube[1] >= 0) close(FTube[1]);
    if (FPid > 0) waitpid(FPid, nullptr, 0);
  }
  // Runs the role and waits for the child's end; its exit status.
  int Executer() {
    const char c = 1;
    EXPECT_EQ(write(FTube[1], &c, 1), 1);
    close(FTube[1]);
    FTube[1] = -1;
    int statut = 0;
    waitpid(FPid, &statut, 0);
    FPid = -1;
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : 100;
  }

 private:
  int FTube[2] = {-1, -1};
  pid_t FPid = -1;
};

TEST(MessagesInterProcessus, SameTextSameNumberFromC000Up) {
  const uint32_t a =
      EnregistrerMessageOperationInterProcessus(u"/opt/Essai/Table.exe", OIP_ArretDemande);
  EXPECT_GE(a, 0xC000u);
  EXPECT_EQ(EnregistrerMessageOperationInterProcessus(u"/OPT/essai/table.EXE", OIP_ArretDemande),
            a);
  EXPECT_EQ(EnregistrerMessageOperationInterProcessus(u"/opt/essai/autre.exe", OIP_ArretDemande),
            a + 1);
}

TEST(MessagesInterProcessus, FolderIsTheHashOfTheTextUnderTheMachineRuntimeFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "root's messages use the machine folder";
  const String texte = u"/opt/essai/vevezoqov#OIP_ArretDemande";
  EXPECT_EQ(DossierMessageInterProcessus(texte),
            DossierExecutionMachine() + u"/Morvane/Messages/" +
                OctetsEnHexa(Sha256Chaine(texte), true).substr(0, 32));
}

TEST(MessagesInterProcessus, StopRequestReachesAnotherProcessButNotItsSender) {
  const StringView nom = u"/opt/essai/livraison";
  TAutreInstance autre([nom] {
    DiffuserMessageOperationInterProcessus(
        EnregistrerMessageOperationInterProcessus(nom, OIP_ArretDemande), true);
    return 0;
  });
  const uint32_t message = EnregistrerMessageOperationInterProcessus(nom, OIP_ArretDemande);
  TRecepteur recepteur;
  const uint32_t messages[] = {0, message};
  const auto autorisation = AutoriserMessagesOperationInterProcessus(recepteur, messages);
  // The sender's own listener is skipped: no connection, so nothing comes before the other's.
  DiffuserMessageOperationInterProcessus(message, false);
  ASSERT_EQ(autre.Executer(), 0);
  const auto recus = recepteur.Attendre(1);
  ASSERT_EQ(recus.size(), 1u);
  EXPECT_EQ(recus[0].first, message);
  EXPECT_EQ(recus[0].second, SessionWindowsCourante());
}

TEST(MessagesInterProcessus, ProcessesThatNumberTextsInAnotherOrderStillUnderstandEachOther) {
  const StringView premier = u"/opt/essai/ordre-1";
  const StringView second = u"/opt/essai/ordre-2";
  TAutreInstance autre([&] {
    EnregistrerMessageOperationInterProcessus(second, OIP_ArretDemande);
    DiffuserMessageOperationInterProcessus(
        EnregistrerMessageOperationInterProcessus(premier, OIP_ArretDemande), false);
    return 0;
  });
  const uint32_t messagePremier =
      EnregistrerMessageOperationInterProcessus(premier, OIP_ArretDemande);
  const uint32_t messageSecond =
      EnregistrerMessageOperationInterProcessus(second, OIP_ArretDemande);
  TRecepteur recepteur;
  const uint32_t messages[] = {messagePremier, messageSecond};
  const auto autorisation = AutoriserMessagesOperationInterProcessus(recepteur, messages);
  ASSERT_EQ(autre.Executer(), 0);
  const auto recus = recepteur.Attendre(1);
  ASSERT_EQ(recus.size(), 1u);
  // The other process sent its own number for the first text, which is our second's.
  EXPECT_EQ(recus[0].first, messagePremier);
  EXPECT_EQ(recus[0].second, 0u);
}

TEST(MessagesInterProcessus, NumbersOfNoTextDoNothing) {
  TRecepteur recepteur;
  const uint32_t messages[] = {0, 5, 0xBFFF, 0xFFFFFFFF};
  EXPECT_NO_THROW(AutoriserMessagesOperationInterProcessus(recepteur, messages));
  DiffuserMessageOperationInterProcessus(0xFFFFFFFF, false);
  DiffuserMessageOperationInterProcessus(0, true);
}

}  // namespace
