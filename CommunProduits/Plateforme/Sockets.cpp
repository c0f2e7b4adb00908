/*
 * Translates between the Windows view of sockets that callers keep (families, flags, error codes,
 * address record) and the system calls underneath. Addresses go out through VersSockaddr and come
 * back through DepuisSockaddr, and the text readers fill the same record. The creating functions
 * register a handle as their last step, so a failure leaves the caller INVALID_HANDLE_VALUE; later
 * calls find the object again by that handle. Accepting and connecting are passed to the
 * completion port, so the sockets must be attached to it first.
 */
#include "CommunProduits/Plateforme/Sockets.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "CommunProduits/Plateforme/AdressesSockaddr.h"
#include "CommunProduits/Plateforme/CoeurPortTerminaison.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/TableHandles.h"

namespace {

constexpr int32_t kAiConnus = kAiPassive | kAiCanonName | kAiNumericHost | kAiNumericServ | kAiAll |
                              kAiAddrConfig | kAiV4Mapped;

// The limit is checked after each digit, so with limits of at most UINT32_MAX the 64-bit value
// cannot overflow, however long the text. With 65535, "65536" passes 6553 and fails on its last
// digit. Leading zeros stay decimal: "010" is 10.
bool LireNombre(std::string_view ATexte, uint64_t AMaximum, uint64_t& AValeur) {
  if (ATexte.empty()) return false;
  AValeur = 0;
  for (char c : ATexte) {
    if (c < '0' || c > '9') return false;
    AValeur = AValeur * 10 + static_cast<uint64_t>(c - '0');
    if (AValeur > AMaximum) return false;
  }
  return true;
}

bool LirePort(std::string_view ATexte, TAdresseSocket& AAdresse) {
  uint64_t port;
  if (!LireNombre(ATexte, 65535, port)) return false;
  AAdresse.DefinirPort(static_cast<uint16_t>(port));
  return true;
}

// Stores the port first, then cuts it off; without a colon, substr(0, npos) keeps the whole text.
// AAdresse may be partly written on failure, which ChaineEnAdresseSocket undoes.
bool LireIPv4(std::string_view ATexte, TAdresseSocket& AAdresse) {
  const size_t deuxPoints = ATexte.find(':');
  if (deuxPoints != std::string_view::npos && !LirePort(ATexte.substr(deuxPoints + 1), AAdresse))
    return false;
  std::string_view adresse = ATexte.substr(0, deuxPoints);
  for (int i = 0; i < 4; ++i) {
    // The fourth part runs to the end of the text: in "1.2.3.4.5" it is "4.5" and LireNombre
    // refuses the dot, while "1.2.3" fails at its third part, which finds no dot.
    const size_t point = i < 3 ? adresse.find('.') : adresse.size();
    uint64_t octet;
    if (point == std::string_view::npos || !LireNombre(adresse.substr(0, point), 255, octet))
      return false;
    AAdresse.OctetsIPv4()[i] = static_cast<uint8_t>(octet);
    adresse.remove_prefix(i < 3 ? point + 1 : point);
  }
  AAdresse.Famille = kFamilleIPv4;
  return true;
}

// For "[fe80::1%3]:80", port 80 is stored, then scope 3 is cut off and stored, and inet_pton gets
// "fe80::1". Without brackets no port is looked for, since its colon could not be told from the
// address's own: "::1:80" is all address.
bool LireIPv6(std::string_view ATexte, TAdresseSocket& AAdresse) {
  std::string_view adresse = ATexte;
  if (!ATexte.empty() && ATexte.front() == '[') {
    const size_t crochet = ATexte.find(']');
    if (crochet == std::string_view::npos) return false;
    adresse = ATexte.substr(1, crochet - 1);
    const std::string_view apres = ATexte.substr(crochet + 1);
    if (!apres.empty() && (apres.front() != ':' || !LirePort(apres.substr(1), AAdresse)))
      return false;
  }
  const size_t pourcent = adresse.find('%');
  if (pourcent != std::string_view::npos) {
    const std::string portee(adresse.substr(pourcent + 1));
    uint64_t numero;
    // A scope that is not a 32-bit number is tried as an interface name. if_nametoindex answers 0
    // for an unknown name, so 0 fails here, while a written "%0" is accepted as a number.
    if (!LireNombre(portee, UINT32_MAX, numero)) {
      numero = portee.empty() ? 0 : if_nametoindex(portee.c_str());
      if (numero == 0) return false;
    }
    AAdresse.DefinirPortee(static_cast<uint32_t>(numero));
    adresse = adresse.substr(0, pourcent);
  }
  if (inet_pton(AF_INET6, std::string(adresse).c_str(), AAdresse.OctetsIPv6()) != 1) return false;
  AAdresse.Famille = kFamilleIPv6;
  return true;
}

// -1 marks an unknown family and cannot be confused with AF_UNSPEC, which is 0; functions that
// create a socket must refuse AF_UNSPEC themselves.
int FamilleSysteme(int32_t AFamille) {
  switch (AFamille) {
    case kFamilleNonSpecifiee:
      return AF_UNSPEC;
    case kFamilleIPv4:
      return AF_INET;
    case kFamilleIPv6:
      return AF_INET6;
  }
  return -1;
}

// Mapped bit by bit because the two systems number the flags differently: 0x400 is kAiAddrConfig
// for the callers but AI_NUMERICSERV in glibc.
int FlagsSysteme(int32_t AFlags) {
  int flags = 0;
  if (AFlags & kAiPassive) flags |= AI_PASSIVE;
  if (AFlags & kAiCanonName) flags |= AI_CANONNAME;
  if (AFlags & kAiNumericHost) flags |= AI_NUMERICHOST;
  if (AFlags & kAiNumericServ) flags |= AI_NUMERICSERV;
  if (AFlags & kAiAll) flags |= AI_ALL;
  if (AFlags & kAiAddrConfig) flags |= AI_ADDRCONFIG;
  if (AFlags & kAiV4Mapped) flags |= AI_V4MAPPED;
  return flags;
}

uint32_t EchecResolution(int AEai, String& ATexteErreur) {
  // Copied before another call can change errno; the text uses it only for EAI_SYSTEM.
  const int erreur = errno;
  ATexteErreur = DepuisUtf8(AEai == EAI_SYSTEM ? strerror(erreur) : gai_strerror(AEai));
  return CodeErreurResolution(AEai, erreur);
}

// Texts handed to the C library end at their first NUL: one inside is refused.
bool EnTexteC(StringView ATexte, std::string& AResultat) {
  if (ATexte.find(u'\0') != StringView::npos) return false;
  AResultat = EnUtf8(ATexte);
  return true;
}

// Null for an unknown handle or another kind, listening sockets included. The shared pointer keeps
// the object alive until the caller has finished with it.
std::shared_ptr<TObjetHandle> Socket(THandle AHandle) {
  std::shared_ptr<TObjetHandle> objet = TrouverHandle(AHandle);
  return objet && (objet->Genre() == TypeGenreHandle::SocketTcp ||
                   objet->Genre() == TypeGenreHandle::SocketUdp)
             ? objet
             : nullptr;
}

uint32_t ErreurTcp(int AErrno) { return CodeErreurCanal(AErrno, TypeGenreCanal::Tcp, false); }

}  // namespace

