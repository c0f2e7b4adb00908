#include "CommunProduits/Plateforme/CanauxLocaux.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "CommunProduits/Plateforme/CoeurPortTerminaison.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/TableHandles.h"

namespace {

uint32_t ErreurLocale(int AErrno, bool AEnConnexion = false) {
  return CodeErreurCanal(AErrno, TypeGenreCanal::Local, AEnConnexion);
}

bool AdresseUnix(const std::string& AChemin, sockaddr_un& AAdresse) {
  AAdresse = {};
  AAdresse.sun_family = AF_UNIX;
  if (AChemin.empty() || AChemin.size() >= sizeof AAdresse.sun_path) return false;
  std::memcpy(AAdresse.sun_path, AChemin.c_str(), AChemin.size() + 1);
  return true;
}

// Group and mode of a path the listener made; without the group, only its owner keeps access.
void AppliquerAcces(const std::string& AChemin, uint32_t AMode, const TModesCanalLocal& AModes) {
  uint32_t mode = AMode;
  if (!AModes.Groupe || chown(AChemin.c_str(), static_cast<uid_t>(-1), *AModes.Groupe) != 0)
    mode &= ~070u;
  chmod(AChemin.c_str(), mode);
}

// Creates the missing folders of the socket's path, each private until its group is set.
uint32_t CreerDossiers(const std::string& AChemin, const TModesCanalLocal& AModes) {
  for (size_t fin = AChemin.find('/', 1); fin != std::string::npos;
       fin = AChemin.find('/', fin + 1)) {
    const std::string dossier = AChemin.substr(0, fin);
    if (mkdir(dossier.c_str(), 0700) == 0)
      AppliquerAcces(dossier, AModes.ModeDossier, AModes);
    else if (errno != EEXIST)
      return ErreurLocale(errno);
  }
  return 0;
}

int TypeSocket(bool AModeMessage) {
  return (AModeMessage ? SOCK_SEQPACKET : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC;
}

}  // namespace

uint32_t TEcouteCanalLocal::Ouvrir(StringView AChemin, bool AModeMessage,
                                   uint32_t ATailleMaxMessage, const TAccesCanalLocal& AAcces) {
  Fermer();
  const std::string chemin = EnUtf8(AChemin);
  sockaddr_un adresse;
  if (!AdresseUnix(chemin, adresse)) return CodeErreurDepuisErrno(ENAMETOOLONG);
  const TModesCanalLocal modes = ModesCanalLocal(AAcces.UnSeulUtilisateur, AAcces.ModeDossier);
  if (const uint32_t code = CreerDossiers(chemin, modes)) return code;

  const std::string cheminVerrou = chemin + ".lock";
  const int verrou =
      open(cheminVerrou.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, modes.ModeSocket);
  if (verrou < 0) return ErreurLocale(errno);
  struct stat etatVerrou;
  if (fstat(verrou, &etatVerrou) == 0 && etatVerrou.st_uid == geteuid())
    AppliquerAcces(cheminVerrou, modes.ModeSocket, modes);
  if (flock(verrou, LOCK_EX | LOCK_NB) != 0) {
    // Held: this name has its listener already.
    const int erreur = errno;
    close(verrou);
    return erreur == EWOULDBLOCK ? CodesErreur::AccesRefuse : ErreurLocale(erreur);
  }

  // A socket file left by a listener that died: the lock proves nobody serves it.
  struct stat etat;
  if (lstat(chemin.c_str(), &etat) == 0 && S_ISSOCK(etat.st_mode)) unlink(chemin.c_str());

  const int fd = socket(AF_UNIX, TypeSocket(AModeMessage), 0);
  if (fd < 0) {
    const uint32_t code = ErreurLocale(errno);
    close(verrou);
    return code;
  }
  auto objet = std::make_shared<TObjetHandle>(fd, TypeGenreHandle::EcouteLocale, AModeMessage,
                                              ATailleMaxMessage);
  // The socket file takes the socket's mode: it never exists with wider access.
  fchmod(fd, modes.ModeSocket & ~070u);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0 ||
      listen(fd, SOMAXCONN) != 0) {
    const uint32_t code = ErreurLocale(errno);
    close(verrou);
    return code;
  }
  AppliquerAcces(chemin, modes.ModeSocket, modes);
  FHandle = EnregistrerHandle(std::move(objet));
  FVerrou = verrou;
  FChemin = chemin;
  return 0;
}

