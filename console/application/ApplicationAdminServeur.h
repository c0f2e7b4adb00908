#pragma once

#include "console/coquille/ApplicationCommuneGraphique.h"

// The console's application object, least form: the common GUI start, the deferred processings,
// the console's settings file beside its data; Demarrer shows the main window. Thread: main thread.
class TApplicationAdminServeur : public TApplicationCommuneGraphique {
 public:
  TApplicationAdminServeur(const IPtr<IInformationApplication>& AInformationApplication,
                           const IPtr<IContexteExecution>& AContexteExecution);

 protected:
  void Initialiser() override;
  void Finaliser() override;
  // The main window, made as the toolkit's main form.
  void Demarrer() override;
};
