#pragma once

#include <cstdint>

#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// The kinds of address lists of the relay's connection security; also the kinds of application
// that the interdiction mask pairs (ParametreInterdictionApplication.h). Numbered in this order:
// values travel and are stored.
enum TypeParametreSecuriteClientServeur : uint8_t {
  ParametreSecurite_AdresseControlee,
  ParametreSecurite_AdressePrivilegiee,
  ParametreSecurite_AdresseInterdite,
  ParametreSecurite_AdresseServeur,
  ParametreSecurite_AdresseServeurHttp,
  ParametreSecurite_AdresseVevezo,
  ParametreSecurite_AdresseServiceWeb,
  ParametreSecurite_AdresseClient,
  ParametreSecurite_AdresseClientEchangeData
};
KZ_DECRIRE_ENUMERATION(TypeParametreSecuriteClientServeur, ParametreSecurite_AdresseControlee,
                       ParametreSecurite_AdressePrivilegiee, ParametreSecurite_AdresseInterdite,
                       ParametreSecurite_AdresseServeur, ParametreSecurite_AdresseServeurHttp,
                       ParametreSecurite_AdresseVevezo, ParametreSecurite_AdresseServiceWeb,
                       ParametreSecurite_AdresseClient, ParametreSecurite_AdresseClientEchangeData)
