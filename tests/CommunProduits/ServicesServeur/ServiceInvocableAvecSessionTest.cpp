/*
 * Checks how a service tied to a current-session accessor grants or refuses an operation according
 * to the right it finds. The fixture and the service share one accessor, so a session made current
 * by OuvrirSession is the one the service consults on its next call. Rights are attached to that
 * session as extensions keyed by interface identifier, either for the session itself or
 * temporarily. The service is never rebuilt between the steps of a test, so each answer reflects
 * the session's state at the time of the call.
 */
#include "CommunProduits/ServicesServeur/ServiceInvocableAvecSession.h"

#include <gtest/gtest.h>

#include "CommunProduits/Securite/Droits/DroitAdministrationServeur.h"
#include "CommunProduits/ServicesServeur/SessionUtilisateur.h"
#include "tests/Support/SessionDroitsAdministration.h"

namespace {

// A service whose one operation needs the administration right and its bit 3.
class TServiceAdministrationEssai final : public TServiceInvocableAvecSession {
 public:
  using TServiceInvocableAvecSession::TryGetDroit;
  using TServiceInvocableAvecSession::TServiceInvocableAvecSession;

  // A missing session or right and a right whose bit is not set must all end in
  // EExceptionDroitsInsuffisants, so a caller has one error to handle.
  void Administrer() {
    VerifierDroit(GetDroit<IDroitAdministrationServeur>()->PeutAdministrerApplicatif());
  }

 protected:
  void DeclarerProxy() override {}
};

class ServiceInvocableAvecSession : public ::testing::Test {
 protected:
  ServiceInvocableAvecSession()
      : FAccesseur(CreerGestionSessionCourante()),
        FService(CreerReference<TServiceAdministrationEssai>(FListe, FAccesseur)) {}

  IPtr<ISessionUtilisateur> OuvrirSession() {
    IPtr<ISessionUtilisateur> session = CreerSessionConsole();
    FAccesseur->SetSessionCourante(session);
    return session;
  }

  static IPtr<IInterface> Droit(uint32_t AMasque) {
    return CreerReference<IDroitAdministrationServeur, TDroitAdministrationServeur>(AMasque);
  }

  // Only the expected exception type is caught; another one leaves the method and fails the test.
  void AttendreRefus() {
    try {
      FService->Administrer();
      ADD_FAILURE() << "no refusal";
    } catch (const EExceptionDroitsInsuffisants& e) {
      EXPECT_EQ(e.Message(), u"Droits insuffisants");
    }
  }

  TListeProxiesServicesInvocables FListe;
  // Declared before FService because members are initialised in declaration order and the service
  // is built from both FListe and this accessor.
  const IPtr<IAccesseurLectureEcritureSessionCourante> FAccesseur;
  const IPtr<TServiceAdministrationEssai> FService;
};

TEST_F(ServiceInvocableAvecSession, NoSessionNoRightAndARefusingRightRaiseTheSameError) {
  AttendreRefus();
  const IPtr<ISessionUtilisateur> session = OuvrirSession();
  AttendreRefus();
  // The right is now present but carries a different bit, so this refusal comes from the mask and
  // not from a failed lookup.
  session->AjouterExtension(IDroitAdministrationServeur::IID,
                            Droit(kDroitPeutConfigurerCommunication));
  AttendreRefus();
}

TEST_F(ServiceInvocableAvecSession, TemporaryRightsComeBeforeTheSessionsOwn) {
  const IPtr<ISessionUtilisateur> session = OuvrirSession();
  const IPtr<IInterface> propre = Droit(kDroitPeutAdministrerApplicatif);
  session->AjouterExtension(IDroitAdministrationServeur::IID, propre);
  IPtr<IInterface> trouve;
  ASSERT_TRUE(FService->TryGetDroit(IDroitAdministrationServeur::IID, trouve));
  EXPECT_EQ(trouve.get(), propre.get());
  EXPECT_NO_THROW(FService->Administrer());

  // An empty mask shows that the temporary right replaces the session's own: with a merge or a
  // fallback, Administrer would still succeed.
  const IPtr<IInterface> temporaire = Droit(0);
  session->AjouterExtensionTemporaire(IDroitAdministrationServeur::IID, temporaire);
  ASSERT_TRUE(FService->TryGetDroit(IDroitAdministrationServeur::IID, trouve));
  EXPECT_EQ(trouve.get(), temporaire.get());
  AttendreRefus();
}

}  // namespace
