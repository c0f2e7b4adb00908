#pragma once

#include <cstdint>
#include <memory>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Application/GestionInstancesApplication.h"
#include "CommunProduits/Execution/ServiceVesk.h"
#include "CommunProduits/Securite/Systeme/MessagesInterProcessus.h"
#include "console/coquille/RecepteurMessagesFenetre.h"

// The base of the console's main window: a plain form that is also an application service, whose
// run step calls ActualiserPeriodiquement at most every 500 ms; it keeps the keys of a control
// where text is typed from the menus and actions, and obeys the stop request that other processes
// of this executable and user send (and the show-instance message once it is given the running
// instance's manager). A descendant registers it with the application services and removes it
// before it goes (the base removes it too when it is freed). Thread: main thread.
class TKzFenetrePrincipaleCommune : public TImplemente<TForm, IServiceVesk> {
 public:
  KZ_CLASSE(TKzFenetrePrincipaleCommune, TForm)
  // Made from the descriptions of its classes below this one.
  TKzFenetrePrincipaleCommune(TCleComposant ACle, TComponent* AOwner);
  TKzFenetrePrincipaleCommune(TCleComposant ACle, TComponent* AOwner, TCreateNew);
  ~TKzFenetrePrincipaleCommune() override;

  bool GetActif() override { return FActif; }
  void SetActif(bool AActif) override { FActif = AActif; }
  // ActualiserPeriodiquement when the next run's time has come; always true.
  bool Executer() override;
  bool EntrerNonReentrant() override;
  void SortirNonReentrant() override { --FCompteurReentrance; }

  // Its show-instance message, sent by a second start of the program in this session, brings
  // the window back (Restaurer). Null: none.
  void SetGestionInstancesApplication(const IPtr<IGestionInstancesApplication>& AGestion);
  IPtr<IGestionInstancesApplication> GetGestionInstancesApplication() const {
    return FGestionInstancesApplication;
  }
  UINT GetMessageInstance() const { return FMessageInstance; }
  UINT GetMessageArret() const { return FMessageArret; }

  // The descendant's shortcuts first, then none while text is typed, then its own and the form's.
  bool IsShortCut(TShortCut AShortCut) override;

 protected:
  void AvantDestruction() override;
  void DoCreate() override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void WndProc(TMessage& AMessage) override;

  // The hidden window is about to show.
  virtual void AvantAffichage() {}
  // Another instance asks for the application: out of its minimised state and to the front.
  virtual void Restaurer();
  // A shortcut the descendant takes before any other test.
  virtual bool TraiterRaccourciPrioritaire(TShortCut AShortCut) {
    (void)AShortCut;
    return false;
  }
  // True when the control keeps its own shortcut keys (text, lists, calendars, HTML viewer).
  virtual bool EstControleDeSaisie(TControl* AControle);
  // A shortcut the descendant handles before the form's menus and actions.
  virtual bool TraiterRaccourci(TShortCut AShortCut) {
    (void)AShortCut;
    return false;
  }
  virtual void ActualiserPeriodiquement() = 0;

 private:
  void Ecouter();
  void ArreterEcoute();
  void SurMessageInstance(WPARAM ASession);

  bool FActif = false;
  int32_t FCompteurReentrance = 0;
  int64_t FProchaineExecution = 0;  // tick; 0: the next call runs
  IPtr<IGestionInstancesApplication> FGestionInstancesApplication;
  UINT FMessageInstance = 0;
  UINT FMessageArret = 0;
  // While the window has its handle: the messages of other processes, posted to it.
  std::unique_ptr<TRecepteurMessagesFenetre> FRecepteur;
  std::unique_ptr<TAutorisationMessagesInterProcessus> FEcoute;
};
