#pragma once

#include <cstdint>

#include "CommunProduits/Plateforme/Sockets.h"
#include "CommunProduits/Transports/FiltreSockets.h"
#include "CommunProduits/Transports/PointDAttacheCanauxCommunication.h"

// A listening TCP socket on the sequencer's completion port. Each PreparerCanal arms one accept
// into a socket of its own; each accepted peer is asked of the filter (none: all stay) and
// described. TCP is a byte stream: the sequencer frames its messages.
//
// Thread: created on the application thread, then used by the communication thread that locked it.
class TPointDAttacheServeurSockets final : public TPointDAttacheVerrouillable {
 public:
  // The backlog the relay's connectors give: the kernel clamps it to somaxconn.
  static constexpr int32_t kNbMaxConnexionsEnAttente = 0x7FFFFFFF;

  TPointDAttacheServeurSockets(const TAdresseSocket& AAdresse, const IPtr<IFiltreSockets>& AFiltre,
                               int32_t ANbMaxConnexionsEnAttente);
  ~TPointDAttacheServeurSockets() override;

  bool EstSocket() override { return true; }
  uint32_t Ouvrir(IPortTerminaison& APort) override;
  // Closing the listener ends every pending accept; nothing is armed afterwards.
  uint32_t Fermer() override;
  uint32_t PreparerCanal(IPortTerminaison& APort, TOverlapped* AOverlapped,
                         std::span<uint8_t> ATampon, THandle& AHandle) override;
  bool FinaliserOuvertureCanal(uint64_t ACanal, THandle AHandle, String& ADescription) override;
  uint32_t FermerCanal(THandle AHandle) override;
  bool EstModeMessage() override { return false; }
  // For 10048 only: names the program that holds the port, or advises to look for one.
  void CompleterMessageErreur(String& AMessage, uint32_t ACode) override;
  bool EstErreurSignificative(uint32_t ACode) override;

 private:
  const TAdresseSocket FAdresse;
  const IPtr<IFiltreSockets> FFiltre;
  const int32_t FNbMaxConnexionsEnAttente;
  THandle FSocketServeur = INVALID_HANDLE_VALUE;
};
