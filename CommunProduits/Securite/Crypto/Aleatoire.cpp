#include "CommunProduits/Securite/Crypto/Aleatoire.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>

#include "CommunProduits/Securite/Crypto/AppelsCrypto.h"

namespace {

class TSourceOctetsSysteme final : public ISourceOctetsAleatoires {
 public:
  void Remplir(uint8_t* AAdresse, size_t ATaille) override {
    GenererOctetsAleatoires(AAdresse, ATaille);
  }
};

}  // namespace

void GenererOctetsAleatoires(void* AAdresse, size_t ATaille) {
  auto* octets = static_cast<unsigned char*>(AAdresse);
  while (ATaille > 0) {
    const int morceau = static_cast<int>(std::min<size_t>(ATaille, INT_MAX));
    VerifierOpenSsl(RAND_bytes(octets, morceau), kAppelAleatoire, u"RAND_bytes");
    octets += morceau;
    ATaille -= static_cast<size_t>(morceau);
  }
}

TBytes OctetsAleatoires(size_t ANombre) {
  TBytes octets(ANombre);
  GenererOctetsAleatoires(octets.data(), ANombre);
  return octets;
}

ISourceOctetsAleatoires& SourceOctetsSysteme() {
  static TSourceOctetsSysteme source;
  return source;
}

uint32_t TirerEntierUniforme(ISourceOctetsAleatoires& ASource, uint32_t ABorne) {
  if (ABorne <= 256) {
    // One byte per draw: the common case (alphabets of a few dozen characters).
    const uint32_t limite = 256 - 256 % ABorne;
    for (;;) {
      uint8_t octet;
      ASource.Remplir(&octet, 1);
      if (octet < limite) return octet % ABorne;
    }
  }
  const uint64_t limite = (uint64_t{1} << 32) - (uint64_t{1} << 32) % ABorne;
  for (;;) {
    uint8_t octets[4];
    ASource.Remplir(octets, 4);
    const uint32_t valeur =
        octets[0] | octets[1] << 8 | octets[2] << 16 | static_cast<uint32_t>(octets[3]) << 24;
    if (valeur < limite) return valeur % ABorne;
  }
}
