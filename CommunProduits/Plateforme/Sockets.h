#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Plateforme/Handles.h"
#include "CommunProduits/Plateforme/PortTerminaison.h"

// Sockets. Callers keep the Windows numbers, mapped here: families 2 (IPv4) and 23 (IPv6), the
// socket types, protocols and name-resolution flags below, and the error codes of Winsock.

inline constexpr uint16_t kFamilleNonSpecifiee = 0;
inline constexpr uint16_t kFamilleIPv4 = 2;
inline constexpr uint16_t kFamilleIPv6 = 23;

inline constexpr int32_t kSockStream = 1;
inline constexpr int32_t kSockDgram = 2;
inline constexpr int32_t kIpprotoTcp = 6;
inline constexpr int32_t kIpprotoUdp = 17;

inline constexpr int32_t kAiPassive = 0x1;
inline constexpr int32_t kAiCanonName = 0x2;
inline constexpr int32_t kAiNumericHost = 0x4;
inline constexpr int32_t kAiNumericServ = 0x8;
inline constexpr int32_t kAiAll = 0x100;
inline constexpr int32_t kAiAddrConfig = 0x400;
inline constexpr int32_t kAiV4Mapped = 0x800;

// A socket-address storage record in the Windows layout: 128 bytes, the family first, then the
// port in network order; IPv4: the address at 4; IPv6: the flow information at 4, the address at
// 8 and the scope at 24 (host order). The family 0 means no address.
struct alignas(8) TAdresseSocket {
  uint16_t Famille = kFamilleNonSpecifiee;
  uint8_t Donnees[126] = {};  // the record from byte 2 on

  // Host order.
  uint16_t Port() const { return static_cast<uint16_t>(Donnees[0] << 8 | Donnees[1]); }
  void DefinirPort(uint16_t APort) {
    Donnees[0] = static_cast<uint8_t>(APort >> 8);
    Donnees[1] = static_cast<uint8_t>(APort);
  }
  uint8_t* OctetsIPv4() { return Donnees + 2; }
  const uint8_t* OctetsIPv4() const { return Donnees + 2; }
  uint8_t* OctetsIPv6() { return Donnees + 6; }
  const uint8_t* OctetsIPv6() const { return Donnees + 6; }
  uint32_t Portee() const {
    uint32_t portee;
    std::memcpy(&portee, Donnees + 22, sizeof portee);
    return portee;
  }
  void DefinirPortee(uint32_t APortee) { std::memcpy(Donnees + 22, &APortee, sizeof APortee); }

  bool operator==(const TAdresseSocket&) const = default;
};
static_assert(sizeof(TAdresseSocket) == 128);

// WSAStringToAddressW: IPv4 "a.b.c.d" with four decimal parts and an optional ":port"; IPv6 as
// inet_pton reads it, with an optional "%scope" (a number or an interface name), bare or as
// "[...]" with an optional ":port". 0, or 10022 for any text it cannot read, 10047 for a family
// other than 2 and 23.
uint32_t ChaineEnAdresseSocket(StringView ATexte, uint16_t AFamille, TAdresseSocket& AAdresse);

// WSAAddressToStringW: "a.b.c.d:port", "[v6%scope]:port"; without the port (and the brackets)
// when it is 0. 10047 for another family.
uint32_t AdresseSocketEnChaine(const TAdresseSocket& AAdresse, String& ATexte);

// GetAddrInfoW with the hints (ai_flags, ai_family, ai_socktype, ai_protocol); an empty node or
// service stands for none. The addresses come in the system's order. On failure ATexteErreur
// receives the resolver's text for the code.
uint32_t ResoudreNomSysteme(StringView ANoeud, StringView AService, int32_t AFlags,
                            int32_t AFamille, int32_t ATypeSocket, int32_t AProtocole,
                            std::vector<TAdresseSocket>& AAdresses, String& ATexteErreur);

// The port of a service of the services database, host order; false when it has none.
bool PortService(StringView ANom, StringView AProtocole, uint16_t& APort);

// The IPv4 addresses of the interfaces that are up, loopback excluded, in the system's order.
uint32_t AdressesIPv4Interfaces(std::vector<std::array<uint8_t, 4>>& AAdresses);

// A TCP socket of that family (IPV6_V6ONLY on IPv6), non-blocking, not yet attached.
uint32_t CreerSocketTcp(uint16_t AFamille, THandle& AHandle);
// A UDP socket of that family (IPV6_V6ONLY on IPv6, no SO_REUSEADDR), non-blocking, not yet
// attached; its datagrams go through the port's RecevoirDe and EnvoyerA.
uint32_t CreerSocketUdp(uint16_t AFamille, THandle& AHandle);
// IP_ADD_MEMBERSHIP of the 4-byte group on the interface of the 4-byte address.
uint32_t JoindreGroupeMulticastIPv4(THandle AHandle, const uint8_t* AGroupe,
                                    const uint8_t* AInterface);
// IPV6_ADD_MEMBERSHIP (IPV6_JOIN_GROUP) of the 16-byte group on the interface of that number;
// 0 lets the system choose by its routes.
uint32_t JoindreGroupeMulticastIPv6(THandle AHandle, const uint8_t* AGroupe, uint32_t AInterface);
uint32_t LierSocket(THandle AHandle, const TAdresseSocket& AAdresse);
// A listening TCP socket of the family of AAdresse, bound to it (SO_REUSEADDR; IPV6_V6ONLY on
// IPv6) and listening with ABacklog (the kernel clamps it to somaxconn); not yet attached. Nothing
// is left open on failure.
uint32_t CreerSocketEcouteTcp(const TAdresseSocket& AAdresse, int32_t ABacklog, THandle& AHandle);
// A socket waiting for its connection: attach it to the listener's port, then AccepterSocketTcp.
uint32_t CreerSocketAttenteTcp(THandle& AHandle);
// AcceptEx into AInstance: 0 when a peer was accepted at once, 997 while waiting (the completion
// comes under AOverlapped on the listener's port), else the failure. The accepted socket has
// TCP_NODELAY.
uint32_t AccepterSocketTcp(THandle AEcoute, THandle AInstance, TOverlapped* AOverlapped);
// ConnectEx: 0 when connected at once, 997 while connecting (the completion comes under
// AOverlapped on the socket's port), else the failure. Once connected, TCP_NODELAY is set.
uint32_t ConnecterSocket(THandle AHandle, const TAdresseSocket& AAdresse, TOverlapped* AOverlapped);
// getsockname, getpeername.
uint32_t AdresseLocaleSocket(THandle AHandle, TAdresseSocket& AAdresse);
uint32_t AdresseDistanteSocket(THandle AHandle, TAdresseSocket& AAdresse);
