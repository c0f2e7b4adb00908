#pragma once

// The relay's interlocutor that faces the product's clients, and those of its administration
// endpoint, which face the consoles. A peer's channel carries its own calls: the key or close of a
// channel that a client or console sends is obeyed only for that peer's own channel. The relay's
// other channels, to the other clients and to the main server, are keyed by the main server, whose
// messages come through the linked interlocutor and never through here; another console's, by the
// relay when that console logs in. Thread: the application's.

#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"

class TInterlocuteurPublicVevezo : public TInterlocuteurServiceCommunication {
 public:
  KZ_CLASSE(TInterlocuteurPublicVevezo, TInterlocuteurServiceCommunication)
  using TInterlocuteurServiceCommunication::TInterlocuteurServiceCommunication;

  void TraiterMessage(const IPtr<IIntermediaire>& AIntermediaire, const TGUID& AIdSource,
                      const TGUID& AIdCible, int32_t ANumeroEchange, int32_t AAutorisations,
                      std::span<const uint8_t> AOctets) override;
};
