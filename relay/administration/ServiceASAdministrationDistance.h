#pragma once

// The remotely callable service through which a console reads and changes the TCP part of the
// relay's remote administration. Reading is open (the console reads it before it logs in); every
// change needs the session's permission to configure communication. Main thread.

#include "CommunProduits/ServicesServeur/ServiceInvocableAvecSession.h"
#include "relay/administration/InterfaceAdministrationADistance.h"

KZ_INTERFACE_INVOCABLE(IServiceASAdministrationDistance, "{4CEA81F9-F8FC-43DB-8CB4-2288F56B4762}",
                       IInterface, (InitialiserParametres, void),
                       (GetParametresAdministration, void,
                        (Out, TypeParametresAdministrationDistance, AAdministrationDistance),
                        (Out, TypeBlocsIp, ABlocsIpAutorisees), (Out, String, AMessage)),
                       (SetParametresAdministration, void, (Valeur, bool, AActiver),
                        (Valeur, uint16_t, APortTCP)),
                       (AffecterBlocsIpAutorisees, void, (Const, TypeBlocsIp, ABlocsIpAutorisees)));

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
  // The session's permission to configure communication, then the endpoint.
  IGestionAdministrationADistance& Gestion();

  IGestionAdministrationADistance& FGestion;
};
