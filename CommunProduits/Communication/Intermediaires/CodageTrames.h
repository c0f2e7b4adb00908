#pragma once

// A sub-message's block on its way to the wire and back: deflated first when the message asks
// for it (0x400), then ciphered as one message. Intermediate bytes live in the thread's scratch
// buffers (TTamponFil) and the zlib streams are the thread's (CompressionTramesDuFil): nothing is
// allocated per message, nor kept per channel.

#include <cstddef>
#include <span>

#include "CommunProduits/Base/TamponOctets.h"
#include "CommunProduits/Securite/Crypto/InterfaceChiffreur.h"

// Appends to ASortie the pieces, one after the other, as one block.
void CompresserChiffrerBloc(IChiffreur& AChiffreur,
                            std::span<const std::span<const uint8_t>> AMorceaux, bool ACompresser,
                            TBytes& ASortie);
// The clear block of AChiffre into AClair. Raises EExceptionChiffrement when it does not
// decipher, and the format error when the inflated block is damaged or would pass ATailleMax.
void DechiffrerDecompresserBloc(IChiffreur& AChiffreur, std::span<const uint8_t> AChiffre,
                                bool ACompresse, size_t ATailleMax, TTamponOctets& AClair);
// The same where AChiffre lies: the block is deciphered in place, then inflated into AClair when
// compressed. The result views the clear block, in AChiffre or in AClair.
std::span<const uint8_t> DechiffrerDecompresserBlocSurPlace(IChiffreur& AChiffreur,
                                                            std::span<uint8_t> AChiffre,
                                                            bool ACompresse, size_t ATailleMax,
                                                            TTamponOctets& AClair);
