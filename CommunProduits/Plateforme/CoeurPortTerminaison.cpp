#include "CommunProduits/Plateforme/CoeurPortTerminaison.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <mutex>
#include <utility>

#include "CommunProduits/Plateforme/AdressesSockaddr.h"
#include "CommunProduits/Plateforme/AppelsSockets.h"
#include "CommunProduits/Plateforme/Horloge.h"

namespace {

constexpr uint64_t kCleEvenement = 0;  // handles start at 1
// Writability is watched only while a write or a connection waits: a local socket would
// otherwise raise an edge at every read of its peer, each a wake-up for nothing.
constexpr uint32_t kEvenementsSurveilles = EPOLLIN | EPOLLRDHUP | EPOLLET;
constexpr uint32_t kEvenementsEntree = EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR;
constexpr uint32_t kEvenementsSortie = EPOLLOUT | EPOLLHUP | EPOLLERR;

bool DoitAttendre(int AErrno) { return AErrno == EAGAIN || AErrno == EWOULDBLOCK; }

bool ErreurAcceptationDUnPair(int AErrno) {
  switch (AErrno) {
    case EINTR:
    case ECONNABORTED:
    case EPROTO:
    case EPERM:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case ENONET:
    case EHOSTUNREACH:
    case EOPNOTSUPP:
    case ENETUNREACH:
      return true;
    default:
      return false;
  }
}

// Records above this size may not fit the default send buffer.
constexpr uint64_t kTailleEnregistrementSansAjustement = 32768;
// What a record costs the send buffer beyond its bytes (the system refuses a record longer than
// the buffer less this).
constexpr uint64_t kSurcoutEnregistrement = 32;

// A message-mode record must fit the sender's buffer whole, or the system refuses it at once: the
// buffer is raised to fit it. The system caps the buffer (twice net.core.wmem_max, a record beyond
// failing with 10040) and the record itself (4 MiB and 17 pages on x86-64, beyond: 10055).
void AjusterTamponEnvoi(const TObjetHandle& AObjet, uint64_t ATaille) {
  const int fd = AObjet.Fd();
  if (!AObjet.ModeMessage() || fd < 0 || ATaille <= kTailleEnregistrementSansAjustement) return;
  int actuelle = 0;
  socklen_t longueur = sizeof actuelle;
  if (getsockopt(fd, SOL_SOCKET, SO_SNDBUF, &actuelle, &longueur) != 0) return;
  const uint64_t voulue = ATaille + kSurcoutEnregistrement;
  if (static_cast<uint64_t>(actuelle) >= voulue) return;
  // The system doubles the value it is given.
  const int demandee = static_cast<int>(std::min<uint64_t>((voulue + 1) / 2, INT_MAX));
  setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &demandee, sizeof demandee);
}

// The pieces of one write as the system takes them; on the stack up to eight.
struct TMorceaux {
  explicit TMorceaux(std::span<const TTamponEcriture> ATampons) : Nombre(ATampons.size()) {
    if (Nombre > std::size(SurPile)) {
      SurTas.resize(Nombre);
      Debut = SurTas.data();
    }
    for (size_t i = 0; i < Nombre; ++i) {
      Debut[i] = {const_cast<void*>(ATampons[i].Donnees), ATampons[i].Taille};
      Total += ATampons[i].Taille;
    }
  }
  TMorceaux(const TMorceaux&) = delete;
  TMorceaux& operator=(const TMorceaux&) = delete;

  // The bytes not sent from piece APremier on.
  uint64_t Reste(size_t APremier) const {
    uint64_t reste = 0;
    for (size_t i = APremier; i < Nombre; ++i) reste += Debut[i].iov_len;
    return reste;
  }

  iovec SurPile[8];
  std::vector<iovec> SurTas;
  iovec* Debut = SurPile;
  const size_t Nombre;
  uint64_t Total = 0;
};

}  // namespace

