/*
 * Tests the remote administration service of the application: who may use it, and what its calls
 * do. The fixture gives the service recording doubles for labels, report policy and error reports,
 * plus a real main loop and deferred-processing manager. The current session, set through the
 * shared accessor, decides whether a call is allowed. The first test expects each change to be
 * refused without effect, the second follows the same changes through to their results.
 */
#include "relay/service/ServiceAdministrationApplicatifServeur.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "CommunProduits/Application/BouclePrincipaleSansFenetre.h"
#include "CommunProduits/Application/GestionTraitementDiffere.h"
#include "CommunProduits/Execution/ServicesApplication.h"
#include "CommunProduits/Securite/Droits/DroitAdministrationServeur.h"
#include "CommunProduits/ServicesServeur/SessionUtilisateur.h"
#include "tests/Support/EnvironnementApplication.h"
#include "tests/Support/SessionDroitsAdministration.h"

namespace {

// Both labels are kept in one string, as in "Relais|Salle B", and an empty string shows that no
// call arrived.
class TLibellesEssai final : public TImplemente<TObjetInterfacable, ILibellesServeurAdministrable> {
 public:
  TLibellesEssai() : TImplemente(true) {}
  void AffecterLibelles(StringView ANom, StringView ADescriptif) override {
    Recus = String(ANom) + u"|" + String(ADescriptif);
  }
  String Recus;
};

// The optional tells "never set" from "set to false", which the getter alone cannot do since it
// answers false for both.
class TPolitiqueEssai final
    : public TImplemente<TObjetInterfacable, IStockagePolitiqueRapportErreur> {
 public:
  TPolitiqueEssai() : TImplemente(true) {}
  bool GetEnvoiAutomatique() override { return EnvoiAutomatique.value_or(false); }
  void SetEnvoiAutomatique(bool AActiveAuto) override { EnvoiAutomatique = AActiveAuto; }
  std::optional<bool> EnvoiAutomatique;
};

// Journals each exception it is given.
class TRapportErreurEssai final : public TImplemente<TObjetInterfacable, IGestionRapportErreur> {
 public:
  // Keeps a reference to the caller's vector, which must outlive this object.
  explicit TRapportErreurEssai(std::vector<std::string>& AJournal)
      : TImplemente(true), FJournal(AJournal) {}
  void TraiterException(TObject*, const std::exception& AException) override {
    FJournal.push_back(std::string("exception ") + AException.what());
  }
  void AjouterFournisseur(const IPtr<IFournisseurInformationsRapportErreur>&) override {}
  void RetirerFournisseur(const IPtr<IFournisseurInformationsRapportErreur>&) override {}

 private:
  std::vector<std::string>& FJournal;
};

class ServiceAdministrationApplicatifServeur : public TEnvironnementApplication {
 protected:
  // Members are initialised in their order of declaration, not in the order written here. The
  // service comes last because it takes all the others, and the deferred manager's callback reads
  // FBoucle, declared before it.
  ServiceAdministrationApplicatifServeur()
      : FBoucle(std::make_unique<TBouclePrincipaleSansFenetre>(
            std::make_unique<TSourcesBouclePrincipaleMemoire>(FHorloge))),
        FAccesseur(CreerGestionSessionCourante()),
        FLibelles(CreerReference<TLibellesEssai>()),
        FPolitique(CreerReference<TPolitiqueEssai>()),
        FGestion(CreerReference<TGestionTraitementDiffere>(
            [this] { return FBoucle->GetTerminaisonEnCours(); })),
        FService(CreerServiceInvocable<TServiceAdministrationApplicatifServeurAS>(
            FListe, FAccesseur, *FBoucle, FLibelles, FPolitique, FGestion,
            CreerReference<IGestionRapportErreur, TRapportErreurEssai>(FJournal))) {}
  // Stops the deferred processing while the loop that its callback reads still exists.
  ~ServiceAdministrationApplicatifServeur() override { FGestion->Arreter(); }

  // No session (0), a session without the right (1), or with the right of that mask.
  void OuvrirSession(int ACas, uint32_t AMasque = 0) {
    // Case 0 leaves the accessor as it is, so the caller must clear any earlier session first. The
    // mask counts only in case 2.
    if (ACas == 0) return;
    FAccesseur->SetSessionCourante(ACas == 2 ? CreerSessionDroitsAdministration(AMasque)
                                             : CreerSessionConsole());
  }

