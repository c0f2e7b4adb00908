/*
 * Carries out a console's administration requests by checking the session's right and then
 * delegating to the main loop, the label holder, the report policy or the deferred queue. The
 * service keeps no settings of its own, so a reading reflects what the policy storage holds. The
 * test exception takes a longer path: the call only queues a job, whose later failure is passed to
 * the error-report manager.
 */
#include "relay/service/ServiceAdministrationApplicatifServeur.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Securite/Droits/DroitAdministrationServeur.h"

KZ_CHAINE_RESSOURCE(ServiceAdministrationApplicatifServeur, ExceptionTest,
                    u"Exception de test du rapport d'erreur (MenuVesk)");

void TTraitementDiffereException::Executer() {
  throw Exception(ChargerChaine(ServiceAdministrationApplicatifServeur_RS_ExceptionTest));
}

// Receives what Executer threw and gives it to the report manager; the phase flag is ignored, so
// an error from either phase is reported alike.
bool TTraitementDiffereException::SurErreur(bool, const std::exception& AException) {
  FRapportErreur->TraiterException(nullptr, AException);
  return true;
}

TServiceAdministrationApplicatifServeurAS::TServiceAdministrationApplicatifServeurAS(
    TListeProxiesServicesInvocables& AListe,
    IPtr<IAccesseurLectureSessionCourante> AAccesseurSession, IBouclePrincipale& ABoucle,
    IPtr<ILibellesServeurAdministrable> ALibelles, IPtr<IStockagePolitiqueRapportErreur> APolitique,
    IPtr<IGestionTraitementDiffere> ATraitementDiffere, IPtr<IGestionRapportErreur> ARapportErreur)
    : TImplemente(AListe, std::move(AAccesseurSession)),
      FBoucle(ABoucle),
      FLibelles(std::move(ALibelles)),
      FPolitique(std::move(APolitique)),
      FTraitementDiffere(std::move(ATraitementDiffere)),
      FRapportErreur(std::move(ARapportErreur)) {}

void TServiceAdministrationApplicatifServeurAS::DeclarerProxy() {
  constexpr int32_t kAutorisations = 128;
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceAdministrationApplicatifServeur>(
      DecrireService<IServiceAdministrationApplicatifServeur>(kAutorisations), kTypeClientTous,
      false));
}

// Callers put this first and test no result: a refusal has to leave by exception, before anything
// has been changed.
void TServiceAdministrationApplicatifServeurAS::VerifierPeutAdministrerApplicatif() {
  VerifierDroit(GetDroit<IDroitAdministrationServeur>()->PeutAdministrerApplicatif());
}

void TServiceAdministrationApplicatifServeurAS::StopperApplication() {
  VerifierPeutAdministrerApplicatif();
  // Only asks the loop to end; the stop steps are not run from this method.
  FBoucle.Terminer();
}

void TServiceAdministrationApplicatifServeurAS::AffecterLibelles(const String& ANom,
                                                                 const String& ADescriptif) {
  // Renaming the relay changes what every console shows: as much a change as a stop.
  VerifierPeutAdministrerApplicatif();
  FLibelles->AffecterLibelles(ANom, ADescriptif);
}

bool TServiceAdministrationApplicatifServeurAS::GetConfigRapportErreur() {
  return FPolitique->GetEnvoiAutomatique();
}

void TServiceAdministrationApplicatifServeurAS::SetConfigRapportErreur(bool ActiveAuto) {
  VerifierPeutAdministrerApplicatif();
  FPolitique->SetEnvoiAutomatique(ActiveAuto);
}

void TServiceAdministrationApplicatifServeurAS::GenererException() {
  VerifierPeutAdministrerApplicatif();
  // Throwing here instead would send the exception back through the remote call, and the report
  // path would not be exercised.
  FTraitementDiffere->Ajouter(
      CreerReference<ITraitementDiffere, TTraitementDiffereException>(FRapportErreur), false);
}
