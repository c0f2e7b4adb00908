#pragma once

// "INSTALLATION_HB": a hosting installer's order, run as root. Writes the web-administration
// settings, then installs the relay's unit of the order's context (not started) or deletes it
// (not stopped: systemd keeps a removed unit running until it stops). Console exit codes.

#include "CommunProduits/Application/ApplicationVeskConsole.h"
#include "CommunProduits/GestionServices/ParametresServicesNT.h"
#include "relay/application/ParamInstallationHebergee.h"

class TApplicationInstallationHebergee : public TApplicationVeskConsole {
 public:
  // Without a text: install, port 8081. A ProgramData override goes to the folder overrides under
  // this program's name; it must be an absolute path without "..", else "Paramètre incorrect".
  TApplicationInstallationHebergee(const String* ATexteParametres,
                                   const IPtr<IInformationApplication>& AInformation,
                                   const IPtr<IParametresServicesNT>& AParametresServicesNT,
                                   const IPtr<IContexteExecution>& AContexte,
                                   StringView AIDComposant);

 protected:
  void Initialiser() override;
  void Executer() override;
  void Finaliser() override;

 private:
  TypeParamInstallationHebergee FParam;
  IPtr<IParametresServicesNT> FParametresServicesNT;
  String FIDComposant;
};
