#include "CommunProduits/Plateforme/EnregistrementsLocaux.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/Support/Collecte.h"

namespace {

namespace fs = std::filesystem;

class TDossierTemporaire {
 public:
  TDossierTemporaire() {
    std::string modele = (fs::temp_directory_path() / "kz-enreg-XXXXXX").string();
    if (!mkdtemp(modele.data())) throw std::runtime_error("mkdtemp");
    FChemin = modele;
  }
  ~TDossierTemporaire() {
    std::error_code erreur;
    fs::remove_all(FChemin, erreur);
  }
  const fs::path& Chemin() const { return FChemin; }
  String Texte(const std::string& ASousDossier) const {
    return DepuisUtf8((FChemin / ASousDossier).string());
  }

 private:
  fs::path FChemin;
};

// Collects what the listening thread receives.
class TRecus : public TCollecte<std::pair<size_t, TypeEnregistrementLocal>> {
 public:
  TEcouteEnregistrementsLocaux::TypeReception Reception() {
    return [this](size_t AIndex, const TypeEnregistrementLocal& AEnregistrement) {
      Ajouter({AIndex, AEnregistrement});
    };
  }
};

TypeEnregistrementLocal Enregistrement(uint8_t AValeur) {
  TypeEnregistrementLocal enregistrement;
  enregistrement.fill(AValeur);
  return enregistrement;
}

std::unique_ptr<TEcouteEnregistrementsLocaux> Demarrer(const std::vector<String>& ADossiers,
                                                       TRecus& ARecus) {
  uint32_t erreur = 0;
  String appel;
  auto ecoute =
      TEcouteEnregistrementsLocaux::Demarrer(ADossiers, ARecus.Reception(), erreur, appel);
  EXPECT_TRUE(ecoute) << erreur << " " << EnUtf8(appel);
  return ecoute;
}

TEST(EnregistrementsLocaux, RecordsReachTheListenerOfTheirFolder) {
  TDossierTemporaire racine;
  TRecus recus;
  const std::vector<String> dossiers = {racine.Texte("a/b"), racine.Texte("c")};
  auto ecoute = Demarrer(dossiers, recus);
  ASSERT_TRUE(ecoute);
  const String socketC = dossiers[1] + u"/" + NomSocketProcessus();
  EXPECT_EQ(EnvoyerEnregistrementLocal(socketC, Enregistrement(7)), 0u);
  const auto recu = recus.Attendre(1);
  ASSERT_EQ(recu.size(), 1u);
  EXPECT_EQ(recu[0].first, 1u);
  EXPECT_EQ(recu[0].second, Enregistrement(7));
}

TEST(EnregistrementsLocaux, FoldersAndSocketsAreOwnerOnlyAndGoWithTheListener) {
  TDossierTemporaire racine;
  TRecus recus;
  auto ecoute = Demarrer({racine.Texte("x/y")}, recus);
  ASSERT_TRUE(ecoute);
  const fs::path socket = racine.Chemin() / "x/y" / EnUtf8(NomSocketProcessus());
  struct stat etat {};
  ASSERT_EQ(stat(socket.c_str(), &etat), 0);
  EXPECT_TRUE(S_ISSOCK(etat.st_mode));
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  for (const char* dossier : {"x", "x/y"}) {
    ASSERT_EQ(stat((racine.Chemin() / dossier).c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 0777, 0700u) << dossier;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(racine.Chemin() / "x/y"), {}), 1)
      << "no temporary name may be left";
  ecoute.reset();
  EXPECT_FALSE(fs::exists(socket));
}

TEST(EnregistrementsLocaux, BroadcastSkipsItsOwnSocketAndRemovesStaleOnes) {
  TDossierTemporaire racine;
  const String dossier = racine.Texte("m");
  TRecus recus;
  auto ecoute = Demarrer({dossier}, recus);
  ASSERT_TRUE(ecoute);
  // A socket file whose process is gone: bound, never listening, closed.
  const fs::path perime = racine.Chemin() / "m" / "999999.sock";
  {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strcpy(adresse.sun_path, perime.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    close(fd);
  }
  // Files that are no sockets of the folder's naming are left alone.
  { std::ofstream(racine.Chemin() / "m" / "notes.txt") << "x"; }
  DiffuserEnregistrementLocal(dossier, NomSocketProcessus(), Enregistrement(1));
  EXPECT_FALSE(fs::exists(perime));
  EXPECT_TRUE(fs::exists(racine.Chemin() / "m" / "notes.txt"));
  // Without the exclusion the own socket receives: the one before was skipped, not lost.
  DiffuserEnregistrementLocal(dossier, u"", Enregistrement(2));
  const auto recu = recus.Attendre(1);
  ASSERT_EQ(recu.size(), 1u);
  EXPECT_EQ(recu[0].second, Enregistrement(2));
  DiffuserEnregistrementLocal(racine.Texte("absent"), u"", Enregistrement(3));
}

TEST(EnregistrementsLocaux, SilentOrShortPeersDoNotStopTheListener) {
  TDossierTemporaire racine;
  TRecus recus;
  auto ecoute = Demarrer({racine.Texte("s")}, recus);
  ASSERT_TRUE(ecoute);
  const std::string chemin = (racine.Chemin() / "s" / EnUtf8(NomSocketProcessus())).string();
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  std::strcpy(adresse.sun_path, chemin.c_str());
  const int court = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(connect(court, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  ASSERT_EQ(write(court, "abc", 3), 3);
  close(court);
  EXPECT_EQ(EnvoyerEnregistrementLocal(DepuisUtf8(chemin), Enregistrement(9)), 0u);
  const auto recu = recus.Attendre(1);
  ASSERT_EQ(recu.size(), 1u);
  EXPECT_EQ(recu[0].second, Enregistrement(9));
}

TEST(EnregistrementsLocaux, PeersOfAnotherUserAreRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a sender as another user";
  TDossierTemporaire racine;
  TRecus recus;
  auto ecoute = Demarrer({racine.Texte("u")}, recus);
  ASSERT_TRUE(ecoute);
  // Let the other user reach the socket, so that only the peer check can refuse it.
  for (const fs::path& p : {racine.Chemin(), racine.Chemin() / "u"}) chmod(p.c_str(), 0777);
  const std::string chemin = (racine.Chemin() / "u" / EnUtf8(NomSocketProcessus())).string();
  chmod(chemin.c_str(), 0777);
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  std::strcpy(adresse.sun_path, chemin.c_str());
  const pid_t enfant = fork();
  ASSERT_GE(enfant, 0);
  if (enfant == 0) {
    // Raw system calls only: the parent has threads.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0) _exit(3);
    // The listener may already have refused and closed: the sending's result tells nothing.
    const uint8_t octets[8] = {5, 5, 5, 5, 5, 5, 5, 5};
    (void)!send(fd, octets, 8, MSG_NOSIGNAL);
    close(fd);
    _exit(0);
  }
  int statut = 0;
  ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
  ASSERT_TRUE(WIFEXITED(statut)) << "signal " << WTERMSIG(statut);
  ASSERT_EQ(WEXITSTATUS(statut), 0) << "the other user could not even connect";
  // Connections are served in order: once this one is in, the refused one was handled.
  EXPECT_EQ(EnvoyerEnregistrementLocal(DepuisUtf8(chemin), Enregistrement(6)), 0u);
  const auto recu = recus.Attendre(1);
  ASSERT_EQ(recu.size(), 1u);
  EXPECT_EQ(recu[0].second, Enregistrement(6));
}

TEST(EnregistrementsLocaux, FailureGivesTheCallAndCode) {
  TDossierTemporaire racine;
  { std::ofstream(racine.Chemin() / "fichier") << "x"; }
  TRecus recus;
  uint32_t erreur = 0;
  String appel;
  EXPECT_FALSE(TEcouteEnregistrementsLocaux::Demarrer({racine.Texte("fichier/sous")},
                                                      recus.Reception(), erreur, appel));
  EXPECT_EQ(appel, u"mkdir");
  EXPECT_EQ(erreur, 3u);  // ENOTDIR
  EXPECT_NE(EnvoyerEnregistrementLocal(racine.Texte("rien.sock"), Enregistrement(0)), 0u);
}

}  // namespace
