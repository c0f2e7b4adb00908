#pragma once

// The relay's listening parameters in its settings file, node "ParametresConnexionServeur"
// version 2, and the public address under which it is reached, node
// "InformationsAdressePubliqueTCP" version 1:
//
//   <ParametresConnexionServeur VERSION="2">
//     <IPv6>false</IPv6> <PortTCP>49600</PortTCP> <AdresseEcoute>0.0.0.0</AdresseEcoute>
//     <AdresseEcouteIPv6>::</AdresseEcouteIPv6> <ServeurSignalementUdp>...</ServeurSignalementUdp>
//   <InformationsAdressePubliqueTCP VERSION="1"> <Adresse>...</Adresse> <Port>0</Port>

#include <cstdint>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "relay/signalement/ParamSignalementUdp.h"

class IStockageParametresConnexionServeur : public IInterface {
 public:
  static constexpr TGUID IID{"{BEC5A417-8DAE-4EAB-A8CE-B08970416D00}"};
  using Parent = IInterface;

  // The arguments hold the defaults: a value missing or rejected keeps its default, and the node
  // is then rewritten whole with what is held (also when it came from the configuration model or
  // had another version). A Boolean that is not "true", "1", "false" or "0" raises the
  // xsd:boolean error. AParamUdp may be null.
  virtual void LireParametresConnexion(bool& AIPv6, TBytes& AAdresseEcoute,
                                       TBytes& AAdresseEcouteIPv6, uint16_t& APortTCP,
                                       TParamSignalementUdp* AParamUdp) = 0;
  // Replaces the node and saves the file.
  virtual void EcrireParametresConnexion(bool AIPv6, const TBytes& AAdresseEcoute,
                                         const TBytes& AAdresseEcouteIPv6, uint16_t APortTCP,
                                         const TParamSignalementUdp* AParamUdp) = 0;
  // Stored only when the address (case counts) or the port differs from what is held.
  virtual void SetInfosAdressePubliqueTCP(StringView AAdresse, uint16_t APort) = 0;
  virtual void GetInfosAdressePubliqueTCP(String& AAdresse, uint16_t& APort) = 0;
};

class TStockageParametresConnexionServeur final
    : public TImplemente<TObjetInterfacable, IStockageParametresConnexionServeur> {
 public:
  KZ_CLASSE(TStockageParametresConnexionServeur, TObjetInterfacable)
  // Reads the public address, from the file itself only.
  explicit TStockageParametresConnexionServeur(IPtr<IPersistanceParametresApplicatif> AFichier);

  void LireParametresConnexion(bool& AIPv6, TBytes& AAdresseEcoute, TBytes& AAdresseEcouteIPv6,
                               uint16_t& APortTCP, TParamSignalementUdp* AParamUdp) override;
  void EcrireParametresConnexion(bool AIPv6, const TBytes& AAdresseEcoute,
                                 const TBytes& AAdresseEcouteIPv6, uint16_t APortTCP,
                                 const TParamSignalementUdp* AParamUdp) override;
  void SetInfosAdressePubliqueTCP(StringView AAdresse, uint16_t APort) override;
  void GetInfosAdressePubliqueTCP(String& AAdresse, uint16_t& APort) override {
    AAdresse = FAdressePublique;
    APort = FPortPublic;
  }

 private:
  const IPtr<IPersistanceParametresApplicatif> FFichier;
  String FAdressePublique;
  uint16_t FPortPublic = 0;
};
