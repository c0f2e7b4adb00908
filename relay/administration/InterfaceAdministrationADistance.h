#pragma once

// The remote-administration endpoint as the relay and its services see it, and the records of
// its TCP settings that travel to the consoles.

#include <cstdint>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASAdministrationDistance.h"
#include "CommunProduits/Transports/AdresseIp.h"

// Bits of Demarrer: 1 declares the relay in the managed-server list, 2 opens the local socket
// (and TCP when it is on) and starts its watch, 4 tells the waiting consoles.
inline constexpr uint32_t kDemarrerDeclarer = 1;
inline constexpr uint32_t kDemarrerActiver = 2;
inline constexpr uint32_t kDemarrerSignaler = 4;

class IGestionAdministrationADistance : public IInterface {
 public:
  static constexpr TGUID IID{"{4CC6855B-ACCD-4589-98D3-5BFC1D32216C}"};
  using Parent = IInterface;

  // Failures are journalled under "APPLICATION"; the relay runs on without administration.
  virtual void Demarrer(uint32_t AOptions) = 0;
  virtual void Suspendre() = 0;
  virtual void MettreAJourVersionInstallation() = 0;
  // Stored and saved first; a listening failure then raises to the caller.
  virtual void SetParametresAdministration(bool AActiver, uint16_t APort) = 0;
  virtual void AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocs) = 0;
  // AMessage: the last TCP activation error, empty after a success.
  virtual void GetParametresAdministration(TypeParametresAdministrationDistance& AParametres,
                                           TypeBlocsIp& ABlocs, String& AMessage) = 0;
  // TCP off and the default port, saved; a running listener is left running.
  virtual void InitialiserParametres() = 0;
  virtual void SetPortTCPParDefaut(uint16_t APort) = 0;
  virtual IPtr<IInterlocuteur> GetInterlocuteur() = 0;
  virtual void Finaliser() = 0;
};