uint32_t TCoeurPortTerminaison::Creer(std::shared_ptr<TCoeurPortTerminaison>& ACoeur) {
  const int epoll = epoll_create1(EPOLL_CLOEXEC);
  if (epoll < 0) return DerniereErreurSysteme();
  const int evenement = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (evenement < 0) {
    const uint32_t code = DerniereErreurSysteme();
    close(epoll);
    return code;
  }
  epoll_event e{};
  e.events = EPOLLIN;
  e.data.u64 = kCleEvenement;
  if (epoll_ctl(epoll, EPOLL_CTL_ADD, evenement, &e) != 0) {
    const uint32_t code = DerniereErreurSysteme();
    close(evenement);
    close(epoll);
    return code;
  }
  ACoeur.reset(new TCoeurPortTerminaison(epoll, evenement));
  return 0;
}

TCoeurPortTerminaison::TCoeurPortTerminaison(int AEpoll, int AEvenement)
    : FEpoll(AEpoll), FEvenement(AEvenement) {}

TCoeurPortTerminaison::~TCoeurPortTerminaison() {
  close(FEvenement);
  close(FEpoll);
}

TCoeurPortTerminaison::TEtatHandle* TCoeurPortTerminaison::Etat(THandle AHandle) {
  auto it = FEtats.find(AHandle);
  return it == FEtats.end() ? nullptr : &it->second;
}

uint32_t TCoeurPortTerminaison::Attacher(const std::shared_ptr<TObjetHandle>& AObjet) {
  if (!AObjet->AttacherA(shared_from_this())) return CodesErreur::ParametreIncorrect;
  std::lock_guard verrou(FVerrou);
  if (FFerme) return CodesErreur::HandleInvalide;
  auto [it, nouveau] = FEtats.try_emplace(AObjet->Handle());
  if (!nouveau) return 0;
  it->second.Objet = AObjet;
  const uint32_t code = SurveillerEpoll(it->second);
  if (code != 0) FEtats.erase(it);
  return code;
}

uint32_t TCoeurPortTerminaison::SurveillerEpoll(TEtatHandle& AEtat, bool ASorties) {
  const int fd = AEtat.Objet->Fd();
  if (fd < 0 || (AEtat.DansEpoll && (AEtat.SortiesSurveillees || !ASorties))) return 0;
  epoll_event e{};
  e.events = kEvenementsSurveilles | (ASorties ? uint32_t{EPOLLOUT} : 0u);
  e.data.u64 = AEtat.Objet->Handle();
  // Modified, the descriptor reports at once what is ready under the new mask.
  if (epoll_ctl(FEpoll, AEtat.DansEpoll ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &e) != 0)
    return DerniereErreurSysteme();
  AEtat.SortiesSurveillees = ASorties;
  if (AEtat.DansEpoll) return 0;
  AEtat.DansEpoll = true;
  // Whatever is ready now comes as a first event; until then, calls are worth trying.
  AEtat.Lisible = AEtat.Inscriptible = true;
  AEtat.LisibleSuppose = true;
  return 0;
}

void TCoeurPortTerminaison::OublierSorties(TEtatHandle& AEtat) {
  if (!AEtat.DansEpoll || !AEtat.SortiesSurveillees || !AEtat.Sorties.empty()) return;
  epoll_event e{};
  e.events = kEvenementsSurveilles;
  e.data.u64 = AEtat.Objet->Handle();
  if (epoll_ctl(FEpoll, EPOLL_CTL_MOD, AEtat.Objet->Fd(), &e) == 0)
    AEtat.SortiesSurveillees = false;
}

void TCoeurPortTerminaison::RetirerEpoll(TEtatHandle& AEtat) {
  if (!AEtat.DansEpoll) return;
  epoll_ctl(FEpoll, EPOLL_CTL_DEL, AEtat.Objet->Fd(), nullptr);
  AEtat.DansEpoll = AEtat.SortiesSurveillees = false;
  // Out of the set, no edge will tell: readiness is unknown again.
  AEtat.Lisible = AEtat.Inscriptible = true;
  AEtat.LisibleSuppose = false;
}

class TCoeurPortTerminaison::TVerrouAvecReveil {
 public:
  explicit TVerrouAvecReveil(TCoeurPortTerminaison& ACoeur)
      : FCoeur(ACoeur), FVerrou(ACoeur.FVerrou) {}
  ~TVerrouAvecReveil() {
    const bool reveiller = std::exchange(FCoeur.FReveilDu, false);
    FVerrou.unlock();
    if (!reveiller) return;
    const uint64_t un = 1;
    // A full counter already wakes the waiting thread.
    [[maybe_unused]] const ssize_t n = write(FCoeur.FEvenement, &un, sizeof un);
  }

