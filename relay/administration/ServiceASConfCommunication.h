#pragma once

// The remotely callable service through which a console reads and changes the relay's client
// communication settings (IPv4 or IPv6, listening address, TCP port, UDP signalling). Reading is
// free; every change needs the session's permission to configure communication. The UDP outcome
// of a change is not returned: the console reads it afterwards from GetInfos. Main thread.

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/ServiceInvocableAvecSession.h"
#include "relay/service/AdminActivationCommunication.h"

struct TypeParametresConfCommunication {
  bool IPv6 = false;
  String NomMachineAvecDomaine;
  uint16_t PortTCP = 0;
  TBytes AdresseEcoute;  // 4 or 16 bytes
  String ErreurActivationTCP;
  bool ActiverUDP = false;
  uint16_t PortUDP = 0;
  TBytes AdresseGroupeMulticast;
  String ErreurActivationUDP;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeParametresConfCommunication, 64, (IPv6, 0),
                            (NomMachineAvecDomaine, 8), (PortTCP, 16), (AdresseEcoute, 24),
                            (ErreurActivationTCP, 32), (ActiverUDP, 40), (PortUDP, 42),
                            (AdresseGroupeMulticast, 48), (ErreurActivationUDP, 56))

struct TypeEtatActivationCommunication {
  bool ActifTcp = false;
};
KZ_ENREGISTREMENT_INVOCABLE(TypeEtatActivationCommunication, 1, (ActifTcp, 0))

KZ_INTERFACE_INVOCABLE(IServiceASConfCommunication, "{7DA33016-53D4-44B8-B752-4D9FB8F47976}",
                       IInterface,
                       (GetInfos, void,
                        (Out, TypeParametresConfCommunication, AParametresConfCommunication),
                        (Out, TypeEtatActivationCommunication, AEtatCommunication)),
                       (SetActiverUDP, void, (Valeur, bool, AActiver)),
                       (SetPortUDP, void, (Valeur, uint16_t, APortUDP)),
                       (SetAdresseGroupeMulticast, void, (Const, TBytes, AAdresse)),
                       (SetPortTCP, void, (Valeur, uint16_t, APortTCP),
                        (Const, TypeContexteDepublication, AContexteDepublication)),
                       (SetIPv6, void, (Valeur, bool, AIPv6),
                        (Const, TypeContexteDepublication, AContexteDepublication)),
                       (SetAdresseEcoute, void, (Const, TBytes, AAdresseEcoute),
                        (Const, TypeContexteDepublication, AContexteDepublication)));

class TServiceASConfCommunication final
    : public TImplemente<TServiceInvocableAvecSession, IServiceASConfCommunication> {
 public:
  KZ_CLASSE(TServiceASConfCommunication, TServiceInvocableAvecSession)
  TServiceASConfCommunication(TListeProxiesServicesInvocables& AListe,
                              IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
                              IPtr<IAdminActivationCommunication> AActivation);

  void GetInfos(TypeParametresConfCommunication& AParametresConfCommunication,
                TypeEtatActivationCommunication& AEtatCommunication) override;
  void SetActiverUDP(bool AActiver) override;
  void SetPortUDP(uint16_t APortUDP) override;
  void SetAdresseGroupeMulticast(const TBytes& AAdresse) override;
  void SetPortTCP(uint16_t APortTCP,
                  const TypeContexteDepublication& AContexteDepublication) override;
  void SetIPv6(bool AIPv6, const TypeContexteDepublication& AContexteDepublication) override;
  void SetAdresseEcoute(const TBytes& AAdresseEcoute,
                        const TypeContexteDepublication& AContexteDepublication) override;

 protected:
  void DeclarerProxy() override;

 private:
  // The session's permission to configure communication, then the activation.
  IAdminActivationCommunication& Activation();

  const IPtr<IAdminActivationCommunication> FActivation;
};
