#pragma once

// Base of the relay's remotely callable services that act for their caller's session: a service
// first asks GetDroit for the right it needs, then asks that right about the operation and hands
// the answer to VerifierDroit. A missing session, a missing right and a refused operation all raise
// the same EExceptionDroitsInsuffisants "Droits insuffisants", and change nothing.
// Thread: the application thread that serves remote calls.

#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/Securite/Droits/DroitAdministrationServeur.h"
#include "CommunProduits/ServicesServeur/GestionSessionCourante.h"

class TServiceInvocableAvecSession : public TServiceInvocable {
 public:
  KZ_CLASSE(TServiceInvocableAvecSession, TServiceInvocable)

  TServiceInvocableAvecSession(TListeProxiesServicesInvocables& AListe,
                               IPtr<IAccesseurLectureSessionCourante> AAccesseurSession)
      : TServiceInvocable(AListe), FAccesseurSession(std::move(AAccesseurSession)) {}

 protected:
  // The right registered under AGuid in the current session, temporary extensions first; false
  // without a session or without that right.
  bool TryGetDroit(const TGUID& AGuid, IPtr<IInterface>& ADroit);
  IPtr<IInterface> GetDroit(const TGUID& AGuid);
  static void VerifierDroit(bool AAutorise);
  // Raises as above without a session.
  void VerifierSession();
  // The administration right of the session, asked about AOperation.
  void VerifierDroitAdministration(bool (IDroitAdministrationServeur::*AOperation)());

  template <Interface I>
  IPtr<I> GetDroit() {
    return IPtr<I>::Adopter(static_cast<I*>(GetDroit(I::IID).Detacher()));
  }

 private:
  const IPtr<IAccesseurLectureSessionCourante> FAccesseurSession;
};
