#pragma once

// zlib streams (RFC 1950, default level) kept from block to block: each block is deflated or
// inflated from a reset stream, which gives the bytes of a fresh stream without the cost of making
// one, so one pair can serve any number of channels. The deflate stream holds about 256 KiB, so
// each is made on first use. Thread: its owner's.

#include <cstddef>
#include <memory>
#include <span>

#include "CommunProduits/Base/TamponOctets.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

struct z_stream_s;

class TCompressionTrames {
 public:
  TCompressionTrames();
  ~TCompressionTrames();
  TCompressionTrames(const TCompressionTrames&) = delete;
  TCompressionTrames& operator=(const TCompressionTrames&) = delete;

  // One stream of the pieces, one after the other (the bytes of one deflate of their
  // concatenation), into ASortie.
  void Compresser(std::span<const std::span<const uint8_t>> AMorceaux, TTamponOctets& ASortie);
  // A damaged stream, or one that would give more than ATailleMax bytes, raises Exception
  // "Les données reçues ont un format incorrect" without growing past the bound. Bytes after the
  // stream's end are ignored. ASortie's room grows from what the stream has given so far for the
  // input it has read, never zeroed first; its capacity is used as it stands.
  void Decompresser(std::span<const uint8_t> ACompresse, size_t ATailleMax, TTamponOctets& ASortie);

  TBytes Compresser(std::span<const uint8_t> AClair);
  TBytes Decompresser(std::span<const uint8_t> ACompresse, size_t ATailleMax);

 private:
  struct TFlux;
  std::unique_ptr<TFlux> FDeflate;
  std::unique_ptr<TFlux> FInflate;
};

// The calling thread's streams, which every intermediary it serves shares: a thread holds one
// deflate state, however many channels it compresses for.
TCompressionTrames& CompressionTramesDuFil();
