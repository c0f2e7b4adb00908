#pragma once

#include <cstddef>
#include <cstdint>

#include "CommunProduits/Plateforme/Sockets.h"

// UDP sockets read and written at once on the caller's thread, as plain descriptors that the
// loop's descriptor watch can select (a window's asynchronous selection). Each call goes through
// the socket calls in force (AppelsSockets) and answers 0 or the Winsock code of its failure.

// A non-blocking UDP socket of the family (2 or 23; IPV6_V6ONLY on IPv6); -1 on failure.
uint32_t CreerSocketDatagrammes(uint16_t AFamille, int& ADescripteur);
uint32_t LierSocketDatagrammes(int ADescripteur, const TAdresseSocket& AAdresse);
// SO_BROADCAST set to 1.
uint32_t AutoriserDiffusionDatagrammes(int ADescripteur);
// One sendto of the whole buffer.
uint32_t EnvoyerDatagramme(int ADescripteur, const void* ADonnees, size_t ATaille,
                           const TAdresseSocket& ADestination);
// One recvfrom into the buffer: ALus bytes from ASource. A datagram longer than the buffer is
// taken from the queue and answers 10040 (WSAEMSGSIZE); none waiting answers 10035.
uint32_t RecevoirDatagramme(int ADescripteur, void* ATampon, size_t ATaille, size_t& ALus,
                            TAdresseSocket& ASource);
// getsockname.
uint32_t AdresseLocaleDatagrammes(int ADescripteur, TAdresseSocket& AAdresse);
// An invalid descriptor (negative) is ignored.
void FermerSocketDatagrammes(int ADescripteur);
