#include "CommunProduits/Communication/ModuleCommunication.h"

#include "CommunProduits/Communication/Interlocuteurs/AbonneGestionRetablissementConnexion.h"
#include "CommunProduits/Communication/Interlocuteurs/AbonneInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/ExceptionParametre.h"
#include "CommunProduits/Communication/Interlocuteurs/ExceptionsInterlocuteur.h"
#include "CommunProduits/Communication/Rappels/EnregistrementRappels.h"
#include "CommunProduits/Communication/Services/EnregistrementServicesInvocables.h"
#include "CommunProduits/Serialisation/Descriptions/RegistreServicesInvocables.h"

namespace {

void InitialiserCommunication() {
  EnregistrerClassesSerialisateursParametres();
  EnregistrerClassesRappels();
  EnregistrerExceptionsRoutage();
  EnregistrerExceptionInterruptionAttente();
  // Read from peers before this process ever writes one.
  TObjetSerialisable::DeclarerMetaInfoClasse<TExceptionParametre>();
  TRegistreServicesInvocables::Enregistrer<IAbonneInterlocuteur>();
  TRegistreServicesInvocables::Enregistrer<IAbonneGestionRetablissementConnexion_>();
}

void FinaliserCommunication() {
  TRegistreServicesInvocables::Retirer(IAbonneGestionRetablissementConnexion_::IID);
  TRegistreServicesInvocables::Retirer(IAbonneInterlocuteur::IID);
  RetirerDeclarationsServicesInvocables();
}

}  // namespace

const TModule ModuleCommunication{"Communication", &InitialiserCommunication,
                                  &FinaliserCommunication};
