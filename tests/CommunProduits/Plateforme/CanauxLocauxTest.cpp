#include "CommunProduits/Plateforme/CanauxLocaux.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/EntreesSorties.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/ParametresPlateforme.h"

namespace {

String NomGroupe(gid_t AGid) {
  const group* g = getgrgid(AGid);
  return g ? DepuisUtf8(g->gr_name) : String();
}

// Each test in a folder of its own under the test root, with the administrators' group set to
// the process's own group, which this process may always give to its files.
class CanauxLocaux : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(RacineSysteme().empty());
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    FDossier = EnUtf8(RacineSysteme()) + "/cl/" + test->name();
    FChemin = DepuisUtf8(FDossier + "/a/b.sock");
    FGroupe = GroupeAdministrateurs();
    DefinirGroupeAdministrateurs(NomGroupe(getegid()));
    ASSERT_EQ(CreerPortTerminaison(FPort), 0u);
  }
  void TearDown() override { DefinirGroupeAdministrateurs(FGroupe); }

  static uint32_t Mode(const std::string& AChemin) {
    struct stat etat;
    return stat(AChemin.c_str(), &etat) == 0 ? etat.st_mode & 07777 : 0xFFFF;
  }
  static gid_t Groupe(const std::string& AChemin) {
    struct stat etat;
    return stat(AChemin.c_str(), &etat) == 0 ? etat.st_gid : static_cast<gid_t>(-1);
  }

  // An instance of the listener waiting for its connection, attached to the port.
  THandle Instance(TEcouteCanalLocal& AEcoute, TOverlapped* AOverlapped, uint32_t& ACode) {
    THandle instance;
    EXPECT_EQ(CreerInstanceCanalLocal(AEcoute.Handle(), instance), 0u);
    EXPECT_EQ(FPort->Attacher(instance), 0u);
    ACode = AccepterCanalLocal(AEcoute.Handle(), instance, AOverlapped);
    return instance;
  }

  std::string FDossier;
  String FChemin;
  String FGroupe;
  std::unique_ptr<IPortTerminaison> FPort;
};

}  // namespace

TEST_F(CanauxLocaux, ListenerMakesGroupFoldersAndSocketForTheAdministrators) {
  TEcouteCanalLocal ecoute;
  ASSERT_EQ(ecoute.Ouvrir(FChemin, false, 0, {}), 0u);
  EXPECT_EQ(Mode(FDossier + "/a"), 0750u);
  EXPECT_EQ(Groupe(FDossier + "/a"), getegid());
  EXPECT_EQ(Mode(FDossier + "/a/b.sock"), 0660u);
  EXPECT_EQ(Groupe(FDossier + "/a/b.sock"), getegid());
}

TEST_F(CanauxLocaux, OneUserOrAMissingGroupKeepsFoldersAndSocketPrivate) {
  TEcouteCanalLocal ecoute;
  ASSERT_EQ(ecoute.Ouvrir(FChemin, false, 0, {.UnSeulUtilisateur = true}), 0u);
  EXPECT_EQ(Mode(FDossier + "/a"), 0700u);
  EXPECT_EQ(Mode(FDossier + "/a/b.sock"), 0600u);
  ecoute.Fermer();

  DefinirGroupeAdministrateurs(u"kz-groupe-absent");
  const String autre = DepuisUtf8(FDossier + "/c/d.sock");
  ASSERT_EQ(ecoute.Ouvrir(autre, false, 0, {}), 0u);
  EXPECT_EQ(Mode(FDossier + "/c"), 0700u);
  EXPECT_EQ(Mode(FDossier + "/c/d.sock"), 0600u);
}

TEST_F(CanauxLocaux, FolderModeIsAParameter) {
  TEcouteCanalLocal ecoute;
  ASSERT_EQ(ecoute.Ouvrir(FChemin, false, 0, {.ModeDossier = 01770}), 0u);
  EXPECT_EQ(Mode(FDossier + "/a"), 01770u);
}

TEST_F(CanauxLocaux, SecondListenerOfANameGets5UntilTheFirstCloses) {
  TEcouteCanalLocal premier, second;
  ASSERT_EQ(premier.Ouvrir(FChemin, false, 0, {}), 0u);
  EXPECT_EQ(second.Ouvrir(FChemin, false, 0, {}), CodesErreur::AccesRefuse);
  EXPECT_FALSE(second.EstOuverte());
  premier.Fermer();
  EXPECT_FALSE(std::filesystem::exists(FDossier + "/a/b.sock"));
  EXPECT_EQ(second.Ouvrir(FChemin, false, 0, {}), 0u);
}

TEST_F(CanauxLocaux, ListenerOfAnotherProcessHoldsTheName) {
  TEcouteCanalLocal ecoute;
  ASSERT_EQ(ecoute.Ouvrir(FChemin, false, 0, {}), 0u);
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    TEcouteCanalLocal autre;
    _exit(autre.Ouvrir(FChemin, false, 0, {}) == CodesErreur::AccesRefuse ? 0 : 1);
  }
  int statut = 0;
  ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
}

