#include "CommunProduits/Plateforme/EnregistrementsLocaux.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

constexpr int kFileAttente = 16;
// A peer that connects and then says nothing holds the listener this long at most.
constexpr int kDelaiLectureMs = 1000;

bool AdresseSocket(const std::string& AChemin, sockaddr_un& AAdresse) {
  AAdresse = {};
  AAdresse.sun_family = AF_UNIX;
  if (AChemin.size() >= sizeof AAdresse.sun_path) return false;
  std::memcpy(AAdresse.sun_path, AChemin.c_str(), AChemin.size() + 1);
  return true;
}

// Creates the missing levels of the folder, each 0700; errno on failure.
int CreerDossiers(const std::string& ADossier) {
  for (size_t fin = ADossier.find('/', 1);; fin = ADossier.find('/', fin + 1)) {
    const std::string niveau = ADossier.substr(0, fin);
    if (mkdir(niveau.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    if (fin == std::string::npos) return 0;
  }
}

// errno of the sending, 0 when the record was written.
int Envoyer(const std::string& AChemin, const TypeEnregistrementLocal& AEnregistrement) {
  sockaddr_un adresse;
  if (!AdresseSocket(AChemin, adresse)) return ENAMETOOLONG;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return errno;
  int erreur = 0;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0)
    erreur = errno;
  else if (send(fd, AEnregistrement.data(), AEnregistrement.size(), MSG_NOSIGNAL | MSG_DONTWAIT) !=
           static_cast<ssize_t>(AEnregistrement.size()))
    erreur = errno ? errno : EIO;
  close(fd);
  return erreur;
}

bool PairAutorise(int AFd) {
  ucred pair{};
  socklen_t taille = sizeof pair;
  if (getsockopt(AFd, SOL_SOCKET, SO_PEERCRED, &pair, &taille) != 0) return false;
  return pair.uid == geteuid() || pair.uid == 0;
}

bool LireEnregistrement(int AFd, TypeEnregistrementLocal& AEnregistrement) {
  const timeval delai{kDelaiLectureMs / 1000, (kDelaiLectureMs % 1000) * 1000};
  if (setsockopt(AFd, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai) != 0) return false;
  size_t lus = 0;
  while (lus < AEnregistrement.size()) {
    const ssize_t n = recv(AFd, AEnregistrement.data() + lus, AEnregistrement.size() - lus, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    lus += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

String NomSocketProcessus() { return DepuisUtf8(std::to_string(getpid()) + ".sock"); }

TEcouteEnregistrementsLocaux::TEcouteEnregistrementsLocaux(TypeReception AReception, int AReveil)
    : FReception(std::move(AReception)), FReveil(AReveil) {}

std::unique_ptr<TEcouteEnregistrementsLocaux> TEcouteEnregistrementsLocaux::Demarrer(
    const std::vector<String>& ADossiers, TypeReception AReception, uint32_t& AErreur,
    String& AAppelEchoue) {
  AErreur = 0;
  AAppelEchoue.clear();
  const auto echec = [&](const char16_t* AAppel, int AErrno) {
    AErreur = CodeErreurDepuisErrno(AErrno);
    AAppelEchoue = AAppel;
    return nullptr;
  };
  const int reveil = eventfd(0, EFD_CLOEXEC);
  if (reveil < 0) return echec(u"eventfd", errno);
  // Owns the sockets bound so far: a failure below closes and removes them.
  std::unique_ptr<TEcouteEnregistrementsLocaux> ecoute(
      new TEcouteEnregistrementsLocaux(std::move(AReception), reveil));

  const std::string nom = EnUtf8(NomSocketProcessus());
  for (const String& dossierTexte : ADossiers) {
    const std::string dossier = EnUtf8(dossierTexte);
    if (const int erreur = CreerDossiers(dossier)) return echec(u"mkdir", erreur);
    // Bound under a hidden name and renamed once listening: a sender never meets a socket file
    // that refuses connections while its process is alive, which it would take for stale.
    const std::string temporaire = dossier + "/." + nom + ".tmp";
    const std::string chemin = dossier + "/" + nom;
    sockaddr_un adresse;
    if (!AdresseSocket(temporaire, adresse)) return echec(u"bind", ENAMETOOLONG);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return echec(u"socket", errno);
    unlink(temporaire.c_str());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
      const int erreur = errno;
      close(fd);
      return echec(u"bind", erreur);
    }
    ecoute->FEcoutes.push_back({fd, temporaire});
    if (chmod(temporaire.c_str(), 0600) != 0) return echec(u"chmod", errno);
    if (listen(fd, kFileAttente) != 0) return echec(u"listen", errno);
    if (rename(temporaire.c_str(), chemin.c_str()) != 0) return echec(u"rename", errno);
    ecoute->FEcoutes.back().Chemin = chemin;
  }
  ecoute->FThread = std::thread([e = ecoute.get()] { e->Boucle(); });
  return ecoute;
}

TEcouteEnregistrementsLocaux::~TEcouteEnregistrementsLocaux() {
  for (const TEcoute& e : FEcoutes) unlink(e.Chemin.c_str());
  if (FThread.joinable()) {
    const uint64_t un = 1;
    while (write(FReveil, &un, sizeof un) < 0 && errno == EINTR) {
    }
    FThread.join();
  }
  for (const TEcoute& e : FEcoutes) close(e.Fd);
  close(FReveil);
}

void TEcouteEnregistrementsLocaux::Boucle() {
  std::vector<pollfd> attentes;
  attentes.push_back({FReveil, POLLIN, 0});
  for (const TEcoute& e : FEcoutes) attentes.push_back({e.Fd, POLLIN, 0});
  for (;;) {
    if (poll(attentes.data(), attentes.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (attentes[0].revents) return;
    for (size_t i = 1; i < attentes.size(); ++i)
      if (attentes[i].revents) Recevoir(i - 1);
  }
}

void TEcouteEnregistrementsLocaux::Recevoir(size_t AIndex) {
  for (;;) {
    const int fd = accept4(FEcoutes[AIndex].Fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    TypeEnregistrementLocal enregistrement{};
    const bool recu = PairAutorise(fd) && LireEnregistrement(fd, enregistrement);
    close(fd);
    if (!recu) continue;
    try {
      FReception(AIndex, enregistrement);
    } catch (...) {
      // The receiver's failure must not end the listening.
    }
  }
}

void DiffuserEnregistrementLocal(StringView ADossier, StringView ANomExclu,
                                 const TypeEnregistrementLocal& AEnregistrement) {
  const std::string dossier = EnUtf8(ADossier);
  const std::string exclu = EnUtf8(ANomExclu);
  DIR* repertoire = opendir(dossier.c_str());
  if (!repertoire) return;
  std::vector<std::string> noms;
  while (const dirent* entree = readdir(repertoire)) {
    const std::string nom = entree->d_name;
    if (nom.size() > 5 && nom.compare(nom.size() - 5, 5, ".sock") == 0 && nom != exclu)
      noms.push_back(nom);
  }
  closedir(repertoire);
  for (const std::string& nom : noms) {
    const std::string chemin = dossier + "/" + nom;
    struct stat avant {};
    if (lstat(chemin.c_str(), &avant) != 0) continue;
    if (Envoyer(chemin, AEnregistrement) != ECONNREFUSED) continue;
    // Removed only if it is still the file that refused, not a socket bound since under that name.
    struct stat apres {};
    if (lstat(chemin.c_str(), &apres) == 0 && apres.st_ino == avant.st_ino &&
        apres.st_dev == avant.st_dev)
      unlink(chemin.c_str());
  }
}

uint32_t EnvoyerEnregistrementLocal(StringView AChemin,
                                    const TypeEnregistrementLocal& AEnregistrement) {
  const int erreur = Envoyer(EnUtf8(AChemin), AEnregistrement);
  return erreur == 0 ? 0 : CodeErreurDepuisErrno(erreur);
}
