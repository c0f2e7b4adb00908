#include "CommunProduits/Communication/Intermediaires/CleReponseAuthentification.h"

#include "CommunProduits/Communication/Intermediaires/CleInterneOffusquee.h"

namespace {

// Part of the format: 32 bytes drawn once at random, obfuscated under the default obfuscation
// constants.
constexpr uint8_t kCleReponseParDefaut[] = {
    0xC3, 0x9E, 0xD4, 0x3E, 0xB5, 0x3E, 0xAB, 0x55, 0xBA, 0x34, 0x0C, 0x10, 0xCB,
    0xE9, 0x2A, 0x4B, 0x3C, 0x00, 0x4D, 0x55, 0x97, 0xE0, 0x9C, 0x71, 0x8F, 0x00,
    0x10, 0xB1, 0xC3, 0xDE, 0xC1, 0x1F, 0x48, 0xFB, 0xEA, 0x96, 0x51, 0x04, 0x13,
    0x39, 0xBF, 0x7C, 0x66, 0x69, 0x37, 0x5D, 0xAF, 0xEC, 0x63, 0x81, 0xE1, 0x29,
};

TCleInterneOffusquee& CleReponse() {
  static TCleInterneOffusquee cle(kCleReponseParDefaut);
  return cle;
}

}  // namespace

TBytes CleReponseAuthentificationOffusqueeParDefaut() { return CleReponse().ParDefaut(); }

// Returns a reference to the stored value, not a copy: a holder sees what a later Definir puts
// there.
const TBytes& CleReponseAuthentificationOffusquee() { return CleReponse().Valeur(); }

void DefinirCleReponseAuthentificationOffusquee(const TBytes& ACleOffusquee) {
  CleReponse().Definir(ACleOffusquee);
}
