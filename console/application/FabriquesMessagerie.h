#pragma once

#include <functional>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/Internet/InterfacesEMail.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "console/configuration/EditeurParametresEMails.h"

// The e-mail settings' classes that the start-up needs and that sit above this library: the
// program's entry sets them before it makes the application. Unset, the start-up goes without
// them. Main thread.
struct TypeFabriquesMessagerie {
  // The Internet parameters' editor, made with the sessions, the identity and the wait service.
  std::function<IPtr<IEditeurParametresEMails>(const IPtr<ISessionsClientsHttp>&,
                                               const IPtr<IInformationApplication>&,
                                               const IPtr<IAttente>&)>
      Editeur;
  // The safeguard of mail sent from the maker's own accounts; unset, the one that refuses a batch
  // at its first recipient outside.
  std::function<IPtr<IInstanciateurProtectionEnvoi>()> InstanciateurProtection;
};

void DefinirFabriquesMessagerie(TypeFabriquesMessagerie AFabriques);
const TypeFabriquesMessagerie& FabriquesMessagerie();
IPtr<IInstanciateurProtectionEnvoi> InstanciateurProtectionEnvoi();
