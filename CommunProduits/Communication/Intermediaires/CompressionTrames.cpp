#include "CommunProduits/Communication/Intermediaires/CompressionTrames.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Communication/Intermediaires/FormatTrames.h"

struct TCompressionTrames::TFlux : z_stream {
  explicit TFlux(bool ADeflate) : z_stream{}, Deflate(ADeflate) {
    const int resultat = ADeflate ? deflateInit(this, Z_DEFAULT_COMPRESSION) : inflateInit(this);
    if (resultat == Z_MEM_ERROR) throw EOutOfMemory(u"Mémoire insuffisante");
    if (resultat != Z_OK) throw Exception(u"Erreur interne : zlib indisponible");
  }
  ~TFlux() { Deflate ? deflateEnd(this) : inflateEnd(this); }
  TFlux(const TFlux&) = delete;
  TFlux& operator=(const TFlux&) = delete;

  const bool Deflate;
};

TCompressionTrames::TCompressionTrames() = default;
TCompressionTrames::~TCompressionTrames() = default;

TBytes TCompressionTrames::Compresser(std::span<const uint8_t> AClair) {
  if (!FDeflate) FDeflate = std::make_unique<TFlux>(true);
  TFlux& flux = *FDeflate;
  deflateReset(&flux);
  TBytes compresse(deflateBound(&flux, static_cast<uLong>(AClair.size())));
  flux.next_in = AClair.data();
  flux.avail_in = static_cast<uInt>(AClair.size());
  flux.next_out = compresse.data();
  flux.avail_out = static_cast<uInt>(compresse.size());
  // deflateBound leaves room for the whole stream in one call.
  if (deflate(&flux, Z_FINISH) != Z_STREAM_END)
    throw Exception(u"Erreur interne : échec de la compression");
  compresse.resize(flux.total_out);
  return compresse;
}

TBytes TCompressionTrames::Decompresser(std::span<const uint8_t> ACompresse, size_t ATailleMax) {
  if (!FInflate) FInflate = std::make_unique<TFlux>(false);
  TFlux& flux = *FInflate;
  inflateReset(&flux);
  flux.next_in = ACompresse.data();
  flux.avail_in = static_cast<uInt>(ACompresse.size());
  TBytes clair(std::min(ATailleMax, std::max<size_t>(4 * ACompresse.size(), 256)));
  for (;;) {
    flux.next_out = clair.data() + flux.total_out;
    flux.avail_out = static_cast<uInt>(clair.size() - flux.total_out);
    const int resultat = inflate(&flux, Z_NO_FLUSH);
    if (resultat == Z_STREAM_END) break;
    const bool pleine = flux.avail_out == 0;
    if ((resultat != Z_OK && resultat != Z_BUF_ERROR) || !pleine || clair.size() >= ATailleMax)
      throw Exception(kMessageFormatIncorrect);
    clair.resize(std::min(ATailleMax, 2 * clair.size()));
  }
  clair.resize(flux.total_out);
  return clair;
}
