#pragma once

#include <memory>

#include "CommunProduits/Application/ApplicationVesk.h"
#include "CommunProduits/Application/BouclePrincipale.h"

// The application object of programs that run a main loop: the idle services run in the loop's
// idle step, the main-loop services through its wait condition, and the loop is framed by the
// Demarrer and Arreter hooks. The program hands its loop over before Execute; without one, the
// headless loop on the system's sources is made.
//
// When the loop runs over a GUI toolkit, its application object carries the idle handler and the
// message hook (SurMessageApplication) and destroys the application's forms in the stop step.
//
// A failed step sets the exit code when none is set yet: start 1, run or Demarrer 2 (EAbort apart:
// a requested stop), stop 3, also when a window shows the message, so that the shell or the
// desktop session never takes the failure for a success. A failure that no message service can
// show (headless) is written on standard error with the console flavour's line.
class TApplicationVeskVcl : public TApplicationVesk {
 public:
  using TApplicationVesk::TApplicationVesk;
  ~TApplicationVeskVcl() override;

  void DefinirBouclePrincipale(std::unique_ptr<IBouclePrincipale> ABoucle);
  // Null before the start step when none was handed over.
  IBouclePrincipale* GetBouclePrincipale() const { return FBoucle.get(); }

  // Stores as the short date format the display format derived from the locale's one.
  virtual void AppliquerFormatDateSysteme();

  // Every message the toolkit takes from its queue, before it is dispatched: WM_ENDSESSION is
  // handled here (never dispatched), WM_SETTINGCHANGE re-derives the date format.
  virtual void SurMessageApplication(TMsg& AMessage, bool& AHandled);

 protected:
  void Initialiser() override;
  void Executer() override;
  void Finaliser() override;
  void SurEchecInitialisation(StringView AClasse, StringView AMessage) override;
  void SurEchecExecution(StringView AClasse, StringView AMessage) override;
  void SurEchecFinalisation(StringView AClasse, StringView AMessage) override;

  virtual void Demarrer() {}
  virtual void Arreter() {}
  // Once, when the quit message ends the main loop.
  virtual void SurQuitterBouclePrincipale() {}

 private:
  std::unique_ptr<IBouclePrincipale> FBoucle;
};