 private:
  TCoeurPortTerminaison& FCoeur;
  std::unique_lock<std::mutex> FVerrou;
};

void TCoeurPortTerminaison::Terminer(TOverlapped* AOverlapped, uint32_t ACode, uint32_t ANbOctets) {
  FTerminaisons.push_back({AOverlapped, ACode, ANbOctets});
  if (FEnAttente) {
    FReveilDu = true;
    FEnAttente = false;
  }
}

TCoeurPortTerminaison::TResultat TCoeurPortTerminaison::EssayerLecture(TEtatHandle& AEtat,
                                                                       TOperation& AOperation) {
  // A read of nothing waits for readiness only: the read that follows finds what it is. Readiness
  // merely presumed is left to the first event, or a fresh channel would end its wait at once and
  // read nothing.
  if (AOperation.Taille == 0) return {AEtat.LisibleSuppose && AEtat.Message.empty(), 0, 0};
  const TObjetHandle& objet = *AEtat.Objet;
  if (objet.ModeMessage()) return EssayerLectureMessage(AEtat, AOperation);
  const int fd = objet.Fd();
  if (fd < 0) return {false, CodeErreurCanal(ENOTCONN, objet.GenreCanal(), false), 0};
  for (;;) {
    const ssize_t n =
        AppelsSockets().Recevoir(fd, AOperation.Tampon, AOperation.Taille, MSG_DONTWAIT);
    if (n >= 0) {
      // A short read of TCP drained the stream: what comes next raises a new edge. (Not so at
      // the end of the stream, which raises none and must read again at once.) A local stream
      // stops a read where the writer changes with bytes still queued, and reads on to EAGAIN.
      if (n > 0 && static_cast<size_t>(n) < AOperation.Taille &&
          objet.GenreCanal() == TypeGenreCanal::Tcp)
        AEtat.Lisible = false;
      return {false, 0, static_cast<uint32_t>(n)};
    }
    if (errno == EINTR) continue;
    if (DoitAttendre(errno)) return {true, 0, 0};
    return {false, CodeErreurCanal(errno, objet.GenreCanal(), false), 0};
  }
}

