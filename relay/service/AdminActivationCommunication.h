#pragma once

// The switch of the relay's client communication: in service, the client listening connector
// listens on the configured address and TCP port and, when UDP signalling is on, the discovery
// responder answers on the UDP port. It holds these settings, stores them, tells its subscribers
// of changes and writes each activation, deactivation and failure to the operations journal
// ("HIST"). Main thread.

#include <functional>
#include <memory>

#include "CommunProduits/Application/AdminJournalEvenement.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Communication/Connecteurs/InterfacesConnecteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "relay/service/AbonneGestionActivationCommunication.h"
#include "relay/service/ConditionArrets.h"
#include "relay/service/StockageParametresConnexionServeur.h"
#include "relay/signalement/ServeurSignalementUdp.h"

// What the activation asks of the relay's client side, which the relay's link to the main server
// owns (its session registry, its client interlocutor and its login gateway).
class IClientsActivationCommunication : public IInterface {
 public:
  static constexpr TGUID IID{"{A52C7E19-3F06-4B8D-9E41-D06B2F83C7A5}"};
  using Parent = IInterface;

  // The session registry removes the sessions of the clients behind the listener; a console's,
  // reached through another interlocutor, stays.
  virtual void SupprimerSessions() = 0;
  // SurDeconnexionImminente(AMotif) to every client of the client interlocutor.
  virtual void AnnoncerDeconnexionImminente(TypeModeDeconnexionApplicatif AMotif) = 0;
  // The session's client is told MDA_DeconnexionParAdministrateur and its channel closed.
  virtual void DeconnecterClientSession(const TGUID& ACleSession) = 0;
};

class IAdminActivationCommunication : public IInterface {
 public:
  static constexpr TGUID IID{"{91516E60-B3F5-4A5E-9347-871891F67B49}"};
  using Parent = IInterface;

  virtual IPtr<IInvocateurMultipleInterface> GetAbonnes() = 0;
  virtual bool EstActif() = 0;
  // Puts the relay in service; a failure of the TCP listener raises, one of UDP does not.
  virtual void Activer(bool AConserverSessions) = 0;
  virtual void Desactiver(const TypeContexteDepublication& AContexte) = 0;
  virtual void EffacerPortTCP() = 0;
  virtual void DeconnecterClientSession(const TGUID& ACleSession) = 0;
  virtual String GetNomMachineAvecDomaine() = 0;
  virtual bool GetActiverUDP() = 0;
  virtual void SetActiverUDP(bool AActiver) = 0;
  // The Changer operations give whether UDP failed, and its message.
  virtual bool ChangerActiverUDP(bool AActiver, String& AMessage) = 0;
  virtual uint16_t GetPortUDP() = 0;
  virtual void SetPortUDP(uint16_t APort) = 0;
  virtual bool ChangerPortUDP(uint16_t APort, String& AMessage) = 0;
  // The group of the current family.
  virtual TBytes GetAdresseGroupeMulticast() = 0;
  virtual void SetAdresseGroupeMulticast(const TBytes& AAdresse) = 0;
  virtual bool ChangerAdresseGroupeMulticast(const TBytes& AAdresse, String& AMessage) = 0;
  virtual uint16_t GetPortTCP() = 0;
  virtual void SetPortTCP(uint16_t APort) = 0;
  // Out of service first when in service; in service on the new port in every case.
  virtual void ChangerPortTCP(uint16_t APort, const TypeContexteDepublication& AContexte) = 0;
  virtual bool GetIPv6() = 0;
  virtual void SetIPv6(bool AIPv6) = 0;
  virtual bool ChangerIPv6(bool AIPv6, const TypeContexteDepublication& AContexte,
                           String& AMessage) = 0;
  // The listening address of the current family.
  virtual TBytes GetAdresseEcoute() = 0;
  virtual void SetAdresseEcoute(const TBytes& AAdresse) = 0;
  virtual void ChangerAdresseEcoute(const TBytes& AAdresse,
                                    const TypeContexteDepublication& AContexte) = 0;
  virtual String GetErreurActivationTCP() = 0;
  virtual String GetErreurActivationUDP() = 0;
};

// The journal texts, from the application's resources.
struct TypeTextesActivationCommunication {
  String Activation;       // "%d": the TCP port
  String EchecActivation;  // "%s": the message
  String Desactivation;
  String EchecDesactivation;  // "%s": the message
};

