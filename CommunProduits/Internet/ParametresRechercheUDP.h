#pragma once

// The console's UDP search settings: the servers' port and the two multicast groups, kept in the
// node "PARAMETRESCONNEXIONSCLIENT" of a settings file and saved at each change. Thread: the
// application's.

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Objets/Declarations/RechercheUDPClient.h"

class IParametresRechercheUDP : public IInterface {
 public:
  static constexpr TGUID IID{"{51342C3F-467A-4CB2-8A75-69018AF6CE6D}"};
  using Parent = IInterface;

  // Each saves when the value changes. The groups are not checked: 4 and 16 bytes.
  virtual void SetPort(uint16_t APort) = 0;
  virtual void SetAdresseMulticastIPv4(const TBytes& AAdresse) = 0;
  virtual void SetAdresseMulticastIPv6(const TBytes& AAdresse) = 0;
  virtual TypeParametresRechercheUDPClient GetParametres() = 0;
  virtual TypeParametresRechercheUDPClient GetParametresParDefaut() = 0;
};

// The node, under the file's root, "VERSION" 1; each element written only when set:
//   "PORTUDPSERVEUR"            the port in decimal, not when 0
//   "ADRESSEGROUPEMULTICASTV4"  dotted decimal, within 224.0.0.0/4 when read
//   "ADRESSEGROUPEMULTICASTV6"  shortened lower-case text, within ff00::/8 when read
// A port that is no number restores the defaults, a group out of its range keeps the value held;
// either way the node is written again.
class TParametresRechercheUDP final
    : public TImplemente<TObjetInterfacable, IParametresRechercheUDP> {
 public:
  KZ_CLASSE(TParametresRechercheUDP, TObjetInterfacable)

  // Loads the node, when the file has one.
  TParametresRechercheUDP(IPtr<IPersistanceParametresApplicatif> APersistance,
                          const TypeParametresRechercheUDPClient& ADefauts);

  void SetPort(uint16_t APort) override;
  void SetAdresseMulticastIPv4(const TBytes& AAdresse) override;
  void SetAdresseMulticastIPv6(const TBytes& AAdresse) override;
  TypeParametresRechercheUDPClient GetParametres() override { return FParametres; }
  TypeParametresRechercheUDPClient GetParametresParDefaut() override { return FDefauts; }

 private:
  void Charger();
  void Sauver();

  const IPtr<IPersistanceParametresApplicatif> FPersistance;
  TypeParametresRechercheUDPClient FParametres;
  const TypeParametresRechercheUDPClient FDefauts;
};