// Returns the length to give the system, or 0 for a family other than IPv4 and IPv6, which callers
// must test. The flow information is copied as raw bytes and the scope in host order, so only the
// port is swapped.
socklen_t VersSockaddr(const TAdresseSocket& AAdresse, sockaddr_storage& ASockaddr) {
  ASockaddr = {};
  if (AAdresse.Famille == kFamilleIPv4) {
    auto& v4 = reinterpret_cast<sockaddr_in&>(ASockaddr);
    v4.sin_family = AF_INET;
    v4.sin_port = htons(AAdresse.Port());
    std::memcpy(&v4.sin_addr, AAdresse.OctetsIPv4(), 4);
    return sizeof v4;
  }
  if (AAdresse.Famille == kFamilleIPv6) {
    auto& v6 = reinterpret_cast<sockaddr_in6&>(ASockaddr);
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(AAdresse.Port());
    std::memcpy(&v6.sin6_flowinfo, AAdresse.Donnees + 2, 4);
    std::memcpy(&v6.sin6_addr, AAdresse.OctetsIPv6(), 16);
    v6.sin6_scope_id = AAdresse.Portee();
    return sizeof v6;
  }
  return 0;
}

// False leaves AAdresse empty, with family 0. The length must cover the family's whole structure,
// and copying into a local avoids relying on the alignment of the caller's buffer.
bool DepuisSockaddr(const sockaddr* ASockaddr, socklen_t ALongueur, TAdresseSocket& AAdresse) {
  AAdresse = {};
  if (ASockaddr->sa_family == AF_INET && ALongueur >= sizeof(sockaddr_in)) {
    sockaddr_in v4;
    std::memcpy(&v4, ASockaddr, sizeof v4);
    AAdresse.Famille = kFamilleIPv4;
    AAdresse.DefinirPort(ntohs(v4.sin_port));
    std::memcpy(AAdresse.OctetsIPv4(), &v4.sin_addr, 4);
    return true;
  }
  if (ASockaddr->sa_family == AF_INET6 && ALongueur >= sizeof(sockaddr_in6)) {
    sockaddr_in6 v6;
    std::memcpy(&v6, ASockaddr, sizeof v6);
    AAdresse.Famille = kFamilleIPv6;
    AAdresse.DefinirPort(ntohs(v6.sin6_port));
    std::memcpy(AAdresse.Donnees + 2, &v6.sin6_flowinfo, 4);
    std::memcpy(AAdresse.OctetsIPv6(), &v6.sin6_addr, 16);
    AAdresse.DefinirPortee(v6.sin6_scope_id);
    return true;
  }
  return false;
}

