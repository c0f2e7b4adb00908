#include "CommunProduits/Transports/PointDAttacheTubesNommes.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/EntreesSorties.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/NomsCanauxLocaux.h"
#include "CommunProduits/Plateforme/ParametresPlateforme.h"
#include "CommunProduits/Transports/DescriptionsCanaux.h"
#include "tests/Support/Support.h"

namespace {

constexpr uint32_t kModeOuvertureConsole = 0x40080003;  // duplex, overlapped, first instance
constexpr char16_t kSddlTubes[] = u"D:(D;;GA;;;NU)(A;;GA;;;WD)";

// A server and clients of one pipe name on one port, with the administrators' group set to the
// process's own group.
class TubesNommes : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(RacineSysteme().empty());
    FNom = u"\\\\.\\pipe\\Morvane\\T\\" +
           DepuisUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
    FGroupe = GroupeAdministrateurs();
    DefinirGroupeAdministrateurs(DepuisUtf8(getgrgid(getegid())->gr_name));
    ASSERT_EQ(CreerPortTerminaison(FPort), 0u);
  }
  void TearDown() override {
    for (THandle h : FHandles) FermerHandle(h);
    DefinirGroupeAdministrateurs(FGroupe);
  }

  IPtr<TPointDAttacheServeurTubesNommes> Serveur(uint32_t AModeDonnees = 0) {
    return CreerReference<TPointDAttacheServeurTubesNommes>(
        FNom, kModeOuvertureConsole, AModeDonnees, 255, 65536, 65536, 50, kSddlTubes);
  }
  IPtr<TPointDAttacheClientTubeNomme> Client(uint32_t AMode = 0) {
    return CreerReference<TPointDAttacheClientTubeNomme>(FNom, 0xC0000000, AMode);
  }

  uint32_t Preparer(IPointDAttacheCanauxCommunication& APoint, TOverlapped* AOverlapped,
                    THandle& AHandle) {
    AHandle = INVALID_HANDLE_VALUE;
    const uint32_t code = APoint.PreparerCanal(*FPort, AOverlapped, FTampon, AHandle);
    if (AHandle != INVALID_HANDLE_VALUE) FHandles.push_back(AHandle);
    return code;
  }
  TPaquetTerminaison Attendre() {
    TPaquetTerminaison p;
    FPort->Attendre(5000, p);
    return p;
  }
  void Envoyer(THandle AHandle, const std::string& ATexte) {
    const TTamponEcriture t{ATexte.data(), static_cast<uint32_t>(ATexte.size())};
    TOverlapped o;
    uint32_t nb;
    ASSERT_EQ(EcrireFichier(AHandle, {&t, 1}, &o, nb), 0u);
  }
  std::string Recevoir(THandle AHandle, uint32_t ATaille, uint32_t& ACode) {
    std::string tampon(ATaille, '\0');
    TOverlapped o;
    uint32_t nb = 0;
    ACode = LireFichier(AHandle, tampon.data(), ATaille, &o, nb);
    if (ACode == CodesErreur::EnCours) {
      const TPaquetTerminaison p = Attendre();
      EXPECT_EQ(p.Overlapped, &o);
      ACode = p.Code;
      nb = p.NbOctets;
    }
    return tampon.substr(0, nb);
  }

  String FNom;
  String FGroupe;
  std::unique_ptr<IPortTerminaison> FPort;
  std::vector<THandle> FHandles;
  uint8_t FTampon[16384];
};

}  // namespace

