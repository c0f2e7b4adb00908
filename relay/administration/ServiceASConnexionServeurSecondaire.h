#pragma once

// The remotely callable services through which a console sees and sets how the relay reaches the
// product's main server, and makes it connect or disconnect. The address, the port and the state
// can be read and the connection asked for before any login (a first run: the main server checks
// the credentials); setting the address or the port and disconnecting need the session's right
// to administer the relay, which the local administrator of a relay without users holds too.
// Main thread.

#include <functional>

#include "CommunProduits/Securite/Crypto/LoginOffusque.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASConnexionServeurSecondaire.h"
#include "CommunProduits/ServicesServeur/ServiceInvocableAvecSession.h"
#include "relay/connexions/ConnecteurServeurPrincipal.h"
#include "relay/lien/InformationsMachineAEtats.h"
#include "relay/lien/InfosPublicationEnCours.h"
#include "relay/lien/ParametresConnexionServiceNTClient.h"

struct TypeCollaborateursConnexionServeurSecondaire {
  IPtr<IAccesseurLectureSessionCourante> AccesseurSession;
  IPtr<IGestionClient> ModuleClient;
  IPtr<IInfosPublicationEnCours> Publication;  // may be null: no base reported
  IPtr<IParametresConnexionServiceNTClient> Parametres;
  IPtr<IInformationsMachineAEtats> Informations;
  // Whether the relay has logged in to its main server with its own service login in place.
  std::function<bool()> LienEtabli;
  int32_t Role = 8;       // the main server's interlocutor
  int32_t RoleRepli = 4;  // the relay's, through which it is reached
};

class TServiceASConnexionServeurSecondaire final
    : public TImplemente<TServiceInvocableAvecSession, IServiceASConnexionServeurSecondaire> {
 public:
  KZ_CLASSE(TServiceASConnexionServeurSecondaire, TServiceInvocableAvecSession)
  TServiceASConnexionServeurSecondaire(
      TListeProxiesServicesInvocables& AListe,
      TypeCollaborateursConnexionServeurSecondaire ACollaborateurs);

  TypeParametresConnexion GetParametresConnexion() override;
  // Connected once the main server's interlocutor is there and the relay's link is established:
  // the main server reaches the relay before its login, and a relay stopped before it stored its
  // service login comes back without an account, the one typed at a console being kept in memory
  // only.
  TypeInfosEtatConnexionServeur GetInfosEtatConnexionServeur() override;
  // Does nothing.
  void InitialiserParametres() override;
  // Spaces and control characters around the address are dropped.
  void SetAdresseIpServeur(const String& AAdresseIp) override;
  void SetPortTcpServeur(uint16_t APortTcp) override;
  // Nothing while the client communication is active; otherwise the stored address and port with
  // this login, automatic reconnection off, and the connection asked of the client module.
  void SeConnecterAuServeur(const TypeLoginOffusque& ALogin,
                            const TypeMotDePasseOffusque& AMotDePasse) override;

 protected:
  void DeclarerProxy() override;

 private:
  const TypeCollaborateursConnexionServeurSecondaire FCollaborateurs;
};

class TServiceASConnexionServeurSecondaireAsync final
    : public TImplemente<TServiceInvocableAvecSession, IServiceASConnexionServeurSecondaireAsync> {
 public:
  KZ_CLASSE(TServiceASConnexionServeurSecondaireAsync, TServiceInvocableAvecSession)
  TServiceASConnexionServeurSecondaireAsync(
      TListeProxiesServicesInvocables& AListe,
      IPtr<IAccesseurLectureSessionCourante> AAccesseurSession, IPtr<IGestionClient> AModuleClient,
      IPtr<IInformationsMachineAEtats> AInformations);

  void SeDeconnecterDuServeur() override;

 protected:
  void DeclarerProxy() override;

 private:
  const IPtr<IGestionClient> FModuleClient;
  const IPtr<IInformationsMachineAEtats> FInformations;
};
