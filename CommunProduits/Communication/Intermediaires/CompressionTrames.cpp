/*
 * Deflates and inflates whole blocks with zlib streams that are created once and reset before each
 * block. Compression sizes its output up front from zlib's bound, while decompression starts from
 * a guess and enlarges the buffer until the stream ends or the caller's limit is reached.
 */
#include "CommunProduits/Communication/Intermediaires/CompressionTrames.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Communication/Intermediaires/FormatTrames.h"

namespace {

// Keeps very small inputs from starting with a tiny buffer and looping several times.
constexpr size_t kTailleInflateMin = 256;

}  // namespace

struct TCompressionTrames::TFlux : z_stream {
  explicit TFlux(bool ADeflate) : z_stream{}, Deflate(ADeflate) {
    const int resultat = ADeflate ? deflateInit(this, Z_DEFAULT_COMPRESSION) : inflateInit(this);
    if (resultat == Z_MEM_ERROR) throw EOutOfMemory(u"Mémoire insuffisante");
    if (resultat != Z_OK) throw Exception(u"Erreur interne : zlib indisponible");
  }
  ~TFlux() { Deflate ? deflateEnd(this) : inflateEnd(this); }
  // A copy would share zlib's internal state and end it twice.
  TFlux(const TFlux&) = delete;
  TFlux& operator=(const TFlux&) = delete;

  // Remembers which init ran, since the destructor must call the matching end function.
  const bool Deflate;
};

// Defaulted here rather than in the header because unique_ptr needs the complete TFlux to delete
// it.
TCompressionTrames::TCompressionTrames() = default;
TCompressionTrames::~TCompressionTrames() = default;

void TCompressionTrames::Compresser(std::span<const std::span<const uint8_t>> AMorceaux,
                                    TTamponOctets& ASortie) {
  if (!FDeflate) FDeflate = std::make_unique<TFlux>(true);
  TFlux& flux = *FDeflate;
  // Also clears what a call that threw half-way left in the stream.
  deflateReset(&flux);
  size_t taille = 0;
  for (const std::span<const uint8_t> morceau : AMorceaux) taille += morceau.size();
  // deflateBound leaves room for the whole stream, however the input comes.
  ASortie.resize(deflateBound(&flux, static_cast<uLong>(taille)));
  flux.next_out = ASortie.data();
  flux.avail_out = static_cast<uInt>(ASortie.size());
  const std::span<const uint8_t> vide;
  // Without any piece the loop would never pass Z_FINISH; one empty piece yields a valid stream of
  // zero bytes.
  if (AMorceaux.empty()) AMorceaux = std::span(&vide, 1);
  for (size_t i = 0; i < AMorceaux.size(); ++i) {
    const bool dernier = i + 1 == AMorceaux.size();
    // deflate makes no progress on an empty piece but the last: it answers Z_BUF_ERROR.
    if (!dernier && AMorceaux[i].empty()) continue;
    flux.next_in = AMorceaux[i].data();
    flux.avail_in = static_cast<uInt>(AMorceaux[i].size());
    const int resultat = deflate(&flux, dernier ? Z_FINISH : Z_NO_FLUSH);
    if (dernier ? resultat != Z_STREAM_END : (resultat != Z_OK || flux.avail_in != 0))
      throw Exception(u"Erreur interne : échec de la compression");
  }
  ASortie.resize(flux.total_out);
}

void TCompressionTrames::Decompresser(std::span<const uint8_t> ACompresse, size_t ATailleMax,
                                      TTamponOctets& ASortie) {
  if (!FInflate) FInflate = std::make_unique<TFlux>(false);
  TFlux& flux = *FInflate;
  inflateReset(&flux);
  flux.next_in = ACompresse.data();
  flux.avail_in = static_cast<uInt>(ACompresse.size());
  // With no capacity to reuse, 100 input bytes start at 256 and 1000 start at 2000, never above
  // ATailleMax.
  size_t taille = std::min(
      ATailleMax, std::max({ASortie.capacity(), 2 * ACompresse.size(), kTailleInflateMin}));
  for (;;) {
    ASortie.resize(taille);
    // resize may move the buffer, so the write position is rebuilt from the bytes already
    // produced.
    flux.next_out = ASortie.data() + flux.total_out;
    flux.avail_out = static_cast<uInt>(taille - flux.total_out);
    // Z_FINISH spares the copy into the sliding window when the output holds the whole stream;
    // otherwise inflate goes on as with Z_NO_FLUSH.
    const int resultat = inflate(&flux, Z_FINISH);
    if (resultat == Z_STREAM_END) break;
    // Room left over without a stream end means the input ran out or is damaged. A full buffer
    // only calls for more room, unless it is already at the limit.
    const bool pleine = flux.avail_out == 0;
    if ((resultat != Z_OK && resultat != Z_BUF_ERROR) || !pleine || taille >= ATailleMax)
      throw Exception(kMessageFormatIncorrect);
    // What is left at the rate seen so far, an eighth more, and at least half again.
    const size_t produit = flux.total_out;
    // If 399 of 1000 bytes gave 2000, the 601 left are expected to give 2000 / 400 * 601 * 1.125 =
    // 3380, so 5380 in all. The + 1 avoids a division by zero.
    const size_t attendu =
        produit + static_cast<size_t>(static_cast<double>(produit) / (flux.total_in + 1) *
                                      flux.avail_in * 1.125);
    taille = std::min(ATailleMax, std::max(attendu, taille + taille / 2));
  }
  ASortie.resize(flux.total_out);
}

// One instance per thread needs no lock, so the reference must not be handed to another thread.
TCompressionTrames& CompressionTramesDuFil() {
  thread_local TCompressionTrames compression;
  return compression;
}

TBytes TCompressionTrames::Compresser(std::span<const uint8_t> AClair) {
  TTamponOctets compresse;
  Compresser(std::span(&AClair, 1), compresse);
  return TBytes(compresse.begin(), compresse.end());
}

TBytes TCompressionTrames::Decompresser(std::span<const uint8_t> ACompresse, size_t ATailleMax) {
  TTamponOctets clair;
  Decompresser(ACompresse, ATailleMax, clair);
  return TBytes(clair.begin(), clair.end());
}
