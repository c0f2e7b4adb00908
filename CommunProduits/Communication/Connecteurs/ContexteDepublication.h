#pragma once

#include <cstdint>

#include "CommunProduits/Securite/Droits/ModeDeconnexionApplicatif.h"
#include "CommunProduits/Serialisation/Descriptions/SerialisateursTypes.h"

// What a remote call that withdraws a published server is given: the reason, and whether it must
// check the exclusive mode and the connected clients. Three bytes on the wire, in this order.
struct TypeContexteDepublication {
  TypeModeDeconnexionApplicatif Motif = MDA_Aucun;
  bool VerifierModeExclusif = false;
  bool VerifierClients = false;

  static TypeContexteDepublication Create(TypeModeDeconnexionApplicatif AMotif,
                                          bool AVerifierModeExclusif, bool AVerifierClients) {
    return {AMotif, AVerifierModeExclusif, AVerifierClients};
  }
};
KZ_ENREGISTREMENT_INVOCABLE(TypeContexteDepublication, 3, (Motif, 0), (VerifierModeExclusif, 1),
                            (VerifierClients, 2))
