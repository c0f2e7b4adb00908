#pragma once

#include <cstdint>
#include <span>

// Around the one call that hands a message received from a channel on to its next hop, when
// nothing reads the message's bytes after that call: that hop may then consume them where they lie
// (cipher them in place) rather than copy them. Thread: the calling one; only the innermost counts.
class TRemiseFinale {
 public:
  explicit TRemiseFinale(std::span<const uint8_t> AMessage);
  ~TRemiseFinale();
  TRemiseFinale(const TRemiseFinale&) = delete;
  TRemiseFinale& operator=(const TRemiseFinale&) = delete;

  // AMessage is the very bytes of the innermost one.
  static bool Autorisee(std::span<const uint8_t> AMessage);

 private:
  const std::span<const uint8_t> FMessage;
  const TRemiseFinale* const FPrecedente;
};
