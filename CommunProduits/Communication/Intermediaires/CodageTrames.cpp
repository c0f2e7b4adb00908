/*
 * Chains compression and the cipher for one block. Sending deflates and then ciphers; receiving
 * deciphers first and inflates second, because ciphered bytes hardly compress. A failed decipher
 * raises before anything is inflated.
 */
#include "CommunProduits/Communication/Intermediaires/CodageTrames.h"

#include "CommunProduits/Base/TamponsFil.h"
#include "CommunProduits/Communication/Intermediaires/CompressionTrames.h"
#include "CommunProduits/Securite/Crypto/ExceptionChiffrement.h"

void CompresserChiffrerBloc(IChiffreur& AChiffreur,
                            std::span<const std::span<const uint8_t>> AMorceaux, bool ACompresser,
                            TBytes& ASortie) {
  if (!ACompresser) {
    AChiffreur.ChiffrerALaSuite(AMorceaux, ASortie);
    return;
  }
  // The compressed form is only an intermediate, so it goes to scratch and ASortie receives
  // nothing but ciphered bytes.
  TTamponFil compresse;
  CompressionTramesDuFil().Compresser(AMorceaux, *compresse);
  const std::span<const uint8_t> morceaux[] = {*compresse};
  AChiffreur.ChiffrerALaSuite(morceaux, ASortie);
}

void DechiffrerDecompresserBloc(IChiffreur& AChiffreur, std::span<const uint8_t> AChiffre,
                                bool ACompresse, size_t ATailleMax, TTamponOctets& AClair) {
  // ATailleMax limits inflation only, so this path does not use it.
  if (!ACompresse) {
    if (!AChiffreur.EssayerDechiffrerDans(AChiffre, AClair)) throw EExceptionChiffrement();
    return;
  }
  TTamponFil compresse;
  if (!AChiffreur.EssayerDechiffrerDans(AChiffre, *compresse)) throw EExceptionChiffrement();
  CompressionTramesDuFil().Decompresser(*compresse, ATailleMax, AClair);
}

std::span<const uint8_t> DechiffrerDecompresserBlocSurPlace(IChiffreur& AChiffreur,
                                                            std::span<uint8_t> AChiffre,
                                                            bool ACompresse, size_t ATailleMax,
                                                            TTamponOctets& AClair) {
  std::span<uint8_t> dechiffre;
  if (!AChiffreur.EssayerDechiffrerSurPlace(AChiffre, dechiffre)) throw EExceptionChiffrement();
  // The view points into AChiffre here and into AClair below, so the caller keeps both buffers
  // unchanged while reading it.
  if (!ACompresse) return dechiffre;
  CompressionTramesDuFil().Decompresser(dechiffre, ATailleMax, AClair);
  return AClair;
}
