#pragma once

#include <sys/socket.h>

#include "CommunProduits/Plateforme/Sockets.h"

// Inside the platform layer only: the Windows address record and the system's.

// The length of the system's address, 0 for a family other than 2 and 23.
socklen_t VersSockaddr(const TAdresseSocket& AAdresse, sockaddr_storage& ASockaddr);
// False for a family other than AF_INET and AF_INET6, or a length too short for it.
bool DepuisSockaddr(const sockaddr* ASockaddr, socklen_t ALongueur, TAdresseSocket& AAdresse);
