#pragma once

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Serialisation/Json/RefJsonObject.h"

// A channel hop of an itinerary, described by AJson.
inline TypeInfoEtapeItineraire CanalEssai(const char* AJson) {
  return {NouveauRefJsonObject(TJson::parse(AJson)), false, TGUID(), nullptr};
}
