#include "CommunProduits/Communication/Intermediaires/CodageTrames.h"

#include "CommunProduits/Base/TamponsFil.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"

void TCodageTrames::CompresserChiffrer(IChiffreur& AChiffreur,
                                       std::span<const std::span<const uint8_t>> AMorceaux,
                                       bool ACompresser, TBytes& ASortie) {
  if (!ACompresser) {
    AChiffreur.ChiffrerALaSuite(AMorceaux, ASortie);
    return;
  }
  TTamponFil compresse;
  FCompression.Compresser(AMorceaux, *compresse);
  const std::span<const uint8_t> morceaux[] = {*compresse};
  AChiffreur.ChiffrerALaSuite(morceaux, ASortie);
}

void TCodageTrames::DechiffrerDecompresser(IChiffreur& AChiffreur,
                                           std::span<const uint8_t> AChiffre, bool ACompresse,
                                           size_t ATailleMax, TTamponOctets& AClair) {
  if (!ACompresse) {
    if (!AChiffreur.EssayerDechiffrerDans(AChiffre, AClair)) throw EExceptionChiffrement();
    return;
  }
  TTamponFil compresse;
  if (!AChiffreur.EssayerDechiffrerDans(AChiffre, *compresse)) throw EExceptionChiffrement();
  FCompression.Decompresser(*compresse, ATailleMax, AClair);
}
