#include "CommunProduits/Communication/ModuleCommunication.h"

#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Communication/Services/EnregistrementServicesInvocables.h"

namespace {

void InitialiserCommunication() {
  EnregistrerClassesSerialisateursParametres();
  EnregistrerExceptionsRoutage();
  EnregistrerExceptionInterruptionAttente();
}

}  // namespace

const TModule ModuleCommunication{"Communication", &InitialiserCommunication,
                                  &RetirerDeclarationsServicesInvocables};