// Decimal digits only, up to AMaximum; empty fails.

uint32_t ChaineEnAdresseSocket(StringView ATexte, uint16_t AFamille, TAdresseSocket& AAdresse) {
  AAdresse = {};
  if (AFamille != kFamilleIPv4 && AFamille != kFamilleIPv6)
    return CodesErreur::WsaFamilleNonSupportee;
  std::string texte;
  const bool lu = EnTexteC(ATexte, texte) && (AFamille == kFamilleIPv4 ? LireIPv4(texte, AAdresse)
                                                                       : LireIPv6(texte, AAdresse));
  if (lu) return 0;
  AAdresse = {};
  return CodesErreur::WsaArgumentInvalide;
}

uint32_t AdresseSocketEnChaine(const TAdresseSocket& AAdresse, String& ATexte) {
  ATexte.clear();
  // INET6_ADDRSTRLEN covers the address and its final NUL; the 16 more hold "%" and a scope of up
  // to ten digits. The 16 added for texte hold the brackets, the colon and five port digits.
  char adresse[INET6_ADDRSTRLEN + 16];
  char texte[sizeof adresse + 16];
  const unsigned port = AAdresse.Port();
  if (AAdresse.Famille == kFamilleIPv4) {
    const uint8_t* o = AAdresse.OctetsIPv4();
    std::snprintf(adresse, sizeof adresse, "%u.%u.%u.%u", o[0], o[1], o[2], o[3]);
    if (port != 0)
      std::snprintf(texte, sizeof texte, "%s:%u", adresse, port);
    else
      std::snprintf(texte, sizeof texte, "%s", adresse);
  } else if (AAdresse.Famille == kFamilleIPv6) {
    inet_ntop(AF_INET6, AAdresse.OctetsIPv6(), adresse, INET6_ADDRSTRLEN);
    if (AAdresse.Portee() != 0) {
      const size_t fin = std::strlen(adresse);
      std::snprintf(adresse + fin, sizeof adresse - fin, "%%%u", AAdresse.Portee());
    }
    if (port != 0)
      std::snprintf(texte, sizeof texte, "[%s]:%u", adresse, port);
    else
      std::snprintf(texte, sizeof texte, "%s", adresse);
  } else {
    return CodesErreur::WsaFamilleNonSupportee;
  }
  ATexte = DepuisUtf8(texte);
  return 0;
}

