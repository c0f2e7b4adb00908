#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

// Framed streams written and cut the plainest way, apart from the code under test: a message is
// 0xA0 "MorvnLx", its length times 1299149430 as a little-endian signed 64-bit field, then its
// bytes.

inline constexpr uint64_t kControleFluxReference = 1299149430;

inline void AjouterEncadre(std::vector<uint8_t>& AFlux, std::span<const uint8_t> AMessage) {
  static constexpr uint8_t kDebut[8] = {0xA0, 'M', 'o', 'r', 'v', 'n', 'L', 'x'};
  AFlux.insert(AFlux.end(), kDebut, kDebut + 8);
  const uint64_t champ = AMessage.size() * kControleFluxReference;
  for (int i = 0; i < 8; ++i) AFlux.push_back(static_cast<uint8_t>(champ >> (8 * i)));
  AFlux.insert(AFlux.end(), AMessage.begin(), AMessage.end());
}

// Cuts a whole stream header after header. A header is read only when more than 16 bytes are
// left from its start; Refuse: the next header is not one (or announces more than the cap).
struct TDecoupageReference {
  std::vector<std::vector<uint8_t>> Messages;
  size_t Consommes = 0;  // bytes of the delivered messages, headers included
  bool Refuse = false;
};

inline TDecoupageReference DecouperReference(std::span<const uint8_t> AFlux, uint64_t ATailleMax) {
  TDecoupageReference r;
  while (AFlux.size() - r.Consommes > 16) {
    const uint8_t* p = AFlux.data() + r.Consommes;
    uint64_t champ = 0;
    for (int i = 7; i >= 0; --i) champ = champ << 8 | p[8 + i];
    const uint64_t longueur = champ / kControleFluxReference;
    if (std::memcmp(p, "\xA0MorvnLx", 8) != 0 || champ % kControleFluxReference != 0 ||
        longueur > 2147483647 || longueur > ATailleMax) {
      r.Refuse = true;
      break;
    }
    if (AFlux.size() - r.Consommes - 16 < longueur) break;
    r.Messages.emplace_back(p + 16, p + 16 + longueur);
    r.Consommes += 16 + longueur;
  }
  return r;
}
