#pragma once

// The stand-in's answer to the consoles' UDP discovery: on a port of its own, IPv4 only, joined to
// the default group, it describes itself as the relay describes itself (relay/signalement), but
// as a main server: its declared product, kind and version, and its TCP listener, 127.0.0.1 and
// its port, the one address a relay can reach it on.

#include <cstdint>
#include <memory>

#include "CommunProduits/Application/InformationApplication.h"
#include "relay/signalement/MessageSignalement.h"
#include "relay/signalement/ParamSignalementUdp.h"

class TServeurSignalementUdp;

// The description answered, for AInformation's application listening on 127.0.0.1:APortTcp.
TypeDescriptionSignalement DescriptionDecouverteServeurPrincipal(
    IInformationApplication& AInformation, uint16_t APortTcp);

// Answers from construction to destruction. Thread: the program's main thread.
class TDecouverteServeurPrincipal {
 public:
  // Raises the responder's error (a busy port named).
  TDecouverteServeurPrincipal(uint16_t APortUdp, const TypeDescriptionSignalement& ADescription);
  ~TDecouverteServeurPrincipal();
  TDecouverteServeurPrincipal(const TDecouverteServeurPrincipal&) = delete;
  TDecouverteServeurPrincipal& operator=(const TDecouverteServeurPrincipal&) = delete;

 private:
  // Read by the responder's thread while it runs.
  const TParamSignalementUdp FParam;
  std::unique_ptr<TServeurSignalementUdp> FServeur;
};
