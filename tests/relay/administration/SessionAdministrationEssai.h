#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/ServicesServeur/GestionSessionCourante.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/InvocateurBoucle.h"
#include "tests/Support/SessionDroitsAdministration.h"

// The services' environment: a proxy list and the current session, which a test opens with the
// administration rights of a mask, or closes.
class TSessionAdministrationEssai : public TEnvironnementApplication {
 protected:
  void OuvrirSession(uint32_t AMasqueDroits) {
    FAccesseur->SetSessionCourante(CreerSessionDroitsAdministration(AMasqueDroits));
  }
  void FermerSession() { FAccesseur->SetSessionCourante(nullptr); }

  // Each call refused with "Droits insuffisants" under the current session.
  static void AttendreRefus(
      const std::vector<std::pair<const char*, std::function<void()>>>& AAppels) {
    for (const auto& [nom, appel] : AAppels) {
      SCOPED_TRACE(nom);
      try {
        appel();
        ADD_FAILURE() << "allowed";
      } catch (const EExceptionDroitsInsuffisants& e) {
        EXPECT_EQ(e.Message(), u"Droits insuffisants");
      }
    }
  }

  // A console's proxy of the service published in FListe, described with AAutorisations, then
  // AAjuster: its calls are marshalled there and back.
  template <class I>
  IPtr<I> ProxyConsole(int32_t AAutorisations,
                       const std::function<void(IInfoServiceInvocable&)>& AAjuster = nullptr) {
    const auto info = CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
        KzDeclarationDe<I>::Declaration(), AAutorisations);
    if (AAjuster) AAjuster(*info);
    const IPtr<IProxyServiceInvocable> proxy =
        TProxyGeneriqueServiceInvocable::CreerPour<I>(info, kTypeClientTous, false);
    proxy->SetInvocateur(CreerReference<TInvocateurBoucle>(FListe, kTypeClientTous));
    return Supports<I>(proxy);
  }

  TListeProxiesServicesInvocables FListe;
  const IPtr<IAccesseurLectureEcritureSessionCourante> FAccesseur = CreerGestionSessionCourante();
};
