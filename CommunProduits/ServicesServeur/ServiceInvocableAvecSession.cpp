/*
 * Looks up rights in the caller's current session and turns each refusal into one exception.
 * GetDroit, VerifierSession and VerifierDroitAdministration all end in VerifierDroit, the single
 * place that raises.
 */
#include "CommunProduits/ServicesServeur/ServiceInvocableAvecSession.h"

#include "CommunProduits/Base/ChainesRessources.h"

KZ_CHAINE_RESSOURCE(ServiceInvocableAvecSession, DroitsInsuffisants, u"Droits insuffisants");

bool TServiceInvocableAvecSession::TryGetDroit(const TGUID& AGuid, IPtr<IInterface>& ADroit) {
  // Cleared first, so that without a session the caller does not keep an earlier right.
  ADroit = nullptr;
  const IPtr<ISessionUtilisateur> session = FAccesseurSession->GetSessionCourante();
  if (!session) return false;
  return session->GetExtensionsTemporaires().TryGetNonType(AGuid, ADroit) ||
         session->GetExtensions().TryGetNonType(AGuid, ADroit);
}

IPtr<IInterface> TServiceInvocableAvecSession::GetDroit(const TGUID& AGuid) {
  IPtr<IInterface> droit;
  VerifierDroit(TryGetDroit(AGuid, droit));
  return droit;
}

void TServiceInvocableAvecSession::VerifierDroit(bool AAutorise) {
  if (!AAutorise)
    throw EExceptionDroitsInsuffisants(
        ChargerChaine(ServiceInvocableAvecSession_RS_DroitsInsuffisants));
}

void TServiceInvocableAvecSession::VerifierSession() {
  VerifierDroit(FAccesseurSession->GetSessionCourante() != nullptr);
}

void TServiceInvocableAvecSession::VerifierDroitAdministration(
    bool (IDroitAdministrationServeur::*AOperation)()) {
  // GetDroit raises when the right is missing, so AOperation is called only on a right that was
  // found.
  VerifierDroit((GetDroit<IDroitAdministrationServeur>().get()->*AOperation)());
}
