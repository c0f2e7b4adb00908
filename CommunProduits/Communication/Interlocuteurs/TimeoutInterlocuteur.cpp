/*
 * Fixes one deadline when watching starts and compares the clock with it at each check,
 * interrupting the exchanges once it has passed.
 */
#include "CommunProduits/Communication/Interlocuteurs/TimeoutInterlocuteur.h"

#include <algorithm>

#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Plateforme/Horloge.h"

TTimeoutInterlocuteur::TTimeoutInterlocuteur()
    : TTimeoutInterlocuteur(OptionsLibrairies().Interlocuteur.DelaiAttenteMax) {}

TTimeoutInterlocuteur::TTimeoutInterlocuteur(int32_t ADelai) : FDelai(std::max(ADelai, 0)) {}

void TTimeoutInterlocuteur::DebutSurveillance() {
  TGestionAttenteMaxInterlocuteur::DebutSurveillance();
  // With a delay of 500 started at tick 1000 the deadline is 1500: a check at 1500 still passes,
  // one at 1501 interrupts.
  FEcheance = FDelai == 0 ? kAucuneEcheance : Horloge().Tick() + FDelai;
}

void TTimeoutInterlocuteur::VerifierAttentes() {
  if (FEcheance != kAucuneEcheance && Horloge().Tick() > FEcheance)
    Interrompre(u"La durée d'exécution maximale est dépassée.");
}