TEST_F(TubesNommes, ServerAcceptsThreeClientsAndDescribesItsChannels) {
  auto serveur = Serveur();
  auto client = Client();
  ASSERT_EQ(serveur->Ouvrir(*FPort), 0u);
  TOverlapped o[3];
  THandle instances[3], clients[3];
  ASSERT_EQ(Preparer(*serveur, &o[0], instances[0]), CodesErreur::EnCours);
  ASSERT_EQ(Preparer(*serveur, &o[1], instances[1]), CodesErreur::EnCours);
  EXPECT_EQ(serveur->ModeOuverture(), 0x40000003u) << "first-instance flag kept";
  for (THandle& c : clients) {
    ASSERT_EQ(client->Ouvrir(*FPort), 0u);
    ASSERT_EQ(Preparer(*client, nullptr, c), 0u);
  }
  for (int i = 0; i < 2; ++i) {
    const TPaquetTerminaison p = Attendre();
    EXPECT_EQ(p.Code, 0u);
    EXPECT_EQ(p.Overlapped, &o[i]);
  }
  // The third client waits in the backlog: the next instance gets it at once.
  ASSERT_EQ(Preparer(*serveur, &o[2], instances[2]), 0u);

  for (int i = 0; i < 3; ++i) {
    String description;
    ASSERT_TRUE(serveur->FinaliserOuvertureCanal(10 + i, instances[i], description));
    EXPECT_EQ(description, u"{\"type\":\"namedpipe\",\"role\":\"server\",\"name\":\"" +
                               EchapperJson(FNom) + u"\",\"id\":\"CN_" +
                               DepuisUtf8(std::to_string(10 + i)) + u"\",\"handle\":\"" +
                               DepuisUtf8(std::to_string(instances[i])) + u"\"}");
    ASSERT_TRUE(client->FinaliserOuvertureCanal(20 + i, clients[i], description));
    Envoyer(clients[i], "client " + std::to_string(i));
  }
  for (int i = 0; i < 3; ++i) {
    uint32_t code;
    EXPECT_EQ(Recevoir(instances[i], 64, code), "client " + std::to_string(i));
    Envoyer(instances[i], "réponse");
    EXPECT_EQ(Recevoir(clients[i], 64, code), "réponse");
  }
  EXPECT_FALSE(serveur->EstModeMessage());
  EXPECT_TRUE(serveur->EstErreurSignificative(109));
  EXPECT_TRUE(client->EstErreurSignificative(10054));
}

TEST_F(TubesNommes, ChannelsAreDescribedWithTheirPipeName) {
  FNom = u"\\\\.\\pipe\\Morvane\\A\\B\\C";
  auto serveur = Serveur();
  TOverlapped o;
  THandle instance, client;
  ASSERT_EQ(Preparer(*serveur, &o, instance), CodesErreur::EnCours);
  auto pointClient = Client();
  ASSERT_EQ(Preparer(*pointClient, nullptr, client), 0u);
  ASSERT_EQ(Attendre().Overlapped, &o);
  String description;
  ASSERT_TRUE(serveur->FinaliserOuvertureCanal(7, instance, description));
  EXPECT_EQ(description,
            u"{\"type\":\"namedpipe\",\"role\":\"server\",\"name\":"
            u"\"\\\\\\\\.\\\\pipe\\\\Morvane\\\\A\\\\B\\\\C\",\"id\":\"CN_7\","
            u"\"handle\":\"" +
                DepuisUtf8(std::to_string(instance)) + u"\"}");
  ASSERT_TRUE(pointClient->FinaliserOuvertureCanal(8, client, description));
  EXPECT_EQ(description,
            u"{\"type\":\"namedpipe\",\"role\":\"client\",\"name\":"
            u"\"\\\\\\\\.\\\\pipe\\\\Morvane\\\\A\\\\B\\\\C\",\"id\":\"CN_8\","
            u"\"handle\":\"" +
                DepuisUtf8(std::to_string(client)) + u"\"}");
}