TEST_F(CanauxLocaux, StaleSocketFileDoesNotStopANewListener) {
  std::filesystem::create_directories(FDossier + "/a");
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  strcpy(adresse.sun_path, (FDossier + "/a/b.sock").c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  close(fd);  // the file stays, nobody listens
  THandle client;
  EXPECT_EQ(ConnecterCanalLocal(FChemin, false, 0, client), CodesErreur::FichierIntrouvable);

  TEcouteCanalLocal ecoute;
  ASSERT_EQ(ecoute.Ouvrir(FChemin, false, 0, {}), 0u);
  ASSERT_EQ(ConnecterCanalLocal(FChemin, false, 0, client), 0u);
  FermerHandle(client);
}

TEST_F(CanauxLocaux, ClientToAnAbsentNameGets2AtOnce) {
  THandle client = 7;
  EXPECT_EQ(ConnecterCanalLocal(FChemin, false, 0, client), CodesErreur::FichierIntrouvable);
  EXPECT_EQ(client, INVALID_HANDLE_VALUE);
}

TEST_F(CanauxLocaux, FullBacklogGives231) {
  std::filesystem::create_directories(FDossier + "/a");
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  strcpy(adresse.sun_path, (FDossier + "/a/b.sock").c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  ASSERT_EQ(listen(fd, 0), 0);
  std::vector<THandle> clients;
  uint32_t code = 0;
  while (code == 0 && clients.size() < 16) {
    THandle client;
    code = ConnecterCanalLocal(FChemin, false, 0, client);
    if (code == 0) clients.push_back(client);
  }
  EXPECT_EQ(code, CodesErreur::TubeOccupe);
  for (THandle c : clients) FermerHandle(c);
  close(fd);
}

TEST_F(CanauxLocaux, AcceptOfAWaitingClientIsDoneAtOnceElseCompletesLater) {
  TEcouteCanalLocal ecoute;
  ASSERT_EQ(ecoute.Ouvrir(FChemin, false, 0, {}), 0u);
  ASSERT_EQ(FPort->Attacher(ecoute.Handle()), 0u);
  THandle client1, client2;
  ASSERT_EQ(ConnecterCanalLocal(FChemin, false, 0, client1), 0u);

  TOverlapped o1, o2;
  uint32_t code;
  const THandle instance1 = Instance(ecoute, &o1, code);
  EXPECT_EQ(code, 0u);
  const THandle instance2 = Instance(ecoute, &o2, code);
  EXPECT_EQ(code, CodesErreur::EnCours);
  ASSERT_EQ(ConnecterCanalLocal(FChemin, false, 0, client2), 0u);
  TPaquetTerminaison p;
  FPort->Attendre(5000, p);
  EXPECT_EQ(p.Overlapped, &o2);
  EXPECT_EQ(p.Code, 0u);

  // Each instance talks to its own client.
  ASSERT_EQ(FPort->Attacher(client2), 0u);
  const TTamponEcriture t{"deux", 4};
  uint32_t nb;
  ASSERT_EQ(EcrireFichier(client2, {&t, 1}, &o1, nb), 0u);
  char tampon[8];
  ASSERT_EQ(LireFichier(instance2, tampon, sizeof tampon, &o1, nb), 0u);
  EXPECT_EQ(std::string(tampon, nb), "deux");

  TIdentitePair pair;
  ASSERT_EQ(IdentitePairCanalLocal(instance1, pair), 0u);
  EXPECT_EQ(pair.Uid, geteuid());
  EXPECT_EQ(pair.Pid, getpid());
  for (THandle h : {instance1, instance2, client1, client2}) FermerHandle(h);
}

TEST_F(CanauxLocaux, ClosingTheListenerOrTheInstanceEndsThePendingAcceptWith995) {
  TEcouteCanalLocal ecoute;
  ASSERT_EQ(ecoute.Ouvrir(FChemin, false, 0, {}), 0u);
  ASSERT_EQ(FPort->Attacher(ecoute.Handle()), 0u);
  TOverlapped o1, o2;
  uint32_t code;
  const THandle instance1 = Instance(ecoute, &o1, code);
  ASSERT_EQ(code, CodesErreur::EnCours);
  const THandle instance2 = Instance(ecoute, &o2, code);
  ASSERT_EQ(code, CodesErreur::EnCours);
  FermerHandle(instance1);
  TPaquetTerminaison p;
  FPort->Attendre(5000, p);
  EXPECT_EQ(p.Overlapped, &o1);
  EXPECT_EQ(p.Code, CodesErreur::OperationAnnulee);
  ecoute.Fermer();
  FPort->Attendre(5000, p);
  EXPECT_EQ(p.Overlapped, &o2);
  EXPECT_EQ(p.Code, CodesErreur::OperationAnnulee);
  FermerHandle(instance2);
}

TEST(RegleDesPairs, ServerAndClientRulesAsATable) {
  const TIdentiteLocale locale{1000, 500, 990};
  const struct {
    TIdentitePair Pair;
    bool Client;   // a server accepts this client
    bool Serveur;  // a client accepts this server
    bool Console;  // the one client that may reach a console's socket accepts this server
  } cas[] = {
      {{1, 1000, 100, {}}, true, true, true},         // same user
      {{1, 0, 0, {}}, true, true, true},              // root
      {{1, 2000, 500, {}}, true, false, true},        // administrators' group as primary group
      {{1, 2000, 100, {7, 500}}, true, false, true},  // administrators' group as supplementary
      {{1, 990, 990, {}}, false, true, true},         // the service user
      {{1, 2000, 100, {7}}, false, false, false},     // anybody else
  };
  for (const auto& c : cas) {
    EXPECT_EQ(ClientAutorise(c.Pair, locale), c.Client) << c.Pair.Uid;
    EXPECT_EQ(ServeurAutorise(c.Pair, locale), c.Serveur) << c.Pair.Uid;
    EXPECT_EQ(ServeurOuAdministrateurAutorise(c.Pair, locale), c.Console) << c.Pair.Uid;
  }
  const TIdentiteLocale sansGroupe{1000, std::nullopt, std::nullopt};
  EXPECT_FALSE(ClientAutorise({1, 2000, 500, {500}}, sansGroupe));
  EXPECT_FALSE(ServeurAutorise({1, 990, 990, {}}, sansGroupe));
  EXPECT_FALSE(ServeurOuAdministrateurAutorise({1, 2000, 500, {500}}, sansGroupe));
}
