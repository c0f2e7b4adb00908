#pragma once

// The remotely callable service through which a console reads and changes the TCP part of the
// relay's remote administration. Reading is open (the console reads it before it logs in); every
// change needs the session's right to administer the relay, which the local administrator of a
// relay without users holds too. Main thread.

#include "CommunProduits/ServicesServeur/Administration/InterfaceServiceASAdministrationDistance.h"
#include "CommunProduits/ServicesServeur/ServiceInvocableAvecSession.h"
#include "relay/administration/InterfaceAdministrationADistance.h"

class TServiceASAdministrationDistance final
    : public TImplemente<TServiceInvocableAvecSession, IServiceASAdministrationDistance> {
 public:
  KZ_CLASSE(TServiceASAdministrationDistance, TServiceInvocableAvecSession)
  // AGestion: a plain reference, the endpoint owns the list that holds this service.
  TServiceASAdministrationDistance(TListeProxiesServicesInvocables& AListe,
                                   IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
                                   IGestionAdministrationADistance& AGestion);

  void InitialiserParametres() override;
  void GetParametresAdministration(TypeParametresAdministrationDistance& AAdministrationDistance,
                                   TypeBlocsIp& ABlocsIpAutorisees, String& AMessage) override;
  void SetParametresAdministration(bool AActiver, uint16_t APortTCP) override;
  void AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocsIpAutorisees) override;

 protected:
  void DeclarerProxy() override;

 private:
  // The session's right to administer the relay, then the endpoint.
  IGestionAdministrationADistance& Gestion();

  IGestionAdministrationADistance& FGestion;
};
