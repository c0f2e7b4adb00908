#pragma once

// A connection to serveur-appels over its local socket, ready to call: the server's image found,
// its services' proxies loaded and the channel's session key installed. Thread: the application's.

#include "CommunProduits/Communication/Interlocuteurs/GestionAttenteMaxInterlocuteur.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "CommunProduits/Execution/Attente.h"
#include "tools/appels/ServicesAppels.h"

class TConnexionAppels {
 public:
  // Connects to the server of pipe name ATube, waiting in AAttente up to 10 s of the clock;
  // AGestionAttente watches every call that waits for its answer (null: none). Raises when no
  // server declared itself or it offers neither service.
  TConnexionAppels(const String& ATube, IPtr<IAttente> AAttente,
                   IPtr<IGestionAttenteMaxInterlocuteur> AGestionAttente);
  ~TConnexionAppels();
  TConnexionAppels(const TConnexionAppels&) = delete;
  TConnexionAppels& operator=(const TConnexionAppels&) = delete;

  IServiceAppels& Service() { return *FService; }
  IServiceAppelLent& AppelLent() { return *FAppelLent; }

 private:
  void Fermer();

  IPtr<IConnecteurServiceCommunication> FConnecteur;
  IPtr<TInterlocuteurServiceCommunication> FClient;
  IPtr<IInterlocuteur> FImage;
  TGestionnaireInvocateursMultiplesCS FParent;
  IPtr<IServiceAppels> FService;
  IPtr<IServiceAppelLent> FAppelLent;
};
