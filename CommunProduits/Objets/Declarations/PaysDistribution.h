#pragma once

#include <cstdint>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"

// The countries where the product is distributed, in their stored order.
enum class TypePaysDistribution : uint8_t {
  FRANCE,
  ITALIE,
  BELGIQUE,
  SUISSE,
  PAYSBAS,
  ALLEMAGNE,
  ANGLETERRE,
  MAROC,
  CANADA,
  USA
};
KZ_DECRIRE_ENUMERATION(TypePaysDistribution, FRANCE, ITALIE, BELGIQUE, SUISSE, PAYSBAS, ALLEMAGNE,
                       ANGLETERRE, MAROC, CANADA, USA)
using TypePaysDistributions = TEnsembleDe<TypePaysDistribution>;

// "flag" followed by the country's two-letter code ("flagFR").
String NomImageDrapeau(TypePaysDistribution APays);