// The hints are checked before the resolver is called, and a refusal goes through EchecResolution
// just as a resolver failure does, leaving AAdresses empty in both cases.
uint32_t ResoudreNomSysteme(StringView ANoeud, StringView AService, int32_t AFlags,
                            int32_t AFamille, int32_t ATypeSocket, int32_t AProtocole,
                            std::vector<TAdresseSocket>& AAdresses, String& ATexteErreur) {
  AAdresses.clear();
  ATexteErreur.clear();
  addrinfo indices{};
  indices.ai_family = FamilleSysteme(AFamille);
  if (indices.ai_family < 0) return EchecResolution(EAI_FAMILY, ATexteErreur);
  if (AFlags & ~kAiConnus) return EchecResolution(EAI_BADFLAGS, ATexteErreur);
  indices.ai_flags = FlagsSysteme(AFlags);
  if (ATypeSocket != 0 && ATypeSocket != kSockStream && ATypeSocket != kSockDgram)
    return EchecResolution(EAI_SOCKTYPE, ATexteErreur);
  indices.ai_socktype = ATypeSocket == kSockStream  ? SOCK_STREAM
                        : ATypeSocket == kSockDgram ? SOCK_DGRAM
                                                    : 0;
  indices.ai_protocol = AProtocole;
  std::string noeud, service;
  if (!EnTexteC(ANoeud, noeud) || !EnTexteC(AService, service))
    return EchecResolution(EAI_NONAME, ATexteErreur);
  addrinfo* resultats = nullptr;
  const int eai = getaddrinfo(noeud.empty() ? nullptr : noeud.c_str(),
                              service.empty() ? nullptr : service.c_str(), &indices, &resultats);
  if (eai != 0) return EchecResolution(eai, ATexteErreur);
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> liste(resultats, &freeaddrinfo);
  // Entries of other families are skipped. With ATypeSocket 0 the resolver may give an address
  // once per socket type; such repeats are kept.
  for (const addrinfo* r = resultats; r; r = r->ai_next) {
    TAdresseSocket adresse;
    if (r->ai_addr && DepuisSockaddr(r->ai_addr, r->ai_addrlen, adresse))
      AAdresses.push_back(adresse);
  }
  return 0;
}

bool PortService(StringView ANom, StringView AProtocole, uint16_t& APort) {
  std::string nom, protocole;
  if (ANom.empty() || !EnTexteC(ANom, nom) || !EnTexteC(AProtocole, protocole)) return false;
  servent service;
  servent* trouve = nullptr;
  char tampon[4096];
  // getservbyname_r answers 0 with a null result when the service is not found, so both are
  // tested. An entry too large for tampon also gives false.
  if (getservbyname_r(nom.c_str(), protocole.c_str(), &service, tampon, sizeof tampon, &trouve) !=
          0 ||
      !trouve)
    return false;
  APort = ntohs(static_cast<uint16_t>(trouve->s_port));
  return true;
}

uint32_t AdressesIPv4Interfaces(std::vector<std::array<uint8_t, 4>>& AAdresses) {
  AAdresses.clear();
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return DerniereErreurSysteme();
  // The list has one entry per address, so an interface with two IPv4 addresses gives two results.
  // ifa_addr can be null and is tested before its family is read.
  for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    std::array<uint8_t, 4> octets;
    std::memcpy(octets.data(), &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, 4);
    AAdresses.push_back(octets);
  }
  freeifaddrs(interfaces);
  return 0;
}

// The handle is registered only once the options are set, so no other code can find a
// half-configured socket through the table.
uint32_t CreerSocketTcp(uint16_t AFamille, THandle& AHandle) {
  AHandle = INVALID_HANDLE_VALUE;
  const int famille = FamilleSysteme(AFamille);
  if (famille != AF_INET && famille != AF_INET6) return CodesErreur::WsaFamilleNonSupportee;
  const int fd = socket(famille, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return ErreurTcp(errno);
  // The object owns fd from here and closes it on the failure below. The return value is computed
  // before the object is destroyed, so errno is still that of setsockopt.
  auto objet = std::make_shared<TObjetHandle>(fd, TypeGenreHandle::SocketTcp, false, 0);
  const int un = 1;
  // Keeps IPv4 traffic off the IPv6 socket, so an IPv4 socket can be bound to the same port beside
  // it.
  if (famille == AF_INET6 && setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &un, sizeof un) != 0)
    return ErreurTcp(errno);
  AHandle = EnregistrerHandle(std::move(objet));
  return 0;
}