TCoeurPortTerminaison::TResultat TCoeurPortTerminaison::EssayerLectureMessage(
    TEtatHandle& AEtat, TOperation& AOperation) {
  const TObjetHandle& objet = *AEtat.Objet;
  if (AEtat.Message.empty()) {
    const int fd = objet.Fd();
    if (fd < 0) return {false, CodeErreurCanal(ENOTCONN, objet.GenreCanal(), false), 0};
    ssize_t taille;
    do taille = AppelsSockets().Recevoir(fd, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
    while (taille < 0 && errno == EINTR);
    if (taille < 0) {
      if (DoitAttendre(errno)) return {true, 0, 0};
      return {false, CodeErreurCanal(errno, objet.GenreCanal(), false), 0};
    }
    if (static_cast<size_t>(taille) > objet.TailleMaxMessage()) {
      // Reading one byte of a record drops the rest of it.
      uint8_t octet;
      AppelsSockets().Recevoir(fd, &octet, 1, MSG_DONTWAIT);
      return {false, CodeErreurCanal(EMSGSIZE, objet.GenreCanal(), false), 0};
    }
    if (static_cast<size_t>(taille) <= AOperation.Taille) {
      ssize_t n;
      do n = AppelsSockets().Recevoir(fd, AOperation.Tampon, AOperation.Taille, MSG_DONTWAIT);
      while (n < 0 && errno == EINTR);
      if (n < 0) return {false, CodeErreurCanal(errno, objet.GenreCanal(), false), 0};
      return {false, 0, static_cast<uint32_t>(n)};
    }
    AEtat.Message.resize(static_cast<size_t>(taille));
    ssize_t n;
    do n = AppelsSockets().Recevoir(fd, AEtat.Message.data(), AEtat.Message.size(), MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
      AEtat.Message.clear();
      return {false, CodeErreurCanal(errno, objet.GenreCanal(), false), 0};
    }
    AEtat.Message.resize(static_cast<size_t>(n));
    AEtat.PositionMessage = 0;
  }
  const size_t reste = AEtat.Message.size() - AEtat.PositionMessage;
  const size_t n = std::min<size_t>(reste, AOperation.Taille);
  std::memcpy(AOperation.Tampon, AEtat.Message.data() + AEtat.PositionMessage, n);
  AEtat.PositionMessage += n;
  if (n < reste) return {false, CodesErreur::DonneesSupplementaires, static_cast<uint32_t>(n)};
  AEtat.Message.clear();
  AEtat.Message.shrink_to_fit();
  return {false, 0, static_cast<uint32_t>(n)};
}

TCoeurPortTerminaison::TResultat TCoeurPortTerminaison::Envoyer(const TObjetHandle& AObjet,
                                                                iovec* AMorceaux, size_t ANombre,
                                                                size_t& APremier, uint32_t ATotal) {
  const int fd = AObjet.Fd();
  if (fd < 0) return {false, CodeErreurCanal(ENOTCONN, AObjet.GenreCanal(), false), 0};
  for (;;) {
    msghdr m{};
    m.msg_iov = AMorceaux + APremier;
    m.msg_iovlen = std::min<size_t>(ANombre - APremier, IOV_MAX);
    const ssize_t n = AppelsSockets().EnvoyerMessage(fd, &m, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (DoitAttendre(errno)) return {true, 0, 0};
      return {false, CodeErreurCanal(errno, AObjet.GenreCanal(), false), 0};
    }
    size_t envoyes = static_cast<size_t>(n);
    while (APremier < ANombre && envoyes >= AMorceaux[APremier].iov_len)
      envoyes -= AMorceaux[APremier++].iov_len;
    if (APremier == ANombre) return {false, 0, ATotal};
    iovec& partiel = AMorceaux[APremier];
    partiel.iov_base = static_cast<uint8_t*>(partiel.iov_base) + envoyes;
    partiel.iov_len -= envoyes;
  }
}

TCoeurPortTerminaison::TResultat TCoeurPortTerminaison::EssayerEcriture(TEtatHandle& AEtat,
                                                                        TOperation& AOperation) {
  return Envoyer(*AEtat.Objet, AOperation.Morceaux.data(), AOperation.Morceaux.size(),
                 AOperation.Premier, AOperation.Total);
}

TCoeurPortTerminaison::TResultat TCoeurPortTerminaison::EssayerAcceptation(TEtatHandle& AEcoute,
                                                                           TOperation& AOperation) {
  TEtatHandle* instance = Etat(AOperation.Instance);
  if (!instance) return {false, CodesErreur::OperationAnnulee, 0};
  for (;;) {
    const int fd = AppelsSockets().Accepter(AEcoute.Objet->Fd(), SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // A failure of one peer (gone before being accepted, refused by a firewall, a network
      // error accept(2) says to retry) leaves the instance waiting for the next one.
      if (ErreurAcceptationDUnPair(errno)) continue;
      if (DoitAttendre(errno)) return {true, 0, 0};
      return {false, CodeErreurCanal(errno, AEcoute.Objet->GenreCanal(), false), 0};
    }
    if (instance->Objet->Genre() == TypeGenreHandle::SocketTcp) {
      const int un = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    }
    instance->Objet->DefinirFd(fd);
    instance->Ecoute = INVALID_HANDLE_VALUE;
    return {false, SurveillerEpoll(*instance), 0};
  }
}

TCoeurPortTerminaison::TResultat TCoeurPortTerminaison::EssayerConnexion(TEtatHandle& AEtat) {
  const TObjetHandle& objet = *AEtat.Objet;
  int erreur = 0;
  socklen_t longueur = sizeof erreur;
  if (getsockopt(objet.Fd(), SOL_SOCKET, SO_ERROR, &erreur, &longueur) != 0) erreur = errno;
  if (erreur == 0) {
    // A fresh socket reads as writable before its connection starts: only a peer proves it.
    sockaddr_storage pair;
    socklen_t longueurPair = sizeof pair;
    if (getpeername(objet.Fd(), reinterpret_cast<sockaddr*>(&pair), &longueurPair) != 0)
      return {true, 0, 0};
    const int un = 1;
    if (objet.Genre() == TypeGenreHandle::SocketTcp)
      setsockopt(objet.Fd(), IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    return {false, 0, 0};
  }
  if (erreur == EINPROGRESS || erreur == EALREADY) return {true, 0, 0};
  return {false, CodeErreurCanal(erreur, objet.GenreCanal(), true), 0};
}

TCoeurPortTerminaison::TResultat TCoeurPortTerminaison::EssayerReceptionDe(
    const TObjetHandle& AObjet, TOperation& AOperation) {
  const int fd = AObjet.Fd();
  if (fd < 0) return {false, CodeErreurCanal(ENOTCONN, AObjet.GenreCanal(), false), 0};
  for (;;) {
    sockaddr_storage source;
    iovec morceau{AOperation.Tampon, AOperation.Taille};
    msghdr m{};
    m.msg_name = &source;
    m.msg_namelen = sizeof source;
    m.msg_iov = &morceau;
    m.msg_iovlen = 1;
    const ssize_t n = recvmsg(fd, &m, MSG_DONTWAIT);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (DoitAttendre(errno)) return {true, 0, 0};
      return {false, CodeErreurCanal(errno, AObjet.GenreCanal(), false), 0};
    }
    if (!DepuisSockaddr(reinterpret_cast<const sockaddr*>(&source), m.msg_namelen,
                        *AOperation.Source))
      *AOperation.Source = {};
    const uint32_t code = (m.msg_flags & MSG_TRUNC) ? CodesErreur::WsaMessageTropLong : 0;
    return {false, code, static_cast<uint32_t>(n)};
  }
}

TCoeurPortTerminaison::TResultat TCoeurPortTerminaison::EssayerEnvoiA(
    const TObjetHandle& AObjet, const TOperation& AOperation) {
  const int fd = AObjet.Fd();
  if (fd < 0) return {false, CodeErreurCanal(ENOTCONN, AObjet.GenreCanal(), false), 0};
  for (;;) {
    const ssize_t n = sendto(fd, AOperation.Tampon, AOperation.Taille, MSG_NOSIGNAL | MSG_DONTWAIT,
                             reinterpret_cast<const sockaddr*>(AOperation.Destination.get()),
                             AOperation.LongueurDestination);
    if (n >= 0) return {false, 0, static_cast<uint32_t>(n)};
    if (errno == EINTR) continue;
    if (DoitAttendre(errno)) return {true, 0, 0};
    return {false, CodeErreurCanal(errno, AObjet.GenreCanal(), false), 0};
  }
}

TCoeurPortTerminaison::TResultat TCoeurPortTerminaison::Essayer(TEtatHandle& AEtat,
                                                                TOperation& AOperation) {
  switch (AOperation.Genre) {
    case TypeOperation::Lecture:
      return EssayerLecture(AEtat, AOperation);
    case TypeOperation::Ecriture:
      return EssayerEcriture(AEtat, AOperation);
    case TypeOperation::Acceptation:
      return EssayerAcceptation(AEtat, AOperation);
    case TypeOperation::Connexion:
      return EssayerConnexion(AEtat);
    case TypeOperation::ReceptionDe:
      return EssayerReceptionDe(*AEtat.Objet, AOperation);
    case TypeOperation::EnvoiA:
      return EssayerEnvoiA(*AEtat.Objet, AOperation);
  }
  return {false, CodesErreur::ParametreIncorrect, 0};
}

bool& TCoeurPortTerminaison::Pret(TEtatHandle& AEtat, const std::deque<TOperation>& AFile) {
  return &AFile == &AEtat.Entrees ? AEtat.Lisible : AEtat.Inscriptible;
}

uint32_t TCoeurPortTerminaison::Demarrer(TEtatHandle& AEtat, std::deque<TOperation>& AFile,
                                         TOperation&& AOperation, uint32_t& ANbOctets) {
  ANbOctets = 0;
  bool& pret = Pret(AEtat, AFile);
  // A descriptor known not ready since its last edge would only answer EAGAIN; a message handed
  // out in pieces is served without it.
  if (AFile.empty() && (pret || (&AFile == &AEtat.Entrees && !AEtat.Message.empty()))) {
    const TResultat r = Essayer(AEtat, AOperation);
    if (!r.Attente) {
      ANbOctets = r.NbOctets;
      return r.Code;
    }
    pret = false;
  }
  const uint32_t code = SurveillerEpoll(AEtat, &AFile == &AEtat.Sorties);
  if (code != 0) return code;
  AFile.push_back(std::move(AOperation));
  return CodesErreur::EnCours;
}

void TCoeurPortTerminaison::Servir(TEtatHandle& AEtat, std::deque<TOperation>& AFile) {
  while (!AFile.empty()) {
    const TResultat r = Essayer(AEtat, AFile.front());
    if (r.Attente) {
      Pret(AEtat, AFile) = false;
      return;
    }
    Terminer(AFile.front().Overlapped, r.Code, r.NbOctets);
    AFile.pop_front();
  }
}

uint32_t TCoeurPortTerminaison::Lire(const TObjetHandle& AObjet, void* ATampon, uint32_t ATaille,
                                     TOverlapped* AOverlapped, uint32_t& ANbOctets) {
  std::lock_guard verrou(FVerrou);
  TEtatHandle* etat = Etat(AObjet.Handle());
  if (!etat) return CodesErreur::HandleInvalide;
  TOperation operation(AOverlapped, TypeOperation::Lecture);
  operation.Tampon = static_cast<uint8_t*>(ATampon);
  operation.Taille = ATaille;
  if (AOverlapped) return Demarrer(*etat, etat->Entrees, std::move(operation), ANbOctets);
  // Without a block: tried now or not at all, as Demarrer would try it.
  ANbOctets = 0;
  if (!etat->Entrees.empty() || (!etat->Lisible && etat->Message.empty()))
    return CodesErreur::WsaBloquant;
  const TResultat r = Essayer(*etat, operation);
  if (r.Attente) {
    etat->Lisible = false;
    return CodesErreur::WsaBloquant;
  }
  ANbOctets = r.NbOctets;
  return r.Code;
}

uint32_t TCoeurPortTerminaison::Ecrire(const TObjetHandle& AObjet,
                                       std::span<const TTamponEcriture> ATampons,
                                       TOverlapped* AOverlapped, uint32_t& ANbOctets) {
  ANbOctets = 0;
  TMorceaux morceaux(ATampons);
  if (morceaux.Total > UINT32_MAX) return CodesErreur::ParametreIncorrect;
  const auto total = static_cast<uint32_t>(morceaux.Total);
  AjusterTamponEnvoi(AObjet, total);
  std::lock_guard verrou(FVerrou);
  TEtatHandle* etat = Etat(AObjet.Handle());
  if (!etat) return CodesErreur::HandleInvalide;
  size_t premier = 0;
  TResultat r{true, 0, 0};
  // Bytes queued before these go first.
  if (etat->Sorties.empty() && etat->Inscriptible) {
    r = Envoyer(AObjet, morceaux.Debut, morceaux.Nombre, premier, total);
    if (r.Attente) etat->Inscriptible = false;
  }
  // Without a block, what went is told and nothing is queued.
  if (!AOverlapped) {
    ANbOctets = total - static_cast<uint32_t>(morceaux.Reste(premier));
    return r.Code;
  }
  if (!r.Attente) {
    ANbOctets = r.NbOctets;
    return r.Code;
  }
  if (const uint32_t code = SurveillerEpoll(*etat, true)) return code;
  TOperation operation(AOverlapped, TypeOperation::Ecriture);
  operation.Morceaux.assign(morceaux.Debut + premier, morceaux.Debut + morceaux.Nombre);
  operation.Total = total;
  etat->Sorties.push_back(std::move(operation));
  return CodesErreur::EnCours;
}

uint32_t TCoeurPortTerminaison::Accepter(const TObjetHandle& AEcoute, THandle AInstance,
                                         TOverlapped* AOverlapped) {
  std::lock_guard verrou(FVerrou);
  TEtatHandle* ecoute = Etat(AEcoute.Handle());
  TEtatHandle* instance = Etat(AInstance);
  if (!ecoute || !instance || instance->Objet->Fd() >= 0 ||
      instance->Ecoute != INVALID_HANDLE_VALUE)
    return CodesErreur::ParametreIncorrect;
  TOperation operation(AOverlapped, TypeOperation::Acceptation);
  operation.Instance = AInstance;
  instance->Ecoute = AEcoute.Handle();
  uint32_t nbOctets;
  const uint32_t code = Demarrer(*ecoute, ecoute->Entrees, std::move(operation), nbOctets);
  if (code != CodesErreur::EnCours && code != 0) instance->Ecoute = INVALID_HANDLE_VALUE;
  return code;
}

uint32_t TCoeurPortTerminaison::Connecter(const TObjetHandle& AObjet, const sockaddr* AAdresse,
                                          socklen_t ALongueur, TOverlapped* AOverlapped) {
  std::lock_guard verrou(FVerrou);
  TEtatHandle* etat = Etat(AObjet.Handle());
  if (!etat) return CodesErreur::HandleInvalide;
  if (!etat->Sorties.empty()) return CodesErreur::ParametreIncorrect;
  if (connect(AObjet.Fd(), AAdresse, ALongueur) == 0) {
    const int un = 1;
    setsockopt(AObjet.Fd(), IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    return 0;
  }
  // Interrupted, the connection goes on by itself, as one in progress.
  if (errno != EINPROGRESS && errno != EINTR)
    return CodeErreurCanal(errno, AObjet.GenreCanal(), true);
  const uint32_t code = SurveillerEpoll(*etat, true);
  if (code != 0) return code;
  etat->Sorties.emplace_back(AOverlapped, TypeOperation::Connexion);
  return CodesErreur::EnCours;
}

uint32_t TCoeurPortTerminaison::RecevoirDe(const TObjetHandle& AObjet, void* ATampon,
                                           uint32_t ATaille, TAdresseSocket& ASource,
                                           TOverlapped* AOverlapped, uint32_t& ANbOctets) {
  std::lock_guard verrou(FVerrou);
  TEtatHandle* etat = Etat(AObjet.Handle());
  if (!etat) return CodesErreur::HandleInvalide;
  TOperation operation(AOverlapped, TypeOperation::ReceptionDe);
  operation.Tampon = static_cast<uint8_t*>(ATampon);
  operation.Taille = ATaille;
  operation.Source = &ASource;
  return Demarrer(*etat, etat->Entrees, std::move(operation), ANbOctets);
}

uint32_t TCoeurPortTerminaison::EnvoyerA(const TObjetHandle& AObjet, const void* ADonnees,
                                         uint32_t ATaille, const TAdresseSocket& ADestination,
                                         TOverlapped* AOverlapped, uint32_t& ANbOctets) {
  TOperation operation(AOverlapped, TypeOperation::EnvoiA);
  operation.Destination = std::make_unique<sockaddr_storage>();
  operation.LongueurDestination = VersSockaddr(ADestination, *operation.Destination);
  if (operation.LongueurDestination == 0) return CodesErreur::WsaFamilleNonSupportee;
  // The system only reads the bytes.
  operation.Tampon = static_cast<uint8_t*>(const_cast<void*>(ADonnees));
  operation.Taille = ATaille;
  std::lock_guard verrou(FVerrou);
  TEtatHandle* etat = Etat(AObjet.Handle());
  if (!etat) return CodesErreur::HandleInvalide;
  return Demarrer(*etat, etat->Sorties, std::move(operation), ANbOctets);
}

void TCoeurPortTerminaison::AnnulerOperations(THandle AHandle, TEtatHandle& AEtat) {
  for (std::deque<TOperation>* file : {&AEtat.Entrees, &AEtat.Sorties}) {
    for (const TOperation& op : *file) {
      if (op.Genre == TypeOperation::Acceptation)
        if (TEtatHandle* instance = Etat(op.Instance)) instance->Ecoute = INVALID_HANDLE_VALUE;
      Terminer(op.Overlapped, CodesErreur::OperationAnnulee, 0);
    }
    file->clear();
  }
  // An instance's pending accept waits in its listener's queue.
  if (AEtat.Ecoute == INVALID_HANDLE_VALUE) return;
  if (TEtatHandle* ecoute = Etat(AEtat.Ecoute)) {
    std::deque<TOperation>& entrees = ecoute->Entrees;
    auto it = std::find_if(entrees.begin(), entrees.end(),
                           [AHandle](const TOperation& op) { return op.Instance == AHandle; });
    if (it != entrees.end()) {
      Terminer(it->Overlapped, CodesErreur::OperationAnnulee, 0);
      entrees.erase(it);
    }
  }
  AEtat.Ecoute = INVALID_HANDLE_VALUE;
}

void TCoeurPortTerminaison::Fermer(THandle AHandle) {
  TVerrouAvecReveil verrou(*this);
  auto it = FEtats.find(AHandle);
  if (it == FEtats.end()) return;
  RetirerEpoll(it->second);
  AnnulerOperations(AHandle, it->second);
  FEtats.erase(it);
}

void TCoeurPortTerminaison::Annuler(THandle AHandle) {
  TVerrouAvecReveil verrou(*this);
  TEtatHandle* etat = Etat(AHandle);
  if (!etat) return;
  RetirerEpoll(*etat);
  AnnulerOperations(AHandle, *etat);
}

void TCoeurPortTerminaison::Poster(const TPaquetTerminaison& APaquet) {
  TVerrouAvecReveil verrou(*this);
  if (!FFerme) Terminer(APaquet.Overlapped, APaquet.Code, APaquet.NbOctets);
}

void TCoeurPortTerminaison::Clore() {
  std::lock_guard verrou(FVerrou);
  FFerme = true;
  for (auto& [handle, etat] : FEtats) RetirerEpoll(etat);
  FEtats.clear();
  FTerminaisons.clear();
}

void TCoeurPortTerminaison::TraiterEvenement(THandle AHandle, uint32_t AEvenements) {
  TEtatHandle* etat = Etat(AHandle);
  if (!etat) return;
  if (AEvenements & kEvenementsEntree) {
    etat->Lisible = true;
    etat->LisibleSuppose = false;
    Servir(*etat, etat->Entrees);
  }
  if (AEvenements & kEvenementsSortie) {
    etat->Inscriptible = true;
    Servir(*etat, etat->Sorties);
    OublierSorties(*etat);
  }
}

void TCoeurPortTerminaison::Attendre(uint32_t AAttenteMs, TPaquetTerminaison& APaquet) {
  const bool infinie = AAttenteMs == INFINITE;
  // Only a limited wait reads the clock.
  const bool limitee = !infinie && AAttenteMs != 0;
  const int64_t fin = limitee ? THorlogeSysteme().Tick() + AAttenteMs : 0;
  bool premier = true;
  epoll_event evenements[64];
  for (;;) {
    int64_t reste;
    {
      std::lock_guard verrou(FVerrou);
      if (!FTerminaisons.empty()) {
        APaquet = FTerminaisons.front();
        FTerminaisons.pop_front();
        return;
      }
      reste = infinie ? -1 : limitee ? std::max<int64_t>(0, fin - THorlogeSysteme().Tick()) : 0;
      if (!premier && reste == 0) {
        APaquet = {nullptr, CodesErreur::DelaiDepasse, 0};
        return;
      }
      FEnAttente = true;
    }
    // epoll waits at most INT_MAX ms: a longer wait goes on in pieces.
    const int delai = static_cast<int>(std::min<int64_t>(reste, INT_MAX));
    const int n = epoll_wait(FEpoll, evenements, 64, delai);
    const int erreur = errno;
    std::lock_guard verrou(FVerrou);
    FEnAttente = false;
    premier = false;
    if (n < 0) {
      if (erreur == EINTR) continue;
      APaquet = {nullptr, CodeErreurDepuisErrno(erreur), 0};
      return;
    }
    for (int i = 0; i < n; ++i) {
      if (evenements[i].data.u64 == kCleEvenement) {
        uint64_t compte;
        [[maybe_unused]] const ssize_t lus = read(FEvenement, &compte, sizeof compte);
      } else {
        TraiterEvenement(evenements[i].data.u64, evenements[i].events);
      }
    }
  }
}
