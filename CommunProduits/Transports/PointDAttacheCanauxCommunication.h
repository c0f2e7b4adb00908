#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Interfaces.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Plateforme/Handles.h"
#include "CommunProduits/Plateforme/PortTerminaison.h"

// What opens, describes and closes the channels of one kind of transport, so that one sequencer
// drives local channels and sockets alike on one completion port. Operations never raise: they
// return a Windows code (a Winsock code for sockets), 0 for success. A handle is a channel's
// handle, INVALID_HANDLE_VALUE for none. One sequencer thread at a time uses an attachment point
// (GetVerrouille / SetVerrouille).
class IPointDAttacheCanauxCommunication : public IInterface {
 public:
  static constexpr TGUID IID{"{6633BA11-4591-4C5F-B57F-59551E666192}"};
  using Parent = IInterface;

  virtual bool GetVerrouille() = 0;
  virtual void SetVerrouille(bool AVerrouille) = 0;
  virtual bool EstSocket() = 0;
  // Before any channel, once per start of a sequencer.
  virtual uint32_t Ouvrir(IPortTerminaison& APort) = 0;
  virtual uint32_t Fermer() = 0;
  // Starts opening one channel on AOverlapped: creates the handle, attaches it to the port and
  // starts its connection. AHandle, preset to INVALID_HANDLE_VALUE, stays so when there is no
  // further channel to open (the result is then 0). 0: open at once; 997: the opening completes
  // on the port; else the failure (a handle already made is still returned, for closing).
  virtual uint32_t PreparerCanal(IPortTerminaison& APort, TOverlapped* AOverlapped,
                                 std::span<uint8_t> ATampon, THandle& AHandle) = 0;
  // After a successful opening: the one-line JSON description of the channel; false refuses it.
  virtual bool FinaliserOuvertureCanal(uint64_t ACanal, THandle AHandle, String& ADescription) = 0;
  // INVALID_HANDLE_VALUE gives 0.
  virtual uint32_t FermerCanal(THandle AHandle) = 0;
  // True when the transport keeps message boundaries (the sequencer then adds no framing).
  virtual bool EstModeMessage() = 0;
  virtual void CompleterMessageErreur(String& AMessage, uint32_t ACode) = 0;
  // False for codes that only mean an ordinary disconnection.
  virtual bool EstErreurSignificative(uint32_t ACode) = 0;
};

// The lock flag shared by every attachment point; counted atomically.
class TPointDAttacheVerrouillable
    : public TImplemente<TObjetInterfacableAtomique, IPointDAttacheCanauxCommunication> {
 public:
  TPointDAttacheVerrouillable() : TImplemente(true) {}

  bool GetVerrouille() override { return FVerrouille; }
  void SetVerrouille(bool AVerrouille) override { FVerrouille = AVerrouille; }
  void CompleterMessageErreur(String&, uint32_t) override {}

 private:
  std::atomic<bool> FVerrouille = false;
};
