#pragma once

#include "CommunProduits/Application/ApplicationVeskConsole.h"

// A launch mode of the console that this build does not hold yet: its run writes one line on
// standard error, "Ce mode de lancement n'est pas disponible : <mode>.", and ends the process
// with the exit code 64 (the program did not run).
class TApplicationModeIndisponible : public TApplicationVeskConsole {
 public:
  static constexpr int32_t kCodeSortieModeIndisponible = 64;

 protected:
  TApplicationModeIndisponible(const IPtr<IInformationApplication>& AInformation, StringView AMode);

  void Executer() override;

 private:
  const String FMode;
};
