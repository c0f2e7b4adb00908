#pragma once

// A small peer in process: its proxy list offers, through IServiceGestionProxies, the proxies of
// a client kind and an annex-data manager, as an interlocutor does for the peers it links.

#include "CommunProduits/Communication/Services/DonneesAnnexesComposees.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"

class TServiceGestionProxiesEssai : public TImplemente<TServiceInvocable, IServiceGestionProxies> {
 public:
  KZ_CLASSE(TServiceGestionProxiesEssai, TServiceInvocable)

  TServiceGestionProxiesEssai(TListeProxiesServicesInvocables& AListe,
                              IPtr<IGestionDonneesAnnexes> AGestion)
      : TImplemente(AListe), FProxies(AListe), FGestion(std::move(AGestion)) {}

  void RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                        IPtr<IGestionDonneesAnnexes>& AGestion,
                        TypeTableauProxies& ATableauProxiesNotif) override {
    TypesDeClientRecus.push_back(ATypeDeClient);
    ATableauProxies = FProxies.TableauProxies(ATypeDeClient);
    AGestion = FGestion;
    ATableauProxiesNotif.clear();
  }

  std::vector<uint32_t> TypesDeClientRecus;

 protected:
  void DeclarerProxy() override {
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceGestionProxies>(
        DecrireService<IServiceGestionProxies>(0x8100), 0x80000000, false));
  }

 private:
  TListeProxiesServicesInvocables& FProxies;  // the list it is published in, which outlives it
  IPtr<IGestionDonneesAnnexes> FGestion;
};

// Refuses every client with AMessage, when given.
class TServiceVerificationEssai
    : public TImplemente<TServiceInvocable, IServiceVerificationContraintesApplicatives> {
 public:
  KZ_CLASSE(TServiceVerificationEssai, TServiceInvocable)

  TServiceVerificationEssai(TListeProxiesServicesInvocables& AListe, String AMessage)
      : TImplemente(AListe), FMessage(std::move(AMessage)) {}

  void VerifierContraintesApplicatives() override {
    ++Appels;
    if (!FMessage.empty()) throw EExceptionSerialisable(FMessage);
  }

  int Appels = 0;

 protected:
  void DeclarerProxy() override {
    IPtr<IInfoServiceInvocable> info =
        DecrireService<IServiceVerificationContraintesApplicatives>(0);
    info->ChercherMethode(u"VerifierContraintesApplicatives")->SetAutorisationsSpeciales(256);
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceVerificationContraintesApplicatives>(
        info, kTypeClientTous, false));
  }

 private:
  String FMessage;
};