// Same steps and ownership as CreerSocketTcp. The kind SocketUdp passes Socket() but is refused by
// AccepterSocketTcp.
uint32_t CreerSocketUdp(uint16_t AFamille, THandle& AHandle) {
  AHandle = INVALID_HANDLE_VALUE;
  const int famille = FamilleSysteme(AFamille);
  if (famille != AF_INET && famille != AF_INET6) return CodesErreur::WsaFamilleNonSupportee;
  const int fd = socket(famille, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
  if (fd < 0) return ErreurTcp(errno);
  auto objet = std::make_shared<TObjetHandle>(fd, TypeGenreHandle::SocketUdp, false, 0);
  const int un = 1;
  if (famille == AF_INET6 && setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &un, sizeof un) != 0)
    return ErreurTcp(errno);
  AHandle = EnregistrerHandle(std::move(objet));
  return 0;
}

uint32_t JoindreGroupeMulticastIPv4(THandle AHandle, const uint8_t* AGroupe,
                                    const uint8_t* AInterface) {
  std::shared_ptr<TObjetHandle> objet = Socket(AHandle);
  if (!objet) return CodesErreur::HandleInvalide;
  ip_mreq demande{};
  // Both addresses are expected in network order, as the system wants them, so the bytes are
  // copied without swapping.
  std::memcpy(&demande.imr_multiaddr, AGroupe, 4);
  std::memcpy(&demande.imr_interface, AInterface, 4);
  if (setsockopt(objet->Fd(), IPPROTO_IP, IP_ADD_MEMBERSHIP, &demande, sizeof demande) != 0)
    return ErreurTcp(errno);
  return 0;
}

uint32_t JoindreGroupeMulticastIPv6(THandle AHandle, const uint8_t* AGroupe, uint32_t AInterface) {
  std::shared_ptr<TObjetHandle> objet = Socket(AHandle);
  if (!objet) return CodesErreur::HandleInvalide;
  ipv6_mreq demande{};
  std::memcpy(&demande.ipv6mr_multiaddr, AGroupe, 16);
  demande.ipv6mr_interface = AInterface;
  if (setsockopt(objet->Fd(), IPPROTO_IPV6, IPV6_JOIN_GROUP, &demande, sizeof demande) != 0)
    return ErreurTcp(errno);
  return 0;
}

uint32_t LierSocket(THandle AHandle, const TAdresseSocket& AAdresse) {
  std::shared_ptr<TObjetHandle> objet = Socket(AHandle);
  if (!objet) return CodesErreur::HandleInvalide;
  sockaddr_storage adresse;
  const socklen_t longueur = VersSockaddr(AAdresse, adresse);
  if (longueur == 0) return CodesErreur::WsaFamilleNonSupportee;
  if (bind(objet->Fd(), reinterpret_cast<const sockaddr*>(&adresse), longueur) != 0)
    return ErreurTcp(errno);
  return 0;
}

uint32_t CreerSocketEcouteTcp(const TAdresseSocket& AAdresse, int32_t ABacklog, THandle& AHandle) {
  AHandle = INVALID_HANDLE_VALUE;
  sockaddr_storage adresse;
  const socklen_t longueur = VersSockaddr(AAdresse, adresse);
  if (longueur == 0) return CodesErreur::WsaFamilleNonSupportee;
  const int fd = socket(adresse.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return ErreurTcp(errno);
  // Owned from here: the object closes the descriptor on every failure below.
  auto objet = std::make_shared<TObjetHandle>(fd, TypeGenreHandle::EcouteTcp, false, 0);
  const int un = 1;
  // The order matters: both options must be set before bind, where they take effect, and bind must
  // precede listen, or the system would choose the port. SO_REUSEADDR lets a restarted program
  // bind while old connections are still in TIME_WAIT. The chain stops at the first failure, whose
  // errno is returned.
  if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un) != 0 ||
      (adresse.ss_family == AF_INET6 &&
       setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &un, sizeof un) != 0) ||
      bind(fd, reinterpret_cast<const sockaddr*>(&adresse), longueur) != 0 ||
      listen(fd, ABacklog) != 0)
    return ErreurTcp(errno);
  AHandle = EnregistrerHandle(std::move(objet));
  return 0;
}

