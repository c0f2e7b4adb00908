/*
 * Filters channel keys and closes before the base class handles them, by comparing the
 * intermediary that delivered a message with the route of the target it names.
 */
#include "relay/connexions/InterlocuteurPublicVevezo.h"

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"

namespace {

// The bits that the interlocutor reads before those of a channel key or close.
constexpr int32_t kMessagesAvantCanal = kMessageDeclarations | kMessageRetraits |
                                        kMessageSondeCanal | kMessageRequete | kMessageReponse;

}  // namespace

void TInterlocuteurPublicVevezo::TraiterMessage(const IPtr<IIntermediaire>& AIntermediaire,
                                                const TGUID& AIdSource, const TGUID& AIdCible,
                                                int32_t ANumeroEchange, int32_t AAutorisations,
                                                std::span<const uint8_t> AOctets) {
  // Messages that carry one of the earlier bits, or neither a key nor a close bit, skip the route
  // check.
  if ((AAutorisations & kMessagesAvantCanal) == 0 &&
      (AAutorisations & (kMessageCleCanal | kMessageFermetureCanal)) != 0) {
    const TypeInfoRoutageInterlocuteur* route = GetTableRoutage().Trouver(AIdCible);
    // The target must be routed through the very intermediary that delivered the message; a target
    // without a route is refused too. A refusal leaves a trace and raises nothing.
    if (!route || route->Intermediaire.get() != AIntermediaire.get()) {
      Abonnes()->SurTrace(Format(u"Message ignoré : la source %s ne peut agir sur le canal de %s",
                                 {AIdSource.Texte(), AIdCible.Texte()}));
      return;
    }
  }
  TInterlocuteurServiceCommunication::TraiterMessage(AIntermediaire, AIdSource, AIdCible,
                                                     ANumeroEchange, AAutorisations, AOctets);
}
