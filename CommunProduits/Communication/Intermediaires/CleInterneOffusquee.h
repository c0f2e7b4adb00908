#pragma once

// A built-in key kept as a setting: its default, obfuscated under the default obfuscation
// constants (Offuscation.h), and the value set once at start-up. Never trace or print either.

#include <cstdint>
#include <span>

#include "CommunProduits/Objets/Nombres/Octets.h"

class TCleInterneOffusquee {
 public:
  explicit TCleInterneOffusquee(std::span<const uint8_t> AParDefaut)
      : FParDefaut(AParDefaut), FValeur(ParDefaut()) {}

  TBytes ParDefaut() const { return TBytes(FParDefaut.begin(), FParDefaut.end()); }
  // The current value, obfuscated.
  const TBytes& Valeur() const { return FValeur; }
  // Before any use and while no other thread runs.
  void Definir(const TBytes& ACleOffusquee) { FValeur = ACleOffusquee; }

 private:
  std::span<const uint8_t> FParDefaut;
  TBytes FValeur;
};
