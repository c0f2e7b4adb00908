#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <cstddef>

// The socket calls of the completion port's channels and of the datagram sockets, replaceable by
// tests to make them fail as a system may: a short read or write, EAGAIN, ECONNRESET at the Nth
// call, EMFILE on accept, a socket that cannot be made or bound. Each answers as the system call
// does: -1 with errno set on failure.
class IAppelsSockets {
 public:
  virtual ~IAppelsSockets() = default;
  virtual ssize_t Recevoir(int ADescripteur, void* ATampon, size_t ATaille,
                           int AFlags) = 0;  // recv
  virtual ssize_t EnvoyerMessage(int ADescripteur, const msghdr* AMessage,
                                 int AFlags) = 0;  // sendmsg
  // accept4 without the peer's address.
  virtual int Accepter(int ADescripteur, int AFlags) = 0;
  virtual int Creer(int ADomaine, int AType, int AProtocole) = 0;  // socket
  virtual int Lier(int ADescripteur, const sockaddr* AAdresse, socklen_t ALongueur) = 0;  // bind
  virtual int DefinirOption(int ADescripteur, int ANiveau, int ANom, const void* AValeur,
                            socklen_t ALongueur) = 0;  // setsockopt
  virtual ssize_t RecevoirMessage(int ADescripteur, msghdr* AMessage, int AFlags) = 0;  // recvmsg
};

// The system's calls, for a replacement to pass calls on to.
IAppelsSockets& AppelsSocketsSysteme();

// Makes AAppels the calls of every channel from now on (null: the system's again) and returns the
// previous ones, null for the system's. AAppels must outlive its use; set it while no channel
// runs.
IAppelsSockets* DefinirAppelsSockets(IAppelsSockets* AAppels);

// The calls in force.
IAppelsSockets& AppelsSockets();
