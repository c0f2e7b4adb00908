#pragma once

#include <cstdint>

#include "CommunProduits/Plateforme/Sockets.h"
#include "CommunProduits/Transports/PointDAttacheCanauxCommunication.h"

// False for the codes of an ordinary disconnection: 64, 121, 1236, 10053 and 10054.
bool EstErreurSocketSignificative(uint32_t ACode);
// The texts of a connected socket's local and remote addresses; false when one cannot be read.
bool AdressesSocketEnTexte(THandle AHandle, String& ALocale, String& ADistante);

// Opens one outgoing TCP connection per Ouvrir, on the sequencer's completion port. TCP is a byte
// stream: the sequencer frames its messages.
class TPointDAttacheClientSocket : public TPointDAttacheVerrouillable {
 public:
  explicit TPointDAttacheClientSocket(const TAdresseSocket& AAdresse);

  // The local address to bind before connecting; without it, any interface and any port.
  void SetAdresseLocale(const TAdresseSocket& AAdresseLocale);

  bool EstSocket() override { return true; }
  uint32_t Ouvrir(IPortTerminaison& APort) override;
  uint32_t Fermer() override { return 0; }
  uint32_t PreparerCanal(IPortTerminaison& APort, TOverlapped* AOverlapped,
                         std::span<uint8_t> ATampon, THandle& AHandle) override;
  bool FinaliserOuvertureCanal(uint64_t ACanal, THandle AHandle, String& ADescription) override;
  uint32_t FermerCanal(THandle AHandle) override;
  bool EstModeMessage() override { return false; }
  bool EstErreurSignificative(uint32_t ACode) override {
    return EstErreurSocketSignificative(ACode);
  }

 private:
  TAdresseSocket FAdresse;
  TAdresseSocket FAdresseLocale;
  bool FLier = false;
  bool FCanalOuvert = false;
};
