/*
 * Offers UDP sockets as bare descriptors, without handles or a completion port: each call acts at
 * once and reports a failure as a Windows code. The caller owns the descriptor from creation until
 * it closes it, and may bind it or allow broadcast before exchanging datagrams. Creation, options,
 * binding and messages go through AppelsSockets(), and addresses through VersSockaddr and
 * DepuisSockaddr.
 */
#include "CommunProduits/Plateforme/SocketsDatagrammes.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "CommunProduits/Plateforme/AdressesSockaddr.h"
#include "CommunProduits/Plateforme/AppelsSockets.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

namespace {

// Reads errno, so it must be called straight after the failed call.
uint32_t ErreurDatagrammes() { return CodeErreurCanal(errno, TypeGenreCanal::Tcp, false); }

}  // namespace

uint32_t CreerSocketDatagrammes(uint16_t AFamille, int& ADescripteur) {
  ADescripteur = -1;
  const int famille =
      AFamille == kFamilleIPv4 ? AF_INET : AFamille == kFamilleIPv6 ? AF_INET6 : AF_UNSPEC;
  if (famille == AF_UNSPEC) return CodesErreur::WsaFamilleNonSupportee;
  const int fd = AppelsSockets().Creer(famille, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                       IPPROTO_UDP);
  if (fd < 0) return ErreurDatagrammes();
  const int un = 1;
  if (famille == AF_INET6 &&
      AppelsSockets().DefinirOption(fd, IPPROTO_IPV6, IPV6_V6ONLY, &un, sizeof un) != 0) {
    // Taken before close, which may change errno.
    const uint32_t code = ErreurDatagrammes();
    close(fd);
    return code;
  }
  ADescripteur = fd;
  return 0;
}

uint32_t LierSocketDatagrammes(int ADescripteur, const TAdresseSocket& AAdresse) {
  sockaddr_storage adresse;
  const socklen_t longueur = VersSockaddr(AAdresse, adresse);
  if (longueur == 0) return CodesErreur::WsaFamilleNonSupportee;
  if (AppelsSockets().Lier(ADescripteur, reinterpret_cast<const sockaddr*>(&adresse), longueur) !=
      0)
    return ErreurDatagrammes();
  return 0;
}

uint32_t AutoriserDiffusionDatagrammes(int ADescripteur) {
  const int un = 1;
  // Without SO_BROADCAST the system refuses to send to a broadcast address.
  if (AppelsSockets().DefinirOption(ADescripteur, SOL_SOCKET, SO_BROADCAST, &un, sizeof un) != 0)
    return ErreurDatagrammes();
  return 0;
}

uint32_t EnvoyerDatagramme(int ADescripteur, const void* ADonnees, size_t ATaille,
                           const TAdresseSocket& ADestination) {
  sockaddr_storage destination;
  const socklen_t longueur = VersSockaddr(ADestination, destination);
  if (longueur == 0) return CodesErreur::WsaFamilleNonSupportee;
  iovec morceau{const_cast<void*>(ADonnees), ATaille};
  msghdr message{};
  message.msg_name = &destination;
  message.msg_namelen = longueur;
  message.msg_iov = &morceau;
  message.msg_iovlen = 1;
  // MSG_DONTWAIT makes a full send buffer an immediate error rather than a wait. A datagram goes
  // whole or not at all, so the count sent is not compared with ATaille.
  if (AppelsSockets().EnvoyerMessage(ADescripteur, &message, MSG_NOSIGNAL | MSG_DONTWAIT) < 0)
    return ErreurDatagrammes();
  return 0;
}

uint32_t RecevoirDatagramme(int ADescripteur, void* ATampon, size_t ATaille, size_t& ALus,
                            TAdresseSocket& ASource) {
  ALus = 0;
  ASource = {};
  sockaddr_storage source{};
  iovec morceau{ATampon, ATaille};
  msghdr message{};
  message.msg_name = &source;
  message.msg_namelen = sizeof source;
  message.msg_iov = &morceau;
  message.msg_iovlen = 1;
  const ssize_t lus = AppelsSockets().RecevoirMessage(ADescripteur, &message, MSG_DONTWAIT);
  if (lus < 0) return ErreurDatagrammes();
  ALus = static_cast<size_t>(lus);
  DepuisSockaddr(reinterpret_cast<const sockaddr*>(&source), message.msg_namelen, ASource);
  // A 1500-byte datagram read into 512 bytes gives ALus 512 and WsaMessageTropLong: the start is
  // in ATampon, the rest is lost. An empty datagram is a success with ALus 0, not an end of
  // stream.
  return (message.msg_flags & MSG_TRUNC) ? CodesErreur::WsaMessageTropLong : 0;
}

// After binding to port 0, this tells the port the system chose.
uint32_t AdresseLocaleDatagrammes(int ADescripteur, TAdresseSocket& AAdresse) {
  sockaddr_storage adresse{};
  socklen_t longueur = sizeof adresse;
  if (getsockname(ADescripteur, reinterpret_cast<sockaddr*>(&adresse), &longueur) != 0)
    return ErreurDatagrammes();
  return DepuisSockaddr(reinterpret_cast<const sockaddr*>(&adresse), longueur, AAdresse)
             ? 0
             : CodesErreur::WsaFamilleNonSupportee;
}

// A negative value, as CreerSocketDatagrammes leaves on failure, is ignored.
void FermerSocketDatagrammes(int ADescripteur) {
  if (ADescripteur >= 0) close(ADescripteur);
}