class TAdminActivationCommunication final
    : public TImplemente<TObjetInterfacable, IAdminActivationCommunication> {
 public:
  KZ_CLASSE(TAdminActivationCommunication, TObjetInterfacable)

  struct TypeCreation {
    IPtr<IInformationApplication> Information;
    IPtr<IClientsActivationCommunication> Clients;
    IPtr<IConnecteurSockets> ConnecteurClients;  // made with an empty address
    uint16_t PortTCP = 49600;
    uint16_t PortUDP = 55300;
    IPtr<IStockageParametresConnexionServeur> Stockage;
    IPtr<IAdminJournalEvenement> Journal;
    IPtr<IExtensionConditionArrets> ConditionsArret;
    TypeTextesActivationCommunication Textes;
    // Asked before each discovery answer; null admits every request. Outlives this object.
    IAdmissionSignalementUdp* Admission = nullptr;
  };

  // For an admission made after this object: heard from the next start of the responder on.
  void DefinirAdmission(IAdmissionSignalementUdp* AAdmission) { FAdmission = AAdmission; }

  // Out of service; the settings are those stored over the defaults.
  explicit TAdminActivationCommunication(TypeCreation ACreation);
  // Goes out of service with its journal line.
  ~TAdminActivationCommunication() override;

  IPtr<IInvocateurMultipleInterface> GetAbonnes() override { return FAbonnes; }
  bool EstActif() override;
  void Activer(bool AConserverSessions) override;
  void Desactiver(const TypeContexteDepublication& AContexte) override;
  void EffacerPortTCP() override { SetPortTCP(0); }
  void DeconnecterClientSession(const TGUID& ACleSession) override;
  String GetNomMachineAvecDomaine() override;
  bool GetActiverUDP() override { return FParamUdp.Actif(); }
  void SetActiverUDP(bool AActiver) override;
  bool ChangerActiverUDP(bool AActiver, String& AMessage) override;
  uint16_t GetPortUDP() override { return FParamUdp.Port(); }
  void SetPortUDP(uint16_t APort) override;
  bool ChangerPortUDP(uint16_t APort, String& AMessage) override;
  TBytes GetAdresseGroupeMulticast() override;
  void SetAdresseGroupeMulticast(const TBytes& AAdresse) override;
  bool ChangerAdresseGroupeMulticast(const TBytes& AAdresse, String& AMessage) override;
  uint16_t GetPortTCP() override { return FPortTCP; }
  void SetPortTCP(uint16_t APort) override;
  void ChangerPortTCP(uint16_t APort, const TypeContexteDepublication& AContexte) override;
  bool GetIPv6() override { return FIPv6; }
  void SetIPv6(bool AIPv6) override;
  bool ChangerIPv6(bool AIPv6, const TypeContexteDepublication& AContexte,
                   String& AMessage) override;
  TBytes GetAdresseEcoute() override { return FIPv6 ? FAdresseEcouteIPv6 : FAdresseEcoute; }
  void SetAdresseEcoute(const TBytes& AAdresse) override;
  void ChangerAdresseEcoute(const TBytes& AAdresse,
                            const TypeContexteDepublication& AContexte) override;
  String GetErreurActivationTCP() override { return FErreurTCP; }
  String GetErreurActivationUDP() override { return FErreurUDP; }

  // The discovery answer of this relay on its TCP port.
  TBytes MessageSignalement();

 private:
  void Enregistrer();
  void Journaliser(int32_t AStatut, const String& AMessage);
  IAbonneGestionActivationCommunication& Abonnes();
  // Without the journal line when not AJournaliser.
  void SortirDeService(bool AJournaliser, bool AConserverSessions);
  // False with the message when the responder failed.
  bool DemarrerUDP(String& AMessage);
  void ArreterUDP();
  // The responder stopped, AChangement made, the responder started again; whether that failed.
  bool ChangerUDP(const std::function<void()>& AChangement, String& AMessage);
  // Out of service when in it, as AContexte says.
  void DesactiverSiActif(const TypeContexteDepublication& AContexte);

  const TypeCreation FCreation;
  IAdmissionSignalementUdp* FAdmission;
  bool FIPv6 = false;
  TBytes FAdresseEcoute;
  TBytes FAdresseEcouteIPv6;
  uint16_t FPortTCP;
  TParamSignalementUdp FParamUdp;
  const IPtr<IInvocateurMultipleInterface> FAbonnes;
  std::unique_ptr<TServeurSignalementUdp> FServeurUdp;
  String FErreurTCP;
  String FErreurUDP;
};

// The display name of an application kind ("Vevezo" for the relay).
String NomAffichageGenreApplication(TypeGenreApplicationVesk AGenre);
