/*
 * Extends the in-memory base so that sessions hear about the end of its loading through a
 * notifier.
 */
#include "relay/utilisateurs/BaseXiAvecSession.h"

TBaseXiAvecSession::TBaseXiAvecSession(uint32_t ANumeroBase,
                                       IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
                                       IPtr<INotifieurEventImpactantSession> ANotifieur,
                                       String ANom)
    : TBaseXi(ANumeroBase, std::move(ANom)),
      FNotifieur(std::move(ANotifieur)),
      FAccesseurSession(std::move(AAccesseurSession)) {}

void TBaseXiAvecSession::SetEtatChargement(int32_t AEtat) {
  TBaseXi::SetEtatChargement(AEtat);
  // Other states pass silently, and without a notifier even state 1 is not announced.
  if (AEtat == 1 && FNotifieur)
    FNotifieur->GetInvocateur()
        ->GetInvocateurDe<INotifImpactSessionsUtilisateur>()
        ->SurEvenementImpactantSessions(EIS_ChargementBase);
}