  // Declared first and so destroyed last, since the report double held by the service refers to
  // it.
  std::vector<std::string> FJournal;
  const std::unique_ptr<TBouclePrincipaleSansFenetre> FBoucle;
  TListeProxiesServicesInvocables FListe;
  const IPtr<IAccesseurLectureEcritureSessionCourante> FAccesseur;
  const IPtr<TLibellesEssai> FLibelles;
  const IPtr<TPolitiqueEssai> FPolitique;
  const IPtr<TGestionTraitementDiffere> FGestion;
  const IPtr<TServiceAdministrationApplicatifServeurAS> FService;
};

}  // namespace

TEST_F(ServiceAdministrationApplicatifServeur,
       EveryChangeNeedsThePermissionToAdministerTheApplication) {
  const struct {
    const char* Nom;
    std::function<void(TServiceAdministrationApplicatifServeurAS&)> Appel;
  } methodes[] = {
      {"StopperApplication", [](auto& AService) { AService.StopperApplication(); }},
      {"AffecterLibelles",
       [](auto& AService) { AService.AffecterLibelles(u"Relais", u"Salle B"); }},
      {"SetConfigRapportErreur", [](auto& AService) { AService.SetConfigRapportErreur(true); }},
      {"GenererException", [](auto& AService) { AService.GenererException(); }},
  };
  // The last row holds the whole administrator mask minus the one bit under test, which shows that
  // no other right in it can replace that one.
  const struct {
    int Cas;
    uint32_t Masque;
  } sessions[] = {
      {0, 0}, {1, 0}, {2, kDroitsSuperAdministrateur & ~kDroitPeutAdministrerApplicatif}};
  for (const auto& m : methodes)
    for (const auto& s : sessions) {
      SCOPED_TRACE(std::string(m.Nom) + " session " + std::to_string(s.Cas));
      // Removes the session of the previous round; otherwise case 0 would run with the session
      // left by case 2.
      FAccesseur->SetSessionCourante(nullptr);
      OuvrirSession(s.Cas, s.Masque);
      // A call that returns normally is a failure here; the refusal must come as the
      // insufficient-rights exception.
      try {
        m.Appel(*FService);
        ADD_FAILURE() << "allowed";
      } catch (const EExceptionDroitsInsuffisants& e) {
        EXPECT_EQ(e.Message(), u"Droits insuffisants");
      }
      // The refusal must come before any effect: no stop asked, no label received, no policy set,
      // nothing queued.
      EXPECT_FALSE(FBoucle->GetTerminaisonEnCours());
      EXPECT_TRUE(FLibelles->Recus.empty());
      EXPECT_FALSE(FPolitique->EnvoiAutomatique.has_value());
      EXPECT_FALSE(FGestion->GetTraitementsEnAttente());
    }
  // Reading the report setting changes nothing: no right asked.
  FAccesseur->SetSessionCourante(nullptr);
  EXPECT_FALSE(FService->GetConfigRapportErreur());
}

TEST_F(ServiceAdministrationApplicatifServeur, WithTheRightTheChangesAreMadeAndTheStopEndsTheLoop) {
  // The complete mask, including the bit removed in the refusal test.
  OuvrirSession(2, kDroitsSuperAdministrateur);
  FService->AffecterLibelles(u"Relais", u"Salle B");
  EXPECT_EQ(FLibelles->Recus, u"Relais|Salle B");
  FService->SetConfigRapportErreur(true);
  EXPECT_TRUE(FService->GetConfigRapportErreur());

  // The test exception comes later, at idle time, outside the call.
  FService->GenererException();
  // The call has only queued the work, so nothing is reported yet.
  EXPECT_TRUE(FJournal.empty());
  // Plays the loop's idle moment by hand: the queued work runs, and its exception reaches the
  // report double, which writes it to the journal.
  TServicesApplication::Invoquer(dsiIdle);
  ASSERT_FALSE(FJournal.empty());
  EXPECT_EQ(FJournal[0], "exception Exception de test du rapport d'erreur (MenuVesk)");

  // Comes last because the deferred manager's callback reads this same termination state, which
  // would already be set for the idle step above.
  FService->StopperApplication();
  EXPECT_TRUE(FBoucle->GetTerminaisonEnCours());
}
