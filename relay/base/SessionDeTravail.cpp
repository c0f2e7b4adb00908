/*
 * Keeps the started flag of a work session and announces its changes; a call that would not change
 * the flag announces nothing.
 */
#include "relay/base/SessionDeTravail.h"

#include "relay/base/Tables/BaseXi.h"

TNetSessionDeTravail::TNetSessionDeTravail(TBaseXi* AXiBase,
                                           TGestionnaireInvocateursMultiples& ADispatcheur)
    : TImplemente(true), FDispatcheur(ADispatcheur), FXiBase(AXiBase) {}

bool TNetSessionDeTravail::PeutDemarrer() {
  IBaseTrans* trans = FXiBase ? FXiBase->BaseTrans().get() : nullptr;
  return !trans || !trans->ModificationsSimulees();
}

void TNetSessionDeTravail::Demarrer() {
  if (FDemarree || !PeutDemarrer()) return;
  // Set before the notification, so that a subscriber reads the new state and a nested Demarrer
  // returns at once.
  FDemarree = true;
  NotifierChangement();
}

void TNetSessionDeTravail::Terminer() {
  if (!FDemarree) return;
  FDemarree = false;
  NotifierChangement();
}

void TNetSessionDeTravail::NotifierChangement() {
  FDispatcheur.GetInvocateur<TSessionDeTravailChangeEvent>()->GetInvocateur()(*this);
}
