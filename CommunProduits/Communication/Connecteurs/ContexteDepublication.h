#pragma once

#include <cstdint>

#include "CommunProduits/Serialisation/Descriptions/SerialisateursTypes.h"

// Why a server disconnects an application; one byte on the wire. 2, 7, 8, 10 and 12 are reserved.
enum TypeModeDeconnexionApplicatif : uint8_t {
  MDA_Aucun = 0,
  MDA_DeconnexionParAdministrateur = 1,
  MDA_ArretFonctionServeur = 3,
  MDA_AdresseIpInterditeACeTypeDeClient = 4,
  MDA_AdresseIpBlacklistee = 5,
  MDA_DeconnexionParAdministrateurAvantRedemarrage = 6,
  MDA_ServeurNonConnecteAuControleur = 9,
  MDA_BaseProduitNonExposee = 11,
};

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
