#pragma once

// The service every interlocutor offers its peers: the proxies a client kind may use, the
// annex-data manager its calls must write for, and the notification proxies.

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"

class TServiceGestionProxies : public TImplemente<TServiceInvocable, IServiceGestionProxies> {
 public:
  KZ_CLASSE(TServiceGestionProxies, TServiceInvocable)

  // AListeProxies is the list it publishes itself in and whose proxies it hands out; it and
  // AGestInvocateursCS (may be null) belong to the interlocutor and outlive the service.
  TServiceGestionProxies(TListeProxiesServicesInvocables& AListeProxies,
                         TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS,
                         IPtr<IAvecGestionDonneesAnnexes> AAvecGestionDonneesAnnexes,
                         TypeClasseFormatSerialisation AClasseFormat)
      : TImplemente(AListeProxies),
        FListeProxies(AListeProxies),
        FGestInvocateursCS(AGestInvocateursCS),
        FAvecGestionDonneesAnnexes(std::move(AAvecGestionDonneesAnnexes)),
        FClasseFormat(AClasseFormat) {}

  void RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                        IPtr<IGestionDonneesAnnexes>& AGestion,
                        TypeTableauProxies& ATableauProxiesNotif) override;

 protected:
  void DeclarerProxy() override;

 private:
  TListeProxiesServicesInvocables& FListeProxies;
  TGestionnaireInvocateursMultiplesCS* FGestInvocateursCS;
  IPtr<IAvecGestionDonneesAnnexes> FAvecGestionDonneesAnnexes;
  TypeClasseFormatSerialisation FClasseFormat;
};
