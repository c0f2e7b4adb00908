#pragma once

#include <cstdint>
#include <span>

#include "CommunProduits/Plateforme/Handles.h"
#include "CommunProduits/Plateforme/PortTerminaison.h"

// Overlapped reads and writes on handles attached to a completion port. An operation is tried at
// once: done at once, it gives 0 (or 234, below) with its byte count and queues nothing; when it
// must wait, it gives 997 (ERROR_IO_PENDING) and one completion comes later on the port under
// AOverlapped; any other code is its failure, and nothing is queued either. Operations of one
// direction on one handle end in the order they were started. Buffers stay the caller's and must
// live until the operation has ended. Any thread.

// On a message-mode channel a read takes one whole message: one larger than the buffer is handed
// out in buffer-sized pieces, each but the last with 234 (ERROR_MORE_DATA). A message larger than
// the channel's cap is dropped and the read fails with 10040 (message too long). 0 bytes with
// the code 0 is the end of the stream.
//
// A read of 0 bytes takes nothing: it ends, with 0 bytes and the code 0, when the handle may have
// something to read (bytes, the end of the stream or a failure), which LireFichierImmediat then
// tells; it may end so with nothing there. A channel waits that way without lending a buffer; on a
// handle just attached or accepted it ends only when the handle has something, so that a fresh
// channel reads nothing before its peer sends.
uint32_t LireFichier(THandle AHandle, void* ATampon, uint32_t ATaille, TOverlapped* AOverlapped,
                     uint32_t& ANbOctets);

// Without a completion: what the handle holds now, as LireFichier would take it at once; 10035
// (WSAEWOULDBLOCK) when it holds nothing now or a read of it is pending, and nothing is queued.
uint32_t LireFichierImmediat(THandle AHandle, void* ATampon, uint32_t ATaille, uint32_t& ANbOctets);

struct TTamponEcriture {
  const void* Donnees;
  uint32_t Taille;
};

// The buffers are written in order as one stream of bytes (one message in message mode); the
// write ends only when every byte is sent. A closed peer gives an error, never a signal. In
// message mode the send buffer is raised to fit the message; one above the system's caps fails:
// 10040 beyond twice net.core.wmem_max less 32 bytes, 10055 beyond the kernel's largest record
// (4 MiB and 17 pages on x86-64).
uint32_t EcrireFichier(THandle AHandle, std::span<const TTamponEcriture> ATampons,
                       TOverlapped* AOverlapped, uint32_t& ANbOctets);

// Without a completion: sends at once what the handle takes without waiting, unless a write of
// it is still queued. 0 with every byte sent, or with some or none when the handle takes no more
// now (ANbOctets: those sent); else the failure, after ANbOctets bytes. The caller writes the rest
// with EcrireFichier before any other write of the handle.
uint32_t EcrireFichierImmediat(THandle AHandle, std::span<const TTamponEcriture> ATampons,
                               uint32_t& ANbOctets);

// Two connected local channels (an anonymous pipe made of a socket pair), byte or message mode;
// messages above ATailleMaxMessage bytes are refused by reads.
uint32_t CreerPaireCanauxLocaux(bool AModeMessage, uint32_t ATailleMaxMessage, THandle& AHandle1,
                                THandle& AHandle2);
