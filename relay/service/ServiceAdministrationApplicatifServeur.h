#pragma once

// The remotely callable service with which a console stops the relay, renames and describes it,
// reads and sets the automatic sending of error reports, and provokes a test error report. Every
// operation that changes the relay needs the session's server-administration right with its
// permission to administer the application; only the reading of the report setting does not.

#include "CommunProduits/Application/BouclePrincipale.h"
#include "CommunProduits/Application/TraitementDiffere.h"
#include "CommunProduits/Internet/RapportErreur/GestionRapportErreur.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceAdministrationApplicatifServeur.h"
#include "CommunProduits/ServicesServeur/ServiceInvocableAvecSession.h"
#include "relay/service/LibellesServeurAdministrable.h"
#include "relay/service/StockagePolitiqueRapportErreur.h"

// Raises "Exception de test du rapport d'erreur (MenuVesk)" when it runs, outside any remote
// call; the deferred processing hands it to the relay's handling of unexpected exceptions, which
// traces and reports it.
class TTraitementDiffereException final : public TTraitementDiffere {
 public:
  KZ_CLASSE(TTraitementDiffereException, TTraitementDiffere)
  explicit TTraitementDiffereException(IPtr<IGestionRapportErreur> ARapportErreur)
      : FRapportErreur(std::move(ARapportErreur)) {}

  void Executer() override;
  bool SurErreur(bool AEnExecution, const std::exception& AException) override;

 private:
  const IPtr<IGestionRapportErreur> FRapportErreur;
};

class TServiceAdministrationApplicatifServeurAS final
    : public TImplemente<TServiceInvocableAvecSession, IServiceAdministrationApplicatifServeur> {
 public:
  KZ_CLASSE(TServiceAdministrationApplicatifServeurAS, TServiceInvocableAvecSession)
  // ABoucle outlives the service.
  TServiceAdministrationApplicatifServeurAS(
      TListeProxiesServicesInvocables& AListe,
      IPtr<IAccesseurLectureSessionCourante> AAccesseurSession, IBouclePrincipale& ABoucle,
      IPtr<ILibellesServeurAdministrable> ALibelles,
      IPtr<IStockagePolitiqueRapportErreur> APolitique,
      IPtr<IGestionTraitementDiffere> ATraitementDiffere,
      IPtr<IGestionRapportErreur> ARapportErreur);

  // Ends the relay: its main loop terminates, and the stop steps run.
  void StopperApplication() override;
  void AffecterLibelles(const String& ANom, const String& ADescriptif) override;
  bool GetConfigRapportErreur() override;
  void SetConfigRapportErreur(bool ActiveAuto) override;
  // Queued on the idle-time queue; returns at once.
  void GenererException() override;

 protected:
  void DeclarerProxy() override;

 private:
  void VerifierPeutAdministrerApplicatif();

  IBouclePrincipale& FBoucle;
  const IPtr<ILibellesServeurAdministrable> FLibelles;
  const IPtr<IStockagePolitiqueRapportErreur> FPolitique;
  const IPtr<IGestionTraitementDiffere> FTraitementDiffere;
  const IPtr<IGestionRapportErreur> FRapportErreur;
};
