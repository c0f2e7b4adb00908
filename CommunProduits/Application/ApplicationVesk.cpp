/*
 * Runs a program's life cycle and keeps its services in the process-wide extension dictionary. The
 * constructor registers the services that the start step relies on, the start step adds those
 * built from them, and the stop step and destructor remove them in turn. Execute passes each step
 * through one wrapper that sends failures to the step's handler and keeps what escapes until the
 * stop step has run. Registrations and removals go through two methods that also inform an
 * optional observer.
 */
#include "CommunProduits/Application/ApplicationVesk.h"

#include <exception>

#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Objets/Comparaisons/GestionIcu.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"

namespace {

TApplicationVesk::TypeObservateurExtensions& ObservateurExtensions() {
  // A local static is built on first use, so the observer can be set before an application object
  // exists and is shared by all of them.
  static TApplicationVesk::TypeObservateurExtensions observateur;
  return observateur;
}

}  // namespace

void TApplicationVesk::DefinirObservateurExtensions(TypeObservateurExtensions AObservateur) {
  ObservateurExtensions() = std::move(AObservateur);
}

// The comma expression makes the restrictions be computed before the dictionary is obtained, and
// so before any service is registered.
TApplicationVesk::TApplicationVesk(const IPtr<IInformationApplication>& AInformationApplication,
                                   const IPtr<IContexteExecution>& AContexteExecution,
                                   bool AOrdreStrictSuppressions)
    : FDictionnaireExtensions((CalculerRestrictionsApiWindows(),
                               TSingletonDictionnaireExtensions::GetDictionnaireExtensions())) {
  (void)AOrdreStrictSuppressions;
  // A context given without information is ignored, so later lookups of it find nothing.
  if (AInformationApplication) {
    AjouterExtension(IInformationApplication::IID, AInformationApplication);
    if (AContexteExecution) AjouterExtension(IContexteExecution::IID, AContexteExecution);
  }
  AjouterExtension(ISurchargeRepertoiresWindows::IID,
                   CreerReference<ISurchargeRepertoiresWindows, TSurchargeRepertoireWindows>());
}

// Runs after the descendants' destructors. The context and information may never have been
// registered; their removal is then silent for the observer. The finalisation comes last because
// it can destroy the dictionary that the removals use.
TApplicationVesk::~TApplicationVesk() {
  SupprimerExtension(ISurchargeRepertoiresWindows::IID);
  SupprimerExtension(IContexteExecution::IID);
  SupprimerExtension(IInformationApplication::IID);
  TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
}

void TApplicationVesk::AjouterExtension(const TGUID& AGuid, const IPtr<IInterface>& AExtension) {
  FDictionnaireExtensions.AjouterExtension(AGuid, AExtension);
  // Told only once the dictionary has accepted the service, so a registration that raises is not
  // reported; nor is a null one.
  if (AExtension && ObservateurExtensions()) ObservateurExtensions()(true, AGuid);
}

void TApplicationVesk::AjouterExtensions(std::span<const TGUID> AGuids,
                                         const IPtr<IInterface>& AExtension) {
  // The same object is registered under each identifier, so each one needs its own
  // SupprimerExtension.
  for (const TGUID& guid : AGuids) AjouterExtension(guid, AExtension);
}

void TApplicationVesk::SupprimerExtension(const TGUID& AGuid) {
  // Read before the removal, since afterwards the dictionary could no longer tell whether the
  // service had been there.
  const bool connu = FDictionnaireExtensions.Connait(AGuid);
  FDictionnaireExtensions.SupprimerExtension(AGuid);
  if (connu && ObservateurExtensions()) ObservateurExtensions()(false, AGuid);
}

IPtr<IContexteExecution> TApplicationVesk::GetContexteExecution(bool AAutoriserNil) {
  return FDictionnaireExtensions.Get<IContexteExecution>(AAutoriserNil);
}

IPtr<IDossierSpecial> TApplicationVesk::GetDossierSpecial(bool AAutoriserNil) {
  return FDictionnaireExtensions.Get<IDossierSpecial>(AAutoriserNil);
}

IPtr<IInformationApplication> TApplicationVesk::GetInformationApplication(bool AAutoriserNil) {
  return FDictionnaireExtensions.Get<IInformationApplication>(AAutoriserNil);
}

IPtr<ISurchargeRepertoiresWindows> TApplicationVesk::GetSurchargeRepertoiresWindows(
    bool AAutoriserNil) {
  return FDictionnaireExtensions.Get<ISurchargeRepertoiresWindows>(AAutoriserNil);
}

