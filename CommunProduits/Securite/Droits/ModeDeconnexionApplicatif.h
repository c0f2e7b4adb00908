#pragma once

#include <cstdint>

// Why a server disconnects an application; one byte on the wire. 2, 7, 8, 10 and 12 are reserved:
// the type holds any byte, so a value read from a peer is kept as it was read.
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
