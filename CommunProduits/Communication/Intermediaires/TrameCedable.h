#pragma once

#include <cstdint>
#include <span>

#include "CommunProduits/Objets/Nombres/Octets.h"

// A received frame of one message, its clear block deciphered where it lies, offered while that
// message is dispatched: the hop it is finally handed on to (TRemiseFinale) may take the whole
// frame and cipher it again in place rather than copy its payload. Thread: the application's;
// only the innermost offer counts.
class TTrameCedable {
 public:
  // ADonnees: the message's payload, inside ATrame after its clear block's head.
  TTrameCedable(TBytes& ATrame, std::span<const uint8_t> ADonnees);
  ~TTrameCedable();
  TTrameCedable(const TTrameCedable&) = delete;
  TTrameCedable& operator=(const TTrameCedable&) = delete;

  // The offered frame when ADonnees is its payload, not taken yet, and handed on for the last
  // time; null otherwise. Whoever moves the frame away takes it.
  static TBytes* Trame(std::span<const uint8_t> ADonnees);

 private:
  TBytes& FTrame;
  const std::span<const uint8_t> FDonnees;
  const TTrameCedable* const FPrecedente;
};
