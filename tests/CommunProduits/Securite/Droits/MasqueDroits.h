#pragma once

#include <cstdint>

#include "CommunProduits/Securite/Droits/DroitAdministrationServeur.h"

// The answers of the five operations, in their order, as a mask.
inline uint32_t MasqueDroits(IDroitAdministrationServeur& ADroit) {
  return (ADroit.Droit0() ? 1u : 0) | (ADroit.Droit1() ? 2u : 0) |
         (ADroit.PeutConfigurerCommunication() ? 4u : 0) |
         (ADroit.PeutAdministrerApplicatif() ? 8u : 0) | (ADroit.Droit4() ? 16u : 0);
}
