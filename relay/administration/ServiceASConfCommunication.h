#pragma once

// The remotely callable service through which a console reads and changes the relay's client
// communication settings (IPv4 or IPv6, listening address, TCP port, UDP signalling). Reading is
// free; every change needs the session's permission to configure communication. The UDP outcome
// of a change is not returned: the console reads it afterwards from GetInfos. Main thread.

#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASConfCommunication.h"
#include "CommunProduits/ServicesServeur/ServiceInvocableAvecSession.h"
#include "relay/service/AdminActivationCommunication.h"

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
