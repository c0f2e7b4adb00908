#include "CommunProduits/Communication/Intermediaires/CleInterneTrames.h"

#include "CommunProduits/Communication/Intermediaires/CleInterneOffusquee.h"

namespace {

// Part of the format: 32 bytes drawn once at random, obfuscated under the default obfuscation
// constants.
constexpr uint8_t kCleTramesParDefaut[] = {
    0xC5, 0x48, 0x72, 0x22, 0x90, 0x59, 0x25, 0x87, 0x6A, 0xCC, 0x8E, 0xC3, 0x4A,
    0xA7, 0xA6, 0x27, 0xC5, 0xE6, 0xA5, 0x06, 0x20, 0x98, 0x5C, 0x5B, 0x71, 0x7B,
    0x20, 0x8D, 0x42, 0xF9, 0xE2, 0x84, 0x18, 0x47, 0xA1, 0xB2, 0x47, 0xF7, 0xB8,
    0xF7, 0x15, 0x64, 0x1E, 0x66, 0xE8, 0x99, 0x93, 0xE3, 0xF4, 0x38, 0xFD, 0x51,
};

TCleInterneOffusquee& CleTrames() {
  // Built on the first call, so even code run during another file's static initialisation finds it
  // ready.
  static TCleInterneOffusquee cle(kCleTramesParDefaut);
  return cle;
}

}  // namespace

TBytes CleInterneTramesOffusqueeParDefaut() { return CleTrames().ParDefaut(); }

const TBytes& CleInterneTramesOffusquee() { return CleTrames().Valeur(); }

void DefinirCleInterneTramesOffusquee(const TBytes& ACleOffusquee) {
  CleTrames().Definir(ACleOffusquee);
}
