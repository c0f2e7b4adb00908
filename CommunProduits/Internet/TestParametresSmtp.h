#pragma once

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Internet/InterfacesEMail.h"
#include "CommunProduits/Internet/ParametresSmtp.h"

class TCustomTraceur;

// Tries SMTP settings being edited, before they are saved, by sending a test mail to the sender
// account's own address through the normal sending path.
class TTestParametresSMTP {
 public:
  explicit TTestParametresSMTP(const IPtr<IInformationApplication>& AInformationApplication)
      : FInformationApplication(AInformationApplication) {}

  // Never raises: every failure is an error result.
  IPtr<IResultat> Tester(ICallbackEMail* ACallback);

  TypeParametresSmtp ParametresSmtp;
  // May be null; not owned.
  TCustomTraceur* Traceur = nullptr;
  IPtr<IGestionnaireMethodeEnvoiEMail> GestionnaireMethodeEnvoiEMail;

 private:
  const IPtr<IInformationApplication> FInformationApplication;
};