TEST_F(TubesNommes, SecondServerOfAServedNameGets5InThisProcessAndAnother) {
  auto premier = Serveur();
  TOverlapped o;
  THandle h;
  ASSERT_EQ(Preparer(*premier, &o, h), CodesErreur::EnCours);
  EXPECT_EQ(Preparer(*Serveur(), &o, h), CodesErreur::AccesRefuse);
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    std::unique_ptr<IPortTerminaison> port;
    CreerPortTerminaison(port);
    THandle autre = INVALID_HANDLE_VALUE;
    uint8_t tampon[16];
    _exit(Serveur()->PreparerCanal(*port, &o, tampon, autre) == CodesErreur::AccesRefuse ? 0 : 1);
  }
  int statut = 0;
  ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
}

TEST_F(TubesNommes, ServerOfADeadProcessLeavesAStaleFileThatDoesNotStopANewOne) {
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    std::unique_ptr<IPortTerminaison> port;
    CreerPortTerminaison(port);
    auto serveur = Serveur();
    THandle h = INVALID_HANDLE_VALUE;
    TOverlapped o;
    uint8_t tampon[16];
    _exit(serveur->PreparerCanal(*port, &o, tampon, h) == CodesErreur::EnCours ? 0 : 1);
  }
  int statut = 0;
  ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
  ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
  String chemin;
  ASSERT_EQ(CheminSocketLocal(FNom, chemin), 0u);
  ASSERT_TRUE(std::filesystem::exists(EnUtf8(chemin)));
  THandle client;
  EXPECT_EQ(Preparer(*Client(), nullptr, client), CodesErreur::FichierIntrouvable);

  auto serveur = Serveur();
  TOverlapped o;
  THandle instance;
  ASSERT_EQ(Preparer(*serveur, &o, instance), CodesErreur::EnCours);
  EXPECT_EQ(Preparer(*Client(), nullptr, client), 0u);
}

TEST_F(TubesNommes, ClientToAnAbsentNameGets2AtOnce) {
  THandle client;
  EXPECT_EQ(Preparer(*Client(), nullptr, client), CodesErreur::FichierIntrouvable);
  EXPECT_EQ(client, INVALID_HANDLE_VALUE);
}

TEST_F(TubesNommes, ClientOpensOneChannelPerOuvrir) {
  auto serveur = Serveur();
  TOverlapped o;
  THandle instance, client;
  ASSERT_EQ(Preparer(*serveur, &o, instance), CodesErreur::EnCours);
  auto pointClient = Client();
  ASSERT_EQ(pointClient->Ouvrir(*FPort), 0u);
  ASSERT_EQ(Preparer(*pointClient, nullptr, client), 0u);
  ASSERT_NE(client, INVALID_HANDLE_VALUE);
  THandle second;
  EXPECT_EQ(Preparer(*pointClient, nullptr, second), 0u);
  EXPECT_EQ(second, INVALID_HANDLE_VALUE);
  ASSERT_EQ(pointClient->Ouvrir(*FPort), 0u);
  EXPECT_EQ(Preparer(*pointClient, nullptr, second), 0u);
  EXPECT_NE(second, INVALID_HANDLE_VALUE);
  EXPECT_NE(second, client);
}

TEST_F(TubesNommes, ClosingNoChannelGivesZero) {
  EXPECT_EQ(Serveur()->FermerCanal(INVALID_HANDLE_VALUE), 0u);
  EXPECT_EQ(Client()->FermerCanal(INVALID_HANDLE_VALUE), 0u);
}

TEST_F(TubesNommes, AfterFermerTheNameIsFreeAndOuvrirServesItAgain) {
  auto serveur = Serveur();
  TOverlapped o;
  THandle instance, client;
  ASSERT_EQ(serveur->Ouvrir(*FPort), 0u);
  ASSERT_EQ(Preparer(*serveur, &o, instance), CodesErreur::EnCours);
  ASSERT_EQ(serveur->Fermer(), 0u);
  EXPECT_EQ(Preparer(*Client(), nullptr, client), CodesErreur::FichierIntrouvable);
  // The pending accept of the closed listener ends with 995.
  const TPaquetTerminaison p = Attendre();
  EXPECT_EQ(p.Overlapped, &o);
  EXPECT_EQ(p.Code, CodesErreur::OperationAnnulee);

  ASSERT_EQ(serveur->Ouvrir(*FPort), 0u);
  ASSERT_EQ(Preparer(*serveur, &o, instance), CodesErreur::EnCours);
  EXPECT_EQ(Preparer(*Client(), nullptr, client), 0u);
  EXPECT_EQ(Attendre().Code, 0u);
}

