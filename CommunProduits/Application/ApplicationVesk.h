#pragma once

#include <functional>

#include "CommunProduits/Application/ContexteExecution.h"
#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/GestionGlobaleEvenements.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Objets/Modele/DictionnaireExtensions.h"
#include "CommunProduits/Systeme/SurchargeRepertoiresWindows.h"

// The application object that every program runs in: it owns the life cycle (start, run and stop
// steps, each with its failure handler) and registers the program's services by GUID in the
// process-wide extension dictionary. A descendant's start step calls the inherited one first and
// registers its services after; its stop step removes its own first and calls the inherited one
// last. The program creates the object, calls Execute, destroys it (also when Execute raised),
// and ends with the exit code the run left (CodesSortie.h).
//
// Thread: the thread that creates it (the main thread), which the dictionary then belongs to.
class TApplicationVesk {
 public:
  // Registers the information and then the context (a context without information is not),
  // then the Windows-folder override. AOrdreStrictSuppressions has no effect: removals always
  // run in the order the stop steps give.
  TApplicationVesk(const IPtr<IInformationApplication>& AInformationApplication,
                   const IPtr<IContexteExecution>& AContexteExecution,
                   bool AOrdreStrictSuppressions);
  // Removes the three services of the constructor, then finalises the early-finalised classes
  // (the application services, the dictionary itself...).
  virtual ~TApplicationVesk();
  TApplicationVesk(const TApplicationVesk&) = delete;
  TApplicationVesk& operator=(const TApplicationVesk&) = delete;

  // Initialiser, then Executer unless it failed, then always Finaliser; failures of the Exception
  // family (std::exception included) go to the step's handler. Other exceptions, and those of the
  // handlers, leave Execute after the stop step.
  void Execute();

  void AjouterExtension(const TGUID& AGuid, const IPtr<IInterface>& AExtension);
  void AjouterExtensions(std::span<const TGUID> AGuids, const IPtr<IInterface>& AExtension);
  void SupprimerExtension(const TGUID& AGuid);

  // Without AAutoriserNil, a missing service raises "Extension non recensée %s".
  IPtr<IContexteExecution> GetContexteExecution(bool AAutoriserNil);
  IPtr<IDossierSpecial> GetDossierSpecial(bool AAutoriserNil);
  IPtr<IInformationApplication> GetInformationApplication(bool AAutoriserNil);
  IPtr<ISurchargeRepertoiresWindows> GetSurchargeRepertoiresWindows(bool AAutoriserNil);
  IPtr<IGestionGlobaleEvenements> GetGestionGlobaleEvenements(bool AAutoriserNil);

  virtual void AfficherAide(StringView AIdentifiant) { (void)AIdentifiant; }
  virtual String TitreAide(StringView AIdentifiant) {
    (void)AIdentifiant;
    return {};
  }

  // Diagnostics: told of every registration (True) and removal (False) made through an
  // application object, with its GUID, until replaced (null: none).
  using TypeObservateurExtensions = std::function<void(bool AAjout, const TGUID& AGuid)>;
  static void DefinirObservateurExtensions(TypeObservateurExtensions AObservateur);

 protected:
  virtual void Initialiser();
  virtual void Executer() = 0;
  virtual void Finaliser();
  virtual void SurEchecInitialisation(StringView AClasse, StringView AMessage) = 0;
  virtual void SurEchecExecution(StringView AClasse, StringView AMessage) = 0;
  virtual void SurEchecFinalisation(StringView AClasse, StringView AMessage) = 0;

 private:
  TDictionnaireExtensions& FDictionnaireExtensions;  // process-wide, not owned
};
