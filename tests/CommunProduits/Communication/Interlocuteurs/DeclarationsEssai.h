#pragma once

// A declarations message as a relay's upstream sends it: ANombre peers, each its own origin, each
// with the two steps of a real itinerary (the peer, then its channel).

#include "CommunProduits/Communication/Interlocuteurs/DeclarationsRoutage.h"

namespace DeclarationsEssai {

// Fixed GUIDs, so that the same count gives the same bytes.
inline TGUID GuidNumero(uint32_t ANumero) {
  TGUID guid{"{3C2D5E71-8B04-4F19-9A51-0C7E00000000}"};
  guid.D4[4] = static_cast<uint8_t>(ANumero >> 24);
  guid.D4[5] = static_cast<uint8_t>(ANumero >> 16);
  guid.D4[6] = static_cast<uint8_t>(ANumero >> 8);
  guid.D4[7] = static_cast<uint8_t>(ANumero);
  return guid;
}

inline const TGUID kDeclarant = GuidNumero(0xFFFFFFFF);

inline TypeInfoInterlocuteursConnectesPortableEtDeclarant MessagePairs(size_t ANombre) {
  TypeInfoInterlocuteursConnectesPortableEtDeclarant message{kDeclarant, {}};
  for (size_t i = 0; i < ANombre; ++i) {
    const TGUID pair = GuidNumero(static_cast<uint32_t>(i));
    message.InfoConnectes.push_back(
        {pair,
         pair,
         pair,
         kDeclarant,
         1,
         NouveauRefJsonObject(),
         TGUID(),
         {{nullptr, true, pair, nullptr}, {NouveauRefJsonObject(), false, TGUID(), nullptr}}});
  }
  return message;
}

inline TBytes DeclarationsPairs(size_t ANombre) {
  return EcrireDeclarationsRoutage(MessagePairs(ANombre));
}

}  // namespace DeclarationsEssai
