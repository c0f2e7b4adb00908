#pragma once

#include "CommunProduits/Application/ApplicationVesk.h"

// The flavour of programs without a main loop: its wait is the console wait, and its failure
// handlers write one line on standard output and set the exit code (start 1, run 2, stop 3; when
// several steps fail, the last one's code stays). Executer is the program's.
class TApplicationVeskConsole : public TApplicationVesk {
 public:
  using TApplicationVesk::TApplicationVesk;

 protected:
  void Initialiser() override;
  void Finaliser() override;
  void SurEchecInitialisation(StringView AClasse, StringView AMessage) override;
  void SurEchecExecution(StringView AClasse, StringView AMessage) override;
  void SurEchecFinalisation(StringView AClasse, StringView AMessage) override;
};

// The line of a failed step: APrefixe + "[" + class + "] " + message.
String LigneEchecEtape(StringView APrefixe, StringView AClasse, StringView AMessage);
