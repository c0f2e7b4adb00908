#pragma once

#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "console/application/GestionServeurAdministreVevezo.h"
#include "console/application/InstanciateurGestionServeurAdministre.h"

// The relay of the product QOV: no access code, no refusal texts, and its service installed as
// "VevezoQov…" / "Vevezo QOV …" with the CRC of its execution context, so that each relay of one
// machine has its own service. Thread: main thread.
class TGestionServeurAdministreVevezoQov : public TGestionServeurAdministreVevezo {
 public:
  KZ_CLASSE(TGestionServeurAdministreVevezoQov, TGestionServeurAdministreVevezo)
  TGestionServeurAdministreVevezoQov(
      IPtr<IFabriqueConnecteursServicesCommunication> AFabrique, StringView ANomContexte,
      IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
      IPtr<IGestionTraitementDiffere> AGestionTraitementDiffere,
      IPtr<IInformationApplication> AInformationDeclaree, IPtr<IClientSvcMaj> AClientMiseAJour,
      IPtr<ISessionsClientsHttp> ASessionsClientsHttp, IPtr<IAttente> AAttente,
      IPtr<IRefJsonObject> AInfoProtection)
      : TGestionServeurAdministreVevezo(
            std::move(AFabrique), ANomContexte, std::move(AVerrouillage),
            std::move(AGestionTraitementDiffere), std::move(AInformationDeclaree),
            std::move(AClientMiseAJour), std::move(ASessionsClientsHttp), std::move(AAttente),
            std::move(AInfoProtection)) {}

  // Public: the registry installs a new relay's service with them.
  TypeParamGestionServiceWindows GetParametresServiceWindows() override;
  String GetLibelleActionService(uint8_t AGenre) override {
    return TGestionServeurAdministreVevezo::GetLibelleActionService(AGenre);
  }

 protected:
  uint8_t GetCodeAcces() override { return 0; }
  String GetTexteAccesRefuse() override { return {}; }
  String GetTexteAccesRefuseLocal() override { return {}; }
};

// What the product's console gives the registry: relays of the product QOV. The secondary update
// client is absent on a console that works on this machine. Thread: main thread.
class TInstanciateurGestionServeurAdministreVevezoQov final
    : public TImplemente<TObjetInterfacable, IInstanciateurGestionServeurAdministre> {
 public:
  KZ_CLASSE(TInstanciateurGestionServeurAdministreVevezoQov, TObjetInterfacable)
  TInstanciateurGestionServeurAdministreVevezoQov(
      IPtr<ISessionsClientsHttp> ASessions, IPtr<IAttente> AAttente,
      IPtr<IRefJsonObject> AInfoProtection, IPtr<IGestionTraitementDiffere> ATraitementDiffere,
      IPtr<IInformationApplication> AInformation, IPtr<IClientSvcMajSecondaire> AClientSvcMaj)
      : TImplemente(true),
        FSessions(std::move(ASessions)),
        FAttente(std::move(AAttente)),
        FInfoProtection(std::move(AInfoProtection)),
        FTraitementDiffere(std::move(ATraitementDiffere)),
        FInformation(std::move(AInformation)),
        FClientSvcMaj(std::move(AClientSvcMaj)) {}

  // The console's lock must be registered ("Extension non recensée" otherwise).
  IPtr<TGestionServeurAdministreSignale> Instancier(
      IPtr<IFabriqueConnecteursServicesCommunication> AFabrique, const String& AGUID) override;

 private:
  IPtr<ISessionsClientsHttp> FSessions;
  IPtr<IAttente> FAttente;
  IPtr<IRefJsonObject> FInfoProtection;
  IPtr<IGestionTraitementDiffere> FTraitementDiffere;
  IPtr<IInformationApplication> FInformation;
  IPtr<IClientSvcMajSecondaire> FClientSvcMaj;
};
