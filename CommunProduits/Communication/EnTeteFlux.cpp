#include "CommunProduits/Communication/EnTeteFlux.h"

#include <cassert>
#include <cstring>

namespace {

uint64_t LireMot(const uint8_t* AOctets) {
  uint64_t valeur = 0;
  for (size_t i = 8; i-- > 0;) valeur = valeur << 8 | AOctets[i];
  return valeur;
}

void EcrireMot(uint64_t AValeur, uint8_t* AOctets) {
  for (size_t i = 0; i < 8; ++i) AOctets[i] = static_cast<uint8_t>(AValeur >> (8 * i));
}

}  // namespace

void EcrireEnTeteFlux(uint32_t ALongueur, uint8_t (&AEnTete)[EnTeteFlux::kTaille]) {
  assert(ALongueur <= EnTeteFlux::kLongueurMax);
  AEnTete[EnTeteFlux::kOffsetVersion] = EnTeteFlux::kVersion;
  std::memcpy(AEnTete + EnTeteFlux::kOffsetSignature, EnTeteFlux::kSignature,
              EnTeteFlux::kTailleSignature);
  EcrireMot(ALongueur * EnTeteFlux::kControle, AEnTete + EnTeteFlux::kOffsetControle);
}

TypeControleEnTeteFlux LireEnTeteFlux(const uint8_t* AEnTete, uint32_t& ALongueur) {
  if (std::memcmp(AEnTete + EnTeteFlux::kOffsetSignature, EnTeteFlux::kSignature,
                  EnTeteFlux::kTailleSignature) != 0)
    return TypeControleEnTeteFlux::cefApplicationInconnue;
  const uint8_t version = AEnTete[EnTeteFlux::kOffsetVersion];
  if (version < EnTeteFlux::kVersion) return TypeControleEnTeteFlux::cefVersionObsolete;
  if (version > EnTeteFlux::kVersion) return TypeControleEnTeteFlux::cefVersionRecente;
  const uint64_t controle = LireMot(AEnTete + EnTeteFlux::kOffsetControle);
  const uint64_t longueur = controle / EnTeteFlux::kControle;
  if (longueur > EnTeteFlux::kLongueurMax || longueur * EnTeteFlux::kControle != controle)
    return TypeControleEnTeteFlux::cefLongueurIncorrecte;
  ALongueur = static_cast<uint32_t>(longueur);
  return TypeControleEnTeteFlux::cefValide;
}
