#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "CommunProduits/Objets/Nombres/Octets.h"

// Byte streams read and written by the formatters. Every stream knows its size, so the bytes
// left to read are size - position.
class TFlux {
 public:
  virtual ~TFlux() = default;

  // The bytes actually moved: fewer at the end of the stream or when it cannot take more.
  virtual size_t Lire(void* ATampon, size_t ATaille) = 0;
  virtual size_t Ecrire(const void* ATampon, size_t ATaille) = 0;

  virtual uint64_t Position() const = 0;
  virtual void SetPosition(uint64_t APosition) = 0;
  virtual uint64_t Taille() const = 0;

  // Room for at least ATaille bytes in all, so that the writes up to it do not reallocate;
  // streams without a capacity ignore it.
  virtual void ReserverCapacite(uint64_t ATaille) { (void)ATaille; }

  // The next ATaille bytes where they lie, the position moved past them, for a reader that copies
  // them once into what it returns; nullptr, the position unchanged, when fewer are left or the
  // stream does not hold its bytes in memory (Lire then copies them).
  virtual const uint8_t* LireSurPlace(size_t ATaille) {
    (void)ATaille;
    return nullptr;
  }

  uint64_t OctetsRestants() const {
    const uint64_t position = Position();
    const uint64_t taille = Taille();
    return position < taille ? taille - position : 0;
  }
};

// A growable stream in memory (capacity doubling). Writing past the end extends it; a position
// set past the end is filled with zeros by the next write.
class TFluxMemoire : public TFlux {
 public:
  TFluxMemoire() = default;
  // Reads or extends AOctets without copying them.
  explicit TFluxMemoire(TBytes AOctets) : FOctets(std::move(AOctets)) {}

  size_t Lire(void* ATampon, size_t ATaille) override;
  // Ecrire and LireSurPlace are defined here so that a caller that knows the stream's type
  // (TBinaryFormatter) gets them inline: a value of fixed width is then a move, not a call.
  size_t Ecrire(const void* ATampon, size_t ATaille) override {
    if (FPosition > FOctets.size() || ATaille > FOctets.size() - FPosition)
      return EcrireAuDela(ATampon, ATaille);
    if (ATaille > 0) std::memcpy(FOctets.data() + FPosition, ATampon, ATaille);
    FPosition += ATaille;
    return ATaille;
  }
  uint64_t Position() const override { return FPosition; }
  void SetPosition(uint64_t APosition) override { FPosition = APosition; }
  uint64_t Taille() const override { return FOctets.size(); }
  void ReserverCapacite(uint64_t ATaille) override;
  const uint8_t* LireSurPlace(size_t ATaille) override {
    if (FPosition > FOctets.size() || ATaille > FOctets.size() - FPosition) return nullptr;
    const uint8_t* octets = FOctets.data() + FPosition;
    FPosition += ATaille;
    return octets;
  }

  const TBytes& Octets() const { return FOctets; }
  TBytes Detacher();

 private:
  // A write that extends the stream.
  size_t EcrireAuDela(const void* ATampon, size_t ATaille);

  TBytes FOctets;
  uint64_t FPosition = 0;
};
