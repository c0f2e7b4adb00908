#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "CommunProduits/Communication/EnTeteFlux.h"
#include "CommunProduits/Objets/Nombres/Octets.h"

// Cuts the bytes of one framed channel into messages, whatever the read boundaries.
//
// Memory grows only as bytes arrive. Reads go into the tail of one receive buffer, and messages
// are cut from it at a read offset (no copy of what is left after each message). A read asks for
// the missing bytes of the message under way raised to a multiple of kTailleLecture, but never
// more than max(kTailleLecture, bytes of that message already held). A message longer than
// kTailleLecture gets the buffer it is delivered in as soon as its header is read, its length
// reserved but not filled: the buffer's size follows the reads, each zeroed only just before the
// bytes are read over it, so that pages are committed as bytes arrive and nothing of a long
// message is copied but its first read. So a channel commits at most about twice what its peer
// really sent plus a few reads, whatever the header announces (a header announcing more than the
// cap is refused); what it reserves beyond is address space only.
//
// Calling order: ZoneLecture, read at most its size into it, Recevoir(bytes read), then Extraire
// until it answers Incomplet (or Refuse: the channel is then given up). One thread.
//
// A channel with nothing under way need hold no buffer: LibererTampon gives it back, and the next
// bytes, read elsewhere, are cut where they lie (RecevoirAilleurs); only what an incomplete message
// leaves of them is copied in.
class TDecoupeurFlux {
 public:
  static constexpr uint32_t kTailleLecture = 16384;

  enum class TypeDecoupe { Message, Incomplet, Refuse };

  explicit TDecoupeurFlux(uint32_t ATailleMaxMessage) : FTailleMaxMessage(ATailleMaxMessage) {}
  TDecoupeurFlux(const TDecoupeurFlux&) = delete;
  TDecoupeurFlux& operator=(const TDecoupeurFlux&) = delete;

  // Where the next read goes; its size is the next read's size (never 0).
  std::span<uint8_t> ZoneLecture();
  // ANbOctets (at most the size of the last ZoneLecture) were written at its start.
  void Recevoir(size_t ANbOctets);
  // Only while Vide(): AOctets, read elsewhere, are cut where they lie by the next Extraire calls,
  // so they must stay as they are until one answers Incomplet or Refuse; an incomplete message's
  // bytes are then copied into the cutter's own buffer.
  void RecevoirAilleurs(std::span<const uint8_t> AOctets);
  // Nothing held: no byte of a message under way.
  bool Vide() const { return !FCorpsEnCours && FDebut == FFin; }
  // Gives the receive buffer back; only while Vide().
  void LibererTampon();
  // The next whole message, without its header. A header is examined only once more than 16
  // bytes are held (a header announcing an empty message waits for the next bytes).
  TypeDecoupe Extraire(TBytes& AMessage);

  // After Refuse: why, the version byte received, and the first bytes received (at most 16).
  TypeControleEnTeteFlux Refus() const { return FRefus; }
  uint8_t VersionRecue() const { return Donnees()[FDebut + EnTeteFlux::kOffsetVersion]; }
  std::span<const uint8_t> DebutRecu() const;

  // Bytes of memory held for the channel: the receive buffer, and of a long message's buffer its
  // size (what reads have committed), not what it reserves.
  size_t OctetsRetenus() const;

 private:
  size_t Retenus() const { return FFin - FDebut; }
  // The bytes being cut: the receive buffer's, or those given to RecevoirAilleurs.
  const uint8_t* Donnees() const { return FAilleurs ? FAilleurs : FTampon.get(); }
  // Copies what is left of the bytes read elsewhere into the receive buffer, with room for the
  // next read.
  void Conserver();
  void PreparerTampon();
  void CommencerCorps(uint32_t ALongueur);
  void TerminerCorps(TBytes& AMessage);

  const uint32_t FTailleMaxMessage;
  // The receive buffer: bytes [FDebut, FFin) are received and not yet cut.
  std::unique_ptr<uint8_t[]> FTampon;
  size_t FCapacite = 0;
  size_t FDebut = 0;
  size_t FFin = 0;
  // Bytes read elsewhere and not yet cut or kept: [FDebut, FFin) are theirs.
  const uint8_t* FAilleurs = nullptr;
  size_t FTailleSuivante = kTailleLecture;
  // A long message under way: its body is read into FCorps, of capacity its length, whose bytes
  // [FRecusCorps, size) are the next read's zone; the receive buffer is empty meanwhile.
  bool FCorpsEnCours = false;
  uint32_t FLongueurCorps = 0;
  size_t FRecusCorps = 0;
  TBytes FCorps;
  TypeControleEnTeteFlux FRefus = TypeControleEnTeteFlux::cefValide;
};