TEST_F(TubesNommes, MessageModeKeepsBoundariesAndDeliversLargeMessagesWhole) {
  auto serveur = Serveur(PIPE_TYPE_MESSAGE);
  auto pointClient = Client(PIPE_READMODE_MESSAGE);
  EXPECT_TRUE(serveur->EstModeMessage());
  EXPECT_TRUE(pointClient->EstModeMessage());
  TOverlapped o;
  THandle instance, client;
  ASSERT_EQ(Preparer(*serveur, &o, instance), CodesErreur::EnCours);
  ASSERT_EQ(Preparer(*pointClient, nullptr, client), 0u);
  ASSERT_EQ(Attendre().Code, 0u);

  Envoyer(instance, "un");
  Envoyer(instance, "deux");
  const std::string gros(40000, 'g');
  Envoyer(instance, gros);
  uint32_t code;
  EXPECT_EQ(Recevoir(client, 16384, code), "un");
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(Recevoir(client, 16384, code), "deux");
  std::string recu;
  do {
    recu += Recevoir(client, 16384, code);
  } while (code == CodesErreur::DonneesSupplementaires);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(recu, gros);
}

TEST_F(TubesNommes, InvalidSddlRaisesFromTheConstructor) {
  EXPECT_RAISES_MESSAGE(
      CreerReference<TPointDAttacheServeurTubesNommes>(FNom, 3, 0, 255, 0, 0, 50, u"D:(X;;"),
      Exception,
      u"Le descripteur de sécurité n'a pas pu être créé [0x00000057] : "
      u"Invalid argument");
  auto serveur = Serveur();
  ASSERT_NE(serveur->Droits(), nullptr);
  EXPECT_EQ(serveur->Droits()->GetSddl(), kSddlTubes);
}

TEST_F(TubesNommes, PeerOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a peer as another user";
  const passwd* personne = getpwnam("nobody");
  ASSERT_NE(personne, nullptr);
  DefinirGroupeAdministrateurs(u"kz-groupe-absent");
  auto serveur = Serveur();
  TOverlapped o;
  THandle instance;
  ASSERT_EQ(Preparer(*serveur, &o, instance), CodesErreur::EnCours);
  // Let the other user reach the socket, so that only the peer check stands in its way.
  String chemin;
  ASSERT_EQ(CheminSocketLocal(FNom, chemin), 0u);
  std::filesystem::path p = EnUtf8(chemin);
  std::filesystem::permissions(p, std::filesystem::perms::all);
  for (p = p.parent_path(); p != "/" && p != "/tmp"; p = p.parent_path()) chmod(p.c_str(), 0755);

  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    close(tube[1]);
    if (setgid(personne->pw_gid) != 0 || setuid(personne->pw_uid) != 0) _exit(2);
    THandle h;
    if (ConnecterCanalLocal(chemin, false, 0, h) != 0) _exit(3);
    char fin;
    // Connected until the parent has seen the connection.
    _exit(read(tube[0], &fin, 1) >= 0 ? 0 : 4);
  }
  close(tube[0]);
  const TPaquetTerminaison paquet = Attendre();
  EXPECT_EQ(paquet.Overlapped, &o);
  EXPECT_EQ(paquet.Code, 0u);
  String description = u"x";
  EXPECT_FALSE(serveur->FinaliserOuvertureCanal(1, instance, description));
  EXPECT_TRUE(description.empty());
  close(tube[1]);
  int statut = 0;
  ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << statut;
}
