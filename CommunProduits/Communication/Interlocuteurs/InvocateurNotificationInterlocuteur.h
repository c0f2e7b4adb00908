#pragma once

// The invoker of notifications: each call goes, one way, to every peer the interlocutor knows
// through an image and that its subscribers let it reach.

#include "CommunProduits/Communication/Interlocuteurs/InvocateurInterlocuteur.h"

class TInvocateurNotificationInterlocuteur : public TInvocateurInterlocuteur {
 public:
  KZ_CLASSE(TInvocateurNotificationInterlocuteur, TInvocateurInterlocuteur)

  TInvocateurNotificationInterlocuteur(IPtr<IInterlocuteur> AInterlocuteur, uint32_t ATypeClient)
      : TInvocateurInterlocuteur(std::move(AInterlocuteur), ATypeClient, true) {}

  // The calls carry AAutorisations with 0x1010 (notification, silent routing failure). With
  // 0x2000 the interlocutor's exclusive target is reset afterwards, also on a failure.
  TBytes Invoquer(const TGUID& AGuidService, int32_t ANumero, TBytes ABlocParametres,
                  int32_t AAutorisations, bool AAsynchrone) override;
};
