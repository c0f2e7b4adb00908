#pragma once

#include <exception>
#include <functional>

#include "CommunProduits/Application/ApplicationBoiteAOutils.h"
#include "CommunProduits/Execution/Attente.h"

// The application's main loop as the GUI application base drives it (the toolkit's Run and
// HandleMessage with a wait condition). The relay runs a headless one; the console's runs over
// its GUI toolkit. No service knows which one runs it.
//
// Thread: main thread, Reveiller apart (any thread).
class IBouclePrincipale {
 public:
  virtual ~IBouclePrincipale() = default;

  // Run: TraiterMessage until terminated. An exception escaping one round goes to the loop's
  // exception handler and the loop goes on.
  virtual void Executer(const IPtr<IConditionFinDAttente>& ACondition) = 0;
  // HandleMessage: processes one message; when none was there, runs the idle step: ADone := True,
  // the idle handler, the calls queued for the main thread (ADone := False when any ran); then,
  // when ADone and not terminating, sleeps until the next message unless the condition (when
  // given) holds for EstAtteinte(False, True).
  virtual void TraiterMessage(const IPtr<IConditionFinDAttente>& ACondition) = 0;
  // Terminate: the quit message is posted; its processing calls the quit hook once and marks the
  // loop terminated.
  virtual void Terminer() = 0;
  virtual bool GetTerminaisonEnCours() = 0;  // quit posted or processed
  virtual bool GetTerminee() = 0;            // quit processed

  virtual void SetSurInactivite(std::function<void(bool& ADone)> ASurInactivite) = 0;
  // Cleared before it is called.
  virtual void SetSurQuitter(std::function<void()> ASurQuitter) = 0;
  // The application exception handler: every exception escaping a round of Executer but EAbort,
  // which stays silent. Null gives back the default, the message on standard error.
  virtual void SetSurException(
      std::function<void(const std::exception& AException)> ASurException) = 0;

  // Any thread: ends the current or next sleep (a wake-up is not a message).
  virtual void Reveiller() = 0;

  // Each readable descriptor is one message, whose processing calls ASurPret.
  virtual void SurveillerDescripteur(int ADescripteur, std::function<void()> ASurPret) = 0;
  virtual void NePlusSurveillerDescripteur(int ADescripteur) = 0;

  // The toolkit's application object when the loop runs over one (not owned); null headless.
  virtual IApplicationBoiteAOutils* GetApplicationBoiteAOutils() { return nullptr; }
};
