#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Plateforme/Handles.h"
#include "CommunProduits/Plateforme/Horloge.h"  // INFINITE

struct TAdresseSocket;

// The block that identifies an overlapped operation: the layer knows an operation only by the
// address of its block, which must stay valid until the operation's completion has been taken.
struct TOverlapped {};

// One completion taken from a port. No operation (null) means that nothing came: Code is 258 when
// the wait ran out, else the failure of the wait.
struct TPaquetTerminaison {
  TOverlapped* Overlapped = nullptr;
  uint32_t Code = 0;
  uint32_t NbOctets = 0;
};

// An I/O completion port: the completions of the I/O of its attached handles, and posted packets.
// Completion keys do not exist here (the system uses 0 everywhere). Attendre is called by one
// thread at a time; the other operations from any thread.
class IPortTerminaison {
 public:
  virtual ~IPortTerminaison() = default;

  // Routes the completions of AHandle's I/O to this port: 0, or 87 when the handle is attached to
  // another port, 6 when it is not open.
  virtual uint32_t Attacher(THandle AHandle) = 0;
  // Posts a packet of 0 bytes with the code 0 under AOverlapped.
  virtual void Signaler(TOverlapped* AOverlapped) = 0;
  // Takes the next completion, waiting up to AAttenteMs milliseconds (INFINITE: no limit).
  virtual void Attendre(uint32_t AAttenteMs, TPaquetTerminaison& APaquet) = 0;

  // Datagrams of a UDP socket attached to this port (87 when it is attached elsewhere), with the
  // contract of the reads and writes of EntreesSorties.h: 0 when done at once (ANbOctets set),
  // 997 when pending (one completion comes later under AOverlapped), else the failure. A
  // datagram longer than the buffer is cut to it and ends with 10040; ASource, which must live
  // until the end, receives the sender. A datagram is sent whole, or not at all. A port that
  // carries no datagrams answers 50 (not supported).
  virtual uint32_t RecevoirDe(THandle AHandle, void* ATampon, uint32_t ATaille,
                              TAdresseSocket& ASource, TOverlapped* AOverlapped,
                              uint32_t& ANbOctets);
  virtual uint32_t EnvoyerA(THandle AHandle, const void* ADonnees, uint32_t ATaille,
                            const TAdresseSocket& ADestination, TOverlapped* AOverlapped,
                            uint32_t& ANbOctets);
  // CancelIo: the pending I/O of AHandle ends with 995.
  virtual void Annuler(THandle AHandle);
};

// The Linux port (epoll). Closing it drops the completions not yet taken and leaves its handles
// unattached for good: I/O started on them gives 6.
uint32_t CreerPortTerminaison(std::unique_ptr<IPortTerminaison>& APort);
