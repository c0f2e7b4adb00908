#pragma once

// "SIGNALEMENT_APPADMIN": records this executable's version for the consoles and ends. Any
// failure only sets the exit code 64; nothing is shown.

#include "CommunProduits/Application/ApplicationVesk.h"

class TApplicationSignalementAppAdmin : public TApplicationVesk {
 public:
  TApplicationSignalementAppAdmin(const IPtr<IInformationApplication>& AInformation,
                                  StringView AIdentifiantAdmin);

 protected:
  void Executer() override;
  void SurEchecInitialisation(StringView AClasse, StringView AMessage) override;
  void SurEchecExecution(StringView AClasse, StringView AMessage) override;
  void SurEchecFinalisation(StringView AClasse, StringView AMessage) override;

 private:
  String FIdentifiantAdmin;
};