void TEcouteCanalLocal::Fermer() {
  if (FHandle == INVALID_HANDLE_VALUE) return;
  FermerHandle(FHandle);
  FHandle = INVALID_HANDLE_VALUE;
  unlink(FChemin.c_str());
  // The lock file stays: removing it would let two listeners lock two files of one name.
  close(FVerrou);
  FVerrou = -1;
  FChemin.clear();
}

uint32_t CreerInstanceCanalLocal(THandle AEcoute, THandle& AInstance) {
  AInstance = INVALID_HANDLE_VALUE;
  std::shared_ptr<TObjetHandle> ecoute = TrouverHandle(AEcoute);
  if (!ecoute || ecoute->Genre() != TypeGenreHandle::EcouteLocale)
    return CodesErreur::HandleInvalide;
  AInstance = EnregistrerHandle(std::make_shared<TObjetHandle>(
      -1, TypeGenreHandle::CanalLocal, ecoute->ModeMessage(), ecoute->TailleMaxMessage()));
  return 0;
}

uint32_t AccepterCanalLocal(THandle AEcoute, THandle AInstance, TOverlapped* AOverlapped) {
  std::shared_ptr<TObjetHandle> ecoute = TrouverHandle(AEcoute);
  std::shared_ptr<TObjetHandle> instance = TrouverHandle(AInstance);
  if (!ecoute || !instance || ecoute->Genre() != TypeGenreHandle::EcouteLocale)
    return CodesErreur::HandleInvalide;
  TCoeurPortTerminaison* port = ecoute->Port();
  if (!port || port != instance->Port()) return CodesErreur::ParametreIncorrect;
  return port->Accepter(*ecoute, AInstance, AOverlapped);
}

uint32_t ConnecterCanalLocal(StringView AChemin, bool AModeMessage, uint32_t ATailleMaxMessage,
                             THandle& AHandle) {
  AHandle = INVALID_HANDLE_VALUE;
  sockaddr_un adresse;
  if (!AdresseUnix(EnUtf8(AChemin), adresse)) return CodeErreurDepuisErrno(ENAMETOOLONG);
  const int fd = socket(AF_UNIX, TypeSocket(AModeMessage), 0);
  if (fd < 0) return ErreurLocale(errno);
  auto objet = std::make_shared<TObjetHandle>(fd, TypeGenreHandle::CanalLocal, AModeMessage,
                                              ATailleMaxMessage);
  int resultat;
  do resultat = connect(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse);
  while (resultat != 0 && errno == EINTR);
  if (resultat != 0) return ErreurLocale(errno, true);
  AHandle = EnregistrerHandle(std::move(objet));
  return 0;
}

uint32_t IdentitePairCanalLocal(THandle AHandle, TIdentitePair& AIdentite) {
  AIdentite = {};
  std::shared_ptr<TObjetHandle> objet = TrouverHandle(AHandle);
  if (!objet || objet->Genre() != TypeGenreHandle::CanalLocal) return CodesErreur::HandleInvalide;
  ucred identite{};
  socklen_t longueur = sizeof identite;
  if (getsockopt(objet->Fd(), SOL_SOCKET, SO_PEERCRED, &identite, &longueur) != 0)
    return ErreurLocale(errno);
  AIdentite.Pid = identite.pid;
  AIdentite.Uid = identite.uid;
  AIdentite.Gid = identite.gid;
  std::vector<gid_t> groupes(32);
  for (;;) {
    socklen_t taille = static_cast<socklen_t>(groupes.size() * sizeof(gid_t));
    if (getsockopt(objet->Fd(), SOL_SOCKET, SO_PEERGROUPS, groupes.data(), &taille) == 0) {
      groupes.resize(taille / sizeof(gid_t));
      break;
    }
    if (errno != ERANGE || taille <= groupes.size() * sizeof(gid_t)) return ErreurLocale(errno);
    groupes.resize(taille / sizeof(gid_t));
  }
  AIdentite.Groupes.assign(groupes.begin(), groupes.end());
  return 0;
}
