#pragma once

// What an interlocutor holds to reach its channels: the connector, which puts a communication
// service on an attach point and forwards the interlocutor's requests to it. Application thread.

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Communication/ServiceCommunication.h"
#include "CommunProduits/Plateforme/Sockets.h"

class IConnecteurServiceCommunication : public IConnecteurInterlocuteur {
 public:
  static constexpr TGUID IID{"{0E55A671-575B-4BA6-82D0-55FEBD9D580E}"};
  using Parent = IConnecteurInterlocuteur;

  // The protocol version of the frames on this connector's channels.
  virtual int32_t GetVersionProtocole() = 0;
  // The multicast invokers of IAbonneCommunication and IAbonneServiceAvecDemandesDifferees,
  // whether or not a service is attached.
  virtual IPtr<IInvocateurMultipleInterface> GetAbonnes() = 0;
  virtual IPtr<IInvocateurMultipleInterface> GetAbonnesDemandesDifferees() = 0;
  // Forwarded to the attached service; nothing without one.
  virtual void Demarrer() = 0;
  virtual void DemanderEnvoiDonnees(uint64_t ACanal, TBytes& ADonnees, int32_t AIdEchange) = 0;
  // The same, for a caller that gives its bytes up: they are not copied.
  virtual void DemanderEnvoiDonnees(uint64_t ACanal, TBytes&& ADonnees, int32_t AIdEchange) = 0;
  virtual void DemanderExecutionDifferee(TypeOptionExecutionDemandeDiffereeService AOption) = 0;
  virtual void DemanderFermetureCanal(uint64_t ACanal, const String& ARaison,
                                      TypeGraviteErreurCommunication AGravite) = 0;
  // Stops and drops the attached service; harmless when none.
  virtual void Detacher() = 0;
  // The attached service's flow control; null without one.
  virtual std::shared_ptr<TControleFluxCanaux> ControleFlux() { return nullptr; }
};

// A TCP client connector. Family 0 in the address means none.
class IConnecteurSockets : public IConnecteurServiceCommunication {
 public:
  static constexpr TGUID IID{"{6E4D8409-EA81-4706-8AFD-424C8D1A40E8}"};
  using Parent = IConnecteurServiceCommunication;

  virtual TAdresseSocket GetAdresse() = 0;
  virtual void SetAdresse(const TAdresseSocket& AAdresse) = 0;
};