IPtr<IGestionGlobaleEvenements> TApplicationVesk::GetGestionGlobaleEvenements(bool AAutoriserNil) {
  return FDictionnaireExtensions.Get<IGestionGlobaleEvenements>(AAutoriserNil);
}

void TApplicationVesk::Execute() {
  // An exception outside the handled family, or one of a handler, waits for the stop step; the
  // first one leaves.
  std::exception_ptr enSuspens;
  // Returns true only when the step ended normally. A standard exception goes to the handler and
  // still yields false, even if the handler succeeds.
  const auto etape = [&enSuspens](auto AEtape, auto ASurEchec) {
    try {
      AEtape();
      return true;
    } catch (const std::exception& e) {
      // This inner try is needed because an exception raised by a handler would not be caught by
      // the catch (...) beside it; it would leave Execute and skip the stop step.
      try {
        ASurEchec(NomClasseException(e), MessageException(e));
      } catch (...) {
        if (!enSuspens) enSuspens = std::current_exception();
      }
    } catch (...) {
      if (!enSuspens) enSuspens = std::current_exception();
    }
    return false;
  };
  // If Initialiser raises, its handler runs, Executer is skipped and Finaliser follows. If
  // Executer raises, Finaliser follows as well.
  if (etape([this] { Initialiser(); },
            [this](const String& AClasse, const String& AMessage) {
              SurEchecInitialisation(AClasse, AMessage);
            }))
    etape([this] { Executer(); },
          [this](const String& AClasse, const String& AMessage) {
            SurEchecExecution(AClasse, AMessage);
          });
  // Runs even after a start that stopped halfway, so an override of Finaliser must cope with
  // services and objects that were never created.
  etape([this] { Finaliser(); },
        [this](const String& AClasse, const String& AMessage) {
          SurEchecFinalisation(AClasse, AMessage);
        });
  // Only exceptions the handlers did not absorb get here; a failure that was handled lets Execute
  // return normally.
  if (enSuspens) std::rethrow_exception(enSuspens);
}

void TApplicationVesk::Initialiser() {
  // The first three may be null, as a program can run without them. The folder override is
  // mandatory, and the constructor registered it.
  const IPtr<IContexteExecution> contexte = GetContexteExecution(true);
  const IPtr<IDossierSpecial> dossierSpecial = GetDossierSpecial(true);
  const IPtr<IInformationApplication> information = GetInformationApplication(true);
  const IPtr<ISurchargeRepertoiresWindows> surcharges = GetSurchargeRepertoiresWindows(false);
  // The unit start-ups the library chained onto the hook run before any service is registered.
  ExecuterInitialisationDifferee();
  // The main thread keeps its name: renaming it would rename the process that ps and systemd
  // show. There is no user-model identifier nor console to allocate here.
  AjouterExtension(IGestionIcu::IID, CreerReference<IGestionIcu, TGestionIcu>(
                                         OptionsLibrairies().ComparaisonsParIcu));
  AjouterExtension(IGestionGlobaleEvenements::IID,
                   CreerReference<IGestionGlobaleEvenements, TGestionGlobaleEvenements>());
  // Special folders need the information service, and a set the program registered beforehand is
  // kept. The context may be null here.
  if (information && !dossierSpecial)
    AjouterExtension(IDossierSpecial::IID, CreerReference<IDossierSpecial, TDossierSpecial>(
                                               information, contexte, surcharges));
  AjouterExtension(IListePersistanceParametresApplicatif::IID,
                   CreerReference<IListePersistanceParametresApplicatif,
                                  TListePersistanceParametresApplicatif>());
}

void TApplicationVesk::Finaliser() {
  SupprimerExtension(IListePersistanceParametresApplicatif::IID);
  SupprimerExtension(IDossierSpecial::IID);
  // Null is allowed because the start step may have failed before registering the event service.
  // The closing notification goes out while events and ICU are still registered, but the parameter
  // list and special folders are already gone, so its subscribers can no longer look those up.
  if (const IPtr<IGestionGlobaleEvenements> evenements = GetGestionGlobaleEvenements(true))
    evenements->GetGestionnaireInvocateurs()
        ->GetInvocateur<TNotifFermetureApplication>()
        ->GetInvocateur()();
  SupprimerExtension(IGestionGlobaleEvenements::IID);
  SupprimerExtension(IGestionIcu::IID);
}
