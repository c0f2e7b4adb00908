#pragma once

// The administration services that the remote-administration endpoint registers in its proxy
// list, each call at its place in the endpoint's fixed order. Each service lives as long as its
// proxy stays in the list.

#include "CommunProduits/Application/AdminJournalEvenement.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Communication/Services/ListeProxiesServicesInvocables.h"
#include "CommunProduits/ServicesServeur/GestionSessionCourante.h"
#include "CommunProduits/ServicesServeur/MiseAJour/ClientSvcMaj.h"
#include "relay/service/AdminActivationCommunication.h"

struct TypeDependancesServicesAdministration {
  IPtr<IAccesseurLectureSessionCourante> AccesseurSession;
  IPtr<IClientSvcMaj> ClientSvcMaj;
  IPtr<IAdminActivationCommunication> Activation;
  IPtr<IAdminJournalEvenement> Journal;
  IPtr<IListePersistanceParametresApplicatif> Parametres;
};

// The update configuration, then the communication configuration.
void DeclarerServicesConfiguration(TListeProxiesServicesInvocables& AListe,
                                   const TypeDependancesServicesAdministration& ADependances);
// The event-journal provider, then the dynamic options (the options common to the products,
// then the libraries').
void DeclarerServicesJournauxEtOptions(TListeProxiesServicesInvocables& AListe,
                                       const TypeDependancesServicesAdministration& ADependances);