// No descriptor exists yet, hence -1. The kind is already SocketTcp, so Socket() finds the object
// and AccepterSocketTcp takes it as AInstance.
uint32_t CreerSocketAttenteTcp(THandle& AHandle) {
  AHandle =
      EnregistrerHandle(std::make_shared<TObjetHandle>(-1, TypeGenreHandle::SocketTcp, false, 0));
  return 0;
}

uint32_t AccepterSocketTcp(THandle AEcoute, THandle AInstance, TOverlapped* AOverlapped) {
  // The listener is looked up with TrouverHandle because Socket() refuses its kind. The kind tests
  // also stop a UDP socket given as AInstance.
  std::shared_ptr<TObjetHandle> ecoute = TrouverHandle(AEcoute);
  std::shared_ptr<TObjetHandle> instance = Socket(AInstance);
  if (!ecoute || !instance || ecoute->Genre() != TypeGenreHandle::EcouteTcp ||
      instance->Genre() != TypeGenreHandle::SocketTcp)
    return CodesErreur::HandleInvalide;
  TCoeurPortTerminaison* port = ecoute->Port();
  // Both must already be attached, and to the same port, since that port carries out the accept.
  if (!port || port != instance->Port()) return CodesErreur::ParametreIncorrect;
  return port->Accepter(*ecoute, AInstance, AOverlapped);
}

uint32_t ConnecterSocket(THandle AHandle, const TAdresseSocket& AAdresse,
                         TOverlapped* AOverlapped) {
  std::shared_ptr<TObjetHandle> objet = Socket(AHandle);
  if (!objet) return CodesErreur::HandleInvalide;
  // An unattached socket is refused before the address is looked at: without a port nothing could
  // run the connection or deliver its completion.
  TCoeurPortTerminaison* port = objet->Port();
  if (!port) return CodesErreur::ParametreIncorrect;
  sockaddr_storage adresse;
  const socklen_t longueur = VersSockaddr(AAdresse, adresse);
  if (longueur == 0) return CodesErreur::WsaFamilleNonSupportee;
  return port->Connecter(*objet, reinterpret_cast<const sockaddr*>(&adresse), longueur,
                         AOverlapped);
}

// longueur goes in as the room available and comes back as the size written, which DepuisSockaddr
// checks. AAdresse is untouched when the handle or the call fails, but emptied when the family is
// another one.
uint32_t AdresseLocaleSocket(THandle AHandle, TAdresseSocket& AAdresse) {
  std::shared_ptr<TObjetHandle> objet = Socket(AHandle);
  if (!objet) return CodesErreur::HandleInvalide;
  sockaddr_storage adresse;
  socklen_t longueur = sizeof adresse;
  if (getsockname(objet->Fd(), reinterpret_cast<sockaddr*>(&adresse), &longueur) != 0)
    return ErreurTcp(errno);
  if (!DepuisSockaddr(reinterpret_cast<sockaddr*>(&adresse), longueur, AAdresse))
    return CodesErreur::WsaFamilleNonSupportee;
  return 0;
}

// Needs a connected socket: otherwise getpeername fails with ENOTCONN, returned as its Windows
// code.
uint32_t AdresseDistanteSocket(THandle AHandle, TAdresseSocket& AAdresse) {
  std::shared_ptr<TObjetHandle> objet = Socket(AHandle);
  if (!objet) return CodesErreur::HandleInvalide;
  sockaddr_storage adresse;
  socklen_t longueur = sizeof adresse;
  if (getpeername(objet->Fd(), reinterpret_cast<sockaddr*>(&adresse), &longueur) != 0)
    return ErreurTcp(errno);
  if (!DepuisSockaddr(reinterpret_cast<sockaddr*>(&adresse), longueur, AAdresse))
    return CodesErreur::WsaFamilleNonSupportee;
  return 0;
}
