// Cuts arbitrary bytes with the stream cutter, as reads of sizes the input chooses, and checks the
// messages and the refusal against a plain splitter, and the memory held against its bound. The
// first byte gives how many of the next bytes are read sizes (1 to 8); the rest is the stream.
// Past a message's first 16 reads, each 16 reads double those sizes, so that a long body costs a
// few hundred reads, not one per byte; they start again from the chosen sizes after each message.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "CommunProduits/Communication/DecoupeurFlux.h"
#include "tests/Support/FluxEncadre.h"

namespace {

constexpr uint32_t kTailleMax = 1 << 20;

void Verifier(bool ACondition) {
  if (!ACondition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const size_t nbTailles = AOctets[0] % 8 + 1;
  if (ATaille < 1 + nbTailles) return 0;
  const std::span<const uint8_t> tailles(AOctets + 1, nbTailles);
  const std::span<const uint8_t> flux(AOctets + 1 + nbTailles, ATaille - 1 - nbTailles);

  const TDecoupageReference reference = DecouperReference(flux, kTailleMax);
  TDecoupeurFlux decoupeur(kTailleMax);
  size_t position = 0, nbMessages = 0, consommes = 0, lecture = 0, lecturesMessage = 0;
  bool refuse = false;
  while (position < flux.size() && !refuse) {
    const std::span<uint8_t> zone = decoupeur.ZoneLecture();
    Verifier(!zone.empty());
    const size_t taille = (size_t{tailles[lecture++ % nbTailles]} * 97 + 1)
                          << std::min<size_t>(lecturesMessage++ / 16, 20);
    const size_t n = std::min(std::min(zone.size(), taille), flux.size() - position);
    std::memcpy(zone.data(), flux.data() + position, n);
    position += n;
    decoupeur.Recevoir(n);
    for (;;) {
      TBytes message;
      const TDecoupeurFlux::TypeDecoupe d = decoupeur.Extraire(message);
      if (d == TDecoupeurFlux::TypeDecoupe::Incomplet) break;
      if (d == TDecoupeurFlux::TypeDecoupe::Refuse) {
        refuse = true;
        break;
      }
      Verifier(nbMessages < reference.Messages.size() && message == reference.Messages[nbMessages]);
      ++nbMessages;
      lecturesMessage = 0;
      consommes += EnTeteFlux::kTaille + message.size();
    }
    Verifier(decoupeur.OctetsRetenus() <=
             2 * (position - consommes) + 2 * TDecoupeurFlux::kTailleLecture + 32);
  }
  Verifier(nbMessages == reference.Messages.size());
  Verifier(refuse == reference.Refuse);
  return 0;
}
