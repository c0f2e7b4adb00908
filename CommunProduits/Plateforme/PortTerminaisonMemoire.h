#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Plateforme/PortTerminaison.h"
#include "CommunProduits/Plateforme/Sockets.h"

// An in-memory completion port, for tests of what runs on a port: completions are posted by the
// test, at once or due at a tick of an injected clock. A wait that nothing ends moves that clock by
// its whole length and runs out (258); a wait without limit that nothing could ever end fails with
// the code of EDEADLK instead of blocking the test. Datagrams come from the test too: a receive
// takes one queued by Deposer at once, else waits for the next one; sends are recorded and end at
// once. Thread-safe.
class TPortTerminaisonMemoire final : public IPortTerminaison {
 public:
  explicit TPortTerminaisonMemoire(THorlogeManuelle& AHorloge) : FHorloge(AHorloge) {}

  uint32_t Attacher(THandle AHandle) override;
  void Signaler(TOverlapped* AOverlapped) override { Poster(AOverlapped, 0, 0); }
  void Attendre(uint32_t AAttenteMs, TPaquetTerminaison& APaquet) override;
  uint32_t RecevoirDe(THandle AHandle, void* ATampon, uint32_t ATaille, TAdresseSocket& ASource,
                      TOverlapped* AOverlapped, uint32_t& ANbOctets) override;
  uint32_t EnvoyerA(THandle AHandle, const void* ADonnees, uint32_t ATaille,
                    const TAdresseSocket& ADestination, TOverlapped* AOverlapped,
                    uint32_t& ANbOctets) override;
  void Annuler(THandle AHandle) override;

  void Poster(TOverlapped* AOverlapped, uint32_t ACode, uint32_t ANbOctets);
  // Due when the clock reaches ATick; packets due at one tick come in the order they were posted.
  void PosterA(int64_t ATick, TOverlapped* AOverlapped, uint32_t ACode, uint32_t ANbOctets);

  struct TDatagramme {
    std::vector<uint8_t> Octets;
    TAdresseSocket Adresse;  // the sender, or the destination of a send
  };
  // A datagram arrives on AHandle: the oldest pending receive of it takes it, else it is queued.
  void Deposer(THandle AHandle, TDatagramme ADatagramme);
  // The next ANombre receives started fail at once with ACode.
  void FaireEchouerReceptions(uint32_t ACode, uint32_t ANombre);
  std::vector<TDatagramme> Envois() const;
  size_t NbReceptionsEnAttente() const;

  // The time-out of every wait so far, in order.
  std::vector<uint32_t> Attentes() const;
  std::vector<THandle> HandlesAttaches() const;

 private:
  THorlogeManuelle& FHorloge;
  mutable std::mutex FVerrou;
  std::deque<TPaquetTerminaison> FPaquets;
  std::multimap<int64_t, TPaquetTerminaison> FPrevus;
  std::vector<uint32_t> FAttentes;
  std::vector<THandle> FHandles;

  struct TReception {
    THandle Handle;
    uint8_t* Tampon;
    uint32_t Taille;
    TAdresseSocket* Source;
    TOverlapped* Overlapped;
  };
  // Copies the datagram into the receive; its code (0, or 10040 when cut) and byte count.
  static TPaquetTerminaison Livrer(const TReception& AReception, const TDatagramme& ADatagramme);
  std::deque<TReception> FReceptions;
  std::deque<std::pair<THandle, TDatagramme>> FDeposes;
  std::vector<TDatagramme> FEnvois;
  uint32_t FCodeEchecReception = 0;
  uint32_t FNbEchecsReception = 0;
};
