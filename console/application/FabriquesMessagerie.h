#pragma once

#include <functional>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Execution/Attente.h"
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
};

void DefinirFabriquesMessagerie(TypeFabriquesMessagerie AFabriques);
const TypeFabriquesMessagerie& FabriquesMessagerie();
