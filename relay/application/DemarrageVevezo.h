#pragma once

// What the relay's start steps hand each other: the services of the common start-up, then what
// each step makes for the later ones. Held by the start step only; what outlives it is registered
// or kept by the application object.

#include "CommunProduits/Application/AdminJournalEvenement.h"
#include "CommunProduits/Application/ListePersistanceParametresApplicatif.h"
#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Execution/Attente.h"
#include "CommunProduits/GestionServices/ParametresServicesNT.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "CommunProduits/ServicesServeur/NotifieursSession.h"
#include "relay/application/PolitiqueRapportErreur.h"
#include "relay/connexions/ConnecteurServeurPrincipal.h"
#include "relay/connexions/NotifieursMessagesServeur.h"
#include "relay/lien/InfosPublicationEnCours.h"
#include "relay/lien/ManagerGestionnairesLoginClient.h"
#include "relay/service/AdminActivationCommunication.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"

struct TypeDemarrageVevezo {
  // The common start-up's, every one of them required.
  IPtr<IAdminJournalEvenement> Journal;
  IPtr<IAttente> Attente;
  IPtr<IContexteExecution> Contexte;
  IPtr<IDossierSpecial> DossierSpecial;
  IPtr<IGestionGlobaleEvenements> EvenementsGlobaux;
  IPtr<IGestionnaireInterlocuteurs> Interlocuteurs;
  IPtr<IInformationApplication> Information;
  IPtr<IListePersistanceParametresApplicatif> Fichiers;
  String DossierJournaux;
  // Settings and update client.
  IPtr<IParametresServicesNT> ParametresServices;
  IPtr<IPersistanceParametresApplicatif>
      FichierApplication;  // 0600: the service login's fingerprint
  IPtr<IPersistanceParametresApplicatif> FichierVersionne;
  IPtr<ISessionsClientsHttp> SessionsHttp;
  IPtr<INotifieurMessagesServeur> NotifieurMessages;
  IPtr<IStockagePolitiqueRapportErreur> Politique;
  // Sessions and the user-base replica.
  IPtr<IAccesseurLectureEcritureSessionCourante> SessionCourante;
  IPtr<IGestionSessionsUtilisateurs> Sessions;
  IPtr<TGestionBaseUtilisateurs> BaseUtilisateurs;
  IPtr<IInfosPublicationEnCours> Publication;
  IPtr<IGestionClient> ModuleClient;
  // The clients' side.
  IPtr<IInterlocuteur> InterlocuteurPublic;
  IPtr<TAdminActivationCommunication> Activation;
  // The main-server link.
  IPtr<IManagerGestionnairesLoginClient> ManagerLogin;
};
